// One column of a --tsv row. A tab or line break inside a text would break
// the columns, so they are written as the two characters \t, \r and \n, a
// zero byte as \0, and a backslash as \\ so that the escapes can be undone:
// undoing them always gives the text back exactly.
#pragma once

#include <cstddef>

#include "cli_options.h"
#include "text_builder.h"

// Appends the escaped form of a text in the terminal's encoding.
// UTF-8: every byte that is not one of the five is written as it is (no byte
// of a multi-byte form is ASCII). Code page 932: a double-byte character is
// kept whole, its second byte (0x5C in 表) never taken for a backslash; a lead
// byte with no second byte behind it is written \xHH, so that no reader can
// join it with the backslash of the escape that follows.
bool AppendTsvField(TerminalEncoding encoding, const char* text, size_t length, TextBuilder& row);
