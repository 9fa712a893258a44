// The large texts of the tests and what the program must make of them.
#pragma once

#include <cstddef>
#include <string>

// About `bytes` bytes of Shift_JIS lines (kana, kanji and ASCII letters and
// digits, every double-byte code with a trail byte of 0x80 or more), joined
// by "\r\n", with no line break at the end.
std::string JapaneseLines(size_t bytes);

// The text's lines escaped byte by byte, letters and digits kept, the line
// breaks between them kept as they are: what a user pastes from a log.
std::string EscapedLines(const std::string& plain);

// What Encode with SJIS writes for such a text: letters and digits as they
// are, every other byte (line breaks too) as "%xx" in lower-case digits, as a fresh start writes them.
std::string EncodedAsSjis(const std::string& plain);
