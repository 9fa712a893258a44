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

// The value of every byte as a hexadecimal digit; 16 for a byte that is none.
struct HexDigitTable {
    uint8_t values[256];
    constexpr HexDigitTable() : values() {
        for (int c = 0; c < 256; ++c)
            values[c] = 16;
        for (int i = 0; i < 10; ++i)
            values['0' + i] = static_cast<uint8_t>(i);
        for (int i = 0; i < 6; ++i)
            values['a' + i] = values['A' + i] = static_cast<uint8_t>(10 + i);
    }
};
inline constexpr HexDigitTable kHexDigits{};

// The value of a two-character escape field: ParseHexField(position, 2, false)
// narrowed to a byte, read without a copy since it sits on every escape.
inline uint8_t HexFieldByte(const char* position) {
    unsigned high = kHexDigits.values[static_cast<uint8_t>(position[0])];
    if (high > 15)
        return 0;
    // A zero byte is no digit, so this stays in bounds.
    unsigned low = kHexDigits.values[static_cast<uint8_t>(position[1])];
    if (low > 15)
        return static_cast<uint8_t>(high);
    return static_cast<uint8_t>(high * 16 + low);
}
