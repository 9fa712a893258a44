#include "standard_readings.h"

#include <cstring>

#include "code_points.h"
#include "cp932_table.h"
#include "jis0212_table.h"
#include "percent_step.h"
#include "sjis_euc_pairs.h"
#include "unicode_readings.h"
#include "utf8.h"

namespace {

// What a reading has written so far, and the writing of each kind of
// character into it.
struct Writer {
    char* out;
    StandardReading reading{0, 0, 0};

    void Ascii(uint8_t c) {
        out[reading.length++] = static_cast<char>(c);
        reading.zeros += c == 0;
    }
    void Replacement() {
        std::memcpy(out + reading.length, kReplacementUtf8, sizeof kReplacementUtf8);
        reading.length += sizeof kReplacementUtf8;
        ++reading.replacements;
    }
    // A code point that is no surrogate.
    void Code(uint32_t code) {
        reading.zeros += code == 0;
        reading.length += WriteUtf8(code, out + reading.length);
    }
    // A unit from a table, 0 where the bytes form no character.
    void TableUnit(char16_t unit) {
        if (unit == 0)
            Replacement();
        else
            reading.length += WriteTableUnitUtf8(unit, out + reading.length);
    }
    void Copy(const uint8_t* bytes, size_t count) {
        std::memcpy(out + reading.length, bytes, count);
        reading.length += count;
    }
};

inline unsigned HexValue(uint8_t c) {
    return kHexDigits.values[c];
}

// Two hexadecimal digits at `p`: by the URL Standard only a whole field is
// an escape (where the window's rule reads a cut one too).
inline bool IsWholeHexField(const uint8_t* p) {
    return IsEscapeDigit(static_cast<char>(p[0])) && IsEscapeDigit(static_cast<char>(p[1]));
}

// The byte of a "%XX" escape at `p`, of which `left` bytes may be read, or -1.
inline int EscapedByte(const uint8_t* p, size_t left) {
    if (left < 3 || !IsWholeHexField(p + 1))
        return -1;
    return static_cast<int>(HexValue(p[1]) << 4 | HexValue(p[2]));
}

// The bytes of `count` "%XX" escapes one behind another at `p`, or false.
inline bool EscapedBytes(const uint8_t* p, size_t left, int count, uint8_t* bytes) {
    if (left < static_cast<size_t>(3 * count))
        return false;
    for (int i = 0; i < count; ++i, p += 3) {
        if (p[0] != '%' || !IsWholeHexField(p + 1))
            return false;
        bytes[i] = static_cast<uint8_t>(HexValue(p[1]) << 4 | HexValue(p[2]));
    }
    return true;
}

// The character of a half-width katakana byte (IsHalfWidthKatakana).
inline char16_t HalfWidthKatakana(uint8_t byte) {
    return static_cast<char16_t>(0xFF61 + (byte - 0xA1));
}

// The Encoding Standard's Shift_JIS decoder, a byte at a time.
class ShiftJisDecoder {
public:
    void Take(uint8_t byte, Writer& w) {
        if (lead_) {
            const uint8_t lead = lead_;
            lead_ = 0;
            if (byte >= kCp932FirstTrail && byte <= kCp932LastTrail && byte != 0x7F) {
                const char16_t unit = Cp932PairUnit(lead, byte);
                if (unit) {
                    w.TableUnit(unit);
                    return;
                }
            }
            w.Replacement();
            if (byte < 0x80)
                w.Ascii(byte);  // read again: an ASCII byte is itself
            return;
        }
        if (byte <= 0x80)
            w.Code(byte);
        else if (IsHalfWidthKatakana(byte))
            w.TableUnit(HalfWidthKatakana(byte));
        else if (IsCp932LeadByte(byte))
            lead_ = byte;
        else
            w.Replacement();
    }
    void End(Writer& w) {
        if (lead_) {
            lead_ = 0;
            w.Replacement();
        }
    }

    // A character of two escaped bytes at `p` in one go, while no byte
    // waits: the form of nearly every character of an escaped Japanese
    // text. The text bytes taken, or 0.
    size_t TakeEscapedCharacter(const uint8_t* p, size_t left, Writer& w) {
        uint8_t bytes[2];
        if (lead_ || !EscapedBytes(p, left, 2, bytes) || !IsCp932LeadByte(bytes[0]) ||
            bytes[1] < kCp932FirstTrail || bytes[1] > kCp932LastTrail || bytes[1] == 0x7F)
            return 0;
        const char16_t unit = Cp932PairUnit(bytes[0], bytes[1]);
        if (!unit)
            return 0;
        w.TableUnit(unit);
        return 6;
    }

private:
    uint8_t lead_ = 0;
};

// The Encoding Standard's EUC-JP decoder, a byte at a time.
class EucJpDecoder {
public:
    void Take(uint8_t byte, Writer& w) {
        if (lead_ == kEucSingleShift2 && IsHalfWidthKatakana(byte)) {
            lead_ = 0;
            w.TableUnit(HalfWidthKatakana(byte));
            return;
        }
        if (lead_ == kSingleShift3 && IsEucByte(byte)) {
            lead_ = byte;
            jis0212_ = true;
            return;
        }
        if (lead_) {
            const uint8_t lead = lead_;
            lead_ = 0;
            char16_t unit = 0;
            if (IsEucByte(lead) && IsEucByte(byte))
                unit = jis0212_
                           ? Jis0212Unit(lead, byte)
                           : Cp932PairUnit(kSjisPairs.lead[lead], kSjisPairs.trail[lead & 1][byte]);
            jis0212_ = false;
            if (unit) {
                w.TableUnit(unit);
                return;
            }
            w.Replacement();
            if (byte < 0x80)
                w.Ascii(byte);  // read again: an ASCII byte is itself
            return;
        }
        if (byte < 0x80)
            w.Ascii(byte);
        else if (byte == kEucSingleShift2 || byte == kSingleShift3 || IsEucByte(byte))
            lead_ = byte;
        else
            w.Replacement();
    }
    void End(Writer& w) {
        if (lead_) {
            lead_ = 0;
            jis0212_ = false;
            w.Replacement();
        }
    }

    // As ShiftJisDecoder's: a JIS X 0208 pair of two escaped bytes.
    size_t TakeEscapedCharacter(const uint8_t* p, size_t left, Writer& w) {
        uint8_t bytes[2];
        if (lead_ || !EscapedBytes(p, left, 2, bytes) || !IsEucByte(bytes[0]) ||
            !IsEucByte(bytes[1]))
            return 0;
        const char16_t unit =
            Cp932PairUnit(kSjisPairs.lead[bytes[0]], kSjisPairs.trail[bytes[0] & 1][bytes[1]]);
        if (!unit)
            return 0;
        w.TableUnit(unit);
        return 6;
    }

private:
    static constexpr uint8_t kSingleShift3 = 0x8F;  // a JIS X 0212 pair follows
    uint8_t lead_ = 0;
    bool jis0212_ = false;
};

// The Encoding Standard's UTF-8 decoder, a byte at a time: each maximal
// subpart of an ill-formed sequence is one U+FFFD.
class Utf8Decoder {
public:
    void Take(uint8_t byte, Writer& w) {
        if (needed_ == 0) {
            if (byte < 0x80) {
                w.Ascii(byte);
                return;
            }
            const Utf8Form form = Utf8FormOf(byte);
            if (form.length == 0) {
                w.Replacement();
                return;
            }
            needed_ = static_cast<uint8_t>(form.length - 1);
            low_ = form.secondLow;
            high_ = form.secondHigh;
            code_ = byte & (0x7F >> form.length);
            return;
        }
        if (byte < low_ || byte > high_) {
            needed_ = 0;
            w.Replacement();
            Take(byte, w);  // read again: it may begin a character
            return;
        }
        low_ = 0x80;
        high_ = 0xBF;
        code_ = code_ << 6 | (byte & 0x3F);
        if (--needed_ == 0)
            w.Code(code_);
    }
    void End(Writer& w) {
        if (needed_) {
            needed_ = 0;
            w.Replacement();
        }
    }

    // A character of three escaped bytes whose lead is neither 0xE0 nor
    // 0xED (kana and kanji), while no byte waits.
    size_t TakeEscapedCharacter(const uint8_t* p, size_t left, Writer& w) {
        uint8_t bytes[3];
        if (needed_ || !EscapedBytes(p, left, 3, bytes) || bytes[0] < 0xE1 || bytes[0] > 0xEF ||
            bytes[0] == 0xED || (bytes[1] & 0xC0) != 0x80 || (bytes[2] & 0xC0) != 0x80)
            return 0;
        w.Copy(bytes, 3);
        return 9;
    }

private:
    uint32_t code_ = 0;
    uint8_t needed_ = 0;
    uint8_t low_ = 0x80, high_ = 0xBF;
};

// UTF-16 units as JavaScript's unescape makes them, written as characters:
// a high surrogate waits for the low one behind it.
class Utf16Units {
public:
    void Take(uint32_t unit, Writer& w) {
        if (high_) {
            const uint32_t high = high_;
            high_ = 0;
            if (IsLowSurrogate(unit)) {
                w.Code(JoinSurrogates(high, unit));
                return;
            }
            w.Replacement();
        }
        if (IsHighSurrogate(unit))
            high_ = unit;
        else if (IsLowSurrogate(unit))
            w.Replacement();
        else
            w.Code(unit);
    }
    void End(Writer& w) {
        if (high_) {
            high_ = 0;
            w.Replacement();
        }
    }

private:
    uint32_t high_ = 0;
};

// The unit of a "%uXXXX" escape at `p`, or -1.
inline long UnitEscape(const uint8_t* p, size_t left) {
    if (left < 6 || p[1] != 'u')
        return -1;
    long unit = 0;
    for (int i = 2; i < 6; ++i) {
        if (HexValue(p[i]) > 15)
            return -1;
        unit = unit << 4 | HexValue(p[i]);
    }
    return unit;
}

// The end of the stretch of non-ASCII bytes that begins at `p`.
inline const uint8_t* NonAsciiEnd(const uint8_t* p, const uint8_t* end) {
    while (p < end && *p >= 0x80)
        ++p;
    return p;
}

inline bool IsWellFormed(const uint8_t* p, size_t length) {
    return WellFormedUtf8Length(p, length) == length;
}

// The text's runs, the bytes through `Decoder`, plain text as it is. In a
// text that is not UTF-8, every non-ASCII byte is a raw byte, and so is an
// ASCII byte behind one (the trail of a Shift_JIS pair may be ASCII); "%" and
// "+" are never a trail byte and keep their meaning.
template <typename Decoder>
StandardReading ReadRuns(Decoder decoder, const uint8_t* p, size_t length, StandardOptions options,
                         bool rawBytes, char* out) {
    Writer w{out};
    const uint8_t* const end = p + length;
    const uint8_t plus = options.keepPlus ? '+' : ' ';
    while (p < end) {
        const uint8_t c = *p;
        if (c == '%') {
            const size_t taken = decoder.TakeEscapedCharacter(p, end - p, w);
            if (taken) {
                p += taken;
                continue;
            }
            const int byte = EscapedByte(p, end - p);
            if (byte >= 0) {
                decoder.Take(static_cast<uint8_t>(byte), w);
                p += 3;
                continue;
            }
            decoder.End(w);
            w.Ascii(c);
            ++p;
        } else if (c < 0x80) {
            // An ASCII character is a byte, as browsers and Python's unquote
            // read it: behind a Shift_JIS lead byte it is the trail ("%83A"
            // is ア), and otherwise itself in every charset. Behind it no
            // decoder waits for more: the rest of the stretch is plain text,
            // up to the next "%" or non-ASCII byte.
            decoder.Take(c == '+' ? plus : c, w);
            for (++p; p < end && *p < 0x80 && *p != '%'; ++p)
                w.Ascii(*p == '+' ? plus : *p);
        } else if (rawBytes) {
            decoder.Take(c, w);
            ++p;
            if (p < end && *p < 0x80 && *p != '%' && *p != '+')
                decoder.Take(*p++, w);
        } else {
            const uint8_t* stretch = NonAsciiEnd(p, end);
            decoder.End(w);
            w.Copy(p, stretch - p);
            p = stretch;
        }
    }
    decoder.End(w);
    return w.reading;
}

// The text as JavaScript's unescape reads it, but that "+" is a space unless
// kept and, in a text that is not UTF-8, a raw byte is the unit of its value.
StandardReading ReadUnescaped(const uint8_t* p, size_t length, StandardOptions options,
                              bool rawBytes, char* out) {
    Writer w{out};
    Utf16Units units;
    const uint8_t* const end = p + length;
    const uint8_t plus = options.keepPlus ? '+' : ' ';
    while (p < end) {
        const uint8_t c = *p;
        if (c == '%') {
            const long unit = UnitEscape(p, end - p);
            if (unit >= 0) {
                units.Take(static_cast<uint32_t>(unit), w);
                p += 6;
                continue;
            }
            const int byte = EscapedByte(p, end - p);
            if (byte >= 0) {
                units.Take(static_cast<uint32_t>(byte), w);
                p += 3;
                continue;
            }
        }
        if (c < 0x80) {
            units.End(w);
            w.Ascii(c == '+' ? plus : c);
            ++p;
            continue;
        }
        if (rawBytes) {
            units.Take(c, w);
            ++p;
            continue;
        }
        const uint8_t* stretch = NonAsciiEnd(p, end);
        units.End(w);
        w.Copy(p, stretch - p);
        p = stretch;
    }
    units.End(w);
    return w.reading;
}

template <typename Decoder>
StandardReading DecodeAll(Decoder decoder, const uint8_t* bytes, size_t length, char* out) {
    Writer w{out};
    for (size_t i = 0; i < length; ++i)
        decoder.Take(bytes[i], w);
    decoder.End(w);
    return w.reading;
}

// `run` with a fresh decoder of the charset; an empty reading for UTF16,
// which has none.
template <typename Run>
StandardReading WithDecoder(CharsetIndex charset, Run run) {
    switch (charset) {
        case kCharsetSjis:
            return run(ShiftJisDecoder());
        case kCharsetEuc:
            return run(EucJpDecoder());
        case kCharsetUtf8:
            return run(Utf8Decoder());
        default:
            return StandardReading{0, 0, 0};
    }
}

}  // namespace

StandardReading ReadStandard(CharsetIndex charset, const char* text, size_t length,
                             StandardOptions options, char* out) {
    return ReadStandardPart(charset, text, length, options, !IsTextUtf8(text, length), out);
}

StandardReading ReadStandardPart(CharsetIndex charset, const char* text, size_t length,
                                 StandardOptions options, bool rawBytes, char* out) {
    const uint8_t* p = reinterpret_cast<const uint8_t*>(text);
    const StandardReading reading =
        charset == kCharsetUtf16 ? ReadUnescaped(p, length, options, rawBytes, out)
                                 : WithDecoder(charset, [&](auto decoder) {
                                       return ReadRuns(decoder, p, length, options, rawBytes, out);
                                   });
    out[reading.length] = '\0';
    return reading;
}

bool IsTextUtf8(const char* text, size_t length) {
    return IsWellFormed(reinterpret_cast<const uint8_t*>(text), length);
}

StandardReading DecodeStandardBytes(CharsetIndex charset, const uint8_t* bytes, size_t length,
                                    char* out) {
    const StandardReading reading =
        WithDecoder(charset, [&](auto decoder) { return DecodeAll(decoder, bytes, length, out); });
    out[reading.length] = '\0';
    return reading;
}

// Each "u" is looked at: fewer of them than of "%" in an escaped text.
bool HasUnitEscape(const char* text, size_t length) {
    const char* const end = text + length;
    for (const char* p = text + 1; p < end; ++p) {
        p = static_cast<const char*>(std::memchr(p, 'u', static_cast<size_t>(end - p)));
        if (!p)
            return false;
        if (p[-1] == '%' && UnitEscape(reinterpret_cast<const uint8_t*>(p - 1),
                                       static_cast<size_t>(end - p + 1)) >= 0)
            return true;
    }
    return false;
}
