#include "terminal_tables.h"

#include "code_page.h"

namespace {

constexpr char16_t kUnmappedUnit = 0x30FB;  // what the conversion gives bytes with no character

bool IsSurrogate(uint32_t unit) {
    return unit >= 0xD800 && unit <= 0xDFFF;
}

// The engine's reading of a zero-terminated code-page text: its number of
// units, the first in `unit`.
size_t ReadCp932(const char* bytes, char16_t* unit) {
    char16_t units[4] = {};
    size_t count = AnsiToUtf16(bytes, units, 4) - 1;
    *unit = units[0];
    return count;
}

// The UTF-8 entry of one unit, or 0 when the engine's UTF-8 for it would not
// be the same once units stand side by side (a surrogate) or is no one to
// three bytes.
uint32_t Utf8EntryOf(char16_t unit, bool unmapped) {
    using namespace cp932_to_utf8;
    if (IsSurrogate(unit))
        return 0;
    const char16_t units[2] = {unit, 0};
    char utf8[8] = {};
    size_t length = Utf16ToUtf8(units, utf8, sizeof utf8) - 1;
    if (length < 1 || length > 3)
        return 0;
    uint32_t entry = static_cast<uint32_t>(length) << kLengthShift;
    for (size_t i = 0; i < length; ++i)
        entry |= static_cast<uint32_t>(static_cast<uint8_t>(utf8[i])) << (8 * i);
    return unmapped ? entry | kUnmappedEntry : entry;
}

// The UTF-8 form of a unit of two or three bytes, zero-terminated.
void EncodeUtf8(uint32_t unit, char* out) {
    if (unit < 0x800) {
        out[0] = static_cast<char>(0xC0 | unit >> 6);
        out[1] = static_cast<char>(0x80 | (unit & 0x3F));
        out[2] = 0;
    } else {
        out[0] = static_cast<char>(0xE0 | unit >> 12);
        out[1] = static_cast<char>(0x80 | (unit >> 6 & 0x3F));
        out[2] = static_cast<char>(0x80 | (unit & 0x3F));
        out[3] = 0;
    }
}

}  // namespace

bool FillCp932ToUtf8(uint32_t* table) {
    using namespace cp932_to_utf8;
    for (size_t i = 0; i < kEntries; ++i)
        table[i] = 0;
    // Single bytes. The conversion passes ASCII unchanged, which lets a line
    // copy its plain runs a word at a time.
    for (int b = 1; b < 256; ++b) {
        const char bytes[2] = {static_cast<char>(b), 0};
        char16_t unit;
        if (ReadCp932(bytes, &unit) != 1 || (b < 0x80 && unit != b))
            return false;
        table[b] = Utf8EntryOf(unit, unit == kUnmappedUnit);
        if (table[b] == 0)
            return false;
    }
    // A byte from 0x80 on with the byte behind it: one character, or two.
    for (int lead = 0x80; lead < 256; ++lead) {
        for (int next = 1; next < 256; ++next) {
            const char bytes[3] = {static_cast<char>(lead), static_cast<char>(next), 0};
            char16_t unit;
            size_t count = ReadCp932(bytes, &unit);
            if (count == 2)
                continue;  // read one by one, by the single entries
            if (count != 1)
                return false;
            // The katakana middle dot is the one character whose own unit is U+30FB.
            bool middleDot = lead == 0x81 && next == 0x45;
            uint32_t entry = Utf8EntryOf(unit, unit == kUnmappedUnit && !middleDot);
            if (entry == 0)
                return false;
            table[PairIndex(static_cast<uint8_t>(lead), static_cast<uint8_t>(next))] =
                entry | kPairEntry;
        }
    }
    return true;
}

bool FillUnitToCp932(uint16_t* table) {
    for (uint32_t unit = 0; unit < 0x10000; ++unit)
        table[unit] = 0;
    // ASCII passes unchanged both ways, so a line copies its plain runs as they are.
    for (uint32_t c = 1; c < 0x80; ++c) {
        const char utf8[2] = {static_cast<char>(c), 0};
        char16_t units[4] = {};
        char bytes[4] = {};
        if (Utf8ToUtf16(utf8, units, 4) != 2 || units[0] != c ||
            Utf16ToAnsi(units, bytes, 4) != 2 || static_cast<uint8_t>(bytes[0]) != c)
            return false;
    }
    for (uint32_t unit = 0x80; unit < 0x10000; ++unit) {
        if (IsSurrogate(unit))
            continue;
        char utf8[4];
        EncodeUtf8(unit, utf8);
        char16_t units[4] = {};
        if (Utf8ToUtf16(utf8, units, 4) != 2 || units[0] != unit)
            return false;
        char bytes[4] = {};
        size_t length = Utf16ToAnsi(units, bytes, 4) - 1;
        if (length == 1)
            table[unit] = static_cast<uint8_t>(bytes[0]);
        else if (length == 2)
            table[unit] = static_cast<uint16_t>(static_cast<uint8_t>(bytes[0]) << 8 |
                                                static_cast<uint8_t>(bytes[1]));
        else
            return false;
    }
    return true;
}

bool FillPairClasses(const uint32_t* cp932ToUtf8, uint8_t* classes) {
    using namespace cp932_to_utf8;
    using namespace cp932_pairs;
    for (int b = 0; b < 256; ++b)
        classes[b] = 0;
    for (int lead = 0x80; lead < 256; ++lead) {
        for (int next = 1; next < 256; ++next) {
            if (cp932ToUtf8[PairIndex(static_cast<uint8_t>(lead), static_cast<uint8_t>(next))] &
                kPairEntry) {
                classes[lead] |= kPairLead;
                classes[next] |= kPairTrail;
            }
        }
    }
    for (int lead = 0x80; lead < 256; ++lead) {
        for (int next = 0; next < 256; ++next) {
            bool pair =
                next != 0 &&
                (cp932ToUtf8[PairIndex(static_cast<uint8_t>(lead), static_cast<uint8_t>(next))] &
                 kPairEntry);
            if (pair != ((classes[lead] & kPairLead) && (classes[next] & kPairTrail)))
                return false;
        }
    }
    return true;
}

void FillUnitToTerminal(const uint16_t* unitToCp932, const uint32_t* cp932ToUtf8, uint32_t* table) {
    using namespace cp932_to_utf8;
    // A byte from 0x80 on that begins a pair with some byte behind it is read
    // by the edge according to that byte, so a single code of it has no entry.
    bool beginsPair[256] = {};
    for (int lead = 0x80; lead < 256; ++lead)
        for (int next = 1; next < 256; ++next)
            if (cp932ToUtf8[PairIndex(static_cast<uint8_t>(lead), static_cast<uint8_t>(next))] &
                kPairEntry)
                beginsPair[lead] = true;
    table[0] = 0;
    // ASCII passes unchanged both ways (as FillUnitToCp932 makes sure).
    for (uint32_t c = 1; c < 0x80; ++c)
        table[c] = c | 1u << kLengthShift;
    for (uint32_t unit = 0x80; unit < 0x10000; ++unit) {
        uint32_t entry = 0;
        const uint16_t code = unitToCp932[unit];
        if (IsSurrogate(unit)) {
            entry = 0;
        } else if (code >= 0x100) {
            const uint32_t pair = cp932ToUtf8[PairIndex(static_cast<uint8_t>(code >> 8),
                                                        static_cast<uint8_t>(code & 0xFF))];
            entry = pair & kPairEntry ? pair & ~kPairEntry : 0;
        } else if (code < 0x80) {
            entry = code | 1u << kLengthShift;
            if (code == '?')
                entry |= unit_to_terminal::kLackedEntry;
        } else if (!beginsPair[code]) {
            entry = cp932ToUtf8[code];
        }
        table[unit] = entry;
    }
}
