// EUC-JP to Shift_JIS by the JIS row and cell arithmetic, one pair at a time:
// the step of EucToSjis, and of the EUC reading straight from the escapes.
#pragma once

#include <cstdint>

inline bool IsEucByte(uint8_t c) {
    return c >= 0xA1 && c <= 0xFE;
}

constexpr uint8_t kEucSingleShift2 = 0x8E;  // the next byte is a half-width katakana

// The Shift_JIS bytes of an EUC-JP pair: the lead byte by the first byte,
// the trail byte by the second byte and the first byte's parity (which half
// of the lead byte's two rows it is).
struct SjisPairTables {
    uint8_t lead[256];
    uint8_t trail[2][256];
    constexpr SjisPairTables() : lead(), trail() {
        for (int b = 0xA1; b <= 0xFE; ++b) {
            int row = b & 0x7F;
            int value = ((row - 0x21) >> 1) + 0x81;
            lead[b] = static_cast<uint8_t>(value > 0x9F ? value + 0x40 : value);
        }
        for (int parity = 0; parity < 2; ++parity) {
            for (int c = 0xA1; c <= 0xFE; ++c) {
                int value = (c & 0x7F) + (parity ? 0x1F : 0x7D);
                trail[parity][c] = static_cast<uint8_t>(value >= 0x7F ? value + 1 : value);
            }
        }
    }
};
inline constexpr SjisPairTables kSjisPairs{};
