// UTF-8 by hand, the same on every platform: what a byte begins, the next
// character of a text, and a code point's bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "code_points.h"

// Eight bytes at `p` when none of them has its high bit set: text that is
// ASCII in every encoding goes through eight at a time.
inline bool EightAscii(const uint8_t* p) {
    uint64_t block;
    std::memcpy(&block, p, sizeof block);
    return (block & 0x8080808080808080u) == 0;
}

// The length of the form that a byte begins, and the range of its second byte
// that keeps out overlong forms, surrogates and codes above U+10FFFF; length
// 0 for a byte that begins none (0x80-0xC1, 0xF5-0xFF).
struct Utf8Form {
    size_t length;
    uint8_t secondLow, secondHigh;
};

inline Utf8Form Utf8FormOf(uint8_t c) {
    if (c < 0x80)
        return {1, 0, 0};
    if (c >= 0xC2 && c <= 0xDF)
        return {2, 0x80, 0xBF};
    if (c >= 0xE0 && c <= 0xEF)
        return {3, static_cast<uint8_t>(c == 0xE0 ? 0xA0 : 0x80),
                static_cast<uint8_t>(c == 0xED ? 0x9F : 0xBF)};
    if (c >= 0xF0 && c <= 0xF4)
        return {4, static_cast<uint8_t>(c == 0xF0 ? 0x90 : 0x80),
                static_cast<uint8_t>(c == 0xF4 ? 0x8F : 0xBF)};
    return {0, 0, 0};
}

struct Utf8Character {
    uint32_t code;  // U+FFFD where the bytes are ill-formed
    size_t length;  // bytes taken, at least 1
    bool wellFormed;
};

// The character at `p`, of which `left` bytes (at least 1) may be read. An
// ill-formed part is one U+FFFD for its maximal subpart, as the Unicode
// Standard recommends: a byte that begins no form alone, or the lead, a
// second byte in the lead's range and the continuation bytes that follow, as
// far as the form goes. A zero byte is never a continuation, so a
// zero-terminated text may be read with `left` as large as it likes.
inline Utf8Character NextUtf8Character(const uint8_t* p, size_t left) {
    const uint8_t c = p[0];
    if (c < 0x80)
        return {c, 1, true};
    const Utf8Form form = Utf8FormOf(c);
    size_t length = 1;
    if (form.length > 1 && left > 1 && p[1] >= form.secondLow && p[1] <= form.secondHigh) {
        length = 2;
        while (length < form.length && length < left && (p[length] & 0xC0) == 0x80)
            ++length;
    }
    if (length != form.length)
        return {kReplacementCharacter, length, false};
    uint32_t code = c & (0x7F >> length);
    for (size_t i = 1; i < length; ++i)
        code = code << 6 | (p[i] & 0x3F);
    return {code, length, true};
}

// Writes the UTF-8 form of a code point (no surrogate) and returns its length.
inline size_t WriteUtf8(uint32_t code, char* out) {
    if (code < 0x80) {
        out[0] = static_cast<char>(code);
        return 1;
    }
    if (code < 0x800) {
        out[0] = static_cast<char>(0xC0 | code >> 6);
        out[1] = static_cast<char>(0x80 | (code & 0x3F));
        return 2;
    }
    if (code < kFirstSupplementaryCode) {
        out[0] = static_cast<char>(0xE0 | code >> 12);
        out[1] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (code & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | code >> 18);
    out[1] = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (code & 0x3F));
    return 4;
}

// WriteUtf8 for a unit of a code page's table (no surrogate, not zero). Kana
// and kanji, nearly every unit of a Japanese text, take three bytes: that form
// is tried first.
inline size_t WriteTableUnitUtf8(char16_t unit, char* out) {
    if (unit >= 0x800) {
        out[0] = static_cast<char>(0xE0 | unit >> 12);
        out[1] = static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (unit & 0x3F));
        return 3;
    }
    return WriteUtf8(unit, out);
}
