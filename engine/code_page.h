// Conversions between the system code page (Shift_JIS, code page 932) and
// Unicode. The Windows build uses the platform's own conversions; the native
// build stands in for them with tables of the same code page (cp932_table.h).
//
// Each function reads a zero-terminated source, writes at most `room` units
// (bytes or 16-bit units) into `out`, terminator included, and returns how
// many it wrote. The callers' work areas always give room for the whole
// result, so no caller has to handle a cut.
#pragma once

#include <cstddef>

// ANSI (code page 932) to UTF-16: one unit per single- or double-byte character.
size_t AnsiToUtf16(const char* text, char16_t* out, size_t room);

// UTF-16 to UTF-8.
size_t Utf16ToUtf8(const char16_t* units, char* out, size_t room);

// UTF-8 to UTF-16; an invalid sequence becomes U+FFFD, as the platform does.
size_t Utf8ToUtf16(const char* text, char16_t* out, size_t room);

// UTF-16 to ANSI; a character that code page 932 lacks becomes the code page's
// default character, "?". (The platform first tries a look-alike: é gives e.)
size_t Utf16ToAnsi(const char16_t* units, char* out, size_t room);
