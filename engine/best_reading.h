// The best reading of an escaped text under the standard rules: of the
// charsets that read all its bytes without a U+FFFD, the likeliest as text
// (reading_rank.h); and when none does, each part between ASCII delimiters
// ("/", "?", "&", "=", ";", "#", space and "+") detected and read on its
// own, so that an address with a UTF-8 path and a Shift_JIS query reads
// whole. Parts read in several charsets win over a whole reading without
// U+FFFD too when they are likelier by more than a set cost for each charset
// beyond the first: a UTF-8 path is often a Shift_JIS reading without U+FFFD.
#pragma once

#include <cstddef>
#include <cstdint>

#include "charset.h"
#include "standard_readings.h"

// A part of the text that was read on its own: where it lies in the text,
// and the charset it was read in. A long line has millions of parts, hence
// eight bytes a part: the text read part by part is shorter than 1 GiB, as
// Decode takes no longer one (PlanDecode).
struct PartCharset {
    uint32_t start;
    uint32_t length : 30;
    uint32_t charsetIndex : 2;
    CharsetIndex charset() const { return static_cast<CharsetIndex>(charsetIndex); }
};
static_assert(sizeof(PartCharset) == 8, "a long line's list of parts is 8 bytes a part");

// A charset's reading of the whole text, in the scratch room, or in the best
// reading's room when it is the best reading of a long text.
struct WholeReading {
    CharsetIndex charset;
    const char* text;  // zero-terminated
    StandardReading counts;
};

struct BestReading {
    StandardReading reading;  // the counts of what was written
    CharsetIndex charset;     // the whole text's charset, when not by parts
    bool byParts;
    CandidateMask partCharsets;  // by parts: the charsets the parts were read in
    size_t parts;                // by parts: the parts with bytes, each read on its own
    // Every charset's reading of the whole text, best first: those without
    // U+FFFD (the candidates) by how likely they are, then by fewest U+FFFD.
    // Of a text longer than 16 KiB that some charset reads whole, only the
    // candidates are read whole and ranked on their first 16 KiB; any other
    // charset's reading is left empty and counted as one U+FFFD. Of one that
    // no charset reads whole, every reading is so left, in the order that the
    // sums of its parts' readings give.
    int wholeCount;
    WholeReading wholes[kCharsetCount];
};

// Room for the best reading of a text of `length` bytes, the zero behind it
// included; and room for the readings it chooses among.
constexpr size_t BestReadingRoom(size_t length) {
    return StandardReadingRoom(length);
}
constexpr size_t BestReadingScratchRoom(size_t length) {
    return kCharsetCount * StandardReadingRoom(length);
}
// Room for the list of parts: no more parts than half the text, and one.
constexpr size_t PartListRoom(size_t length) {
    return length / 2 + 1;
}

// The charsets whose readings a text has: SJIS, EUC and UTF8, and UTF16
// when it holds a "%uXXXX" escape.
CandidateMask StandardCharsetsOf(const char* text, size_t length);

// The best reading of the text into `out` (BestReadingRoom(length) bytes),
// with `scratch` (BestReadingScratchRoom(length) bytes) for the whole
// readings, which stay there for the caller until the next call. `parts`,
// when not null, has PartListRoom(length) entries and gets each part read on
// its own (BestReading::parts of them when by parts).
BestReading ReadBest(const char* text, size_t length, StandardOptions options, char* out,
                     char* scratch, PartCharset* parts);

// As ReadBest, for a caller that takes only the readings without U+FFFD
// (the candidates) and the reading part by part: a charset's reading of a
// part that has U+FFFD where another charset's has none may be left unread,
// so that the whole reading of a charset with U+FFFD is then undefined but
// for its U+FFFD (at least one), and the readings with U+FFFD follow the
// candidates in no set order. Everything else is as ReadBest gives it.
BestReading ReadBestCandidates(const char* text, size_t length, StandardOptions options, char* out,
                               char* scratch, PartCharset* parts);

// The text read part by part, whatever the whole reads as; as ReadBest.
BestReading ReadByParts(const char* text, size_t length, StandardOptions options, char* out,
                        char* scratch, PartCharset* parts);
