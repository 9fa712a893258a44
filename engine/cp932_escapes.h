// The escapes of the SJIS and EUC paths of the Unicode Encode for each
// character of a three-byte UTF-8 form (kana and kanji, nearly every
// character of a Japanese text beyond ASCII), so that one lookup and one
// store write a character's code page 932 bytes, or their EUC-JP form, as
// the byte rule escapes them.
#pragma once

#include <cstdint>

// By the blocks of cp932_table.h (64 units, as a three-byte form's first two
// bytes tell them): each unit's escapes, up to six characters in the low
// bytes of a word and their count in its top byte. A count of 0 leaves the
// character to the paths' own rule: a character the code page lacks, one
// beyond EUC-JP's rows in EUC, and every block that no three-byte form may
// name (those an overlong form names, the surrogates).
struct Cp932EscapeTable {
    const uint16_t* starts;   // where each block's escapes start
    const uint64_t* escapes;  // 64 a block
};

// Words of escapes have their count in the top byte.
constexpr int kCp932EscapeCountShift = 56;

// The table of the SJIS path (`euc` false) or the EUC path for the case of
// the digits ('X' or 'x'), made on first use and kept for the process. The
// bytes escaped here are from 0x40 on, which every set of escape flags
// treats alike. Should the memory for it not be had, every count is 0.
const Cp932EscapeTable& Cp932EscapeTableFor(bool euc, char hexLetter);

// The escapes of the three-byte UTF-8 form that `form` holds in its low
// three bytes (the first byte lowest), its marks checked already.
inline uint64_t Cp932EscapesOfForm(Cp932EscapeTable table, uint32_t form) {
    const uint32_t block = (form & 0x0Fu) << 6 | (form >> 8 & 0x3Fu);
    return table.escapes[table.starts[block] + (form >> 16 & 0x3Fu)];
}
