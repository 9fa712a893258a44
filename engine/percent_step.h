// One step of percent-decoding: a plain character or an escape, read as
// PercentDecode reads it. PercentDecode is these steps one after another; the
// readings straight from the escapes take them one at a time.
#pragma once

#include <cstddef>
#include <cstdint>

#include "number_parsing.h"

// A zero byte is no digit, so a test stops at the end of the text.
inline bool IsEscapeDigit(char c) {
    return kHexDigits.values[static_cast<uint8_t>(c)] < 16;
}

// Writes the two bytes of one "%u" escape, HH then LL as written, low byte
// first, and returns where the text goes on. A field cut by the end of the
// text reads as what is there; `p` is the "%".
inline const char* DecodeUnitEscape(const char* p, uint8_t* out) {
    uint8_t high = HexFieldByte(p + 2);
    bool highWhole = p[2] != '\0' && p[3] != '\0';
    uint8_t low = highWhole ? HexFieldByte(p + 4) : 0;
    out[0] = low;
    out[1] = high;
    for (int i = 2; i < 6; ++i)
        if (p[i] == '\0')
            return p + i;
    return p + 6;
}

// Decodes the character or escape at `p`, which is not the end of its
// zero-terminated text, into `out`, moves `p` past it, and returns the bytes
// written: 2 for a "%u" escape (its low byte first), else 1. The common forms
// come first: a plain character, and an escape of two hexadecimal digits with
// no end of the text within it (a zero byte is no digit, so p[2] is read only
// when p[1] is a character).
inline size_t PercentDecodeStep(const char*& p, uint8_t* out) {
    const uint8_t* const digits = kHexDigits.values;
    const uint8_t c = static_cast<uint8_t>(*p);
    if (c != '%') {
        *out = c == '+' ? ' ' : c;
        ++p;
        return 1;
    }
    if (digits[static_cast<uint8_t>(p[1])] < 16 && digits[static_cast<uint8_t>(p[2])] < 16) {
        *out = static_cast<uint8_t>(digits[static_cast<uint8_t>(p[1])] << 4 |
                                    digits[static_cast<uint8_t>(p[2])]);
        p += 3;
        return 1;
    }
    if (p[1] == 'u') {
        if (IsEscapeDigit(p[2]) && IsEscapeDigit(p[3]) && IsEscapeDigit(p[4]) &&
            IsEscapeDigit(p[5])) {
            out[0] = static_cast<uint8_t>(digits[static_cast<uint8_t>(p[4])] << 4 |
                                          digits[static_cast<uint8_t>(p[5])]);
            out[1] = static_cast<uint8_t>(digits[static_cast<uint8_t>(p[2])] << 4 |
                                          digits[static_cast<uint8_t>(p[3])]);
            p += 6;
        } else {
            p = DecodeUnitEscape(p, out);
        }
        return 2;
    }
    *out = HexFieldByte(p + 1);
    if (p[1] == '\0')
        p += 1;
    else if (p[2] == '\0')
        p += 2;
    else
        p += 3;
    return 1;
}
