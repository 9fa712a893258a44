// Writes cp932_table_data.inc, code page 932 as data, from the build machine's
// own CP932 conversion (iconv), and the few single bytes that iconv leaves
// without a character but the platform's code page 932 maps both ways
// (kPlatformSingles). The table is committed, so that every build, the
// Windows and WebAssembly ones included, has the same data and no run fills
// a table; a native test runs the tool again and compares.
//
//   make_cp932_table > engine/cp932_table_data.inc
#include <iconv.h>

#include <cstdint>
#include <cstdio>
#include <iterator>
#include <vector>

#include "code_points.h"
#include "cp932_table.h"

namespace {

// Single bytes that iconv's CP932 lacks and Windows maps, each to a unit of
// its own and back: 0x80 to U+0080, and 0xA0, 0xFD, 0xFE and 0xFF to the
// private-use units U+F8F0 to U+F8F3.
struct PlatformSingle {
    uint8_t byte;
    uint16_t unit;
};
constexpr PlatformSingle kPlatformSingles[] = {
    {0x80, 0x0080}, {0xA0, 0xF8F0}, {0xFD, 0xF8F1}, {0xFE, 0xF8F2}, {0xFF, 0xF8F3},
};

// One conversion through iconv; false where iconv has no form for it.
bool Convert(iconv_t cd, const void* source, size_t length, void* out, size_t room,
             size_t* written) {
    char* in = static_cast<char*>(const_cast<void*>(source));
    char* o = static_cast<char*>(out);
    size_t inLeft = length, outLeft = room;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &in, &inLeft, &o, &outLeft) == static_cast<size_t>(-1) || inLeft != 0)
        return false;
    *written = room - outLeft;
    return true;
}

// The BMP unit of a code page 932 sequence, or 0.
uint16_t UnitOf(iconv_t toUnicode, const uint8_t* bytes, size_t length) {
    uint16_t units[4] = {};
    size_t written = 0;
    if (!Convert(toUnicode, bytes, length, units, sizeof units, &written) || written != 2)
        return 0;
    return units[0];
}

// The code page 932 bytes of a unit, first byte low; 0 where iconv has none.
uint16_t BytesOf(iconv_t fromUnicode, uint16_t unit) {
    uint8_t bytes[4] = {};
    size_t written = 0;
    if (!Convert(fromUnicode, &unit, 2, bytes, sizeof bytes, &written))
        return 0;
    if (written == 1)
        return bytes[0];
    if (written == 2)
        return static_cast<uint16_t>(bytes[1] << 8 | bytes[0]);
    return 0;
}

// The byte of a unit that only kPlatformSingles gives, or 0.
uint16_t PlatformBytesOf(uint16_t unit) {
    for (const PlatformSingle& single : kPlatformSingles)
        if (single.unit == unit)
            return single.byte;
    return 0;
}

void WriteArray(const char* declaration, const uint16_t* values, size_t count) {
    std::printf("%s = {\n", declaration);
    for (size_t i = 0; i < count; ++i)
        std::printf("%s0x%04X,%s", i % 12 ? " " : "    ", values[i], i % 12 == 11 ? "\n" : "");
    std::printf("%s};\n\n", count % 12 ? "\n" : "");
}

}  // namespace

int main() {
    iconv_t toUnicode = iconv_open("UTF-16LE", "CP932");
    iconv_t fromUnicode = iconv_open("CP932", "UTF-16LE");
    if (toUnicode == reinterpret_cast<iconv_t>(-1) ||
        fromUnicode == reinterpret_cast<iconv_t>(-1)) {
        std::fprintf(stderr, "make_cp932_table: iconv has no CP932\n");
        return 1;
    }

    uint16_t single[256] = {};
    for (int c = 1; c < 256; ++c) {
        const uint8_t byte = static_cast<uint8_t>(c);
        if (!IsCp932LeadByte(byte))
            single[c] = c < 0x80 ? byte : UnitOf(toUnicode, &byte, 1);
    }
    for (const PlatformSingle& added : kPlatformSingles) {
        if (single[added.byte] || BytesOf(fromUnicode, added.unit)) {
            std::fprintf(stderr, "make_cp932_table: iconv maps 0x%02X or U+%04X itself now\n",
                         added.byte, added.unit);
            return 1;
        }
        single[added.byte] = added.unit;
    }
    std::vector<uint16_t> pairs(kCp932LeadCount * kCp932TrailCount);
    for (int lead = 0x80; lead < 0x100; ++lead) {
        if (!IsCp932LeadByte(static_cast<uint8_t>(lead)))
            continue;
        for (int trail = kCp932FirstTrail; trail <= kCp932LastTrail; ++trail) {
            const uint8_t bytes[2] = {static_cast<uint8_t>(lead), static_cast<uint8_t>(trail)};
            if (IsCp932TrailByte(bytes[1]))
                pairs[Cp932PairIndex(bytes[0], bytes[1])] = UnitOf(toUnicode, bytes, 2);
        }
    }

    // The units by blocks of 64 (a three-byte UTF-8 form's first two bytes
    // tell its block); block 0 of the data is the empty one, shared by every
    // block that holds no code. A form that reads back as another unit goes
    // to the short list of those instead, so that the blocks give at one
    // look-up the bytes that keep the text as it is.
    std::vector<uint16_t> blockStarts(kCp932BlockCount, 0);
    std::vector<uint16_t> blocks(kCp932BlockSize, 0);
    std::vector<uint16_t> others;  // unit, bytes; unit, bytes; ...
    for (int block = 0; block < kCp932BlockCount; ++block) {
        uint16_t codes[kCp932BlockSize] = {};
        bool any = false;
        for (int low = 0; low < kCp932BlockSize; ++low) {
            const uint16_t unit = static_cast<uint16_t>(block * kCp932BlockSize + low);
            if (unit == 0 || IsSurrogate(unit))
                continue;
            uint16_t bytes = BytesOf(fromUnicode, unit);
            if (!bytes)
                bytes = PlatformBytesOf(unit);
            const uint8_t first = bytes & 0xFF, second = bytes >> 8;
            const uint16_t back = second == 0 ? single[first]
                                  : IsCp932LeadByte(first) && IsCp932TrailByte(second)
                                      ? pairs[Cp932PairIndex(first, second)]
                                      : 0;
            if (bytes && back != unit) {
                others.push_back(unit);
                others.push_back(bytes);
                continue;
            }
            codes[low] = bytes;
            any = any || codes[low];
        }
        if (!any)
            continue;
        blockStarts[block] = static_cast<uint16_t>(blocks.size());
        blocks.insert(blocks.end(), codes, codes + kCp932BlockSize);
    }
    iconv_close(toUnicode);
    iconv_close(fromUnicode);

    std::printf(
        "// Code page 932 as data, written by make_cp932_table from iconv's CP932,\n"
        "// and the single bytes that iconv lacks and the platform maps:\n//");
    for (const PlatformSingle& added : kPlatformSingles)
        std::printf(" 0x%02X U+%04X%s", added.byte, added.unit,
                    &added == &kPlatformSingles[std::size(kPlatformSingles) - 1] ? ".\n" : ",");
    std::printf("// Do not edit: run the tool again (see cp932_table.h).\n\n");
    WriteArray("const char16_t kCp932SingleUnits[256]", single, 256);
    char declaration[96];
    std::snprintf(declaration, sizeof declaration, "const char16_t kCp932PairUnits[%zu]",
                  pairs.size());
    WriteArray(declaration, pairs.data(), pairs.size());
    std::snprintf(declaration, sizeof declaration, "const uint16_t kCp932BlockStarts[%d]",
                  kCp932BlockCount);
    WriteArray(declaration, blockStarts.data(), blockStarts.size());
    std::snprintf(declaration, sizeof declaration, "const uint16_t kCp932BlockCodes[%zu]",
                  blocks.size());
    WriteArray(declaration, blocks.data(), blocks.size());
    std::snprintf(declaration, sizeof declaration,
                  "const Cp932OtherForm kCp932FormsReadingAsOthers[%zu]", others.size() / 2);
    std::printf("%s = {\n", declaration);
    for (size_t i = 0; i < others.size(); i += 2)
        std::printf("    {0x%04X, 0x%04X},\n", others[i], others[i + 1]);
    std::printf("};\n");
    return 0;
}
