// Unicode's small rules, shared by every conversion of the engine and its
// front ends: U+FFFD, the surrogates of UTF-16, and the length of a code
// point's UTF-8 form.
#pragma once

#include <cstddef>
#include <cstdint>

// What a part of a text that forms no character reads as.
constexpr uint32_t kReplacementCharacter = 0xFFFD;
constexpr char kReplacementUtf8[3] = {'\xEF', '\xBF', '\xBD'};

// The first code point beyond the Basic Multilingual Plane: from it on, a
// character takes two UTF-16 units (a surrogate pair) and four UTF-8 bytes.
constexpr uint32_t kFirstSupplementaryCode = 0x10000;

constexpr bool IsHighSurrogate(uint32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
constexpr bool IsLowSurrogate(uint32_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}
constexpr bool IsSurrogate(uint32_t unit) {
    return unit >= 0xD800 && unit <= 0xDFFF;
}

// The code point of a high and a low surrogate.
constexpr uint32_t JoinSurrogates(uint32_t high, uint32_t low) {
    return kFirstSupplementaryCode + ((high - 0xD800) << 10) + (low - 0xDC00);
}

// The two units of a code point beyond U+FFFF.
constexpr char16_t HighSurrogateOf(uint32_t code) {
    return static_cast<char16_t>(0xD800 + ((code - kFirstSupplementaryCode) >> 10));
}
constexpr char16_t LowSurrogateOf(uint32_t code) {
    return static_cast<char16_t>(0xDC00 + ((code - kFirstSupplementaryCode) & 0x3FF));
}

// The bytes of a code point's UTF-8 form.
constexpr size_t Utf8LengthOf(uint32_t code) {
    return code < 0x80 ? 1 : code < 0x800 ? 2 : code < kFirstSupplementaryCode ? 3 : 4;
}
