// The texts of the huge-text tests: a log of web addresses with Japanese in
// their paths and queries, and its escaped forms, made without the engine so
// that what the program shows is checked against something it did not write.
#pragma once

#include <cstddef>
#include <string>

// A text and its escaped form, built line by line together.
struct LogText {
    std::string plain;    // code page 932, lines joined by "\r\n", none at the end
    std::string escaped;  // the same lines, each byte of the Japanese escaped
};

// Lines of addresses until the escaped form, with its Japanese written as
// UTF-8 escapes ("%E6%97%A5" as a browser copies them), holds at least
// `escapedBytes` bytes. Each line is 100 to 200 characters long.
LogText Utf8EscapedLog(size_t escapedBytes);

// The same kind of lines in code page 932, at least `bytes` bytes of them.
std::string PlainLog(size_t bytes);

// What Encode with Shift_JIS and the toolbar as a fresh start has it writes:
// every byte on its own, letters, digits, ".-_", "/:" and "?&=," as they
// are, a space as "+", every other byte (line breaks and both bytes of a
// double-byte character too) as "%xx" with lower-case digits.
std::string SjisEscaped(const std::string& plain);

// A few bytes of a text around an offset, for a failure message.
std::string Around(const std::string& text, size_t offset);
