// One column of a --tsv row. A tab or line break inside a text would break
// the columns, so they are written as the two characters \t, \r and \n, and a
// backslash as \\ so that the escapes can be undone.
#pragma once

#include <cstddef>

#include "growable_buffer.h"

// Appends the escaped form of a text in the program's code page. The second
// byte of a double-byte character (which may be 0x5C, a backslash on its
// own) is kept with its first byte and never escaped.
bool AppendTsvField(const char* text, size_t length, TextBuilder& row);
