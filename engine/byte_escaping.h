// The one rule through which every singly written byte of an Encode run goes,
// and the options that steer it.
#pragma once

#include <cstdint>
#include <cstring>

#include "charset.h"

// The escape flags (kEscape* bits) and the case of the hexadecimal digits,
// read once per Encode run.
struct EscapeOptions {
    uint8_t flags;
    char hexLetter;  // 'X' for upper-case digits, 'x' for lower-case
};

// The options that the four toolbar toggles give: "Spc" checked means spaces
// are NOT turned into "+", so it clears the bit rather than setting it.
EscapeOptions EscapeOptionsFromToggles(bool spaceChecked, bool ex1Checked, bool ex2Checked,
                                       bool upperChecked);

// Writes "%" and two hexadecimal digits for one byte: the hand-written form of
// the printf format "%%%02X" (or "%02x"), built once per run from the letter.
struct EscapeFormat {
    const char* digits;  // "0123456789ABCDEF" or "0123456789abcdef"
};

// Writes "%u" and four hexadecimal digits for one UTF-16 unit; the u is always
// lower case, only the digits follow the letter.
struct UnitEscapeFormat {
    const char* digits;
};

EscapeFormat MakeEscapeFormat(char hexLetter);
UnitEscapeFormat MakeUnitEscapeFormat(char hexLetter);

// Writes the three characters of a byte's escape and a zero byte behind them.
inline int WriteByteEscape(uint8_t byte, const EscapeFormat& format, char* out) {
    out[0] = '%';
    out[1] = format.digits[byte >> 4];
    out[2] = format.digits[byte & 0x0F];
    out[3] = '\0';
    return 3;
}

// Writes the six characters of a unit's escape, high byte first.
inline int WriteUnitEscape(uint16_t unit, const UnitEscapeFormat& format, char* out) {
    out[0] = '%';
    out[1] = 'u';
    out[2] = format.digits[(unit >> 12) & 0x0F];
    out[3] = format.digits[(unit >> 8) & 0x0F];
    out[4] = format.digits[(unit >> 4) & 0x0F];
    out[5] = format.digits[unit & 0x0F];
    return 6;
}

// Writes one byte at `out` (which has room for four) as itself, as "+", or as
// an escape, and returns the number of characters written: 1 or 3.
int EncodeByte(uint8_t byte, uint8_t flags, const EscapeFormat& format, char* out);

// What EncodeByte writes for every byte value under one run's flags and
// format, made by EncodeByte itself once per run, so that a long text is
// escaped by lookup instead of by a test per byte.
struct ByteEscapeTable {
    char chars[256][4];  // the characters, then zero bytes
    uint8_t lengths[256];
};

void MakeByteEscapeTable(uint8_t flags, const EscapeFormat& format, ByteEscapeTable* table);

// The table of one run's options, made once per process for each of the few
// possible options, since making it would outweigh the escaping of a short text.
const ByteEscapeTable& ByteEscapeTableFor(EscapeOptions options);

// EncodeByte by lookup: the same characters and count; `out` needs room for four.
inline int WriteEscapedByte(const ByteEscapeTable& table, uint8_t byte, char* out) {
    std::memcpy(out, table.chars[byte], 4);
    return table.lengths[byte];
}

// Escapes every byte of a zero-terminated source as EncodeByte does, and
// returns where the escapes end (nothing is written behind them).
char* EscapeBytes(const uint8_t* source, const ByteEscapeTable& bytes, char* out);

// Escapes zero-terminated UTF-16 units: a unit below 0x100 exactly as a
// single byte is, every other one as "%u" and its four digits.
char* EscapeUnits(const char16_t* units, const ByteEscapeTable& bytes,
                  const UnitEscapeFormat& unitFormat, char* out);
