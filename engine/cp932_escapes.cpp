#include "cp932_escapes.h"

#include <cstdlib>
#include <cstring>

#include "byte_escaping.h"
#include "cp932_table.h"
#include "sjis_euc_pairs.h"

namespace {

// Three-byte forms name the units from U+0800 on; those of the surrogates
// are ill-formed.
constexpr uint32_t kFirstThreeByteBlock = 0x800 / kCp932BlockSize;
constexpr uint32_t kFirstSurrogateBlock = 0xD800 / kCp932BlockSize;
constexpr uint32_t kSurrogateBlocks = 0x800 / kCp932BlockSize;

// Appends the escape of one byte to a word of escapes.
void AddEscape(const ByteEscapeTable& bytes, uint8_t byte, uint64_t* word, int* count) {
    for (int i = 0; i < bytes.lengths[byte]; ++i)
        *word |= static_cast<uint64_t>(static_cast<uint8_t>(bytes.chars[byte][i]))
                 << 8 * (*count)++;
}

// The escapes of a unit's code page 932 bytes (as Cp932ReadBackBytesOf
// gives them), 0 where the paths' own rule takes the unit.
uint64_t EscapesOf(uint16_t codeBytes, bool euc, const ByteEscapeTable& bytes) {
    const uint8_t first = static_cast<uint8_t>(codeBytes), second = codeBytes >> 8;
    // No three-byte form's unit is ASCII in the code page: that test only
    // keeps the table from depending on it.
    if (first < 0x80 || (euc && IsBeyondJisRows(first)))
        return 0;
    uint64_t word = 0;
    int count = 0;
    if (!euc) {
        AddEscape(bytes, first, &word, &count);
        if (second)
            AddEscape(bytes, second, &word, &count);
    } else if (second) {
        uint8_t row, cell;
        SjisPairToEuc(first, second, &row, &cell);
        AddEscape(bytes, row, &word, &count);
        AddEscape(bytes, cell, &word, &count);
    } else {
        AddEscape(bytes, kEucSingleShift2, &word, &count);
        AddEscape(bytes, first, &word, &count);
    }
    return word | static_cast<uint64_t>(count) << kCp932EscapeCountShift;
}

Cp932EscapeTable MakeCp932EscapeTable(bool euc, char hexLetter) {
    // Zeros, left out of the program's data (so not const).
    static uint16_t noStarts[kCp932BlockCount];
    static uint64_t noEscapes[kCp932BlockSize];
    size_t codeCount = 0;
    for (uint16_t start : kCp932BlockStarts)
        if (start + size_t{kCp932BlockSize} > codeCount)
            codeCount = start + size_t{kCp932BlockSize};
    void* memory = std::malloc(sizeof(uint16_t) * kCp932BlockCount + sizeof(uint64_t) * codeCount);
    if (!memory)
        return Cp932EscapeTable{noStarts, noEscapes};
    uint64_t* escapes = static_cast<uint64_t*>(memory);
    uint16_t* starts = reinterpret_cast<uint16_t*>(escapes + codeCount);
    std::memcpy(starts, kCp932BlockStarts, sizeof kCp932BlockStarts);
    // Block 0 is the empty one (no unit of it is a three-byte form's).
    for (uint32_t block = 0; block < kFirstThreeByteBlock; ++block)
        starts[block] = 0;
    for (uint32_t block = kFirstSurrogateBlock; block < kFirstSurrogateBlock + kSurrogateBlocks;
         ++block)
        starts[block] = 0;
    const ByteEscapeTable& bytes = ByteEscapeTableFor(EscapeOptions{0, hexLetter});
    for (size_t i = 0; i < codeCount; ++i)
        escapes[i] = EscapesOf(kCp932BlockCodes[i], euc, bytes);
    return Cp932EscapeTable{starts, escapes};
}

}  // namespace

const Cp932EscapeTable& Cp932EscapeTableFor(bool euc, char hexLetter) {
    static Cp932EscapeTable tables[2][2];  // by charset and case, made on first use
    Cp932EscapeTable& table = tables[euc][hexLetter == 'X'];
    if (!table.starts)
        table = MakeCp932EscapeTable(euc, hexLetter);
    return table;
}
