#include "decode.h"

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

size_t EucToSjis(const uint8_t* euc, char* out, size_t room) {
    return kernels::chosen::EucToSjis(euc, out, room);
}

namespace {

// Makes one candidate's reading from the decoded bytes and returns it, a
// zero-terminated text inside the work area.
const char* MakeReading(char* work, const DecodeLayout& layout, size_t decodedBytes,
                        CharsetIndex charset) {
    const size_t readingOffset = decodedBytes + kRegionGap;
    const size_t end = layout.size - kRegionGap;  // 4N - 32
    switch (charset) {
        case kCharsetSjis:
            return work;
        case kCharsetEuc:
            EucToSjis(reinterpret_cast<const uint8_t*>(work), work + readingOffset,
                      end - readingOffset);
            return work + readingOffset;
        case kCharsetUtf8: {
            size_t unitsOffset = AlignToUnit(readingOffset);
            char16_t* units = reinterpret_cast<char16_t*>(work + unitsOffset);
            size_t unitCount = Utf8ToUtf16(work, units, (end - kRegionGap - unitsOffset) / 2);
            size_t ansiOffset = unitsOffset + 2 * unitCount + kRegionGap;
            Utf16ToAnsi(units, work + ansiOffset, end - ansiOffset);
            return work + ansiOffset;
        }
        case kCharsetUtf16:
            Utf16ToAnsi(reinterpret_cast<const char16_t*>(work), work + readingOffset,
                        end - kRegionGap - readingOffset);
            return work + readingOffset;
    }
    return work;
}

}  // namespace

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

void ShowReadings(char* work, const DecodeLayout& layout, const DecodedEscapes& decoded,
                  ReadingDisplay& display) {
    const CandidateMask candidates = decoded.choice.candidates;
    const bool several = (candidates & (candidates - 1)) != 0;
    for (int i = 0; i < kCharsetCount; ++i) {
        CharsetIndex charset = static_cast<CharsetIndex>(i);
        if (!(candidates & CandidateOf(charset)))
            continue;
        const char* reading = MakeReading(work, layout, decoded.bytes, charset);
        if (!several) {
            display.Replace(reading);
            continue;
        }
        display.Append(ReadingLabel(charset));
        display.Append(reading);
        display.Append("\r\n");
    }
}

void DecodeInWorkArea(char* work, const DecodeLayout& layout, CandidateMask candidates,
                      ReadingDisplay& display) {
    const bool utf16Mode = candidates == kCandidateUtf16;
    const size_t bytes =
        PercentDecode(work + layout.textOffset, reinterpret_cast<uint8_t*>(work), utf16Mode);
    ShowReadings(work, layout, DecodedEscapes{CandidateChoice{candidates, false}, bytes}, display);
}
