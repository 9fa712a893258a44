#include "best_reading.h"

#include <cstring>

#include "number_parsing.h"
#include "reading_rank.h"
#include "sjis_euc_pairs.h"
#include "unicode_readings.h"
#include "utf8.h"

namespace {

// The charsets in the order in which a tie is settled: a text whose
// readings are all alike (one with no escape) is UTF-8 text.
constexpr CharsetIndex kTieOrder[kCharsetCount] = {kCharsetUtf8, kCharsetSjis, kCharsetEuc,
                                                   kCharsetUtf16};

// The orders in which a part's readings are made where some may be left
// unread (ReadBestCandidates): UTF8 and EUC last, the one that is likelier
// to be left unread the last.
constexpr CharsetIndex kLeavingOrders[2][kCharsetCount] = {
    {kCharsetSjis, kCharsetUtf16, kCharsetUtf8, kCharsetEuc},
    {kCharsetSjis, kCharsetUtf16, kCharsetEuc, kCharsetUtf8}};

// Reading a text in more than one charset costs this much for each charset
// beyond the first, so that a text one charset reads well is read whole.
constexpr uint32_t kMixCost = 4 * 12;

// A long text is ranked on its beginning: past this many bytes of the text,
// a part's reading is chosen by fewest U+FFFD and then by what the charsets'
// readings of the parts before it cost, and costs are no longer summed. An
// address is far shorter; ranking a whole megabyte would cost more than the
// readings themselves.
constexpr size_t kRankedTextBytes = 16 * 1024;

// The bytes that end a part; those that keep a part from being plain ASCII
// text that every charset reads as it is (a byte beyond ASCII, "%", a zero);
// and the bytes beyond ASCII, the only ones whose reading depends on whether
// the text is UTF-8.
enum : uint8_t { kEndsPart = 1, kNotPlain = 2, kBeyondAscii = 4 };
struct PartByteTable {
    uint8_t kind[256];
    constexpr PartByteTable() : kind() {
        const char delimiters[] = "/?&=;# +";
        for (int i = 0; delimiters[i]; ++i)
            kind[static_cast<uint8_t>(delimiters[i])] = kEndsPart;
        for (int c = 0x80; c < 256; ++c)
            kind[c] = kNotPlain | kBeyondAscii;
        kind[static_cast<uint8_t>('%')] = kNotPlain;
        kind[0] = kNotPlain;
    }
};
constexpr PartByteTable kPartBytes{};

// Where the part that begins at `start` ends (its delimiter, or the end of
// the text), with the kinds of its bytes or'ed into `seen`.
// Inlined: it runs once for each part.
[[gnu::always_inline]] inline size_t PartEnd(const char* text, size_t length, size_t start,
                                             uint8_t* seen) {
    const uint8_t* p = reinterpret_cast<const uint8_t*>(text);
    size_t end = start;
    uint8_t kinds = 0;
    // Eight bytes at a time while none ends the part: the kinds are bits.
    const uint8_t* const kind = kPartBytes.kind;
    for (; length - end >= 8; end += 8) {
        const uint8_t* const b = p + end;
        const uint8_t eight = (kind[b[0]] | kind[b[1]] | kind[b[2]] | kind[b[3]]) |
                              (kind[b[4]] | kind[b[5]] | kind[b[6]] | kind[b[7]]);
        if (eight & kEndsPart)
            break;
        kinds |= eight;
    }
    for (; end < length; ++end) {
        const uint8_t kind = kPartBytes.kind[p[end]];
        if (kind == kEndsPart)
            break;
        kinds |= kind;
    }
    *seen = kinds;
    return end;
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

// Whether a part's bytes, read as UTF-8, begin their first character beyond
// ASCII ill-formed: bytes that are not UTF-8 usually do, at once.
bool StartsIllFormed(const uint8_t* bytes, size_t length) {
    size_t i = 0;
    while (i < length && bytes[i] < 0x80)
        ++i;
    return i < length && !NextUtf8Character(bytes + i, length - i).wellFormed;
}

// The bytes of no EUC-JP character: neither a lead, nor a trail, nor ASCII.
struct NotEucTable {
    bool of[256];
    constexpr NotEucTable() : of() {
        for (int c = 0x80; c < 256; ++c)
            of[c] = c != 0x8E && c != 0x8F && !IsEucByte(static_cast<uint8_t>(c));
    }
};
constexpr NotEucTable kNotEuc{};

// Whether the charset's reading of the bytes surely has U+FFFD, found
// without reading them: UTF8's when its first character beyond ASCII is
// ill-formed; EUC's when one of the first bytes is of no EUC-JP character
// (0x80-0x8D, 0x90-0xA0, 0xFF), as Shift_JIS trails and UTF-8 continuation
// bytes often are. A look at the first bytes costs little where it fails.
bool SurelyReplaced(CharsetIndex charset, const uint8_t* bytes, size_t length) {
    if (charset == kCharsetUtf8)
        return StartsIllFormed(bytes, length);
    if (charset != kCharsetEuc)
        return false;
    constexpr size_t kLooked = 8;
    bool notEuc = false;
    for (size_t i = 0, end = length < kLooked ? length : kLooked; i < end; ++i)
        notEuc |= kNotEuc.of[bytes[i]];
    return notEuc;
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
};

// The charsets of a text in the order of kTieOrder.
struct CharsetList {
    CharsetIndex of[kCharsetCount];
    int count = 0;
    explicit CharsetList(CandidateMask charsets) {
        for (CharsetIndex charset : kTieOrder)
            if (charsets & CandidateOf(charset))
                of[count++] = charset;
    }
};

// Whether the text's bytes beyond ASCII are raw bytes (it is not UTF-8),
// found out when a part first holds one: an escaped text seldom does.
class RawBytes {
public:
    RawBytes(const char* text, size_t length) : text_(text), length_(length) {}
    bool Get() {
        if (known_ < 0)
            known_ = !IsTextUtf8(text_, length_);
        return known_ != 0;
    }

private:
    const char* text_;
    size_t length_;
    int known_ = -1;
};

// Past the ranked beginning: the reading with the fewest U+FFFD, then the
// one whose charset's readings of the parts so far cost least.
int BestByTally(const RankedReading* readings, int count, const WholeTally* whole) {
    int best = 0;
    for (int i = 1; i < count; ++i) {
        const RankedReading& r = readings[i];
        const RankedReading& b = readings[best];
        if (r.replacements != b.replacements) {
            if (r.replacements < b.replacements)
                best = i;
        } else if (whole[r.charset].cost < whole[b.charset].cost) {
            best = i;
        }
    }
    return best;
}

// The charsets of the text, those without U+FFFD by cost, then by fewest
// U+FFFD, into `best`'s list of whole readings; ties keep kTieOrder.
void ListWholeReadings(const WholeTally* whole, const CharsetList& charsets, char* scratch,
                       size_t slot, BestReading* best) {
    CharsetIndex order[kCharsetCount];
    for (int n = 0; n < charsets.count; ++n) {
        const CharsetIndex charset = charsets.of[n];
        const WholeTally& tally = whole[charset];
        auto before = [&](CharsetIndex other) {
            const WholeTally& o = whole[other];
            if ((tally.counts.replacements == 0) != (o.counts.replacements == 0))
                return tally.counts.replacements == 0;
            if (tally.counts.replacements != o.counts.replacements)
                return tally.counts.replacements < o.counts.replacements;
            return tally.cost < o.cost;
        };
        int i = n;
        for (; i > 0 && before(order[i - 1]); --i)
            order[i] = order[i - 1];
        order[i] = charset;
    }
    best->wholeCount = charsets.count;
    for (int i = 0; i < charsets.count; ++i)
        best->wholes[i] = WholeReading{order[i], scratch + order[i] * slot, whole[order[i]].counts};
}

}  // namespace

CandidateMask StandardCharsetsOf(const char* text, size_t length) {
    CandidateMask charsets = kCandidateSjis | kCandidateEuc | kCandidateUtf8;
    if (HasUnitEscape(text, length))
        charsets |= kCandidateUtf16;
    return charsets;
}

namespace {

// Each part between delimiters read in every charset once: each charset's
// readings of the parts, with the delimiters between them, make its reading
// of the whole text in its slot of `scratch` and its sums in `whole`; the
// best reading of each part goes to `out`, and `partsCost` gets what those
// cost together. Without `keepWholes` (a long text that no charset reads
// whole without U+FFFD, whose whole readings are never shown) each part is
// read into the beginning of its charset's slot, and the whole readings are
// left empty, with one U+FFFD, in the order their sums give them: only one
// reading as long as the text is made.
template <bool candidatesOnly>
BestReading ReadParts(const char* text, size_t length, StandardOptions options,
                      const CharsetList& charsets, RawBytes& rawBytes, bool keepWholes, char* out,
                      char* scratch, PartCharset* parts, WholeTally* whole, uint32_t* partsCost) {
    const size_t slot = StandardReadingRoom(length);
    const int count = charsets.count;
    const bool unitEscapes = charsets.of[count - 1] == kCharsetUtf16;
    // Field by field: the readings of the charsets that the text lacks are
    // left empty, and the rest is filled in below.
    BestReading byParts;
    byParts.reading = StandardReading{0, 0, 0};
    byParts.byParts = true;
    byParts.charset = kCharsetUtf8;
    byParts.partCharsets = 0;
    byParts.parts = 0;
    for (int i = count; i < kCharsetCount; ++i)
        byParts.wholes[i] = WholeReading{kCharsetSjis, nullptr, StandardReading{0, 0, 0}};
    *partsCost = 0;
    size_t rankedBytes = 0;  // bytes of the text in parts ranked so far
    // The charsets' places in `charsets` in each of kLeavingOrders.
    int leavingOrders[2][kCharsetCount];
    if (candidatesOnly) {
        for (int order = 0; order < 2; ++order) {
            int ordered = 0;
            for (const CharsetIndex charset : kLeavingOrders[order])
                for (int n = 0; n < count; ++n)
                    if (charsets.of[n] == charset)
                        leavingOrders[order][ordered++] = n;
        }
    }
    for (size_t start = 0; start <= length;) {
        uint8_t seen = 0;
        const size_t end = PartEnd(text, length, start, &seen);
        const size_t partLength = end - start;
        if (partLength > 0 && !(seen & kNotPlain)) {
            // Every charset reads it as it is, alike: the first charset's
            // reading is the best, at no cost, and no part with bytes.
            for (int n = 0; n < count; ++n) {
                WholeTally& tally = whole[charsets.of[n]];
                if (keepWholes)
                    std::memcpy(scratch + charsets.of[n] * slot + tally.counts.length, text + start,
                                partLength);
                tally.counts.length += partLength;
            }
            std::memcpy(out + byParts.reading.length, text + start, partLength);
            byParts.reading.length += partLength;
            if (rankedBytes < kRankedTextBytes)
                rankedBytes += partLength;
        } else if (partLength > 0) {
            // Only bytes beyond ASCII read otherwise in a text that is not UTF-8.
            const bool raw = (seen & kBeyondAscii) && rawBytes.Get();
            // A part without plain text is the same bytes to every decoder:
            // they are percent-decoded once, just behind what `out` holds (no
            // byte of the parts before reads as more than three), where its
            // best reading goes once they are read.
            const bool sameBytes = raw || !(seen & kBeyondAscii);
            uint8_t* const decoded = reinterpret_cast<uint8_t*>(out) + byParts.reading.length;
            const size_t decodedCount =
                sameBytes ? PercentDecodeStandard(text + start, partLength, options, decoded) : 0;
            RankedReading ranked[kCharsetCount];
            StandardReading counts[kCharsetCount];
            // For a caller that takes only the candidates (ReadBestCandidates),
            // where the bytes are the same to every decoder, UTF8 and EUC are
            // read last (kLeavingOrders), each left unread when another
            // reading has no U+FFFD and its own surely has some: it is then
            // not the part's best, and its whole reading no candidate.
            const bool mayLeave = candidatesOnly && sameBytes;
            const bool utf8Replaced =
                mayLeave && SurelyReplaced(kCharsetUtf8, decoded, decodedCount);
            const int* const leavingOrder = leavingOrders[utf8Replaced];
            size_t fewest = SIZE_MAX;
            for (int i = 0; i < count; ++i) {
                const int n = mayLeave ? leavingOrder[i] : i;
                const CharsetIndex charset = charsets.of[n];
                char* room =
                    scratch + charset * slot + (keepWholes ? whole[charset].counts.length : 0);
                if (mayLeave && fewest == 0 &&
                    (charset == kCharsetUtf8 ? utf8Replaced
                                             : SurelyReplaced(charset, decoded, decodedCount)))
                    counts[n] = StandardReading{0, 1, 0};
                else
                    counts[n] = sameBytes && charset != kCharsetUtf16
                                    ? DecodeStandardBytes(charset, decoded, decodedCount, room)
                                    : ReadStandardPart(charset, text + start, partLength, options,
                                                       raw, room);
                ranked[n] =
                    RankedReading{charset, room, counts[n].length, counts[n].replacements, 0};
                if (counts[n].replacements < fewest)
                    fewest = counts[n].replacements;
            }
            const bool ranking = rankedBytes < kRankedTextBytes;
            const int chosen =
                ranking ? BestOfReadings(ranked, count) : BestByTally(ranked, count, whole);
            const RankedReading& best = ranked[chosen];
            if (ranking)
                rankedBytes += partLength;
            for (int n = 0; n < count; ++n) {
                WholeTally& tally = whole[ranked[n].charset];
                tally.counts.length += counts[n].length;
                tally.counts.replacements += counts[n].replacements;
                tally.counts.zeros += counts[n].zeros;
                tally.cost += ranked[n].cost;
            }
            std::memcpy(out + byParts.reading.length, best.text, best.length);
            byParts.reading.length += best.length;
            byParts.reading.replacements += best.replacements;
            byParts.reading.zeros += counts[chosen].zeros;
            *partsCost += best.cost;
            // Within a part, where "+" is no character, only an escape makes
            // fewer bytes.
            const bool hasBytes =
                sameBytes ? decodedCount < partLength || (raw && (seen & kBeyondAscii)) ||
                                (unitEscapes && HasUnitEscape(text + start, partLength))
                          : HasBytes(text + start, partLength, raw, unitEscapes);
            if (hasBytes) {
                byParts.partCharsets |= CandidateOf(best.charset);
                if (parts)
                    parts[byParts.parts] =
                        PartCharset{static_cast<uint32_t>(start), static_cast<uint32_t>(partLength),
                                    static_cast<uint32_t>(best.charset)};
                ++byParts.parts;
            }
        }
        if (end == length)
            break;
        const uint8_t delimiter = static_cast<uint8_t>(text[end]);
        const char written =
            delimiter == '+' && !options.keepPlus ? ' ' : static_cast<char>(delimiter);
        out[byParts.reading.length++] = written;
        for (int n = 0; n < count; ++n) {
            WholeTally& tally = whole[charsets.of[n]];
            if (keepWholes)
                scratch[charsets.of[n] * slot + tally.counts.length] = written;
            ++tally.counts.length;
        }
        start = end + 1;
    }
    out[byParts.reading.length] = '\0';
    for (int n = 0; n < count; ++n)
        scratch[charsets.of[n] * slot + (keepWholes ? whole[charsets.of[n]].counts.length : 0)] =
            '\0';
    ListWholeReadings(whole, charsets, scratch, slot, &byParts);
    if (!keepWholes)
        for (int i = 0; i < byParts.wholeCount; ++i)
            byParts.wholes[i].counts = StandardReading{0, 1, 0};
    return byParts;
}

// A long text: each charset reads it whole, and those that read it without
// U+FFFD are ranked on the beginning of their readings. Only when none does
// is it read part by part (false). A text this long is no address, whose
// parts could be likelier in several charsets than a whole reading. A
// charset that fails on the beginning already is not read on: its whole
// reading is left empty, with one U+FFFD. The first charset read whole is
// read into `out`, so that a text that one charset reads (the usual long
// one) is read once, into its place.
bool ReadLongWhole(const char* text, size_t length, StandardOptions options,
                   const CharsetList& charsets, char* out, char* scratch, BestReading* best) {
    const size_t slot = StandardReadingRoom(length);
    const bool rawBytes = !IsTextUtf8(text, length);
    // The beginning ends before an escape, never within one.
    size_t beginning = kRankedTextBytes;
    for (size_t back = 1; back < 6; ++back)
        if (text[kRankedTextBytes - back] == '%')
            beginning = kRankedTextBytes - back;
    WholeTally whole[kCharsetCount];
    int inOut = -1;  // the charset whose reading is in `out`
    for (int n = 0; n < charsets.count; ++n) {
        const CharsetIndex charset = charsets.of[n];
        char* room = scratch + charset * slot;
        WholeTally& tally = whole[charset];
        // A charset whose reading of the beginning has U+FFFD before its
        // end (the end of a cut reading writes one at most) reads no
        // further: it is no candidate.
        if (ReadStandardPart(charset, text, beginning, options, rawBytes, room).replacements > 1) {
            room[0] = '\0';
            tally.counts = StandardReading{0, 1, 0};
            continue;
        }
        if (inOut < 0) {
            inOut = charset;
            room = out;
        }
        tally.counts = ReadStandardPart(charset, text, length, options, rawBytes, room);
        if (tally.counts.replacements != 0)
            continue;
        // The beginning, cut where a character begins.
        size_t ranked =
            tally.counts.length < kRankedTextBytes ? tally.counts.length : kRankedTextBytes;
        while (ranked < tally.counts.length && (static_cast<uint8_t>(room[ranked]) & 0xC0) == 0x80)
            --ranked;
        tally.cost = ReadingCost(room, ranked);
    }
    *best = BestReading{};
    ListWholeReadings(whole, charsets, scratch, slot, best);
    const WholeReading& first = best->wholes[0];
    if (first.counts.replacements != 0)
        return false;
    for (int i = 0; i < best->wholeCount; ++i) {
        WholeReading& reading = best->wholes[i];
        if (reading.charset != inOut)
            continue;
        // Another charset is likelier: this one moves to its own slot.
        if (i != 0)
            std::memcpy(scratch + reading.charset * slot, out, reading.counts.length + 1);
        else
            reading.text = out;
    }
    if (first.text != out)
        std::memcpy(out, first.text, first.counts.length + 1);
    best->reading = first.counts;
    best->charset = first.charset;
    return true;
}

// The whole is taken unless no charset reads it without U+FFFD, or its
// parts read in several charsets are likelier (as an address with a UTF-8
// path and a Shift_JIS query is than its Shift_JIS reading, which is often
// without U+FFFD). Every charset reads each part once.
BestReading ReadBestWith(const char* text, size_t length, StandardOptions options, char* out,
                         char* scratch, PartCharset* parts, bool candidatesOnly) {
    const CharsetList charsets(StandardCharsetsOf(text, length));
    BestReading best;
    const bool longText = length > kRankedTextBytes;
    if (longText && ReadLongWhole(text, length, options, charsets, out, scratch, &best))
        return best;
    WholeTally whole[kCharsetCount];
    uint32_t partsCost = 0;
    RawBytes rawBytes(text, length);
    best = candidatesOnly ? ReadParts<true>(text, length, options, charsets, rawBytes, !longText,
                                            out, scratch, parts, whole, &partsCost)
                          : ReadParts<false>(text, length, options, charsets, rawBytes, !longText,
                                             out, scratch, parts, whole, &partsCost);
    const WholeReading& first = best.wholes[0];
    const int partCharsets = CountOf(best.partCharsets);
    // Over a whole reading, parts win only as sites mix charsets: a UTF-8
    // path with a query in one other charset, never Shift_JIS with EUC-JP.
    const bool asSitesMix =
        (best.partCharsets & kCandidateUtf8) &&
        (best.partCharsets & (kCandidateSjis | kCandidateEuc)) != (kCandidateSjis | kCandidateEuc);
    if (first.counts.replacements != 0 ||
        (partCharsets > 1 && asSitesMix && best.reading.replacements == 0 &&
         partsCost + kMixCost * (partCharsets - 1) < whole[first.charset].cost))
        return best;
    std::memcpy(out, first.text, first.counts.length + 1);
    best.reading = first.counts;
    best.charset = first.charset;
    best.byParts = false;
    best.partCharsets = 0;
    best.parts = 0;
    return best;
}

}  // namespace

BestReading ReadBest(const char* text, size_t length, StandardOptions options, char* out,
                     char* scratch, PartCharset* parts) {
    return ReadBestWith(text, length, options, out, scratch, parts, false);
}

BestReading ReadBestCandidates(const char* text, size_t length, StandardOptions options, char* out,
                               char* scratch, PartCharset* parts) {
    return ReadBestWith(text, length, options, out, scratch, parts, true);
}

// Each part read on its own, whatever the whole reads as.
BestReading ReadByParts(const char* text, size_t length, StandardOptions options, char* out,
                        char* scratch, PartCharset* parts) {
    WholeTally whole[kCharsetCount];
    uint32_t cost = 0;
    RawBytes rawBytes(text, length);
    return ReadParts<false>(text, length, options, CharsetList(StandardCharsetsOf(text, length)),
                            rawBytes, true, out, scratch, parts, whole, &cost);
}
