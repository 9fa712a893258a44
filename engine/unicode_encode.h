// The Encode command for the front ends whose text is Unicode: UTF-8 text to
// its percent-encoded form. UTF8 escapes the text's own bytes; UTF16 writes
// one "%uXXXX" per UTF-16 unit (a character beyond U+FFFF gives its two
// surrogate units, as JavaScript's escape does) and a unit below 0x100 as the
// byte it is; SJIS and EUC take the text through code page 932 and then the
// desktop program's own byte paths. Every byte written as itself or escaped
// goes through EncodeByte's rule, and line breaks at the end are dropped, as
// in the desktop program.
#pragma once

#include <cstddef>
#include <cstdint>

#include "encode.h"

// Plans the work area for `textLength` bytes of UTF-8 text, as PlanEncode
// does for the code page's text. False when the length is negative, beyond
// kMaxEncodeTextLength, or the area cannot be addressed.
bool PlanUnicodeEncode(int64_t textLength, CharsetIndex charset, EncodeLayout* layout);

// Encodes the `textBytes` bytes of UTF-8 text at the start of `work`, a
// zero-filled area planned by PlanUnicodeEncode for at least that length.
// An ill-formed part of the text is U+FFFD for the UTF16, SJIS and EUC paths;
// the UTF8 path escapes the bytes as they are. `report` may be null.
EncodedText EncodeUnicodeInWorkArea(char* work, const EncodeLayout& layout, size_t textBytes,
                                    CharsetIndex charset, EscapeOptions options,
                                    EncodeLackReport* report);
