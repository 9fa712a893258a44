#include "cp932_escapes.h"

#include <cstdlib>
#include <cstring>

#include "byte_escaping.h"
#include "kernels/scalar/cp932_escape_blocks.h"
#include "cp932_table.h"
#include "sjis_euc_pairs.h"

namespace {

// Three-byte forms name the units from U+0800 on; those of the surrogates
// are ill-formed.
constexpr uint32_t kFirstThreeByteBlock = 0x800 / kCp932BlockSize;
constexpr uint32_t kFirstSurrogateBlock = 0xD800 / kCp932BlockSize;
constexpr uint32_t kSurrogateBlocks = 0x800 / kCp932BlockSize;

static_assert(kCp932EscapeCountShift == kernels::scalar::kEscapeCountShift,
              "the run kernel reads the tables' words");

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
    if (first < 0x80 || (euc && HasNoEucForm(codeBytes)))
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
        AddEscape(bytes, kEucSingleShift2, &word, &count);  // a half-width katakana
        AddEscape(bytes, first, &word, &count);
    }
    return word | static_cast<uint64_t>(count) << kCp932EscapeCountShift;
}

// The ASCII bytes' escapes under each set of the flags that EncodeByte
// reads, 128 a set, at the places of the units below U+0800.
constexpr uint8_t kEscapeFlags = kEscapeSpaceAsPlus | kEscapeKeepSlashColon | kEscapeKeepQueryMarks;
constexpr size_t kAscii = 0x80;
constexpr size_t kUnits = 0x10000;
static_assert(kAscii * (kEscapeFlags + 1) <= 0x800, "below the three-byte forms' units");

uint16_t AsciiPlaceOf(uint8_t flags) {
    return static_cast<uint16_t>(kAscii * (flags & kEscapeFlags));
}

void AddAsciiEscapes(char hexLetter, uint64_t* escapes) {
    for (uint32_t flags = 0; flags <= kEscapeFlags; ++flags) {
        const ByteEscapeTable& bytes =
            ByteEscapeTableFor(EscapeOptions{static_cast<uint8_t>(flags), hexLetter});
        uint64_t* words = escapes + AsciiPlaceOf(static_cast<uint8_t>(flags));
        for (uint32_t byte = 1; byte < kAscii; ++byte) {
            uint64_t word = 0;
            int count = 0;
            AddEscape(bytes, static_cast<uint8_t>(byte), &word, &count);
            words[byte] = word | static_cast<uint64_t>(count) << kCp932EscapeCountShift;
        }
    }
}

// The escapes of every unit, by the code page's blocks: each block of codes
// once (blocks that the code page lacks share one), then copied to the
// places of every block that has it. Zero-filled. Apart from the lookup of
// the made table, which every text's Encode calls.
[[gnu::noinline]] const uint64_t* MakeCp932Escapes(bool euc, char hexLetter) {
    size_t codeCount = 0;
    for (uint16_t start : kCp932BlockStarts)
        if (start + size_t{kCp932BlockSize} > codeCount)
            codeCount = start + size_t{kCp932BlockSize};
    uint64_t* escapes = static_cast<uint64_t*>(std::calloc(kUnits, sizeof(uint64_t)));
    uint64_t* codes = static_cast<uint64_t*>(std::malloc(codeCount * sizeof(uint64_t)));
    if (!escapes || !codes) {
        std::free(escapes);
        std::free(codes);
        return nullptr;
    }
    const ByteEscapeTable& bytes = ByteEscapeTableFor(EscapeOptions{0, hexLetter});
    for (size_t i = 0; i < codeCount; ++i)
        codes[i] = EscapesOf(kCp932BlockCodes[i], euc, bytes);
    // From the first block of three-byte forms on, the surrogates left 0,
    // and the blocks that the code page lacks, whose pages are then never
    // touched.
    for (uint32_t block = kFirstThreeByteBlock; block < kCp932BlockCount; ++block) {
        const uint64_t* from = codes + kCp932BlockStarts[block];
        uint64_t any = 0;
        for (uint32_t place = 0; place < kCp932BlockSize; ++place)
            any |= from[place];
        if (any && block - kFirstSurrogateBlock >= kSurrogateBlocks)
            std::memcpy(escapes + block * size_t{kCp932BlockSize}, from,
                        sizeof(uint64_t) * kCp932BlockSize);
    }
    std::free(codes);
    AddAsciiEscapes(hexLetter, escapes);
    return escapes;
}

}  // namespace

kernels::Cp932EscapeForms Cp932EscapeFormsFor(bool euc, EscapeOptions options) {
    static const uint64_t* tables[2][2];  // by charset and case, made on first use
    const uint64_t*& table = tables[euc][options.hexLetter == 'X'];
    if (!table)
        table = MakeCp932Escapes(euc, options.hexLetter);
    return kernels::Cp932EscapeForms{table, AsciiPlaceOf(options.flags)};
}
