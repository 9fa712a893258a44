#include "best_reading.h"

#include <cstring>

#include "number_parsing.h"
#include "reading_rank.h"
#include "unicode_readings.h"

namespace {

// The charsets in the order in which a tie is settled: a text whose
// readings are all alike (one with no escape) is UTF-8 text.
constexpr CharsetIndex kTieOrder[kCharsetCount] = {kCharsetUtf8, kCharsetSjis, kCharsetEuc,
                                                   kCharsetUtf16};

// Reading a text in more than one charset costs this much for each charset
// beyond the first, so that a text one charset reads well is read whole.
constexpr uint32_t kMixCost = 4 * 8;

// The bytes that end a part.
struct DelimiterTable {
    bool is[256];
    constexpr DelimiterTable() : is() {
        const char delimiters[] = "/?&=;# +";
        for (int i = 0; delimiters[i]; ++i)
            is[static_cast<uint8_t>(delimiters[i])] = true;
    }
};
constexpr DelimiterTable kDelimiters{};

inline bool IsPartDelimiter(uint8_t c) {
    return kDelimiters.is[c];
}

// True when some charset reads bytes of the part: an escape, or a raw byte
// of a text that is not UTF-8 (plain text reads alike in every charset).
bool HasBytes(const char* text, size_t length, bool rawBytes, bool unitEscapes) {
    const uint8_t* p = reinterpret_cast<const uint8_t*>(text);
    for (size_t i = 0; i < length; ++i) {
        if (p[i] >= 0x80 && rawBytes)
            return true;
        if (p[i] == '%' && length - i > 2 && kHexDigits.values[p[i + 1]] < 16 &&
            kHexDigits.values[p[i + 2]] < 16)
            return true;
    }
    return unitEscapes && HasUnitEscape(text, length);
}

int CountOf(CandidateMask charsets) {
    int count = 0;
    for (; charsets; charsets &= charsets - 1)
        ++count;
    return count;
}

// What a charset's readings of the parts come to over the whole text.
struct WholeTally {
    StandardReading counts{0, 0, 0};
    uint32_t cost = 0;
    bool matchesParts = true;  // its reading of every part is the one chosen
};

}  // namespace

CandidateMask StandardCharsetsOf(const char* text, size_t length) {
    CandidateMask charsets = kCandidateSjis | kCandidateEuc | kCandidateUtf8;
    if (HasUnitEscape(text, length))
        charsets |= kCandidateUtf16;
    return charsets;
}

namespace {

// Each part between delimiters read in every charset once, the best reading
// of each into `out`; `whole`, when not null, gets the sums that tell what
// each charset reads the whole text as (its parts' readings and the
// delimiters between them), and `partsCost` what the chosen readings cost.
BestReading ReadParts(const char* text, size_t length, StandardOptions options,
                      CandidateMask charsets, bool rawBytes, char* out, char* scratch,
                      PartCharset* parts, WholeTally* whole, uint32_t* partsCost) {
    const size_t slot = StandardReadingRoom(length);
    BestReading byParts{{0, 0, 0}, kCharsetUtf8, true, 0, 0};
    *partsCost = 0;
    for (size_t start = 0; start <= length;) {
        size_t end = start;
        while (end < length && !IsPartDelimiter(static_cast<uint8_t>(text[end])))
            ++end;
        if (end > start) {
            RankedReading ranked[kCharsetCount];
            StandardReading counts[kCharsetCount];
            int count = 0;
            for (CharsetIndex charset : kTieOrder) {
                if (!(charsets & CandidateOf(charset)))
                    continue;
                char* room = scratch + charset * slot;
                counts[charset] =
                    ReadStandardPart(charset, text + start, end - start, options, rawBytes, room);
                ranked[count++] = RankedReading{charset, room, counts[charset].length,
                                                counts[charset].replacements, 0};
            }
            const RankedReading& best = ranked[BestOfReadings(ranked, count)];
            for (int i = 0; whole && i < count; ++i) {
                WholeTally& tally = whole[ranked[i].charset];
                const StandardReading& c = counts[ranked[i].charset];
                tally.counts.length += c.length;
                tally.counts.replacements += c.replacements;
                tally.counts.zeros += c.zeros;
                tally.cost += ranked[i].cost;
                tally.matchesParts = tally.matchesParts &&
                                     (&ranked[i] == &best ||
                                      (ranked[i].length == best.length &&
                                       std::memcmp(ranked[i].text, best.text, best.length) == 0));
            }
            std::memcpy(out + byParts.reading.length, best.text, best.length);
            byParts.reading.length += best.length;
            byParts.reading.replacements += best.replacements;
            byParts.reading.zeros += counts[best.charset].zeros;
            *partsCost += best.cost;
            if (HasBytes(text + start, end - start, rawBytes, charsets & kCandidateUtf16)) {
                byParts.partCharsets |= CandidateOf(best.charset);
                if (parts)
                    parts[byParts.parts] = PartCharset{start, end - start, best.charset};
                ++byParts.parts;
            }
        }
        if (end == length)
            break;
        const uint8_t delimiter = static_cast<uint8_t>(text[end]);
        out[byParts.reading.length++] = delimiter == '+' && !options.keepPlus ? ' ' : delimiter;
        for (int i = 0; whole && i < kCharsetCount; ++i)
            ++whole[i].counts.length;
        start = end + 1;
    }
    out[byParts.reading.length] = '\0';

    return byParts;
}

}  // namespace

// The whole is taken unless no charset reads it without U+FFFD, or its
// parts read in several charsets are likelier (as an address with a UTF-8
// path and a Shift_JIS query is than its Shift_JIS reading, which is often
// without U+FFFD). The parts are read once, and the whole again only when
// its charset is not the one chosen for every part.
BestReading ReadBest(const char* text, size_t length, StandardOptions options, char* out,
                     char* scratch, PartCharset* parts) {
    const CandidateMask charsets = StandardCharsetsOf(text, length);
    const bool rawBytes = !IsTextUtf8(text, length);
    WholeTally whole[kCharsetCount];
    uint32_t partsCost = 0;
    const BestReading byParts = ReadParts(text, length, options, charsets, rawBytes, out, scratch,
                                          parts, whole, &partsCost);

    // The likeliest whole reading without U+FFFD, the charsets' order settling ties.
    int chosen = -1;
    for (CharsetIndex charset : kTieOrder) {
        const WholeTally& tally = whole[charset];
        if ((charsets & CandidateOf(charset)) && tally.counts.replacements == 0 &&
            (chosen < 0 || tally.cost < whole[chosen].cost))
            chosen = charset;
    }
    const int partCharsets = CountOf(byParts.partCharsets);
    if (chosen < 0 || (partCharsets > 1 && byParts.reading.replacements == 0 &&
                       partsCost + kMixCost * (partCharsets - 1) < whole[chosen].cost))
        return byParts;
    const CharsetIndex charset = static_cast<CharsetIndex>(chosen);
    if (whole[charset].matchesParts)
        return BestReading{byParts.reading, charset, false, 0, 0};
    const StandardReading reading = ReadStandardPart(charset, text, length, options, rawBytes, out);
    return BestReading{reading, charset, false, 0, 0};
}

// Each part read on its own, whatever the whole reads as.
BestReading ReadByParts(const char* text, size_t length, StandardOptions options, char* out,
                        char* scratch, PartCharset* parts) {
    uint32_t cost = 0;
    return ReadParts(text, length, options, StandardCharsetsOf(text, length),
                     !IsTextUtf8(text, length), out, scratch, parts, nullptr, &cost);
}
