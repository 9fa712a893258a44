#include "best_reading.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "eight_bytes.h"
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
    StandardReading counts;
    uint32_t cost;
};

// The charsets of a text in the order of kTieOrder.
struct CharsetList {
    CharsetIndex of[kCharsetCount] = {};
    int count = 0;
    CandidateMask mask = 0;
    constexpr CharsetList() = default;
    constexpr explicit CharsetList(CandidateMask charsets) : mask(charsets) {
        for (CharsetIndex charset : kTieOrder)
            if (charsets & CandidateOf(charset))
                of[count++] = charset;
    }
};

// The list of each set of charsets, made once, not for each text.
struct CharsetLists {
    CharsetList of[kCandidateUtf16 * 2];
    constexpr CharsetLists() {
        for (CandidateMask mask = 0; mask < kCandidateUtf16 * 2; ++mask)
            of[mask] = CharsetList(mask);
    }
};
constexpr CharsetLists kCharsetLists{};

// The charsets' places in the CharsetList of each set of charsets, in each
// of kLeavingOrders: made once, not for each text.
struct LeavingPlaces {
    int of[kCandidateUtf16 * 2][2][kCharsetCount];
    constexpr LeavingPlaces() : of() {
        for (CandidateMask mask = 0; mask < kCandidateUtf16 * 2; ++mask) {
            const CharsetList charsets(mask);
            for (int order = 0; order < 2; ++order) {
                int ordered = 0;
                for (const CharsetIndex charset : kLeavingOrders[order])
                    for (int n = 0; n < charsets.count; ++n)
                        if (charsets.of[n] == charset)
                            of[mask][order][ordered++] = n;
            }
        }
    }
};
constexpr LeavingPlaces kLeavingPlaces{};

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

// The reading part by part before its first part, field by field: the
// readings of the charsets that the text lacks are left empty, and the rest
// is filled in part by part.
BestReading NoPartsYet(int charsetCount) {
    BestReading byParts;
    byParts.reading = StandardReading{0, 0, 0};
    byParts.byParts = true;
    byParts.charset = kCharsetUtf8;
    byParts.partCharsets = 0;
    byParts.parts = 0;
    for (int i = charsetCount; i < kCharsetCount; ++i)
        byParts.wholes[i] = WholeReading{kCharsetSjis, nullptr, StandardReading{0, 0, 0}};
    return byParts;
}

// A part's readings in the charsets ranked: the best is written behind what
// `out` holds of the reading part by part and counted there, its cost added
// to `partsCost`, and each charset's reading summed in `whole`. Returns the
// best's charset.
[[gnu::always_inline]] inline CharsetIndex TakeBestOfPart(RankedReading* ranked,
                                                          const StandardReading* counts, int count,
                                                          bool ranking, WholeTally* whole,
                                                          char* out, BestReading* byParts,
                                                          uint32_t* partsCost) {
    const int chosen = ranking ? BestOfReadings(ranked, count) : BestByTally(ranked, count, whole);
    const RankedReading& best = ranked[chosen];
    for (int n = 0; n < count; ++n) {
        WholeTally& tally = whole[ranked[n].charset];
        tally.counts.length += counts[n].length;
        tally.counts.replacements += counts[n].replacements;
        tally.counts.zeros += counts[n].zeros;
        tally.cost += ranked[n].cost;
    }
    std::memcpy(out + byParts->reading.length, best.text, best.length);
    byParts->reading.length += best.length;
    byParts->reading.replacements += best.replacements;
    byParts->reading.zeros += counts[chosen].zeros;
    *partsCost += best.cost;
    return best.charset;
}

// A part with bytes, read in `charset`: counted, and listed when `parts` is.
[[gnu::always_inline]] inline void ListPart(size_t start, size_t length, CharsetIndex charset,
                                            PartCharset* parts, BestReading* byParts) {
    byParts->partCharsets |= CandidateOf(charset);
    if (parts)
        parts[byParts->parts] =
            PartCharset{static_cast<uint32_t>(start), static_cast<uint32_t>(length),
                        static_cast<uint32_t>(charset)};
    ++byParts->parts;
}

// The charsets of the text, those without U+FFFD by cost, then by fewest
// U+FFFD, into `best`'s list of whole readings; ties keep kTieOrder.
void ListWholeReadings(const WholeTally* whole, const CharsetList& charsets, char* scratch,
                       size_t slot, BestReading* best) {
    // By fewest U+FFFD, then by cost: those without come first.
    CharsetIndex order[kCharsetCount];
    size_t replacements[kCharsetCount];
    uint32_t costs[kCharsetCount];
    const int count = charsets.count;
    for (int n = 0; n < count; ++n) {
        const CharsetIndex charset = charsets.of[n];
        const size_t r = whole[charset].counts.replacements;
        const uint32_t cost = whole[charset].cost;
        int i = n;
        for (; i > 0 &&
               (r < replacements[i - 1] || (r == replacements[i - 1] && cost < costs[i - 1]));
             --i) {
            order[i] = order[i - 1];
            replacements[i] = replacements[i - 1];
            costs[i] = costs[i - 1];
        }
        order[i] = charset;
        replacements[i] = r;
        costs[i] = cost;
    }
    best->wholeCount = count;
    for (int i = 0; i < count; ++i)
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
    BestReading byParts = NoPartsYet(count);
    *partsCost = 0;
    size_t rankedBytes = 0;  // bytes of the text in parts ranked so far
    // The charsets' places in `charsets` in each of kLeavingOrders.
    const auto& leavingOrders = kLeavingPlaces.of[charsets.mask];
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
            if (ranking)
                rankedBytes += partLength;
            const CharsetIndex chosen =
                TakeBestOfPart(ranked, counts, count, ranking, whole, out, &byParts, partsCost);
            // Within a part, where "+" is no character, only an escape makes
            // fewer bytes.
            const bool hasBytes =
                sameBytes ? decodedCount < partLength || (raw && (seen & kBeyondAscii)) ||
                                (unitEscapes && HasUnitEscape(text + start, partLength))
                          : HasBytes(text + start, partLength, raw, unitEscapes);
            if (hasBytes)
                ListPart(start, partLength, chosen, parts, &byParts);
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

// The escapes of a part: how many, and how many stand for a delimiter's
// byte ("%2F"), which the part's readings then hold.
struct PartEscapes {
    size_t count = 0;
    size_t delimiters = 0;
};

// PartEnd, for the fast case, with the part's escapes.
size_t ScanPart(const char* text, size_t length, size_t start, uint8_t* seen,
                PartEscapes* escapes) {
    const uint8_t* const p = reinterpret_cast<const uint8_t*>(text);
    // Counts of their own: the text's bytes could otherwise be their fields.
    uint8_t kinds = 0;
    size_t count = 0, delimiters = 0;
    size_t i = start;
    while (i < length) {
        const uint8_t kind = kPartBytes.kind[p[i]];
        if (kind == 0) {
            ++i;
            continue;
        }
        if (kind == kEndsPart)
            break;
        kinds |= kind;
        if (p[i] == '%' && length - i > 2) {
            const unsigned high = kHexDigits.values[p[i + 1]], low = kHexDigits.values[p[i + 2]];
            if ((high | low) < 16) {
                ++count;
                delimiters += kPartBytes.kind[high << 4 | low] == kEndsPart;
                i += 3;
                continue;
            }
        }
        ++i;
    }
    *seen = kinds;
    *escapes = PartEscapes{count, delimiters};
    return i;
}

// Where the delimiter that ends a part lies in a reading of the whole text,
// from where the part's reading begins, past the `within` delimiters' bytes
// that the part holds. A decoder never reads a byte below 0x40 into a
// character (no trail byte, no continuation byte is one), nor writes one
// but for such a byte: a reading holds those of the decoded bytes, in their
// order. Eight bytes at a time while none is below 0x40.
size_t DelimiterAt(const uint8_t* reading, size_t at, size_t end, size_t within) {
    for (; end - at >= 8; ++at) {
        const uint64_t below = BytesBelow(EightBytesAt(reading + at), 0x40);
        if (below == 0) {
            at += 7;
            continue;
        }
        at += FirstMarked(below);
        if (kPartBytes.kind[reading[at]] == kEndsPart && within-- == 0)
            return at;
    }
    for (; at < end; ++at)
        if (kPartBytes.kind[reading[at]] == kEndsPart && within-- == 0)
            return at;
    return end;
}

// The U+FFFD characters among `length` bytes of UTF-8.
size_t ReplacementCharactersIn(const uint8_t* p, size_t length) {
    size_t count = 0;
    for (size_t i = 0; i + 2 < length;) {
        if (p[i] != 0xEF && length - i >= 8) {
            const uint64_t marks = BytesEqual(EightBytesAt(p + i), 0xEF);
            i += marks ? FirstMarked(marks) : 8;
            continue;
        }
        if (p[i] != 0xEF) {
            ++i;
            continue;
        }
        count += p[i + 1] == 0xBF && p[i + 2] == 0xBD;
        ++i;
    }
    return count;
}

// Whether the charset's reading of the bytes surely has U+FFFD somewhere:
// UTF8's when they are not UTF-8, EUC's when one is of no EUC-JP character.
bool ReplacedSomewhere(CharsetIndex charset, const uint8_t* bytes, size_t length) {
    if (charset == kCharsetUtf8)
        return !IsTextUtf8(reinterpret_cast<const char*>(bytes), length);
    if (charset != kCharsetEuc)
        return false;
    // Eight at a time: EUC-JP bytes seldom hold one.
    size_t i = 0;
    for (; length - i >= 8; i += 8) {
        const uint8_t* const b = bytes + i;
        if ((kNotEuc.of[b[0]] | kNotEuc.of[b[1]] | kNotEuc.of[b[2]] | kNotEuc.of[b[3]]) |
            (kNotEuc.of[b[4]] | kNotEuc.of[b[5]] | kNotEuc.of[b[6]] | kNotEuc.of[b[7]]))
            return true;
    }
    for (; i < length; ++i)
        if (kNotEuc.of[bytes[i]])
            return true;
    return false;
}

// What UTF8's readings of the stretches of decoded bytes between bytes
// below 0x40 (which end every part, and more) come to: none holds a byte
// beyond ASCII; each that holds one is ill-formed UTF-8, so that every part
// that holds one has U+FFFD in its UTF8 reading; or some may read well.
enum Utf8Runs { kUtf8NoneBeyondAscii, kUtf8FailsEveryRun, kUtf8MayRead };

Utf8Runs Utf8RunsOf(const uint8_t* bytes, size_t length) {
    Utf8Runs runs = kUtf8NoneBeyondAscii;
    for (size_t i = 0;;) {
        for (; length - i >= 8 && EightAscii(bytes + i); i += 8) {
        }
        while (i < length && bytes[i] < 0x80)
            ++i;
        if (i == length)
            return runs;
        runs = kUtf8FailsEveryRun;
        // The stretch's characters up to the first ill-formed one.
        for (;;) {
            if (i == length || bytes[i] < 0x40)
                return kUtf8MayRead;
            if (bytes[i] < 0x80) {
                ++i;
                continue;
            }
            const Utf8Character character = NextUtf8Character(bytes + i, length - i);
            if (!character.wellFormed)
                break;
            i += character.length;
        }
        for (; length - i >= 8; i += 8) {
            if (const uint64_t below = BytesBelow(EightBytesAt(bytes + i), 0x40)) {
                i += FirstMarked(below);
                break;
            }
        }
        while (i < length && bytes[i] >= 0x40)
            ++i;
    }
}

// Whether the text has no plain text: it is ASCII, or not UTF-8 (its bytes
// beyond ASCII raw bytes), so that its bytes are the same to every decoder.
bool HasNoPlainText(const char* text, size_t length) {
    if (!IsTextUtf8(text, length))
        return true;
    uint64_t any = 0;
    size_t i = 0;
    for (; length - i >= 8; i += 8)
        any |= EightBytesAt(reinterpret_cast<const uint8_t*>(text) + i);
    for (; i < length; ++i)
        any |= static_cast<uint8_t>(text[i]);
    return (any & 0x8080808080808080u) == 0;
}

// Whether the text's first escaped byte beyond ASCII begins a UTF-8
// character of three bytes, escaped behind it, as the first kana or kanji
// of a UTF-8 address does: the text then looks like UTF-8, whose parts the
// other decoders read on their own faster than all of it (they stop again
// and again in bytes of another charset). A raw byte says it is not.
bool StartsAsUtf8(const char* text, size_t length) {
    const uint8_t* const p = reinterpret_cast<const uint8_t*>(text);
    const auto escaped = [&](size_t at) {
        const unsigned high = kHexDigits.values[p[at + 1]], low = kHexDigits.values[p[at + 2]];
        return p[at] == '%' && (high | low) < 16 ? static_cast<int>(high << 4 | low) : -1;
    };
    // A look at the beginning only: past it, the answer is seldom other.
    constexpr size_t kLooked = 64;
    for (size_t i = 0, end = length < kLooked ? length : kLooked; i < end; ++i) {
        if (p[i] >= 0x80)
            return false;
        if (p[i] != '%' || length - i < 3)
            continue;
        const int lead = escaped(i);
        if (lead < 0x80) {
            i += lead < 0 ? 0 : 2;
            continue;
        }
        if (lead < 0xE0 || lead > 0xEF || length - i < 9)
            return false;
        const int second = escaped(i + 3), third = escaped(i + 6);
        return second >= 0x80 && second <= 0xBF && third >= 0x80 && third <= 0xBF;
    }
    return false;
}

// A charset's reading of the whole text in the fast case of ReadParts, and
// how far its parts' readings have been found in it; or, where it is read
// part by part, none.
struct WholeCursor {
    bool whole;
    bool replaced;  // the reading holds U+FFFD
    size_t at;      // where the next part's reading begins
    size_t length;
};

// The fast case of ReadParts<true>, for a caller of the candidates alone: a
// text of no more than kRankedTextBytes without plain text and without
// "%uXXXX", whose parts are the same bytes to every decoder. Its escapes are
// decoded once, and each charset reads the decoded bytes whole, with the
// decoder's fast paths over the long stretch: as a decoder that meets a
// delimiter behind a character it cuts writes U+FFFD and reads the
// delimiter again, as it does at the end of a part, a charset's reading of
// the whole is its parts' readings joined by the delimiters. Where one
// charset alone may read the whole without U+FFFD, that settles it;
// otherwise each part's reading is found in the whole ones (DelimiterAt) and
// ranked as ReadParts ranks it, and a charset whose reading surely has
// U+FFFD reads only the parts it may be best in, each on its own, as
// ReadParts leaves them.
BestReading ReadPartsOfWholes(const char* text, size_t length, StandardOptions options,
                              const CharsetList& charsets, char* out, char* scratch,
                              PartCharset* parts, WholeTally* whole, uint32_t* partsCost) {
    const size_t slot = StandardReadingRoom(length);
    const int count = charsets.count;
    BestReading byParts = NoPartsYet(count);
    *partsCost = 0;
    // The decoded bytes go where a UTF16 reading would, which the text lacks.
    uint8_t* const decoded = reinterpret_cast<uint8_t*>(scratch + kCharsetUtf16 * slot);
    const size_t decodedCount = PercentDecodeStandard(text, length, options, decoded);
    WholeCursor cursors[kCharsetCount];
    size_t zeros = 0;  // in the decoded bytes, and so in every reading
    const Utf8Runs utf8Runs = Utf8RunsOf(decoded, decodedCount);
    StandardReading sjisRead{0, 0, 0};
    // The charsets read whole first, then those read part by part in the
    // order that leaves the likelier to be left unread the last.
    int order[2][kCharsetCount];
    int wholeCount = 0;
    for (int n = 0; n < count; ++n) {
        const CharsetIndex charset = charsets.of[n];
        const bool readWhole =
            !(charset == kCharsetUtf8 ? utf8Runs != kUtf8MayRead
                                      : ReplacedSomewhere(charset, decoded, decodedCount));
        cursors[n] = WholeCursor{readWhole, false, 0, 0};
        if (readWhole) {
            order[0][wholeCount] = order[1][wholeCount] = n;
            ++wholeCount;
        }
    }
    // EUC first: where UTF8 fails in every stretch and EUC reads the whole
    // without U+FFFD, SJIS's reading is needed only when it has none either,
    // and may stop at its first.
    bool eucClean = false;
    for (const CharsetIndex charset : {kCharsetEuc, kCharsetSjis, kCharsetUtf8}) {
        int n = 0;
        while (charsets.of[n] != charset)
            ++n;
        WholeCursor& cursor = cursors[n];
        if (!cursor.whole)
            continue;
        char* const room = scratch + charset * slot;
        const bool mayStop = charset == kCharsetSjis && eucClean && utf8Runs == kUtf8FailsEveryRun;
        const StandardReading read =
            mayStop ? DecodeStandardBytesToReplacement(charset, decoded, decodedCount, room)
                    : DecodeStandardBytes(charset, decoded, decodedCount, room);
        cursor.replaced = read.replacements != 0;
        cursor.length = read.length;
        if (!mayStop)
            zeros = read.zeros;
        if (charset == kCharsetEuc)
            eucClean = !cursor.replaced;
        if (charset == kCharsetSjis)
            sjisRead = read;
    }
    if (utf8Runs == kUtf8NoneBeyondAscii) {
        // Every decoder reads ASCII bytes alike: no part's readings differ,
        // none costs anything, and the readings are one (Shift_JIS's).
        for (int n = 0; n < count; ++n)
            whole[charsets.of[n]].counts = sjisRead;
        ListWholeReadings(whole, charsets, scratch, slot, &byParts);
        for (int i = 0; i < byParts.wholeCount; ++i)
            byParts.wholes[i].text = scratch + kCharsetSjis * slot;
        return byParts;
    }
    if (utf8Runs == kUtf8FailsEveryRun) {
        // When SJIS or EUC alone reads the whole without U+FFFD, its reading
        // is the best, and parts are not looked at: UTF8's is best only in
        // parts of ASCII bytes, which read alike in every charset and cost
        // nothing, and any other part reads best in the whole's charset, at
        // the cost it has in the whole, or in the other one, which would
        // then read the whole without U+FFFD too. Parts read in several
        // charsets never cost less than the whole.
        int clean = 0;
        for (int n = 0; n < count; ++n) {
            const CharsetIndex charset = charsets.of[n];
            WholeTally& tally = whole[charset];
            if (cursors[n].whole) {
                tally.counts =
                    StandardReading{cursors[n].length, cursors[n].replaced ? 1u : 0u, zeros};
                clean += !cursors[n].replaced;
            } else {
                tally.counts = StandardReading{0, 1, 0};
                scratch[charset * slot] = '\0';
            }
        }
        if (clean == 1) {
            ListWholeReadings(whole, charsets, scratch, slot, &byParts);
            return byParts;
        }
        for (int n = 0; n < count; ++n)
            whole[charsets.of[n]].counts = StandardReading{0, 0, 0};
    }
    for (int leaving = 0; leaving < 2; ++leaving) {
        int ordered = wholeCount;
        for (const CharsetIndex charset : kLeavingOrders[leaving])
            for (int n = 0; n < count; ++n)
                if (charsets.of[n] == charset && !cursors[n].whole)
                    order[leaving][ordered++] = n;
    }
    bool utf8Whole = false;
    for (int n = 0; n < count; ++n)
        utf8Whole |= charsets.of[n] == kCharsetUtf8 && cursors[n].whole;
    size_t at = 0;  // in the decoded bytes
    for (size_t start = 0; start <= length;) {
        uint8_t seen = 0;
        PartEscapes escapes;
        const size_t end = ScanPart(text, length, start, &seen, &escapes);
        const size_t partLength = end - start;
        if (partLength > 0 && !(seen & kNotPlain)) {
            // As in ReadParts: alike in every charset, and no part with bytes.
            for (int n = 0; n < count; ++n) {
                const CharsetIndex charset = charsets.of[n];
                WholeTally& tally = whole[charset];
                if (cursors[n].whole)
                    cursors[n].at += partLength;
                else
                    std::memcpy(scratch + charset * slot + tally.counts.length, text + start,
                                partLength);
                tally.counts.length += partLength;
            }
            std::memcpy(out + byParts.reading.length, text + start, partLength);
            byParts.reading.length += partLength;
            at += partLength;
        } else if (partLength > 0) {
            const uint8_t* const bytes = decoded + at;
            const size_t bytesCount = partLength - 2 * escapes.count;
            const size_t partZeros =
                zeros ? static_cast<size_t>(std::count(bytes, bytes + bytesCount, 0)) : 0;
            RankedReading ranked[kCharsetCount];
            StandardReading counts[kCharsetCount];
            const bool utf8Replaced = !utf8Whole && SurelyReplaced(kCharsetUtf8, bytes, bytesCount);
            size_t fewest = SIZE_MAX;
            for (int i = 0; i < count; ++i) {
                const int n = order[utf8Replaced][i];
                const CharsetIndex charset = charsets.of[n];
                WholeCursor& cursor = cursors[n];
                char* const reading = scratch + charset * slot;
                char* room;
                if (cursor.whole) {
                    const uint8_t* const wholeReading = reinterpret_cast<uint8_t*>(reading);
                    const size_t partEnd = end == length
                                               ? cursor.length
                                               : DelimiterAt(wholeReading, cursor.at, cursor.length,
                                                             escapes.delimiters);
                    room = reading + cursor.at;
                    counts[n] = StandardReading{partEnd - cursor.at, 0, partZeros};
                    if (cursor.replaced) {
                        counts[n].replacements =
                            ReplacementCharactersIn(wholeReading + cursor.at, counts[n].length);
                        // UTF-8's own U+FFFD reads as it is.
                        if (counts[n].replacements && charset == kCharsetUtf8)
                            counts[n].replacements -= ReplacementCharactersIn(bytes, bytesCount);
                    }
                    cursor.at = partEnd;
                } else {
                    room = reading + whole[charset].counts.length;
                    if (fewest == 0 &&
                        (charset == kCharsetUtf8 ? utf8Replaced
                                                 : SurelyReplaced(charset, bytes, bytesCount)))
                        counts[n] = StandardReading{0, 1, 0};
                    else
                        counts[n] = DecodeStandardBytes(charset, bytes, bytesCount, room);
                }
                ranked[n] =
                    RankedReading{charset, room, counts[n].length, counts[n].replacements, 0};
                if (counts[n].replacements < fewest)
                    fewest = counts[n].replacements;
            }
            const CharsetIndex chosen =
                TakeBestOfPart(ranked, counts, count, true, whole, out, &byParts, partsCost);
            // Bytes beyond ASCII are raw bytes in a text without plain text.
            if (escapes.count || (seen & kBeyondAscii))
                ListPart(start, partLength, chosen, parts, &byParts);
            at += bytesCount;
        }
        if (end == length)
            break;
        const char written = static_cast<char>(decoded[at++]);
        assert(written == (text[end] == '+' && !options.keepPlus ? ' ' : text[end]));
        out[byParts.reading.length++] = written;
        for (int n = 0; n < count; ++n) {
            WholeTally& tally = whole[charsets.of[n]];
            if (cursors[n].whole) {
                assert(scratch[charsets.of[n] * slot + cursors[n].at] == written);
                ++cursors[n].at;
            } else {
                scratch[charsets.of[n] * slot + tally.counts.length] = written;
            }
            ++tally.counts.length;
        }
        start = end + 1;
    }
    out[byParts.reading.length] = '\0';
    assert(at == decodedCount);
    for (int n = 0; n < count; ++n) {
        if (!cursors[n].whole)
            scratch[charsets.of[n] * slot + whole[charsets.of[n]].counts.length] = '\0';
        assert(!cursors[n].whole || whole[charsets.of[n]].counts.length == cursors[n].length);
    }
    ListWholeReadings(whole, charsets, scratch, slot, &byParts);
    return byParts;
}

// The text read part by part, for a caller of the candidates alone in the
// fast case where the text has one.
template <bool candidatesOnly>
BestReading ReadAllParts(const char* text, size_t length, StandardOptions options,
                         const CharsetList& charsets, bool keepWholes, char* out, char* scratch,
                         PartCharset* parts, WholeTally* whole, uint32_t* partsCost) {
    // A short text (an address's path alone, often) costs more to set up the
    // fast case for than it saves.
    constexpr size_t kShortText = 64;
    if (candidatesOnly && keepWholes && length >= kShortText && length <= kRankedTextBytes &&
        charsets.of[charsets.count - 1] != kCharsetUtf16 && !StartsAsUtf8(text, length) &&
        HasNoPlainText(text, length))
        return ReadPartsOfWholes(text, length, options, charsets, out, scratch, parts, whole,
                                 partsCost);
    RawBytes rawBytes(text, length);
    return ReadParts<candidatesOnly>(text, length, options, charsets, rawBytes, keepWholes, out,
                                     scratch, parts, whole, partsCost);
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
    WholeTally whole[kCharsetCount] = {};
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
    const CharsetList& charsets = kCharsetLists.of[StandardCharsetsOf(text, length)];
    BestReading best;
    const bool longText = length > kRankedTextBytes;
    if (longText && ReadLongWhole(text, length, options, charsets, out, scratch, &best))
        return best;
    // The charsets of the text alone are summed, and so set to zero here: all
    // of them at once would be a string instruction, which costs a short
    // text more than a few stores, and slows the loads behind it.
    WholeTally whole[kCharsetCount];
    for (int n = 0; n < charsets.count; ++n)
        whole[charsets.of[n]] = WholeTally{StandardReading{0, 0, 0}, 0};
    uint32_t partsCost = 0;
    best = candidatesOnly ? ReadAllParts<true>(text, length, options, charsets, !longText, out,
                                               scratch, parts, whole, &partsCost)
                          : ReadAllParts<false>(text, length, options, charsets, !longText, out,
                                                scratch, parts, whole, &partsCost);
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
    WholeTally whole[kCharsetCount] = {};
    uint32_t cost = 0;
    return ReadAllParts<false>(text, length, options,
                               kCharsetLists.of[StandardCharsetsOf(text, length)], true, out,
                               scratch, parts, whole, &cost);
}
