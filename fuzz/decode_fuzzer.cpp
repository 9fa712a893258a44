// The whole Decode run on any text: the choice of candidates, Auto on or off,
// and the readings of every candidate set, in a work area of exactly the
// planned size.
//
// Input: byte 0 chooses the selected encoding (bits 0-1), Auto (bit 2) and a
// further candidate set to decode with (bits 3-6, 0 for none); the bytes
// after it, without zero bytes, are the encoded text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "code_page.h"
#include "fuzz_support.h"
#include "number_parsing.h"

namespace {

// The decoded bytes by the rules of the escapes, read with ParseHexField
// itself: one byte for a plain character ("+" a space) or a "%XX" escape, a
// zero byte behind it in UTF-16 mode, and the two bytes LL HH of a "%uHHLL"
// escape. A unit cut by the end of the text reads what is there.
std::string ReferenceDecode(const std::string& text, bool utf16Mode) {
    const char* t = text.c_str();
    const size_t n = text.size();
    auto field = [&](size_t at) -> char {
        return at <= n ? static_cast<char>(ParseHexField(t + at, 2, false) & 0xFF) : '\0';
    };
    std::string bytes;
    for (size_t i = 0; i < n;) {
        if (t[i] == '%' && t[i + 1] == 'u') {
            bytes += field(i + 4);
            bytes += field(i + 2);
            i += 6;
            continue;
        }
        if (t[i] == '%') {
            bytes += field(i + 1);
            i += 3;
        } else {
            bytes += t[i] == '+' ? ' ' : t[i];
            i += 1;
        }
        if (utf16Mode)
            bytes += '\0';
    }
    return bytes;
}

// Each reading made outside the work area with room to spare, so that a
// region of the work area that cut or overlapped a reading would show.
std::string ExpectedReading(const std::string& decoded, CharsetIndex charset) {
    std::string bytes = decoded + std::string(2, '\0');
    const auto* source = reinterpret_cast<const uint8_t*>(bytes.data());
    std::vector<char> out(2 * bytes.size() + 16);
    std::vector<char16_t> units(bytes.size() + 1);
    switch (charset) {
        case kCharsetSjis:
            return std::string(bytes.c_str());
        case kCharsetEuc:
            EucToSjis(source, out.data(), out.size());
            break;
        case kCharsetUtf8:
            Utf8ToUtf16(bytes.c_str(), units.data(), units.size());
            Utf16ToAnsi(units.data(), out.data(), out.size());
            break;
        case kCharsetUtf16:
            for (size_t i = 0; i + 1 < bytes.size(); i += 2)
                units[i / 2] = static_cast<char16_t>(source[i] | source[i + 1] << 8);
            Utf16ToAnsi(units.data(), out.data(), out.size());
            break;
    }
    return std::string(out.data());
}

// The longest reading the rules allow: a byte gives at most one character of
// the system code page, a UTF-16 unit at most two bytes of it.
size_t LongestReading(const std::string& decoded, CharsetIndex charset) {
    size_t bytesBeforeZero = std::string(decoded.c_str()).size();
    if (charset != kCharsetUtf16)
        return bytesBeforeZero;
    size_t units = 0;
    while (2 * units < decoded.size() &&
           (decoded[2 * units] || (2 * units + 1 < decoded.size() && decoded[2 * units + 1])))
        ++units;
    return 2 * units;
}

void CheckDecode(const std::string& encoded, CandidateMask candidates) {
    const std::string detail =
        "encoded " + Visible(encoded) + " candidates " + std::to_string(candidates);
    const bool utf16Mode = candidates == kCandidateUtf16;
    const std::string decoded = ReferenceDecode(encoded, utf16Mode);
    FUZZ_CHECK(decoded.size() <= (utf16Mode ? 2 : 1) * encoded.size(),
               "decoded bytes " + std::to_string(decoded.size()) + ", " + detail);

    std::vector<DisplayCall> calls = DecodeExactly(encoded, candidates);
    const bool several = (candidates & (candidates - 1)) != 0;
    size_t next = 0;
    for (int i = 0; i < kCharsetCount; ++i) {
        const auto charset = static_cast<CharsetIndex>(i);
        if (!(candidates & CandidateOf(charset)))
            continue;
        const std::string what = std::string(ReadingLabel(charset)) + detail;
        if (several) {
            FUZZ_CHECK(next + 3 <= calls.size() && !calls[next].replace &&
                           calls[next].text == ReadingLabel(charset),
                       "label expected, " + what);
            ++next;
        }
        FUZZ_CHECK(next < calls.size() && calls[next].replace == !several && calls[next].inWorkArea,
                   "reading expected from the work area, " + what);
        const std::string& reading = calls[next++].text;
        FUZZ_CHECK(reading.size() <= LongestReading(decoded, charset),
                   "reading " + Visible(reading) + " too long, " + what);
        const std::string expected = ExpectedReading(decoded, charset);
        FUZZ_CHECK(reading == expected,
                   "reading " + Visible(reading) + " expected " + Visible(expected) + ", " + what);
        if (several) {
            FUZZ_CHECK(!calls[next].replace && calls[next].text == "\r\n",
                       "line break expected, " + what);
            ++next;
        }
    }
    FUZZ_CHECK(next == calls.size(), "extra display calls, " + detail);
}

void CheckChoice(const std::string& encoded, bool autoDetect, CharsetIndex selected) {
    ExactArea copy = ExactCopy(encoded);
    CandidateChoice choice = ChooseCandidates(copy.data(), autoDetect, selected);
    const int detected = autoDetect ? DetectCharset(copy.data()) : 0;
    const bool byDetection = autoDetect && detected > 0;
    const std::string detail = "encoded " + Visible(encoded) + " auto " +
                               std::to_string(autoDetect) + " selected " + std::to_string(selected);
    FUZZ_CHECK(choice.detected == byDetection, detail);
    FUZZ_CHECK(choice.candidates ==
                   (byDetection ? static_cast<CandidateMask>(detected) : CandidateOf(selected)),
               detail);
    // What the Decode command relies on: at least one encoding, and UTF-16 only alone.
    FUZZ_CHECK(choice.candidates >= 1 && choice.candidates <= 8 &&
                   (choice.candidates == 8 || !(choice.candidates & 8)),
               detail);
    CheckDecode(encoded, choice.candidates);
    // The program's own run, which detects while it decodes, shows the same.
    CandidateChoice runChoice;
    const std::vector<DisplayCall> run =
        DecodeRunExactly(encoded, autoDetect, selected, &runChoice);
    FUZZ_CHECK(runChoice.candidates == choice.candidates && runChoice.detected == choice.detected,
               "choice of the one-pass run, " + detail);
    FUZZ_CHECK(run == DecodeExactly(encoded, choice.candidates),
               "readings of the one-pass run, " + detail);
    // The engine's entry, in memory that earlier texts left, shows the same.
    CandidateChoice entryChoice;
    const std::vector<DisplayCall> entry =
        DecodeByEntry(encoded, autoDetect, selected, &entryChoice);
    FUZZ_CHECK(
        entryChoice.candidates == choice.candidates && entryChoice.detected == choice.detected,
        "choice of the entry, " + detail);
    FUZZ_CHECK(entry.size() == run.size(), "display calls of the entry, " + detail);
    for (size_t i = 0; i < run.size(); ++i)
        FUZZ_CHECK(entry[i].replace == run[i].replace && entry[i].text == run[i].text,
                   "readings of the entry, " + detail);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const auto selected = static_cast<CharsetIndex>(data[0] & 3);
    const bool autoDetect = (data[0] & 4) != 0;
    const CandidateMask extra = (data[0] >> 3) & 15;
    std::string encoded;
    for (size_t i = 1; i < size; ++i)
        if (data[i] != 0)
            encoded += static_cast<char>(data[i]);
    CheckChoice(encoded, autoDetect, selected);
    if (extra != 0)
        CheckDecode(encoded, extra);
    return 0;
}
