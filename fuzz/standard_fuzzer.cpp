// The standard readings, the decoders alone and the best reading, on any
// bytes.
//
// Input: byte 0 keeps "+" (bit 0); the rest is the text, or the bytes.
//
// Properties: every reading is well-formed UTF-8 inside its planned room,
// with a zero behind it and no more U+FFFD than it counts beyond those of the
// text; plain UTF-8 text with no "%" and "+" kept reads as itself in every
// charset; the best reading, when not by parts, is its charset's reading, and
// by parts, its parts are pieces of the text in order; each whole reading
// that the best reading lists, made of its parts' readings, is the reading
// of the whole text.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "best_reading.h"
#include "convert.h"
#include "fuzz_support.h"
#include "standard_readings.h"
#include "unicode_readings.h"

namespace {

bool IsWellFormed(const std::string& text) {
    return WellFormedUtf8Length(reinterpret_cast<const uint8_t*>(text.data()), text.size()) ==
           text.size();
}

size_t ReplacementsIn(const std::string& text) {
    size_t count = 0;
    for (size_t at = text.find("\xEF\xBF\xBD"); at != std::string::npos;
         at = text.find("\xEF\xBF\xBD", at + 3))
        ++count;
    return count;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    const char lower = static_cast<char>(c | 0x20);
    return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

// The U+FFFD that a reading may hold as a character of the text rather than
// as a replacement: those the text spells, as itself, as the escapes of its
// UTF-8 bytes (%EF%BF%BD, or mixed with raw bytes) or as %uFFFD. An upper
// bound: every "%" with two digits counted as its byte.
size_t ReplacementsSpelledIn(const std::string& text) {
    std::string bytes;
    size_t units = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
            HexValue(text[i + 2]) >= 0) {
            bytes += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
            continue;
        }
        if (text[i] == '%' && i + 5 < text.size() && (text[i + 1] | 0x20) == 'u') {
            std::string unit = text.substr(i + 2, 4);
            for (char& c : unit)
                c = static_cast<char>(c | 0x20);
            units += unit == "fffd";
        }
        bytes += text[i];
    }
    return ReplacementsIn(bytes) + units;
}

void CheckWritten(const char* what, const ExactArea& room, size_t roomSize,
                  const StandardReading& counts, size_t replacementsAllowed,
                  const std::string& input) {
    FUZZ_CHECK(counts.length < roomSize && room.data()[counts.length] == 0,
               std::string(what) + " of " + Visible(input));
    const std::string text(room.data(), counts.length);
    FUZZ_CHECK(IsWellFormed(text), std::string(what) + " of " + Visible(input));
    FUZZ_CHECK(ReplacementsIn(text) <= counts.replacements + replacementsAllowed,
               std::string(what) + " of " + Visible(input));
}

std::string ReadExactly(CharsetIndex charset, const std::string& text, StandardOptions options,
                        StandardReading* counts) {
    ExactArea input = ExactCopy(text);
    const size_t size = StandardReadingRoom(text.size());
    ExactArea room(size);
    *counts = ReadStandard(charset, input.data(), text.size(), options, room.data());
    CheckWritten(kCharsetNames[charset], room, size, *counts, ReplacementsSpelledIn(text), text);
    return std::string(room.data(), counts->length);
}

// The entry's readings by standard rules, as its sink gets them.
class StandardReadings final : public DecodeSink {
public:
    bool Take(const DecodedReading& reading) override {
        texts.emplace_back(reading.text, reading.length);
        best.push_back(reading.best);
        byParts.push_back(reading.byParts);
        replacements.push_back(reading.replacements);
        return true;
    }
    std::vector<std::string> texts;
    std::vector<bool> best, byParts;
    std::vector<size_t> replacements;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const StandardOptions options{(data[0] & 1) != 0};
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    const bool plain =
        options.keepPlus && text.find('%') == std::string::npos && IsWellFormed(text);

    std::string readings[kCharsetCount];
    for (int c = 0; c < kCharsetCount; ++c) {
        const CharsetIndex charset = static_cast<CharsetIndex>(c);
        StandardReading counts;
        readings[c] = ReadExactly(charset, text, options, &counts);
        if (plain)
            FUZZ_CHECK(readings[c] == text, std::string(kCharsetNames[c]) + " of " + Visible(text));

        // The decoder alone, on the same bytes.
        ExactArea bytes = ExactCopy(text);
        const size_t roomSize = StandardReadingRoom(text.size());
        ExactArea room(roomSize);
        const StandardReading decoded = DecodeStandardBytes(
            charset, reinterpret_cast<const uint8_t*>(bytes.data()), text.size(), room.data());
        CheckWritten("the decoder alone", room, roomSize, decoded, ReplacementsIn(text), text);
        // Where it may stop at the first U+FFFD, the same, or the start of it.
        ExactArea cut(roomSize);
        const StandardReading stopped = DecodeStandardBytesToReplacement(
            charset, reinterpret_cast<const uint8_t*>(bytes.data()), text.size(), cut.data());
        FUZZ_CHECK((decoded.replacements == 0
                        ? stopped.length == decoded.length && stopped.replacements == 0 &&
                              stopped.zeros == decoded.zeros
                        : stopped.replacements > 0 && stopped.length <= decoded.length) &&
                       std::memcmp(cut.data(), room.data(), stopped.length) == 0 &&
                       cut.data()[stopped.length] == 0,
                   "the decoder to its first U+FFFD on " + Visible(text));
    }

    ExactArea input = ExactCopy(text);
    const size_t outSize = BestReadingRoom(text.size());
    ExactArea out(outSize);
    ExactArea scratch(BestReadingScratchRoom(text.size()));
    const size_t listRoom = PartListRoom(text.size());
    std::unique_ptr<PartCharset[]> parts(new PartCharset[listRoom]);
    const BestReading best =
        ReadBest(input.data(), text.size(), options, out.data(), scratch.data(), parts.get());
    CheckWritten("the best reading", out, outSize, best.reading, ReplacementsSpelledIn(text), text);
    // The whole readings, made of the parts' readings, are the readings of the whole.
    FUZZ_CHECK(best.wholeCount >= 3, "the whole readings of " + Visible(text));
    for (int i = 0; i < best.wholeCount; ++i) {
        const WholeReading& whole = best.wholes[i];
        // A long text's charset that fails on its beginning is not read on.
        if (text.size() > 16 * 1024 && whole.counts.length == 0 && whole.counts.replacements == 1)
            continue;
        FUZZ_CHECK(
            std::string(whole.text, whole.counts.length) == readings[whole.charset] &&
                whole.text[whole.counts.length] == 0,
            std::string(kCharsetNames[whole.charset]) + " whole reading of " + Visible(text));
    }
    if (!best.byParts) {
        FUZZ_CHECK(std::string(out.data(), best.reading.length) == readings[best.charset],
                   "the best reading of " + Visible(text));
    } else {
        FUZZ_CHECK(best.parts <= listRoom, "the parts of " + Visible(text));
        size_t end = 0;
        for (size_t i = 0; i < best.parts; ++i) {
            FUZZ_CHECK(parts[i].start >= end && parts[i].length > 0 &&
                           parts[i].start + parts[i].length <= text.size(),
                       "the parts of " + Visible(text));
            end = parts[i].start + parts[i].length;
        }
    }

    // For a caller of the candidates alone, the same best reading, parts and
    // candidates, in the same order.
    ExactArea candidatesOut(outSize);
    ExactArea candidatesScratch(BestReadingScratchRoom(text.size()));
    std::unique_ptr<PartCharset[]> candidatesParts(new PartCharset[listRoom]);
    const BestReading candidates =
        ReadBestCandidates(input.data(), text.size(), options, candidatesOut.data(),
                           candidatesScratch.data(), candidatesParts.get());
    bool same = candidates.byParts == best.byParts && candidates.charset == best.charset &&
                candidates.partCharsets == best.partCharsets && candidates.parts == best.parts &&
                candidates.reading.length == best.reading.length &&
                candidates.reading.replacements == best.reading.replacements &&
                candidates.reading.zeros == best.reading.zeros &&
                std::memcmp(candidatesOut.data(), out.data(), best.reading.length + 1) == 0;
    for (size_t i = 0; same && best.byParts && i < best.parts; ++i)
        same = candidatesParts[i].start == parts[i].start &&
               candidatesParts[i].length == parts[i].length &&
               candidatesParts[i].charset() == parts[i].charset();
    for (int i = 0; same && i < best.wholeCount; ++i) {
        const WholeReading& whole = best.wholes[i];
        const WholeReading& other = candidates.wholes[i];
        if (whole.counts.replacements != 0) {
            same = other.counts.replacements != 0;
            continue;
        }
        same = other.charset == whole.charset && other.counts.length == whole.counts.length &&
               other.counts.replacements == 0 && other.counts.zeros == whole.counts.zeros &&
               std::memcmp(other.text, whole.text, whole.counts.length + 1) == 0;
    }
    FUZZ_CHECK(same, "the best reading for the candidates alone of " + Visible(text));

    // The entry by standard rules hands the best reading first, alone flagged
    // best, then the other readings without U+FFFD, each text once.
    StandardReadings entry;
    const DecodeOptions decodeOptions{true, kCharsetUtf8, TextForm::kUtf8, DecodeRules::kStandard,
                                      options.keepPlus};
    FUZZ_CHECK(Decode(input.data(), text.size(), decodeOptions, entry) == ConvertStatus::kDone,
               "the entry refused " + Visible(text));
    FUZZ_CHECK(!entry.texts.empty() && entry.best[0] &&
                   entry.texts[0] == std::string(out.data(), best.reading.length) &&
                   entry.byParts[0] == best.byParts,
               "the entry's best reading of " + Visible(text));
    for (size_t i = 1; i < entry.texts.size(); ++i) {
        FUZZ_CHECK(!entry.best[i] && !entry.byParts[i] && entry.replacements[i] == 0,
                   "the entry's other readings of " + Visible(text));
        for (size_t j = 0; j < i; ++j)
            FUZZ_CHECK(entry.texts[i] != entry.texts[j], "a reading twice of " + Visible(text));
    }
    return 0;
}
