#include "decode.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "charset_detection.h"
#include "code_page.h"
#include "number_parsing.h"
#include "euc_pairs.h"
#include "percent_step.h"

namespace {

constexpr int64_t kLayoutSlack = 128;
constexpr size_t kRegionGap = 32;

size_t AlignToUnit(size_t offset) {
    return (offset + 1) & ~static_cast<size_t>(1);
}

}  // namespace

bool PlanDecode(int64_t textLength, DecodeLayout* layout) {
    if (textLength < 0)
        return false;
    int64_t unit = textLength + kLayoutSlack;
    if (unit > INT32_MAX || 4 * unit > UINT32_MAX)
        return false;
    *layout = DecodeLayout{static_cast<size_t>(4 * unit), static_cast<size_t>(unit),
                           static_cast<size_t>(unit)};
    return true;
}

namespace {

// A detection above zero decides; otherwise the selected encoding alone.
CandidateChoice ChoiceOf(int detection, CharsetIndex selected) {
    if (detection > 0)
        return CandidateChoice{static_cast<CandidateMask>(detection), true};
    return CandidateChoice{CandidateOf(selected), false};
}

}  // namespace

CandidateChoice ChooseCandidates(const char* encoded, bool autoDetect, CharsetIndex selected) {
    return ChoiceOf(autoDetect ? DetectCharset(encoded) : 0, selected);
}

const char* ReadingLabel(CharsetIndex charset) {
    static const char* const kLabels[kCharsetCount] = {"SJIS: ", "EUC: ", "UTF8: ", "UTF16: "};
    return kLabels[charset];
}

namespace {

// One loop per mode, so that the mode is not tested once per character.
template <bool kUtf16Mode>
size_t PercentDecodeIn(const char* text, uint8_t* out) {
    uint8_t* const start = out;
    const char* p = text;
    while (*p) {
        const size_t bytes = PercentDecodeStep(p, out);
        out += bytes;
        // A "%u" escape is a whole unit already, so no zero goes behind it.
        if (kUtf16Mode && bytes == 1)
            *out++ = 0;
    }
    out[0] = 0;
    out[1] = 0;
    return static_cast<size_t>(out - start);
}

}  // namespace

size_t PercentDecode(const char* text, uint8_t* out, bool utf16Mode) {
    return utf16Mode ? PercentDecodeIn<true>(text, out) : PercentDecodeIn<false>(text, out);
}

namespace {

// Converts the character at `p` and moves past it, if it fits beside the
// terminator; false at the end of the text or of the room.
bool EucCharacterToSjis(const uint8_t*& p, char* out, size_t room, size_t& written) {
    const uint8_t b = p[0];
    if (b == 0)
        return false;
    if (b == kEucSingleShift2) {  // the next byte is the half-width katakana
        if (written + 2 > room || p[1] == 0)
            return false;  // a single shift cut by the end ends the text
        out[written++] = static_cast<char>(p[1]);
        p += 2;
    } else if (IsEucByte(b) && IsEucByte(p[1])) {
        if (written + 3 > room)
            return false;
        out[written++] = static_cast<char>(kSjisPairs.lead[b]);
        out[written++] = static_cast<char>(kSjisPairs.trail[b & 1][p[1]]);
        p += 2;
    } else {
        if (written + 2 > room)
            return false;
        out[written++] = static_cast<char>(b);
        p += 1;
    }
    return true;
}

#if defined(__SSE2__)
constexpr size_t kEucBlock = 16;

// The bytes of a 16-bit mask, each 0xFF where its bit is set.
__m128i ByteMask(unsigned bits) {
    __m128i spread = _mm_cvtsi32_si128(static_cast<int>(bits));
    spread = _mm_unpacklo_epi8(spread, spread);
    spread = _mm_unpacklo_epi16(spread, spread);
    spread = _mm_unpacklo_epi32(spread, spread);  // the low byte 8 times, then the high one
    const __m128i bit = _mm_setr_epi8(1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8, 16, 32, 64, -128);
    return _mm_cmpeq_epi8(_mm_and_si128(spread, bit), bit);
}

// An unsigned byte-wise a > b.
__m128i Above(__m128i a, __m128i b) {
    return _mm_andnot_si128(_mm_cmpeq_epi8(_mm_max_epu8(b, a), b), _mm_set1_epi8(-1));
}

// Converts the 16 bytes at `euc`, which start a character and hold no zero,
// as far as the block holds whole characters and no single shift, and returns
// how many bytes it took (its output is as long). A pair and a byte copied as
// it is have the same length in both encodings, so the block needs no
// reordering: each byte is the lead of a pair, its trail, or itself. In a run
// of pair bytes (0xA1 to 0xFE), the bytes at even distances from its start
// are leads, but the last of an odd run is a byte of its own.
size_t EucBlockToSjis(const uint8_t* euc, char* out) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(euc));
    const __m128i span = _mm_set1_epi8(0xFE - 0xA1);
    const __m128i offsets = _mm_sub_epi8(bytes, _mm_set1_epi8(static_cast<char>(0xA1)));
    const unsigned pairBytes =
        static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_max_epu8(offsets, span), span)));
    const unsigned shifts = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(static_cast<char>(0x8E)))));

    // Adding a run's first bit carries through the run and clears it.
    const unsigned runStarts = pairBytes & ~(pairBytes << 1);
    const unsigned evenRuns = pairBytes & ~(pairBytes + (runStarts & 0x5555));
    const unsigned leadPlaces = (evenRuns & 0x5555) | (pairBytes & ~evenRuns & 0xAAAA);
    const unsigned leads = leadPlaces & (pairBytes >> 1);

    // A lead in the last place waits for its trail in the next block, and a
    // single shift for the character behind it: the block ends before either.
    unsigned taken = leadPlaces & 0x8000 ? 15 : 16;
    if (shifts)
        taken = std::min(taken, static_cast<unsigned>(__builtin_ctz(shifts)));

    // Every byte converted as a lead, and as a trail after the byte before it.
    const __m128i low7 = _mm_set1_epi8(0x7F);
    const __m128i halfRows = _mm_and_si128(
        _mm_srli_epi16(_mm_sub_epi8(_mm_and_si128(bytes, low7), _mm_set1_epi8(0x21)), 1), low7);
    __m128i asLead = _mm_add_epi8(halfRows, _mm_set1_epi8(static_cast<char>(0x81)));
    asLead = _mm_add_epi8(
        asLead,
        _mm_and_si128(Above(asLead, _mm_set1_epi8(static_cast<char>(0x9F))), _mm_set1_epi8(0x40)));
    const __m128i before = _mm_slli_si128(bytes, 1);
    const __m128i one = _mm_set1_epi8(1);
    const __m128i oddRow = _mm_cmpeq_epi8(_mm_and_si128(before, one), one);
    __m128i asTrail = _mm_add_epi8(
        _mm_and_si128(bytes, low7),
        _mm_sub_epi8(_mm_set1_epi8(0x7D), _mm_and_si128(oddRow, _mm_set1_epi8(0x7D - 0x1F))));
    asTrail = _mm_sub_epi8(asTrail, Above(asTrail, _mm_set1_epi8(0x7E)));  // + 1 past 0x7E

    const __m128i leadMask = ByteMask(leads);
    const __m128i trailMask = ByteMask(leads << 1);
    __m128i sjis = _mm_or_si128(_mm_and_si128(leadMask, asLead), _mm_andnot_si128(leadMask, bytes));
    sjis = _mm_or_si128(_mm_and_si128(trailMask, asTrail), _mm_andnot_si128(trailMask, sjis));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), sjis);
    return taken;
}
#endif

}  // namespace

size_t EucToSjis(const uint8_t* euc, char* out, size_t room) {
    size_t written = 0;
    const uint8_t* p = euc;
#if defined(__SSE2__)
    // Blocks while 16 bytes of text and more than 16 of room are left, with a
    // character by itself where a block takes none.
    const uint8_t* const end = euc + std::strlen(reinterpret_cast<const char*>(euc));
    while (static_cast<size_t>(end - p) >= kEucBlock && written + kEucBlock < room) {
        const size_t taken = EucBlockToSjis(p, out + written);
        p += taken;
        written += taken;
        if (taken == 0 && !EucCharacterToSjis(p, out, room, written))
            break;
    }
#endif
    while (EucCharacterToSjis(p, out, room, written)) {
    }
    out[written] = '\0';
    return written;
}

namespace {

// The units of the stretch at `units`, up to its zero unit, and how many of
// them are "?".
size_t StretchUnits(const char16_t* units, size_t* questionMarks) {
    size_t count = 0;
    for (; units[count]; ++count)
        *questionMarks += units[count] == u'?';
    return count;
}

// How many of the `length` bytes at `text` are `byte`: a "?" is rare in a
// reading, so the search is left to memchr.
size_t CountBytes(const char* text, size_t length, char byte) {
    size_t found = 0;
    for (const char* end = text + length;
         (text = static_cast<const char*>(std::memchr(text, byte, end - text))); ++text)
        ++found;
    return found;
}

// Where the stretch of decoded bytes that starts at `start` ends: at its zero.
size_t StretchEnd(const char* work, size_t start, size_t decodedBytes) {
    const void* zero = std::memchr(work + start, '\0', decodedBytes - start);
    return zero ? static_cast<size_t>(static_cast<const char*>(zero) - work) : decodedBytes;
}

// Converts the UTF-16 stretches at `units`, each ended by a zero unit, up to
// `unitEnd`, into `out`, each followed by its zero, and returns the bytes
// written before the last zero. Counts in `reading` the default characters
// beyond the "?" that the stretches hold themselves. With `utf8`, the units
// are those of the UTF-8 stretches of the `utf8Bytes` bytes there: their "?"
// are counted in those bytes, and the last stretch needs no search for its end.
size_t UnitsToCodePage(const char16_t* units, size_t unitEnd, const char* utf8, size_t utf8Bytes,
                       char* out, size_t room, CodePageReading* reading) {
    size_t written = 0;
    for (size_t u = 0, start = 0;;) {
        const size_t made = Utf16ToAnsi(units + u, out + written, room - written);
        const size_t bytes = made ? made - 1 : 0;  // the zero is counted in `made`
        out[written + bytes] = '\0';
        const size_t end = utf8 ? StretchEnd(utf8, start, utf8Bytes) : 0;
        const bool last = utf8 && end >= utf8Bytes;
        // A "?" is rare: what the stretch holds is searched only for a reading that has one.
        const size_t shown = CountBytes(out + written, bytes, '?');
        size_t count = 0, marks = 0;
        if (!utf8 || !last)
            count = StretchUnits(units + u, &marks);
        if (utf8 && shown)
            marks = CountBytes(utf8 + start, end - start, '?');
        reading->lacked += shown - marks;  // each "?" of the stretch is one of the reading's
        if (u == 0)
            reading->lackedShown = reading->lacked;
        written += bytes;
        u += count + 1;
        start = end + 1;
        if (last || u >= unitEnd)
            return written;
        ++written;  // the zero between two stretches
    }
}

}  // namespace

CodePageReading ReadCodePage(char* work, const DecodeLayout& layout, size_t decodedBytes,
                             CharsetIndex charset) {
    const size_t readingOffset = decodedBytes + kRegionGap;
    const size_t end = layout.size - kRegionGap;  // 4N - 32
    CodePageReading reading{work, decodedBytes, 0, 0};
    switch (charset) {
        case kCharsetSjis:
            break;
        case kCharsetEuc: {
            char* out = work + readingOffset;
            size_t written = 0;
            for (size_t start = 0;;) {
                written += EucToSjis(reinterpret_cast<const uint8_t*>(work + start), out + written,
                                     end - readingOffset - written);
                start = StretchEnd(work, start, decodedBytes) + 1;
                if (start > decodedBytes)
                    break;
                ++written;  // the zero EucToSjis put behind the stretch
            }
            reading = CodePageReading{out, written, 0, 0};
            break;
        }
        case kCharsetUtf8: {
            // Every stretch's UTF-16 text, one after another with its zero
            // unit, then 32 bytes on their code page text.
            const size_t unitsOffset = AlignToUnit(readingOffset);
            char16_t* units = reinterpret_cast<char16_t*>(work + unitsOffset);
            const size_t unitRoom = (end - kRegionGap - unitsOffset) / 2;
            size_t unitCount = 0;
            for (size_t start = 0;;) {
                unitCount += Utf8ToUtf16(work + start, units + unitCount, unitRoom - unitCount);
                start = StretchEnd(work, start, decodedBytes) + 1;
                if (start > decodedBytes)
                    break;
            }
            const size_t ansiOffset = unitsOffset + 2 * unitCount + kRegionGap;
            char* out = work + ansiOffset;
            reading.text = out;
            reading.length = UnitsToCodePage(units, unitCount, work, decodedBytes, out,
                                             end - ansiOffset, &reading);
            break;
        }
        case kCharsetUtf16: {
            // The decoded bytes are the units; a zero unit among them ends a
            // stretch, the one behind them the reading.
            const size_t unitEnd = decodedBytes / 2 + 1;
            char* out = work + readingOffset;
            reading.text = out;
            reading.length =
                UnitsToCodePage(reinterpret_cast<const char16_t*>(work), unitEnd, nullptr, 0, out,
                                end - kRegionGap - readingOffset, &reading);
            break;
        }
    }
    return reading;
}

DecodedEscapes DecodeEscapes(char* work, const DecodeLayout& layout, bool autoDetect,
                             CharsetIndex selected) {
    const char* text = work + layout.textOffset;
    uint8_t* out = reinterpret_cast<uint8_t*>(work);
    CandidateChoice choice = ChoiceOf(0, selected);  // without a detection, the selection
    if (autoDetect) {
        const DecodingDetection pass = DetectCharsetDecoding(text, out);
        choice = ChoiceOf(pass.detection, selected);
        if (choice.candidates != kCandidateUtf16) {
            // No escape depends on those before it, so what follows the stop
            // of the scan decodes on its own behind the bytes it left.
            const size_t rest = PercentDecode(pass.stop, out + pass.decodedBytes, false);
            return DecodedEscapes{choice, pass.decodedBytes + rest};
        }
    }
    return DecodedEscapes{choice, PercentDecode(text, out, choice.candidates == kCandidateUtf16)};
}
