#include "decode.h"

#include <cstring>

#include "charset_detection.h"
#include "code_page.h"
#include "kernels/kernels.h"
#include "number_parsing.h"
#include "percent_step.h"
#include "work_buffer.h"

namespace {

constexpr int64_t kLayoutSlack = 128;
constexpr size_t kRegionGap = 32;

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

CandidateChoice ChooseCandidatesInPieces(const char* (*next)(void* context), void* context,
                                         bool autoDetect, CharsetIndex selected) {
    if (autoDetect)
        return ChoiceOf(DetectCharsetInPieces(next, context), selected);
    while (next(context)) {
    }
    return ChoiceOf(0, selected);
}

const char* ReadingLabel(CharsetIndex charset) {
    static const char* const kLabels[kCharsetCount] = {"SJIS: ", "EUC: ", "UTF8: ", "UTF16: "};
    return kLabels[charset];
}

namespace {

// UTF-16 mode: a zero behind each byte but those of "%u" escapes. The other
// mode is a kernel (kernels/*/percent_decode.cpp).
size_t PercentDecodeUtf16(const char* text, uint8_t* out) {
    uint8_t* const start = out;
    const char* p = text;
    while (*p) {
        const size_t bytes = PercentDecodeStep(p, out);
        out += bytes;
        // A "%u" escape is a whole unit already, so no zero goes behind it.
        if (bytes == 1)
            *out++ = 0;
    }
    out[0] = 0;
    out[1] = 0;
    return static_cast<size_t>(out - start);
}

}  // namespace

size_t PercentDecode(const char* text, uint8_t* out, bool utf16Mode) {
    return utf16Mode ? PercentDecodeUtf16(text, out)
                     : kernels::ChosenAtStart().percentDecode(text, out);
}

size_t EucToSjis(const uint8_t* euc, char* out, size_t room) {
    return kernels::chosen::EucToSjis(euc, out, room);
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
    return DecodeEscapesInto(work + layout.textOffset, reinterpret_cast<uint8_t*>(work), autoDetect,
                             selected);
}

DecodedEscapes DecodeEscapesInto(const char* text, uint8_t* out, bool autoDetect,
                                 CharsetIndex selected) {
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
