// The addresses that the Web command opens, and each one as it is handed to
// the shell. Byte logic only, so that it builds and is tested natively too.
#pragma once

#include <memory>

// True for a text that the Web command opens: one that begins exactly with
// "http://" or "https://" (bytes compared, case-sensitive, no blanks skipped).
bool IsWebAddress(const char* text);

// The address as the browser reads it from the text: without tabs and line
// breaks, and without control bytes and blanks at its end. Then every byte
// that could end or split an argument of the browser's command line (a
// control byte, space, 0x7F or '"') is written as its %XX escape in
// upper-case digits, as the browser writes it itself, and a run of
// backslashes at its end doubled, since the browser's command line quotes
// the address; every other byte is kept as it is. Null when the memory for
// it could not be had.
std::unique_ptr<char[]> ShellSafeWebAddress(const char* text);
