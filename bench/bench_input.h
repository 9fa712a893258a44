// Realistic input for the benchmarks: Japanese prose in Shift_JIS with some
// ASCII, and the engine's own runs on it, each in a work area of its own.
#pragma once

#include <cstddef>
#include <string>

#include "charset.h"
#include "decode.h"
#include "encode.h"

// Exactly `bytes` bytes of Shift_JIS text: hiragana, kanji, katakana,
// punctuation, ASCII words and numbers, a few half-width katakana and line
// breaks, always the same for the same size and variant. It ends in no line
// break.
std::string JapaneseText(size_t bytes, unsigned variant = 0);

// The options of a fresh start of the program: "/", ":", "?", "&", "=" and ","
// kept, a space as "+", and the digits upper-case as a browser writes them.
constexpr EscapeOptions kBenchOptions{7, 'X'};

// The Encode command's result for `text`, or "" when there was none.
std::string EncodeWhole(const std::string& text, CharsetIndex charset, EscapeOptions options);

// What a Decode run with `selected` shows, as the box would hold it.
std::string DecodeWhole(const std::string& encoded, CharsetIndex selected);
