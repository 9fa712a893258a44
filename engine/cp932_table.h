// Code page 932 as data: each byte's and each lead-trail pair's UTF-16 unit,
// and each BMP unit's bytes. The data (cp932_table_data.inc) is written by
// make_cp932_table from iconv's CP932, with the five single bytes that iconv
// lacks and Windows maps (0x80, 0xA0, 0xFD-0xFF), and committed, so that
// every build has the same tables and no run fills one; tests/engine
// compares it with the tool's output, and in the Windows build with the
// platform's conversions.
//   cmake --build build/gcc --target make_cp932_table &&
//   build/gcc/engine/make_cp932_table > engine/cp932_table_data.inc
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int kCp932LeadCount = 60;  // 0x81-0x9F and 0xE0-0xFC
constexpr int kCp932FirstTrail = 0x40;
constexpr int kCp932LastTrail = 0xFC;
constexpr int kCp932TrailCount = kCp932LastTrail - kCp932FirstTrail + 1;

constexpr bool IsCp932LeadByte(uint8_t c) {
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}
constexpr bool IsCp932TrailByte(uint8_t c) {
    return c >= kCp932FirstTrail && c <= kCp932LastTrail && c != 0x7F;
}

// Where a pair's unit stands in kCp932PairUnits.
constexpr size_t Cp932PairIndex(uint8_t lead, uint8_t trail) {
    return static_cast<size_t>((lead <= 0x9F ? lead - 0x81 : lead - 0xE0 + 31) * kCp932TrailCount +
                               (trail - kCp932FirstTrail));
}

extern const char16_t kCp932SingleUnits[256];  // 0 for lead bytes and unmapped bytes
extern const char16_t kCp932PairUnits[kCp932LeadCount * kCp932TrailCount];  // 0: unmapped
// The BMP by blocks of 64 units, as the first two bytes of a three-byte
// UTF-8 form tell them.
constexpr int kCp932BlockSize = 64;
constexpr int kCp932BlockCount = 0x10000 / kCp932BlockSize;
extern const uint16_t kCp932BlockStarts[kCp932BlockCount];  // where each block's codes
                                                            // start; 0, the empty block, for most
extern const uint16_t kCp932BlockCodes[];  // 64 codes a block, as Cp932ReadBackBytesOf gives them

// A unit whose form reads back as another unit, and that form.
struct Cp932OtherForm {
    char16_t unit;
    uint16_t bytes;
};
extern const Cp932OtherForm kCp932FormsReadingAsOthers[9];

// The unit of a single byte that is no lead byte, 0 where it maps to none.
inline char16_t Cp932SingleUnit(uint8_t byte) {
    return kCp932SingleUnits[byte];
}

// The unit of a lead byte and a trail byte, 0 where the pair maps to none.
inline char16_t Cp932PairUnit(uint8_t lead, uint8_t trail) {
    return kCp932PairUnits[Cp932PairIndex(lead, trail)];
}

// The bytes of a BMP unit that read back as that unit, in the order they are
// written: the first in the low half, the second in the high half (0 there
// for a single byte: no second byte is 0); 0 where code page 932 has no
// form for the unit, or only one that reads back as another unit. Where
// several codes read as one unit, this is iconv's choice among them.
inline uint16_t Cp932ReadBackBytesOf(char16_t unit) {
    return kCp932BlockCodes[kCp932BlockStarts[unit / kCp932BlockSize] + unit % kCp932BlockSize];
}

// The bytes of a BMP unit as Cp932ReadBackBytesOf gives them, and besides
// those the form of the few units that read back as another (U+00A5 as "\"),
// as the platform's conversion writes them.
inline uint16_t Cp932BytesOf(char16_t unit) {
    const uint16_t bytes = Cp932ReadBackBytesOf(unit);
    if (bytes)
        return bytes;
    for (const Cp932OtherForm& other : kCp932FormsReadingAsOthers)
        if (other.unit == unit)
            return other.bytes;
    return 0;
}
