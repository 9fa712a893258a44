#include "decode.h"

#include "charset_detection.h"
#include "code_page.h"
#include "number_parsing.h"

namespace {

constexpr int64_t kLayoutSlack = 128;
constexpr size_t kRegionGap = 32;

size_t AlignToUnit(size_t offset) {
    return (offset + 1) & ~static_cast<size_t>(1);
}

// A zero byte is no digit, so a test stops at the end of the text.
bool IsHexDigit(char c) {
    return kHexDigits.values[static_cast<uint8_t>(c)] < 16;
}

bool IsEucByte(uint8_t c) {
    return c >= 0xA1 && c <= 0xFE;
}

// Writes the two bytes of one "%u" escape, HH then LL as written, low byte
// first, and returns where the text goes on. A field cut by the end of the
// text reads as what is there; `p` is the "%".
const char* DecodeUnitEscape(const char* p, uint8_t* out) {
    uint8_t high = HexFieldByte(p + 2);
    bool highWhole = p[2] != '\0' && p[3] != '\0';
    uint8_t low = highWhole ? HexFieldByte(p + 4) : 0;
    out[0] = low;
    out[1] = high;
    for (int i = 2; i < 6; ++i)
        if (p[i] == '\0')
            return p + i;
    return p + 6;
}

// The Shift_JIS bytes of an EUC-JP pair by the JIS row and cell arithmetic:
// the lead byte by the first byte, the trail byte by the second byte and the
// first byte's parity (which half of the lead byte's two rows it is).
struct SjisPairTables {
    uint8_t lead[256];
    uint8_t trail[2][256];
    constexpr SjisPairTables() : lead(), trail() {
        for (int b = 0xA1; b <= 0xFE; ++b) {
            int row = b & 0x7F;
            int value = ((row - 0x21) >> 1) + 0x81;
            lead[b] = static_cast<uint8_t>(value > 0x9F ? value + 0x40 : value);
        }
        for (int parity = 0; parity < 2; ++parity) {
            for (int c = 0xA1; c <= 0xFE; ++c) {
                int value = (c & 0x7F) + (parity ? 0x1F : 0x7D);
                trail[parity][c] = static_cast<uint8_t>(value >= 0x7F ? value + 1 : value);
            }
        }
    }
};
constexpr SjisPairTables kSjisPairs;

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

// One loop per mode, so that the mode is not tested once per character. The
// common forms come first: a plain character, and an escape of two
// hexadecimal digits with no end of the text within it (a zero byte is no
// digit, so p[2] is read only when p[1] is a character).
template <bool kUtf16Mode>
size_t PercentDecodeIn(const char* text, uint8_t* out) {
    const uint8_t* const digits = kHexDigits.values;
    uint8_t* const start = out;
    const char* p = text;
    while (*p) {
        const uint8_t c = static_cast<uint8_t>(*p);
        if (c != '%') {
            *out++ = c == '+' ? ' ' : c;
            ++p;
        } else if (digits[static_cast<uint8_t>(p[1])] < 16 &&
                   digits[static_cast<uint8_t>(p[2])] < 16) {
            *out++ = static_cast<uint8_t>(digits[static_cast<uint8_t>(p[1])] << 4 |
                                          digits[static_cast<uint8_t>(p[2])]);
            p += 3;
        } else if (p[1] == 'u') {
            // Already a whole unit, so no zero byte goes behind it.
            if (IsHexDigit(p[2]) && IsHexDigit(p[3]) && IsHexDigit(p[4]) && IsHexDigit(p[5])) {
                out[0] = static_cast<uint8_t>(digits[static_cast<uint8_t>(p[4])] << 4 |
                                              digits[static_cast<uint8_t>(p[5])]);
                out[1] = static_cast<uint8_t>(digits[static_cast<uint8_t>(p[2])] << 4 |
                                              digits[static_cast<uint8_t>(p[3])]);
                p += 6;
            } else {
                p = DecodeUnitEscape(p, out);
            }
            out += 2;
            continue;
        } else {
            *out++ = HexFieldByte(p + 1);
            if (p[1] == '\0')
                p += 1;
            else if (p[2] == '\0')
                p += 2;
            else
                p += 3;
        }
        if (kUtf16Mode)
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
    size_t written = 0;
    auto put = [&](uint8_t byte) { out[written++] = static_cast<char>(byte); };
    const uint8_t* p = euc;
    // While three bytes are left, every character fits, so the room is not
    // tested per character. Pairs come in long runs in Japanese text, so a
    // branch on them is mostly foreseen.
    while (*p && written + 3 <= room) {
        const uint8_t b = p[0];
        if (IsEucByte(b) && IsEucByte(p[1])) {
            out[written] = static_cast<char>(kSjisPairs.lead[b]);
            out[written + 1] = static_cast<char>(kSjisPairs.trail[b & 1][p[1]]);
            written += 2;
            p += 2;
        } else if (b == 0x8E) {
            if (p[1] == 0)
                break;  // a single shift cut by the end ends the text
            out[written++] = static_cast<char>(p[1]);
            p += 2;
        } else {
            out[written++] = static_cast<char>(b);
            ++p;
        }
    }
    // Close to the end of the room, one character at a time.
    while (*p) {
        uint8_t b = p[0];
        if (b == 0x8E) {  // single shift 2: the next byte is the half-width katakana
            if (written + 2 > room || p[1] == 0)
                break;
            put(p[1]);
            p += 2;
        } else if (IsEucByte(b) && IsEucByte(p[1])) {
            if (written + 3 > room)
                break;
            put(kSjisPairs.lead[b]);
            put(kSjisPairs.trail[b & 1][p[1]]);
            p += 2;
        } else {
            if (written + 2 > room)
                break;
            put(b);
            p += 1;
        }
    }
    out[written] = '\0';
    return written;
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
