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

bool IsPartDelimiter(uint8_t c) {
    switch (c) {
        case '/':
        case '?':
        case '&':
        case '=':
        case ';':
        case '#':
        case ' ':
        case '+':
            return true;
        default:
            return false;
    }
}

// True when some charset reads bytes of the text: an escape, or a non-ASCII
// byte (plain UTF-8 text reads alike in every charset, and costs alike, so
// its part tells no charset only when it holds an escape or raw bytes).
bool HasBytes(const char* text, size_t length) {
    const uint8_t* p = reinterpret_cast<const uint8_t*>(text);
    bool nonAscii = false;
    for (size_t i = 0; i < length; ++i) {
        if (p[i] >= 0x80)
            nonAscii = true;
        else if (p[i] == '%' && length - i > 2 && kHexDigits.values[p[i + 1]] < 16 &&
                 kHexDigits.values[p[i + 2]] < 16)
            return true;
    }
    return HasUnitEscape(text, length) || (nonAscii && WellFormedUtf8Length(p, length) != length);
}

// Every reading of the text into its slot of `scratch`, ranked; returns the
// number of readings, the best first.
int RankedReadings(const char* text, size_t length, StandardOptions options, char* scratch,
                   size_t slot, RankedReading* ranked, StandardReading* counts) {
    const CandidateMask charsets = StandardCharsetsOf(text, length);
    int count = 0;
    for (CharsetIndex charset : kTieOrder) {
        if (!(charsets & CandidateOf(charset)))
            continue;
        char* room = scratch + charset * slot;
        counts[charset] = ReadStandard(charset, text, length, options, room);
        ranked[count++] =
            RankedReading{charset, room, counts[charset].length, counts[charset].replacements, 0};
    }
    RankReadings(ranked, count);
    return count;
}

}  // namespace

CandidateMask StandardCharsetsOf(const char* text, size_t length) {
    CandidateMask charsets = kCandidateSjis | kCandidateEuc | kCandidateUtf8;
    if (HasUnitEscape(text, length))
        charsets |= kCandidateUtf16;
    return charsets;
}

namespace {

// Reading a text in more than one charset costs this much for each charset
// beyond the first, so that a text one charset reads well is read whole.
constexpr uint32_t kMixCost = 4 * 8;

int CountOf(CandidateMask charsets) {
    int count = 0;
    for (; charsets; charsets &= charsets - 1)
        ++count;
    return count;
}

// ReadByParts, with what the chosen readings cost together.
BestReading ReadParts(const char* text, size_t length, StandardOptions options, char* out,
                      char* scratch, PartCharset* parts, uint32_t* cost) {
    BestReading best{{0, 0, 0}, kCharsetUtf8, true, 0, 0};
    *cost = 0;
    const size_t slot = StandardReadingRoom(length);
    for (size_t start = 0; start <= length;) {
        size_t end = start;
        while (end < length && !IsPartDelimiter(static_cast<uint8_t>(text[end])))
            ++end;
        if (end > start) {
            RankedReading ranked[kCharsetCount];
            StandardReading counts[kCharsetCount];
            RankedReadings(text + start, end - start, options, scratch, slot, ranked, counts);
            const StandardReading& chosen = counts[ranked[0].charset];
            std::memcpy(out + best.reading.length, ranked[0].text, chosen.length);
            best.reading.length += chosen.length;
            best.reading.replacements += chosen.replacements;
            best.reading.zeros += chosen.zeros;
            *cost += ranked[0].cost;
            if (HasBytes(text + start, end - start)) {
                best.partCharsets |= CandidateOf(ranked[0].charset);
                if (parts)
                    parts[best.parts] = PartCharset{start, end - start, ranked[0].charset};
                ++best.parts;
            }
        }
        if (end == length)
            break;
        const uint8_t delimiter = static_cast<uint8_t>(text[end]);
        out[best.reading.length++] = delimiter == '+' && !options.keepPlus ? ' ' : delimiter;
        start = end + 1;
    }
    out[best.reading.length] = '\0';
    return best;
}

}  // namespace

// The parts first, into `out`; then the whole, which is taken unless no
// charset reads it without U+FFFD, or its parts read in several charsets
// are likelier (as an address with a UTF-8 path and a Shift_JIS query is
// than its Shift_JIS reading, which is often without U+FFFD).
BestReading ReadBest(const char* text, size_t length, StandardOptions options, char* out,
                     char* scratch, PartCharset* parts) {
    uint32_t partsCost = 0;
    const BestReading byParts = ReadParts(text, length, options, out, scratch, parts, &partsCost);
    const int partCharsets = CountOf(byParts.partCharsets);
    RankedReading ranked[kCharsetCount];
    StandardReading counts[kCharsetCount];
    RankedReadings(text, length, options, scratch, StandardReadingRoom(length), ranked, counts);
    if (ranked[0].replacements != 0 || (partCharsets > 1 && byParts.reading.replacements == 0 &&
                                        partsCost + kMixCost * (partCharsets - 1) < ranked[0].cost))
        return byParts;
    std::memcpy(out, ranked[0].text, ranked[0].length + 1);
    return BestReading{counts[ranked[0].charset], ranked[0].charset, false, 0, 0};
}

BestReading ReadByParts(const char* text, size_t length, StandardOptions options, char* out,
                        char* scratch, PartCharset* parts) {
    uint32_t cost = 0;
    return ReadParts(text, length, options, out, scratch, parts, &cost);
}
