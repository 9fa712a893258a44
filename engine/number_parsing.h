// Text to integer, without errors: no digits give 0 and large values wrap.
#pragma once

#include <cstdint>

// Reads a signed decimal, "0x" or "&h" hexadecimal number at the start of a
// zero-terminated text, after leading spaces; the first non-digit ends it.
int64_t ParseInteger(const char* text);

// Reads `count` characters (at most 29) at `position` as hexadecimal digits,
// or with ParseInteger's own syntax when `raw` is set. The field ends early at
// a zero byte, so a field cut by the end of the text holds what is there.
int64_t ParseHexField(const char* position, int32_t count, bool raw);

// The value of a two-character escape field: ParseHexField(position, 2, false)
// narrowed to a byte, read without a copy since it sits on every escape.
inline uint8_t HexFieldByte(const char* position) {
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    int high = digit(position[0]);
    if (high < 0)
        return 0;
    int low = digit(position[1]);  // a zero byte is no digit, so this stays in bounds
    if (low < 0)
        return static_cast<uint8_t>(high);
    return static_cast<uint8_t>(high * 16 + low);
}
