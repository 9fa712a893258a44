// Shift_JIS and EUC-JP pairs by the JIS row and cell arithmetic, both ways:
// the steps of EucToSjis and of the EUC readings (EUC-JP to Shift_JIS), and
// of the EUC path of Encode (Shift_JIS to EUC-JP).
#pragma once

#include <cstdint>

// A byte of an EUC-JP pair.
constexpr bool IsEucByte(uint8_t c) {
    return c >= 0xA1 && c <= 0xFE;
}

constexpr uint8_t kEucSingleShift2 = 0x8E;  // the next byte is a half-width katakana

// A half-width katakana: a byte of its own in Shift_JIS, the byte behind a
// single shift in EUC-JP.
constexpr bool IsHalfWidthKatakana(uint8_t c) {
    return c >= 0xA1 && c <= 0xDF;
}

// The character of a half-width katakana byte.
constexpr char16_t HalfWidthKatakana(uint8_t byte) {
    return static_cast<char16_t>(0xFF61 + (byte - 0xA1));
}

// A Shift_JIS lead byte of the 94 JIS rows (0x81-0x9F, 0xE0-0xEF): EUC-JP has
// a row for each.
constexpr bool IsJisRowLead(uint8_t c) {
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xEF);
}

// Of a byte known to be a Shift_JIS lead byte: whether it is one of those
// beyond the JIS rows (0xF0-0xFC, the user-defined area), which EUC-JP has no
// row for.
constexpr bool IsBeyondJisRows(uint8_t lead) {
    return lead >= 0xF0;
}

// Of a character's code page 932 bytes (the first byte low, 0 above a single
// byte): whether EUC-JP has no form for it, so that the EUC path escapes its
// Shift_JIS bytes as they are: a pair beyond the JIS rows, or a single byte
// from 0x80 on that is no half-width katakana (0x80, 0xA0, 0xFD-0xFF).
constexpr bool HasNoEucForm(uint16_t bytes) {
    return bytes > 0xFF ? IsBeyondJisRows(static_cast<uint8_t>(bytes))
                        : bytes >= 0x80 && !IsHalfWidthKatakana(static_cast<uint8_t>(bytes));
}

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

// The EUC-JP code of a Shift_JIS double-byte code (a lead byte 0x81-0x9F or
// 0xE0-0xEF and a trail byte 0x40-0x7E or 0x80-0xFC), assigned or not.
constexpr void SjisPairToEuc(uint8_t lead, uint8_t trail, uint8_t* first, uint8_t* second) {
    int row = lead <= 0x9F ? 2 * lead - 0x61 : 2 * lead - 0xE1;
    if (trail >= 0x9F)
        ++row;
    *first = static_cast<uint8_t>(row);
    if (trail <= 0x7E)
        *second = static_cast<uint8_t>(trail + 0x61);
    else if (trail <= 0x9E)
        *second = static_cast<uint8_t>(trail + 0x60);
    else
        *second = static_cast<uint8_t>(trail + 0x02);
}

// SjisPairToEuc by look-up, without a branch on the trail byte's range: the
// first byte by the lead byte (as for a trail byte below 0x9F) and one more
// for a trail byte from 0x9F on, the second byte by the trail byte. Of use
// where the pairs come from a table, so that a branch on them would be
// decided late.
struct EucPairTables {
    uint8_t first[256];
    uint8_t second[256];
    constexpr EucPairTables() : first(), second() {
        for (int lead = 0x81; lead <= 0xEF; ++lead) {
            uint8_t row = 0, cell = 0;
            SjisPairToEuc(static_cast<uint8_t>(lead), 0x40, &row, &cell);
            first[lead] = row;
        }
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            uint8_t row = 0, cell = 0;
            SjisPairToEuc(0x81, static_cast<uint8_t>(trail), &row, &cell);
            second[trail] = cell;
        }
    }
};
inline constexpr EucPairTables kEucPairs{};

// SjisPairToEuc's result, by kEucPairs.
inline void SjisPairToEucByTable(uint8_t lead, uint8_t trail, uint8_t* first, uint8_t* second) {
    *first = static_cast<uint8_t>(kEucPairs.first[lead] + (trail >= 0x9F));
    *second = kEucPairs.second[trail];
}
