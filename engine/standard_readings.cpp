#include "standard_readings.h"

#include <algorithm>
#include <cstring>

#include "code_points.h"
#include "cp932_table.h"
#include "double_byte_forms.h"
#include "eight_bytes.h"
#include "jis0212_table.h"
#include "kernels/kernels.h"
#include "kernels/scalar/double_byte_blocks.h"
#include "percent_step.h"
#include "sjis_euc_pairs.h"
#include "unicode_readings.h"
#include "utf8.h"

namespace {

// Shorter stretches than this are searched byte by byte, where memchr's
// start would cost more: a part of an address is often shorter.
constexpr size_t kShortSearch = 32;

// The first `byte` among the `count` bytes at `p`, or null.
inline const uint8_t* FindByte(const uint8_t* p, size_t count, uint8_t byte) {
    if (count >= kShortSearch)
        return static_cast<const uint8_t*>(std::memchr(p, byte, count));
    const uint8_t* const end = p + count;
    // Eight at a time: the lowest bit set marks the first `byte`, if any.
    const auto firstOfEight = [byte](const uint8_t* at) {
        return BytesEqual(EightBytesAt(at), byte);
    };
    if (count >= 8) {
        for (; end - p >= 8; p += 8)
            if (const uint64_t found = firstOfEight(p))
                return p + FirstMarked(found);
        // The last eight, over bytes already looked at, which are not `byte`.
        if (p == end)
            return nullptr;
        const uint64_t found = firstOfEight(end - 8);
        return found ? end - 8 + FirstMarked(found) : nullptr;
    }
    for (; p < end; ++p)
        if (*p == byte)
            return p;
    return nullptr;
}

// The zero bytes among the `count` bytes at `p`: in a short stretch eight
// at a time up to the first, which a reading seldom holds.
size_t ZerosIn(const uint8_t* p, size_t count) {
    const uint8_t* const end = p + count;
    for (; count < 2 * kShortSearch && end - p >= 8; p += 8) {
        if (BytesEqual(EightBytesAt(p), 0))
            break;
    }
    size_t zeros = 0;
    for (; (p = FindByte(p, static_cast<size_t>(end - p), 0)); ++p)
        ++zeros;
    return zeros;
}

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
    // A character of UTF-8, of two to four bytes, copied byte by byte: a
    // call would cost more.
    void Character(const uint8_t* bytes, size_t count) {
        for (size_t i = 0; i < count; ++i)
            out[reading.length + i] = static_cast<char>(bytes[i]);
        reading.length += count;
    }
    void Copy(const uint8_t* bytes, size_t count) {
        std::memcpy(out + reading.length, bytes, count);
        reading.length += count;
    }
    // Decoded bytes that are their own characters (ASCII, well-formed
    // UTF-8), moved: they may lie in the room behind the output.
    void Move(const uint8_t* bytes, size_t count) {
        reading.zeros += ZerosIn(bytes, count);
        std::memmove(out + reading.length, bytes, count);
        reading.length += count;
    }
    // Decoded bytes of that kind that lie where they go.
    void Keep(size_t count) {
        reading.zeros += ZerosIn(reinterpret_cast<const uint8_t*>(out) + reading.length, count);
        reading.length += count;
    }
    // Eight decoded ASCII bytes (EightAscii), likewise.
    void EightAsciiBytes(const uint8_t* bytes) {
        uint64_t block;
        std::memcpy(&block, bytes, sizeof block);
        // A byte below 0x80 and above zero gets its high bit from 0x7F.
        if (((block + 0x7F7F7F7F7F7F7F7Fu) & 0x8080808080808080u) != 0x8080808080808080u)
            reading.zeros += ZerosIn(bytes, sizeof block);
        std::memcpy(out + reading.length, &block, sizeof block);
        reading.length += sizeof block;
    }
};

inline unsigned HexValue(uint8_t c) {
    return kHexDigits.values[c];
}

// The byte of a "%XX" escape at `p`, of which `left` bytes may be read, or -1:
// by the URL Standard only a whole field is an escape (where the window's
// rule reads a cut one too).
inline int EscapedByte(const uint8_t* p, size_t left) {
    if (left < 3 || !IsEscapeDigit(static_cast<char>(p[1])) ||
        !IsEscapeDigit(static_cast<char>(p[2])))
        return -1;
    return static_cast<int>(HexValue(p[1]) << 4 | HexValue(p[2]));
}

// Decoded bytes: while no byte waits, the runs of characters that the
// kernel of double-byte runs reads (all but zeros, bytes that form no
// character and JIS X 0212's), then one at a time, but ASCII bytes (each
// itself, eight at a time where they go on) and a character of two bytes
// in one go: `decoder.TakePair` takes the two bytes when they are one
// character, and says so. The kernel is asked only where `kDoubleByteGap`
// bytes or more are left, and behind a byte that stops it only that many
// bytes on, or twice as far each time it read less than that, and not
// where it would stop at once (in bytes of another charset, as detection
// reads them, it would again and again).
constexpr size_t kDoubleByteGap = 16;
constexpr size_t kLongestDoubleByteGap = 1024;

// Whether the kernel would read the first character at `p` (of two bytes at
// least): where it would not, its start costs more than the answer.
inline bool StartsRun(const kernels::DoubleByteForms& charset, const uint8_t* p) {
    const bool lead = kernels::scalar::IsDoubleByteLead(charset, p[0]);
    return charset.forms[kernels::DoubleBytePlace(p[0], lead ? p[1] : 0, lead)] != 0;
}

template <typename Decoder>
void TakeBytesOf(Decoder& decoder, const kernels::DoubleByteForms* forms, const uint8_t* p,
                 size_t length, Writer& writer) {
    // Copies that the compiler may keep in registers: the bytes written
    // could otherwise be their fields.
    Decoder d = decoder;
    Writer w = writer;
    const uint8_t* const end = p + length;
    const uint8_t* ask = p;
    size_t gap = kDoubleByteGap;
    while (p < end) {
        if (d.Idle()) {
            if (forms && p >= ask && static_cast<size_t>(end - p) >= kDoubleByteGap) {
                // Its four-byte stores stay behind the bytes still to read:
                // the output never reaches them (see ReadStretches), and
                // the byte past a character's form is one past its reading.
                size_t written = 0, read = 0;
                if (StartsRun(*forms, p))
                    read = kernels::UnicodeChosenAtStart().decodeDoubleByteRun(
                        p, static_cast<size_t>(end - p), *forms, w.out + w.reading.length,
                        &written);
                w.reading.length += written;
                p += read;
                if (p == end)
                    break;
                gap = read < gap ? std::min(2 * gap, kLongestDoubleByteGap) : kDoubleByteGap;
                ask = p + gap;
            }
            if (*p < 0x80) {
                if (end - p >= 8 && EightAscii(p)) {
                    w.EightAsciiBytes(p);
                    p += 8;
                } else {
                    w.Ascii(*p++);
                }
                continue;
            }
            if (end - p >= 2 && d.TakePair(p[0], p[1], w)) {
                p += 2;
                continue;
            }
        }
        d.Take(*p++, w);
    }
    decoder = d;
    writer = w;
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

    bool Idle() const { return lead_ == 0; }
    // A lead and a trail byte that form a character, while no byte waits.
    bool TakePair(uint8_t lead, uint8_t trail, Writer& w) {
        if (!IsCp932LeadByte(lead) || trail < kCp932FirstTrail || trail > kCp932LastTrail ||
            trail == 0x7F)
            return false;
        const char16_t unit = Cp932PairUnit(lead, trail);
        if (!unit)
            return false;
        w.TableUnit(unit);
        return true;
    }
    void TakeBytes(const uint8_t* bytes, size_t length, Writer& w) {
        static const kernels::DoubleByteForms* const forms = ShiftJisForms();
        TakeBytesOf(*this, forms, bytes, length, w);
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

    bool Idle() const { return lead_ == 0; }
    // As ShiftJisDecoder's: a JIS X 0208 pair.
    bool TakePair(uint8_t lead, uint8_t trail, Writer& w) {
        if (!IsEucByte(lead) || !IsEucByte(trail))
            return false;
        const char16_t unit =
            Cp932PairUnit(kSjisPairs.lead[lead], kSjisPairs.trail[lead & 1][trail]);
        if (!unit)
            return false;
        w.TableUnit(unit);
        return true;
    }
    void TakeBytes(const uint8_t* bytes, size_t length, Writer& w) {
        static const kernels::DoubleByteForms* const forms = EucJpForms();
        TakeBytesOf(*this, forms, bytes, length, w);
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
    bool Idle() const { return needed_ == 0; }

    // Decoded bytes: their well-formed runs as they are, found by the
    // kernel, while no byte waits and a long stretch is left, or from the
    // start where it is a character of three bytes or four (as a Japanese
    // one is in UTF-8) and the bytes likely UTF-8. Behind a run
    // the kernel is asked again only where a character begins, some bytes
    // on, twice as far each time that it found a short run: in bytes that
    // are not UTF-8 it would find no run, or a short one, at each of them.
    // Meanwhile a character, or an ill-formed part (its maximal subpart, as
    // the decoder reads it byte by byte), is taken whole where no byte waits
    // and it cannot reach the end. Fewer bytes than kKernelGap (a short
    // part's) are read character by character: the kernel would cost more.
    void TakeBytes(const uint8_t* bytes, size_t length, Writer& writer) {
        Utf8Decoder d = *this;  // copies, as in TakeBytesOf
        Writer w = writer;
        size_t gap = kKernelGap;
        for (size_t i = 0, ask = 0; i < length;) {
            if (d.needed_ == 0 && length - i >= 4) {
                const uint8_t* const p = bytes + i;
                const Utf8Character character =
                    *p < 0x80 ? Utf8Character{*p, 1, true} : NextUtf8Character(p, 4);
                if (!character.wellFormed) {
                    w.Replacement();
                    i += character.length;
                    continue;
                }
                if (i < ask || (length - i < kLongStretch &&
                                (i != 0 || character.length < 3 || length < kKernelGap))) {
                    if (character.length == 1)
                        w.Ascii(*p);
                    else
                        w.Character(p, character.length);
                    i += character.length;
                    continue;
                }
                const size_t run = WellFormedUtf8Length(p, length - i);
                w.Move(p, run);
                i += run;
                gap = run >= gap ? kKernelGap : gap < kLongestKernelGap ? 2 * gap : gap;
                ask = i + gap;
                continue;
            }
            d.Take(bytes[i++], w);
        }
        *this = d;
        writer = w;
    }

    // Decoded bytes that lie where the reading goes on (`bytes` is the
    // writer's end): a well-formed start is in place already, and a short
    // rest (a character cut by the end of a piece, often) is taken from a
    // copy. False, with nothing taken, when the rest is long. No byte waits.
    bool TakeInPlace(const uint8_t* bytes, size_t length, Writer& w) {
        const size_t run = WellFormedUtf8Length(bytes, length);
        uint8_t rest[kKernelGap];
        if (length - run > sizeof rest)
            return false;
        std::memcpy(rest, bytes + run, length - run);
        w.Keep(run);
        TakeBytes(rest, length - run, w);
        return true;
    }

private:
    static constexpr size_t kKernelGap = 16, kLongestKernelGap = 256, kLongStretch = 32;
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

// The end of the stretch of ASCII bytes that begins at `p`, 32 bytes at a
// time where it is long: an escaped text is one.
inline const uint8_t* AsciiEnd(const uint8_t* p, const uint8_t* end) {
    // Four words read one by one: an array of them would be stored and
    // read again.
    const auto word = [](const uint8_t* at) {
        uint64_t bytes;
        std::memcpy(&bytes, at, sizeof bytes);
        return bytes;
    };
    for (; end - p >= 32; p += 32) {
        if (((word(p) | word(p + 8) | word(p + 16) | word(p + 24)) & 0x8080808080808080u) != 0)
            break;
    }
    for (; end - p >= 8 && EightAscii(p); p += 8) {
    }
    while (p < end && *p < 0x80)
        ++p;
    return p;
}

// The end of a well-formed UTF-8 text but for a character that its end cuts:
// a part of a text may end within one (best_reading.cpp reads the beginning
// of a long text).
inline const uint8_t* WholeCharactersEnd(const uint8_t* text, const uint8_t* end) {
    const uint8_t* lead = end;  // behind the continuation bytes at the end
    while (lead > text && end - lead < 3 && (lead[-1] & 0xC0) == 0x80)
        --lead;
    if (lead == text || lead[-1] < 0xC0)
        return end;
    --lead;
    return Utf8FormOf(*lead).length > static_cast<size_t>(end - lead) ? lead : end;
}

// The kernel chosen at start, but for a short stretch (a part of an
// address, often), which costs the scalar steps less than the vector
// kernel's start and end.
inline size_t PercentDecodeStretch(const char* text, size_t length, uint8_t* out, bool keepPlus) {
    constexpr size_t kShortStretch = 48;
    return length < kShortStretch
               ? kernels::scalar::StandardPercentDecode(text, length, out, keepPlus)
               : kernels::UnicodeChosenAtStart().standardPercentDecode(text, length, out, keepPlus);
}

// The end of the piece of a stretch of bytes that begins at `p`: at most
// kPiece bytes on, and never within an escape, so that the pieces decode as
// the whole stretch does.
constexpr size_t kPiece = 1 << 16;

inline const uint8_t* PieceEnd(const uint8_t* p, const uint8_t* end) {
    if (static_cast<size_t>(end - p) <= kPiece)
        return end;
    const uint8_t* cut = p + kPiece;
    if (cut[-2] == '%')
        cut -= 2;
    else if (cut[-1] == '%')
        cut -= 1;
    return cut;
}

inline bool IsWellFormed(const uint8_t* p, size_t length) {
    return WellFormedUtf8Length(p, length) == length;
}

// Whether `decoder` took the piece of `n` bytes at `piece` decoded where
// the reading goes on, with no copy: only the UTF-8 decoder can, which
// writes well-formed bytes as they are. `roomEnd` is the size of the output.
template <typename Decoder>
bool TakenInPlace(Decoder&, const char*, size_t, StandardOptions, size_t, Writer&) {
    return false;
}

bool TakenInPlace(Utf8Decoder& decoder, const char* piece, size_t n, StandardOptions options,
                  size_t roomEnd, Writer& w) {
    if (!decoder.Idle() || w.reading.length + n > roomEnd)
        return false;
    uint8_t* const place = reinterpret_cast<uint8_t*>(w.out) + w.reading.length;
    const size_t count = PercentDecodeStretch(piece, n, place, options.keepPlus);
    return decoder.TakeInPlace(place, count, w);
}

// The text's runs, the bytes through `decoder`, plain text as it is (see
// standard_readings.h). A stretch of bytes is percent-decoded by the kernel
// chosen at start into the room's last `length` bytes, then taken by the
// decoder: an ASCII character is a byte in every charset ("%83A" is ア in
// Shift_JIS), and a "%" that starts no escape, a byte that no decoder reads
// as part of a character, is one. The output never reaches a decoded byte
// before it is read, as no byte reads as more than three. `bytesEnd` says
// where the stretch of bytes from a place ends; plain text goes on up to the
// next ASCII byte.
//
// A long stretch goes in pieces, each decoded just ahead of the reading when
// the room has space for it there, so that a long line touches little more
// of the room than its reading: a piece of n bytes decodes to n bytes at
// most, whose reading, with what a decoder still held from the piece before,
// takes at most 3 per byte and 4 more, and so stays behind a piece that lies
// 2n + 8 bytes ahead of it.
template <typename Decoder, typename BytesEnd>
StandardReading ReadStretches(Decoder decoder, const uint8_t* text, size_t length,
                              StandardOptions options, BytesEnd bytesEnd, char* out) {
    Writer w{out};
    uint8_t* const room = reinterpret_cast<uint8_t*>(out) + 2 * length + 1;
    const size_t roomEnd = 3 * length + 1;
    const uint8_t* const end = text + length;
    for (const uint8_t* p = text; p < end;) {
        const uint8_t* const bytes = bytesEnd(p, end);
        for (const uint8_t* piece = p; piece < bytes;) {
            const uint8_t* const pieceEnd = PieceEnd(piece, bytes);
            const size_t n = static_cast<size_t>(pieceEnd - piece);
            if (TakenInPlace(decoder, reinterpret_cast<const char*>(piece), n, options, roomEnd,
                             w)) {
                piece = pieceEnd;
                continue;
            }
            const size_t ahead = w.reading.length + 2 * n + 8;
            uint8_t* const decoded = ahead + n <= roomEnd ? reinterpret_cast<uint8_t*>(out) + ahead
                                                          : room + (piece - text);
            const size_t count = PercentDecodeStretch(reinterpret_cast<const char*>(piece), n,
                                                      decoded, options.keepPlus);
            decoder.TakeBytes(decoded, count, w);
            piece = pieceEnd;
        }
        const uint8_t* const plain = NonAsciiEnd(bytes, end);
        if (plain != bytes) {
            decoder.End(w);
            w.Copy(bytes, static_cast<size_t>(plain - bytes));
        }
        p = plain;
    }
    decoder.End(w);
    return w.reading;
}

// In a text that is not UTF-8, every byte is a byte: the whole text is one
// stretch. In a UTF-8 text, UTF-8 reads its plain characters as they are,
// and so is one stretch too, but for a character cut by the end of a part;
// the other charsets read the stretches of ASCII bytes between its plain
// characters.
template <typename Decoder>
StandardReading ReadRuns(Decoder decoder, CharsetIndex charset, const uint8_t* text, size_t length,
                         StandardOptions options, bool rawBytes, char* out) {
    if (rawBytes)
        return ReadStretches(
            decoder, text, length, options, [](const uint8_t*, const uint8_t* end) { return end; },
            out);
    if (charset == kCharsetUtf8) {
        const uint8_t* const whole = WholeCharactersEnd(text, text + length);
        return ReadStretches(
            decoder, text, length, options,
            [whole](const uint8_t* p, const uint8_t*) { return p < whole ? whole : p; }, out);
    }
    return ReadStretches(decoder, text, length, options, AsciiEnd, out);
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
    decoder.TakeBytes(bytes, length, w);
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
    // UTF-8 reads a text that is UTF-8 as one stretch of bytes, as it reads
    // one that is not: the text need not be checked first. Every charset
    // reads a text of ASCII so too (an escaped one, mostly), which the
    // search of ASCII lines tells at once, where the check of UTF-8 and the
    // search for the text's stretches of ASCII would each go over it.
    const bool rawBytes =
        charset == kCharsetUtf8 ||
        kernels::UnicodeChosenAtStart().findLineFeeds(text, length, true).stop == length ||
        !IsTextUtf8(text, length);
    return ReadStandardPart(charset, text, length, options, rawBytes, out);
}

StandardReading ReadStandardPart(CharsetIndex charset, const char* text, size_t length,
                                 StandardOptions options, bool rawBytes, char* out) {
    const uint8_t* p = reinterpret_cast<const uint8_t*>(text);
    const StandardReading reading =
        charset == kCharsetUtf16
            ? ReadUnescaped(p, length, options, rawBytes, out)
            : WithDecoder(charset, [&](auto decoder) {
                  return ReadRuns(decoder, charset, p, length, options, rawBytes, out);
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

StandardReading DecodeStandardBytesToReplacement(CharsetIndex charset, const uint8_t* bytes,
                                                 size_t length, char* out) {
    // A stretch at a time, each long enough for the kernel of double-byte
    // runs to start on.
    constexpr size_t kStretch = 32;
    const StandardReading reading = WithDecoder(charset, [&](auto decoder) {
        Writer w{out};
        for (size_t at = 0; at < length && w.reading.replacements == 0; at += kStretch)
            decoder.TakeBytes(bytes + at, std::min(kStretch, length - at), w);
        if (w.reading.replacements == 0)
            decoder.End(w);
        return w.reading;
    });
    out[reading.length] = '\0';
    return reading;
}

size_t PercentDecodeStandard(const char* text, size_t length, StandardOptions options,
                             uint8_t* out) {
    return PercentDecodeStretch(text, length, out, options.keepPlus);
}

// Each "u" is looked at: fewer of them than of "%" in an escaped text.
bool HasUnitEscape(const char* text, size_t length) {
    const char* const end = text + length;
    for (const char* p = text + 1; p < end; ++p) {
        p = reinterpret_cast<const char*>(
            FindByte(reinterpret_cast<const uint8_t*>(p), static_cast<size_t>(end - p), 'u'));
        if (!p)
            return false;
        if (p[-1] == '%' && UnitEscape(reinterpret_cast<const uint8_t*>(p - 1),
                                       static_cast<size_t>(end - p + 1)) >= 0)
            return true;
    }
    return false;
}
