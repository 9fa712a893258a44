#include "unicode_readings.h"

#include <cstring>

#include "cp932_table.h"
#include "decode.h"
#include "kernels/kernels.h"
#include "percent_step.h"
#include "sjis_euc_pairs.h"
#include "utf8.h"

namespace {

// Writes a unit of code page 932, or U+FFFD for 0 (no character).
inline void PutCp932Unit(char16_t unit, char* out, UnicodeReading& reading) {
    if (unit == 0) {
        std::memcpy(out + reading.length, kReplacementUtf8, 3);
        reading.length += 3;
        ++reading.replacements;
        return;
    }
    reading.length += WriteTableUnitUtf8(unit, out + reading.length);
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
        std::memcpy(out + reading.length, kReplacementUtf8, 3);
        reading.length += 3;
        ++reading.replacements;
        i += NextUtf8Character(bytes + i, length - i).length;
    }
}

// Code page 932 bytes taken one at a time: a lead byte waits for the byte
// behind it; a lead byte without its trail is a character of none, and the
// byte behind it is read on its own.
class SjisByteReader {
public:
    explicit SjisByteReader(char* out) : out_(out) {}

    void Take(uint8_t byte) {
        if (lead_) {
            const uint8_t lead = lead_;
            lead_ = 0;
            if (IsCp932TrailByte(byte)) {
                PutCp932Unit(Cp932PairUnit(lead, byte), out_, reading_);
                return;
            }
            PutCp932Unit(0, out_, reading_);  // a lead byte without its trail
        }
        if (byte < 0x80)
            out_[reading_.length++] = static_cast<char>(byte);
        else if (IsCp932LeadByte(byte))
            lead_ = byte;
        else
            PutCp932Unit(Cp932SingleUnit(byte), out_, reading_);
    }

    bool Idle() const { return lead_ == 0; }

    // ASCII bytes taken while idle.
    void TakeAscii(const uint8_t* bytes, size_t count) {
        std::memcpy(out_ + reading_.length, bytes, count);
        reading_.length += count;
    }

    // Two bytes taken while idle, as one character when they are one.
    bool TakeWholeCharacter(uint8_t first, uint8_t second) {
        if (!IsCp932LeadByte(first) || !IsCp932TrailByte(second))
            return false;
        PutCp932Unit(Cp932PairUnit(first, second), out_, reading_);
        return true;
    }

    // A pair that is known to be one: a lead byte and a trail byte.
    void TakePair(uint8_t lead, uint8_t trail) {
        if (lead_) {
            Take(lead);
            Take(trail);
            return;
        }
        PutCp932Unit(Cp932PairUnit(lead, trail), out_, reading_);
    }

    UnicodeReading Finish() {
        if (lead_)
            PutCp932Unit(0, out_, reading_);
        return reading_;
    }

private:
    char* out_;
    UnicodeReading reading_{0, 0};
    uint8_t lead_ = 0;  // no lead byte is 0
};

// EUC-JP bytes taken one at a time and handed on as Shift_JIS bytes, as
// EucToSjis converts them: a pair by the row and cell arithmetic, the byte
// behind a single shift as it is, any other byte as it is. A single shift
// that the end of the bytes or a zero byte cuts is dropped.
class EucByteReader {
public:
    explicit EucByteReader(char* out) : sjis_(out) {}

    void Take(uint8_t byte) {
        if (first_ == kEucSingleShift2) {
            first_ = 0;
            if (byte != 0) {
                sjis_.Take(byte);
                return;
            }
        } else if (first_) {
            const uint8_t first = first_;
            first_ = 0;
            if (IsEucByte(byte)) {  // the arithmetic gives a lead and a trail byte
                sjis_.TakePair(kSjisPairs.lead[first], kSjisPairs.trail[first & 1][byte]);
                return;
            }
            sjis_.Take(first);
        }
        if (byte == kEucSingleShift2 || IsEucByte(byte))
            first_ = byte;
        else
            sjis_.Take(byte);
    }

    bool Idle() const { return first_ == 0 && sjis_.Idle(); }

    void TakeAscii(const uint8_t* bytes, size_t count) { sjis_.TakeAscii(bytes, count); }

    bool TakeWholeCharacter(uint8_t first, uint8_t second) {
        if (!IsEucByte(first) || !IsEucByte(second))
            return false;
        sjis_.TakePair(kSjisPairs.lead[first], kSjisPairs.trail[first & 1][second]);
        return true;
    }

    UnicodeReading Finish() {
        if (first_ && first_ != kEucSingleShift2)
            sjis_.Take(first_);
        return sjis_.Finish();
    }

private:
    SjisByteReader sjis_;
    uint8_t first_ = 0;  // a byte that may begin a two-byte form, or 0
};

// The two bytes of two whole "%XX" escapes at `p`, or false. A zero byte is
// no digit, so nothing past the end of the text is read.
bool TwoByteEscapes(const char* p, uint8_t* first, uint8_t* second) {
    const uint8_t* const digits = kHexDigits.values;
    auto digit = [&](int i) { return digits[static_cast<uint8_t>(p[i])]; };
    if (p[0] != '%' || digit(1) > 15 || digit(2) > 15 || p[3] != '%' || digit(4) > 15 ||
        digit(5) > 15)
        return false;
    *first = static_cast<uint8_t>(digit(1) << 4 | digit(2));
    *second = static_cast<uint8_t>(digit(4) << 4 | digit(5));
    return true;
}

// The escapes one step at a time, and a character of two escaped bytes, the
// form of nearly every character of an escaped Japanese text, in one go.
// Decoded bytes one at a time, with eight ASCII bytes and a character of two
// bytes each in one go while no byte waits.
template <typename Reader>
UnicodeReading ReadBytes(const uint8_t* bytes, size_t length, char* out) {
    Reader reader(out);
    for (size_t i = 0; i < length;) {
        if (reader.Idle()) {
            if (length - i >= 8 && EightAscii(bytes + i)) {
                reader.TakeAscii(bytes + i, 8);
                i += 8;
                continue;
            }
            if (length - i >= 2 && reader.TakeWholeCharacter(bytes[i], bytes[i + 1])) {
                i += 2;
                continue;
            }
        }
        reader.Take(bytes[i++]);
    }
    return reader.Finish();
}

template <typename Reader>
UnicodeReading ReadEscapes(const char* text, char* out) {
    Reader reader(out);
    uint8_t bytes[2];
    for (const char* p = text; *p;) {
        if (reader.Idle() && TwoByteEscapes(p, &bytes[0], &bytes[1]) &&
            reader.TakeWholeCharacter(bytes[0], bytes[1])) {
            p += 6;
            continue;
        }
        if (PercentDecodeStep(p, bytes) == 2) {
            reader.Take(bytes[0]);
            reader.Take(bytes[1]);
        } else {
            reader.Take(bytes[0]);
        }
    }
    return reader.Finish();
}

UnicodeReading ReadUtf16(const uint8_t* bytes, size_t length, char* out) {
    UnicodeReading reading{0, 0};
    const size_t units = length / 2;
    auto unitAt = [bytes](size_t i) -> uint32_t { return bytes[2 * i] | bytes[2 * i + 1] << 8; };
    for (size_t i = 0; i < units; ++i) {
        uint32_t code = unitAt(i);
        if (IsHighSurrogate(code) && i + 1 < units && IsLowSurrogate(unitAt(i + 1))) {
            code = JoinSurrogates(code, unitAt(i + 1));
            ++i;
        } else if (IsSurrogate(code)) {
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
            reading = ReadBytes<SjisByteReader>(bytes, length, out);
            break;
        case kCharsetEuc:
            reading = ReadBytes<EucByteReader>(bytes, length, out);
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

UnicodeReading ReadEscapedUnicode(CharsetIndex charset, const char* text, size_t, char* out) {
    UnicodeReading reading{0, 0};
    if (charset == kCharsetSjis)
        reading = ReadEscapes<SjisByteReader>(text, out);
    else if (charset == kCharsetEuc)
        reading = ReadEscapes<EucByteReader>(text, out);
    out[reading.length] = '\0';
    return reading;
}

size_t WellFormedUtf8Length(const uint8_t* text, size_t length) {
    return kernels::UnicodeChosenAtStart().wellFormedUtf8Length(text, length);
}
