#include "unicode_readings.h"

#include <cstring>

#include "cp932_table.h"
#include "decode.h"
#include "utf8.h"

namespace {

constexpr char kReplacementBytes[3] = {'\xEF', '\xBF', '\xBD'};  // U+FFFD

// Eight bytes at `p` when none of them has its high bit set: text that is
// ASCII in every encoding goes through eight at a time.
bool EightAscii(const uint8_t* p) {
    uint64_t block;
    std::memcpy(&block, p, sizeof block);
    return (block & 0x8080808080808080u) == 0;
}

// Writes a unit of code page 932, or U+FFFD for 0 (no character). Kana and
// kanji, nearly every unit of a Japanese text, take three bytes: that form
// comes first.
inline void PutCp932Unit(char16_t unit, char* out, UnicodeReading& reading) {
    if (unit >= 0x800) {
        char* o = out + reading.length;
        o[0] = static_cast<char>(0xE0 | unit >> 12);
        o[1] = static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
        o[2] = static_cast<char>(0x80 | (unit & 0x3F));
        reading.length += 3;
        return;
    }
    if (unit == 0) {
        std::memcpy(out + reading.length, kReplacementBytes, 3);
        reading.length += 3;
        ++reading.replacements;
        return;
    }
    reading.length += WriteUtf8(unit, out + reading.length);
}

UnicodeReading ReadSjis(const uint8_t* bytes, size_t length, char* out) {
    UnicodeReading reading{0, 0};
    size_t i = 0;
    while (i < length) {
        const uint8_t c = bytes[i];
        if (c < 0x80) {
            if (i + 8 <= length && EightAscii(bytes + i)) {
                // memmove: the EUC reading reads what it writes behind.
                std::memmove(out + reading.length, bytes + i, 8);
                reading.length += 8;
                i += 8;
            } else {
                out[reading.length++] = static_cast<char>(c);
                ++i;
            }
        } else if (IsCp932LeadByte(c) && i + 1 < length && IsCp932TrailByte(bytes[i + 1])) {
            PutCp932Unit(Cp932PairUnit(c, bytes[i + 1]), out, reading);
            i += 2;
        } else {
            // A lead byte without its trail is a character of none, and the
            // byte behind it is read on its own.
            PutCp932Unit(Cp932SingleUnit(c), out, reading);
            ++i;
        }
    }
    return reading;
}

// The Shift_JIS bytes of the desktop program's EUC reading, made by EucToSjis
// in the last third of the room (it never makes more bytes than it reads),
// then read as Shift_JIS from there. EucToSjis stops at a zero byte, so each
// part between zeros is converted by itself and the zero kept between them.
UnicodeReading ReadEuc(const uint8_t* bytes, size_t length, char* out) {
    char* sjis = out + 2 * length;
    size_t sjisLength = 0;
    for (size_t i = 0; i <= length;) {
        const size_t written = EucToSjis(bytes + i, sjis + sjisLength, length + 1 - sjisLength);
        sjisLength += written;
        const void* zero = std::memchr(bytes + i, 0, length - i);
        if (!zero)
            break;
        sjis[sjisLength++] = '\0';
        i = static_cast<size_t>(static_cast<const uint8_t*>(zero) - bytes) + 1;
    }
    // Reading from 2L on while writing from 0: a byte read gives three
    // written at most, so the writing stays behind the reading.
    return ReadSjis(reinterpret_cast<const uint8_t*>(sjis), sjisLength, out);
}

// The well-formed runs go out as they are, each ill-formed part as U+FFFD.
UnicodeReading ReadUtf8(const uint8_t* bytes, size_t length, char* out) {
    UnicodeReading reading{0, 0};
    for (size_t i = 0;;) {
        const size_t run = WellFormedUtf8Length(bytes + i, length - i);
        std::memcpy(out + reading.length, bytes + i, run);
        reading.length += run;
        i += run;
        if (i == length)
            return reading;
        std::memcpy(out + reading.length, kReplacementBytes, 3);
        reading.length += 3;
        ++reading.replacements;
        i += NextUtf8Character(bytes + i, length - i).length;
    }
}

bool IsHighSurrogate(uint32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLowSurrogate(uint32_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

UnicodeReading ReadUtf16(const uint8_t* bytes, size_t length, char* out) {
    UnicodeReading reading{0, 0};
    const size_t units = length / 2;
    auto unitAt = [bytes](size_t i) -> uint32_t { return bytes[2 * i] | bytes[2 * i + 1] << 8; };
    for (size_t i = 0; i < units; ++i) {
        uint32_t code = unitAt(i);
        if (IsHighSurrogate(code) && i + 1 < units && IsLowSurrogate(unitAt(i + 1))) {
            code = 0x10000 + ((code - 0xD800) << 10) + (unitAt(i + 1) - 0xDC00);
            ++i;
        } else if (IsHighSurrogate(code) || IsLowSurrogate(code)) {
            code = kReplacementCharacter;
            ++reading.replacements;
        }
        reading.length += WriteUtf8(code, out + reading.length);
    }
    if (length % 2) {
        reading.length += WriteUtf8(kReplacementCharacter, out + reading.length);
        ++reading.replacements;
    }
    return reading;
}

}  // namespace

UnicodeReading ReadUnicode(CharsetIndex charset, const uint8_t* bytes, size_t length, char* out) {
    UnicodeReading reading{0, 0};
    switch (charset) {
        case kCharsetSjis:
            reading = ReadSjis(bytes, length, out);
            break;
        case kCharsetEuc:
            reading = ReadEuc(bytes, length, out);
            break;
        case kCharsetUtf8:
            reading = ReadUtf8(bytes, length, out);
            break;
        case kCharsetUtf16:
            reading = ReadUtf16(bytes, length, out);
            break;
    }
    out[reading.length] = '\0';
    return reading;
}

void ShowUnicodeReadings(const uint8_t* decoded, size_t bytes, CandidateMask candidates, char* room,
                         UnicodeReadingDisplay& display) {
    for (int i = 0; i < kCharsetCount; ++i) {
        const CharsetIndex charset = static_cast<CharsetIndex>(i);
        if (!(candidates & CandidateOf(charset)))
            continue;
        const UnicodeReading reading = ReadUnicode(charset, decoded, bytes, room);
        display.Show(charset, room, reading);
    }
}

size_t WellFormedUtf8Length(const uint8_t* text, size_t length) {
    size_t i = 0;
#if defined(__SSE2__)
    Utf8Block block;
    while (length - i >= kUtf8Block && CommonUtf8Forms(text + i, &block))
        i += block.taken;
#endif
    while (i < length) {
        const uint8_t c = text[i];
        if (c < 0x80) {
            i += i + 8 <= length && EightAscii(text + i) ? 8 : 1;
            continue;
        }
        // The three-byte form of kana and kanji, whose second byte needs no
        // range but that of a continuation byte.
        if (c >= 0xE1 && c <= 0xEF && c != 0xED && length - i > 2 && (text[i + 1] & 0xC0) == 0x80 &&
            (text[i + 2] & 0xC0) == 0x80) {
            i += 3;
            continue;
        }
        const Utf8Character character = NextUtf8Character(text + i, length - i);
        if (!character.wellFormed)
            return i;
        i += character.length;
#if defined(__SSE2__)
        while (length - i >= kUtf8Block && CommonUtf8Forms(text + i, &block))
            i += block.taken;
#endif
    }
    return length;
}
