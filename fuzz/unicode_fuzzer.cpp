// The Unicode readings and the Unicode Encode, on any bytes.
//
// Input: byte 0 chooses the charset (bits 0-1), the escape flags (bits 2-4),
// the case (bit 5) and, in bit 6, whether the rest is taken as a text that
// code page 932 holds (read from the bytes as Shift_JIS) or as any text
// (read from the bytes as UTF-8, ill-formed parts as U+FFFD).
//
// Properties: every reading of any bytes is well-formed UTF-8 inside its
// planned room; the EUC reading is that of the desktop program's EucToSjis
// read as Shift_JIS; the SJIS and EUC readings straight from the escapes are
// those of the decoded bytes; Encode then Decode with the same charset selected gives the
// text back (line breaks at the end aside) for UTF8 and UTF16 always, and for
// SJIS and EUC whenever the run reported no character it could not write, and
// a text that code page 932 holds is such a text for SJIS; the SJIS and EUC
// paths of any bytes are those of the bytes taken to code page 932 character
// by character and then encoded as the desktop program encodes them.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "unicode_encode.h"
#include "unicode_readings.h"
#include "unicode_runs.h"

namespace {

// The reading of `bytes` (as decoded bytes) in a room of exactly the planned size.
std::string ReadExactly(CharsetIndex charset, const std::string& bytes, size_t* replacements) {
    ExactArea decoded = ExactCopy(bytes);  // the zero behind them, as PercentDecode leaves
    ExactArea room(UnicodeReadingRoom(bytes.size()));
    const UnicodeReading reading = ReadUnicode(
        charset, reinterpret_cast<const uint8_t*>(decoded.data()), bytes.size(), room.data());
    FUZZ_CHECK(
        reading.length < UnicodeReadingRoom(bytes.size()) && room.data()[reading.length] == 0,
        std::string(CharsetName(charset)) + " reading of " + Visible(bytes));
    const std::string text(room.data(), reading.length);
    FUZZ_CHECK(WellFormedUtf8Length(reinterpret_cast<const uint8_t*>(text.data()), text.size()) ==
                   text.size(),
               std::string(CharsetName(charset)) + " reading of " + Visible(bytes));
    if (replacements)
        *replacements = reading.replacements;
    return text;
}

// The EUC reading as the desktop program makes it: EucToSjis, which ends at a
// zero byte, on each part between zeros, the zeros kept, then the SJIS
// reading of those Shift_JIS bytes.
std::string EucThroughShiftJis(const std::string& bytes) {
    std::string sjis;
    size_t start = 0;
    for (;;) {
        const size_t zero = bytes.find('\0', start);
        const std::string part =
            bytes.substr(start, zero == std::string::npos ? zero : zero - start);
        ExactArea euc = ExactCopy(part);
        std::string converted(part.size() + 1, '\0');
        converted.resize(EucToSjis(reinterpret_cast<const uint8_t*>(euc.data()), &converted[0],
                                   converted.size()));
        sjis += converted;
        if (zero == std::string::npos)
            break;
        sjis += '\0';
        start = zero + 1;
    }
    return ReadExactly(kCharsetSjis, sjis, nullptr);
}

struct Lacks : EncodeLackReport {
    size_t count = 0;
    void Lacked(size_t, uint32_t, EncodeLack) override { ++count; }
};

std::string EncodeExactlyUnicode(const std::string& text, CharsetIndex charset,
                                 EscapeOptions options, size_t* lacked) {
    EncodeLayout layout;
    FUZZ_CHECK(PlanUnicodeEncode(static_cast<int64_t>(text.size()), charset, &layout),
               "text " + Visible(text));
    ExactArea area(layout.size);
    std::memcpy(area.data(), text.data(), text.size());
    Lacks lacks;
    const EncodedText encoded =
        EncodeUnicodeInWorkArea(area.data(), layout, text.size(), charset, options, &lacks);
    *lacked = lacks.count;
    if (!encoded.text)
        return std::string();
    FUZZ_CHECK(area.Holds(encoded.text) && std::strlen(encoded.text) == encoded.length,
               "result outside its work area, text " + Visible(text));
    return std::string(encoded.text, encoded.length);
}

// The decoded bytes of `encoded` and their reading with `charset` selected.
std::string DecodeSelected(const std::string& encoded, CharsetIndex charset) {
    ExactArea copy = ExactCopy(encoded);
    std::string bytes(2 * encoded.size() + 2, '\0');
    const size_t length =
        PercentDecode(copy.data(), reinterpret_cast<uint8_t*>(&bytes[0]), charset == kCharsetUtf16);
    bytes.resize(length);
    return ReadExactly(charset, bytes, nullptr);
}

std::string PlainText(std::string text) {
    std::string plain;
    for (char c : text)
        if (c != '\0')
            plain += c;
    while (!plain.empty() && (plain.back() == '\r' || plain.back() == '\n'))
        plain.pop_back();
    return plain;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const CharsetIndex charset = static_cast<CharsetIndex>(data[0] & 3);
    const EscapeOptions options{static_cast<uint8_t>(data[0] >> 2 & 7), data[0] & 0x20 ? 'X' : 'x'};
    const bool cp932Text = data[0] & 0x40;
    const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);

    for (int i = 0; i < kCharsetCount; ++i)
        ReadExactly(static_cast<CharsetIndex>(i), bytes, nullptr);
    FUZZ_CHECK(ReadExactly(kCharsetEuc, bytes, nullptr) == EucThroughShiftJis(bytes),
               "EUC reading of " + Visible(bytes));

    // The SJIS and EUC readings straight from the escapes are those of the
    // decoded bytes, for the bytes taken as an escaped text.
    const std::string escaped = PlainText(bytes);
    for (CharsetIndex charset : {kCharsetSjis, kCharsetEuc}) {
        ExactArea text = ExactCopy(escaped);
        ExactArea room(UnicodeReadingRoom(escaped.size()));
        const UnicodeReading straight =
            ReadEscapedUnicode(charset, text.data(), escaped.size(), room.data());
        const std::string twoPasses = DecodeSelected(escaped, charset);
        FUZZ_CHECK(std::string(room.data(), straight.length) == twoPasses,
                   std::string(CharsetName(charset)) + " straight from " + Visible(escaped));
    }
    // The entry's UTF-8 readings, with each charset selected and with Auto,
    // in memory that earlier texts left, are those of the decoded bytes.
    for (int i = 0; i < 2 * kCharsetCount; ++i) {
        const auto charset = static_cast<CharsetIndex>(i % kCharsetCount);
        const bool autoDetect = i >= kCharsetCount;
        struct Kept final : DecodeSink {
            CandidateMask candidates = 0;
            std::string readings[kCharsetCount];
            CandidateMask Chosen(const CandidateChoice& choice) override {
                return candidates = choice.candidates;
            }
            bool Take(const DecodedReading& reading) override {
                readings[reading.charset].assign(reading.text, reading.length);
                return true;
            }
        } kept;
        static ConvertMemory memory;
        FUZZ_CHECK(Decode(escaped.c_str(), escaped.size(), {autoDetect, charset, TextForm::kUtf8},
                          kept, &memory) == ConvertStatus::kDone,
                   "entry refused " + Visible(escaped));
        for (int c = 0; c < kCharsetCount; ++c) {
            const auto candidate = static_cast<CharsetIndex>(c);
            if (!(kept.candidates & CandidateOf(candidate)))
                continue;
            // UTF-16 mode when UTF-16 is the one candidate, as DecodeSelected reads it.
            const bool utf16Mode = kept.candidates == kCandidateUtf16;
            if (utf16Mode != (candidate == kCharsetUtf16))
                continue;
            FUZZ_CHECK(
                kept.readings[c] == DecodeSelected(escaped, candidate),
                std::string(kCharsetNames[c]) + " reading of the entry from " + Visible(escaped));
        }
    }

    // The SJIS and EUC paths of any bytes, ill-formed parts and zero bytes
    // among them, are the code page rule's, to the characters lacked.
    if (charset == kCharsetSjis || charset == kCharsetEuc) {
        const UnicodeEncodeOutcome expected = EncodeThroughCodePage(bytes, charset, options);
        const UnicodeEncodeOutcome outcome = UnicodeEncodeText(bytes, charset, options);
        size_t lacked = 0;
        FUZZ_CHECK(outcome.encoded == expected.encoded && outcome.lacks == expected.lacks &&
                       EncodeExactlyUnicode(bytes, charset, options, &lacked) == expected.encoded,
                   std::string(CharsetName(charset)) + " path of " + Visible(bytes));
    }

    size_t replacements = 0;
    std::string text = ReadExactly(cp932Text ? kCharsetSjis : kCharsetUtf8, bytes, &replacements);
    if (cp932Text) {
        // Only characters that code page 932 has: no U+FFFD.
        std::string held;
        for (size_t i = 0; i < text.size(); ++i) {
            if (text.compare(i, 3, "\xEF\xBF\xBD") == 0)
                i += 2;
            else
                held += text[i];
        }
        text = held;
    }
    text = PlainText(text);

    size_t lacked = 0;
    const std::string encoded = EncodeExactlyUnicode(text, charset, options, &lacked);
    size_t entryLacked = 0;
    FUZZ_CHECK(EncodeByEntry(text, {charset, options, TextForm::kUtf8}, &entryLacked) == encoded &&
                   entryLacked == lacked,
               "the entry's result for " + Visible(text));
    if (cp932Text && charset == kCharsetSjis)
        FUZZ_CHECK(lacked == 0, "SJIS lacked a character of code page 932 in " + Visible(text));
    if (charset == kCharsetUtf8 || charset == kCharsetUtf16)
        FUZZ_CHECK(lacked == 0, "UTF lacked a character in " + Visible(text));
    if (lacked == 0) {
        const std::string back = DecodeSelected(encoded, charset);
        FUZZ_CHECK(back == text, std::string(CharsetName(charset)) + ": " + Visible(text) + " -> " +
                                     Visible(encoded) + " -> " + Visible(back));
    }
    return 0;
}
