/*
 * Turns bytes and UTF-16 units into escaped text. A constant table sorts each byte into a class,
 * and EncodeByte combines that class with the caller's flags to choose between the byte itself, a
 * plus for a space, and an escape. Those answers are worked out once for each flag combination and
 * letter case, so EscapeBytes and EscapeUnits only look up the table that ByteEscapeTableFor
 * picked and append what it holds.
 */
#include "byte_escaping.h"

namespace {

constexpr char kUpperDigits[] = "0123456789ABCDEF";
constexpr char kLowerDigits[] = "0123456789abcdef";

// What a byte becomes when it is not escaped, one table for the whole run of
// tests so that EncodeByte stays a lookup: 0 escaped, 1 always literal,
// 2 literal with the slash-colon flag, 3 with the query flag, 4 the space.
enum ByteClass : uint8_t { kEscaped, kLiteral, kSlashColon, kQueryMark, kSpace };

// Bytes that no loop or Mark call names stay zero, which is kEscaped, so a new literal character
// has to be added here explicitly.
struct ByteClassTable {
    uint8_t classes[256];
    constexpr ByteClassTable() : classes() {
        for (int c = 'a'; c <= 'z'; ++c)
            classes[c] = kLiteral;
        for (int c = 'A'; c <= 'Z'; ++c)
            classes[c] = kLiteral;
        for (int c = '0'; c <= '9'; ++c)
            classes[c] = kLiteral;
        Mark(".-_", kLiteral);
        Mark("/:", kSlashColon);
        Mark("?&=,", kQueryMark);
        Mark(" ", kSpace);
    }
    // The cast keeps a char of 0x80 or more from becoming a negative index where char is signed.
    constexpr void Mark(const char* bytes, ByteClass byteClass) {
        for (; *bytes; ++bytes)
            classes[static_cast<unsigned char>(*bytes)] = byteClass;
    }
};

constexpr ByteClassTable kByteClasses;

}  // namespace

EscapeOptions EscapeOptionsFromToggles(bool spaceChecked, bool ex1Checked, bool ex2Checked,
                                       bool upperChecked) {
    // The space toggle works in reverse: checked leaves the plus flag off, so a space gets
    // escaped. It is also the one plain assignment, so it has to come before the two that OR their
    // flags in.
    EscapeOptions options{0, 'X'};
    if (!spaceChecked)
        options.flags = kEscapeSpaceAsPlus;
    if (ex1Checked)
        options.flags |= kEscapeKeepSlashColon;
    if (ex2Checked)
        options.flags |= kEscapeKeepQueryMarks;
    if (!upperChecked)
        options.hexLetter = 'X' + 0x20;
    return options;
}

EscapeFormat MakeEscapeFormat(char hexLetter) {
    return EscapeFormat{hexLetter == 'X' ? kUpperDigits : kLowerDigits};
}

UnitEscapeFormat MakeUnitEscapeFormat(char hexLetter) {
    return UnitEscapeFormat{hexLetter == 'X' ? kUpperDigits : kLowerDigits};
}

// Bytes are compared as unsigned values, never through a locale, so every
// byte from 0x80 up and every control byte is escaped.
int EncodeByte(uint8_t byte, uint8_t flags, const EscapeFormat& format, char* out) {
    // A class whose flag is not set breaks out of the switch and ends in the same escape as an
    // unlisted byte.
    switch (kByteClasses.classes[byte]) {
        case kLiteral:
            out[0] = static_cast<char>(byte);
            out[1] = '\0';
            return 1;
        case kSpace:
            if (flags & kEscapeSpaceAsPlus) {
                out[0] = '+';
                out[1] = '\0';
                return 1;
            }
            break;
        case kSlashColon:
            if (flags & kEscapeKeepSlashColon) {
                out[0] = static_cast<char>(byte);
                return 1;
            }
            break;
        case kQueryMark:
            if (flags & kEscapeKeepQueryMarks) {
                out[0] = static_cast<char>(byte);
                return 1;
            }
            break;
        default:
            break;
    }
    return WriteByteEscape(byte, format, out);
}

void MakeByteEscapeTable(uint8_t flags, const EscapeFormat& format, ByteEscapeTable* table) {
    for (int byte = 0; byte < 256; ++byte) {
        // Zeroed because EncodeByte may set fewer than four bytes, while all four are copied into
        // the table.
        char written[4] = {};
        table->lengths[byte] =
            static_cast<uint8_t>(EncodeByte(static_cast<uint8_t>(byte), flags, format, written));
        std::memcpy(table->chars[byte], written, 4);
    }
}

const ByteEscapeTable& ByteEscapeTableFor(EscapeOptions options) {
    // EncodeByte reads only these flags, and the letter only as upper or lower.
    constexpr uint8_t kFlagMask =
        kEscapeSpaceAsPlus | kEscapeKeepSlashColon | kEscapeKeepQueryMarks;
    // A masked value is at most kFlagMask, so this many entries cover every index the return line
    // can form.
    constexpr int kFlagCombinations = kFlagMask + 1;
    struct AllTables {
        ByteEscapeTable tables[2][kFlagCombinations];
        AllTables() {
            for (int upper = 0; upper < 2; ++upper)
                for (int flags = 0; flags < kFlagCombinations; ++flags)
                    MakeByteEscapeTable(static_cast<uint8_t>(flags),
                                        MakeEscapeFormat(upper ? 'X' : 'x'), &tables[upper][flags]);
        }
    };
    static const AllTables all;  // made on first use, kept for the process
    return all.tables[options.hexLetter == 'X'][options.flags & kFlagMask];
}

// A zero byte ends the source. Nothing checks the room at out, so the caller must provide enough
// for the escaped length; the returned end lets it append or measure.
char* EscapeBytes(const uint8_t* source, const ByteEscapeTable& bytes, char* out) {
    for (; *source; ++source)
        out += WriteEscapedByte(bytes, *source, out);
    return out;
}

char* EscapeUnits(const char16_t* units, const ByteEscapeTable& bytes,
                  const UnitEscapeFormat& unitFormat, char* out) {
    for (; *units; ++units) {
        // 0x3042 has a high byte and gets a unit escape, while 0x00E9 goes through the byte table
        // as 0xE9. A surrogate pair becomes two unit escapes, one for each half.
        if (*units >> 8)
            out += WriteUnitEscape(*units, unitFormat, out);
        else
            out += WriteEscapedByte(bytes, static_cast<uint8_t>(*units), out);
    }
    return out;
}
