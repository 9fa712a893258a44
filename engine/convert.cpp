#include "convert.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "best_reading.h"
#include "percent_step.h"
#include "charset_detection.h"
#include "kernels/kernels.h"
#include "shown_reading.h"
#include "unicode_encode.h"
#include "unicode_readings.h"
#include "work_buffer.h"

// What the entry takes from the memory a caller keeps for it.
struct ConvertMemoryUse {
    static char* Area(ConvertMemory& memory, size_t size) { return memory.area_.Room(size); }
    static char* Room(ConvertMemory& memory, size_t size) { return memory.room_.Room(size); }
    static uint8_t* Bytes(ConvertMemory& memory, size_t size) { return memory.bytes_.Room(size); }
    static char* Scratch(ConvertMemory& memory, size_t size) { return memory.scratch_.Room(size); }
    static PartCharset* Parts(ConvertMemory& memory, size_t count) {
        return memory.parts_.Room(count);
    }
    static char* Piece(ConvertMemory& memory, size_t size) { return memory.piece_.Room(size); }
};

namespace {

// The work area of one call: kept in `memory` when there is one, otherwise a
// zero-filled WorkBuffer of its own, freed when the call ends. The text is
// copied in with its zero.
class CallArea {
public:
    CallArea(size_t size, ConvertMemory* memory) {
        if (memory) {
            data_ = ConvertMemoryUse::Area(*memory, size);
        } else {
            own_.emplace(size);
            data_ = own_->data();
        }
    }
    char* data() const { return data_; }

private:
    std::optional<WorkBuffer> own_;
    char* data_;
};

// Room for a kUtf8 reading: the sink's, or the memory's.
class ReadingRoom {
public:
    ReadingRoom(DecodeSink& sink, ConvertMemory& memory) : sink_(sink), memory_(memory) {}
    char* Get(size_t size) {
        if (char* room = sink_.ReadingRoom(size))
            return room;
        return ConvertMemoryUse::Room(memory_, size);
    }

private:
    DecodeSink& sink_;
    ConvertMemory& memory_;
};

// The kUtf8 readings of decoded bytes, one per candidate.
ConvertStatus TakeUnicodeReadings(CandidateMask candidates, const uint8_t* decoded, size_t bytes,
                                  ReadingRoom& room, DecodeSink& sink) {
    // A reading takes up to three bytes per decoded byte: a text near a
    // 32-bit module's 4 GiB could need more room than its addresses reach.
    if (bytes > (SIZE_MAX - 1) / 3)
        return ConvertStatus::kNoMemory;
    const bool holdsZero = std::memchr(decoded, '\0', bytes) != nullptr;
    for (int i = 0; i < kCharsetCount; ++i) {
        const CharsetIndex charset = static_cast<CharsetIndex>(i);
        if (!(candidates & CandidateOf(charset)))
            continue;
        char* out = room.Get(UnicodeReadingRoom(bytes));
        if (!out)
            return ConvertStatus::kNoMemory;
        const UnicodeReading made = ReadUnicode(charset, decoded, bytes, out);
        // A zero unit of UTF-16 is a zero among its bytes, but not the other
        // way round: the UTF16 reading is searched whatever the bytes hold.
        DecodedReading reading =
            Shown(charset, out, made.length, holdsZero || charset == kCharsetUtf16);
        reading.replacements = made.replacements;
        if (!sink.Take(reading))
            return ConvertStatus::kStopped;
    }
    return ConvertStatus::kDone;
}

// kUtf8 without Auto: one candidate, the selected one, which needs no work
// area. SJIS and EUC are read straight from the escapes in one pass; the
// others from the decoded bytes.
ConvertStatus DecodeSelected(const char* text, size_t length, CharsetIndex selected,
                             DecodeSink& sink, ConvertMemory& memory) {
    ReadingRoom room(sink, memory);
    if (selected == kCharsetSjis || selected == kCharsetEuc) {
        if (!(sink.Chosen(CandidateChoice{CandidateOf(selected), false}) & CandidateOf(selected)))
            return ConvertStatus::kDone;
        char* out = room.Get(UnicodeReadingRoom(length));
        if (!out)
            return ConvertStatus::kNoMemory;
        const UnicodeReading made = ReadEscapedUnicode(selected, text, length, out);
        DecodedReading reading = Shown(selected, out, made.length, true);
        reading.replacements = made.replacements;
        return sink.Take(reading) ? ConvertStatus::kDone : ConvertStatus::kStopped;
    }
    // A character gives two bytes at most; then two zeros.
    uint8_t* decoded = ConvertMemoryUse::Bytes(memory, 2 * length + 8);
    if (!decoded)
        return ConvertStatus::kNoMemory;
    const CandidateMask candidates = sink.Chosen(CandidateChoice{CandidateOf(selected), false});
    const size_t bytes = PercentDecode(text, decoded, selected == kCharsetUtf16);
    return TakeUnicodeReadings(candidates, decoded, bytes, room, sink);
}

// kUtf8 with Auto: the text is read where it lies, into decoded bytes in the
// work area, so that a long line is not copied into the area as well.
ConvertStatus DecodeDetected(const char* text, size_t length, CharsetIndex selected,
                             DecodeSink& sink, ConvertMemory& memory, bool freshArea) {
    // A character gives two bytes at most; then two zeros.
    CallArea area(2 * length + 8, freshArea ? nullptr : &memory);
    uint8_t* decoded = reinterpret_cast<uint8_t*>(area.data());
    if (!decoded)
        return ConvertStatus::kNoMemory;
    const DecodedEscapes escapes = DecodeEscapesInto(text, decoded, true, selected);
    const CandidateMask candidates = sink.Chosen(escapes.choice);
    ReadingRoom room(sink, memory);
    return TakeUnicodeReadings(candidates, decoded, escapes.bytes, room, sink);
}

// ---- Standard rules ----

DecodedReading StandardReadingOf(CharsetIndex charset, const char* text,
                                 const StandardReading& counts) {
    // Every field named: a reading made field by field and then copied is
    // zeroed whole first, which costs more than the rest of the copy.
    return DecodedReading{charset, text, counts.length, counts.length, counts.replacements,
                          0,       0,    counts.zeros,  false,         false,
                          nullptr, 0};
}

// Without Auto: the selected charset's reading alone.
ConvertStatus DecodeStandardSelected(const char* text, size_t length, const DecodeOptions& options,
                                     DecodeSink& sink, ConvertMemory& memory) {
    const CharsetIndex selected = options.selected;
    if (!(sink.Chosen(CandidateChoice{CandidateOf(selected), false}) & CandidateOf(selected)))
        return ConvertStatus::kDone;
    ReadingRoom room(sink, memory);
    char* out = room.Get(StandardReadingRoom(length));
    if (!out)
        return ConvertStatus::kNoMemory;
    DecodedReading reading = StandardReadingOf(
        selected, out, ReadStandard(selected, text, length, {options.keepPlus}, out));
    reading.best = true;
    return sink.Take(reading) ? ConvertStatus::kDone : ConvertStatus::kStopped;
}

// The best reading and the other readings without U+FFFD, best first, each
// text once; when no charset reads the whole text without U+FFFD, the
// reading part by part alone.
ConvertStatus DecodeStandardBest(const char* text, size_t length, const DecodeOptions& options,
                                 DecodeSink& sink, ConvertMemory& memory) {
    char* out = ConvertMemoryUse::Room(memory, BestReadingRoom(length));
    char* scratch = ConvertMemoryUse::Scratch(memory, BestReadingScratchRoom(length));
    const bool listsParts = sink.ShowsParts();
    PartCharset* parts =
        listsParts ? ConvertMemoryUse::Parts(memory, PartListRoom(length)) : nullptr;
    if (!out || !scratch || (listsParts && !parts))
        return ConvertStatus::kNoMemory;
    const BestReading best =
        ReadBestCandidates(text, length, {options.keepPlus}, out, scratch, parts);
    DecodedReading listed[kCharsetCount + 1];
    int count = 0;
    CandidateMask candidates = 0;
    if (best.byParts) {
        DecodedReading& reading = listed[count++];
        reading = StandardReadingOf(parts && best.parts ? parts[0].charset() : kCharsetUtf8, out,
                                    best.reading);
        reading.byParts = true;
        reading.parts = parts;
        reading.partCount = parts ? best.parts : 0;
        candidates |= kCandidateParts;
    }
    for (int i = 0; i < best.wholeCount; ++i) {
        const WholeReading& whole = best.wholes[i];
        if (whole.counts.replacements != 0)
            continue;
        bool alike = false;
        for (int j = 0; j < count && !alike; ++j)
            alike = listed[j].length == whole.counts.length &&
                    std::memcmp(listed[j].text, whole.text, whole.counts.length) == 0;
        if (alike)
            continue;
        listed[count++] = StandardReadingOf(whole.charset, whole.text, whole.counts);
        candidates |= CandidateOf(whole.charset);
    }
    const CandidateMask kept = sink.Chosen(CandidateChoice{candidates, true});
    bool first = true;
    for (int i = 0; i < count; ++i) {
        DecodedReading& reading = listed[i];
        if (!(kept & (reading.byParts ? kCandidateParts : CandidateOf(reading.charset))))
            continue;
        reading.best = first;
        first = false;
        if (!sink.Take(reading))
            return ConvertStatus::kStopped;
    }
    return ConvertStatus::kDone;
}

ConvertStatus DecodeStandard(const char* text, size_t length, const DecodeOptions& options,
                             DecodeSink& sink, ConvertMemory& memory) {
    // Every charset's reading takes up to three bytes per byte of the text: a
    // text near a 32-bit module's 4 GiB could need more room than its
    // addresses reach.
    if (length > (SIZE_MAX - 1) / (3 * (kCharsetCount + 1)))
        return ConvertStatus::kNoMemory;
    if (!options.autoDetect)
        return DecodeStandardSelected(text, length, options, sink, memory);
    return DecodeStandardBest(text, length, options, sink, memory);
}

// Decode with the memory of a caller, or (`freshArea`) with memory of its own
// and a zero-filled WorkBuffer as the window's commands take.
ConvertStatus DecodeWith(const char* text, size_t length, const DecodeOptions& options,
                         DecodeSink& sink, ConvertMemory& memory, bool freshArea) {
    DecodeLayout layout;
    if (!PlanDecode(static_cast<int64_t>(length), &layout))
        return ConvertStatus::kTooLong;
    if (options.form == TextForm::kUtf8 && options.rules == DecodeRules::kStandard)
        return DecodeStandard(text, length, options, sink, memory);
    if (options.form == TextForm::kUtf8)
        return options.autoDetect
                   ? DecodeDetected(text, length, options.selected, sink, memory, freshArea)
                   : DecodeSelected(text, length, options.selected, sink, memory);
    CallArea area(layout.size, freshArea ? nullptr : &memory);
    char* work = area.data();
    if (!work)
        return ConvertStatus::kNoMemory;
    std::memcpy(work + layout.textOffset, text, length);
    work[layout.textOffset + length] = '\0';
    return DecodeInBlock(work, layout, options.autoDetect, options.selected, sink);
}

}  // namespace

ConvertStatus Decode(const char* text, size_t length, const DecodeOptions& options,
                     DecodeSink& sink, ConvertMemory* memory) {
    if (memory)
        return DecodeWith(text, length, options, sink, *memory, false);
    ConvertMemory own;
    return DecodeWith(text, length, options, sink, own, true);
}

// ---- Many lines in one call ----

namespace {

// Whether the window's percent-decoding would read the line break at
// text[end] into an escape: a "%" reads the two characters behind it, a
// "%u" the four behind the "u". `start` is where the line starts.
bool EscapeReachesBreak(const char* text, size_t start, size_t end) {
    for (size_t back = 1; back <= 5 && back <= end - start; ++back)
        if (text[end - back] == '%' && (back <= 2 || text[end - back + 1] == 'u'))
            return true;
    return false;
}

}  // namespace

bool ReadsLinesAsOne(const DecodeOptions& options) {
    return options.form == TextForm::kUtf8 && !options.autoDetect;
}

size_t LinesReadAsOne(const char* text, size_t length, const DecodeOptions& options,
                      size_t* lines) {
    *lines = 0;
    if (!ReadsLinesAsOne(options))
        return 0;
    const bool window = options.rules == DecodeRules::kWindow;
    // Escaped lines are ASCII: their line feeds, zeros and other bytes are
    // searched for in one pass, which ends at the first zero, CR or non-ASCII
    // byte; the lines beyond a CR are taken as below.
    if (!window) {
        const kernels::LineFeeds found =
            kernels::UnicodeChosenAtStart().findLineFeeds(text, length, true);
        if (found.stop == length || text[found.stop] == '\0') {
            *lines = found.count;
            return found.end;
        }
    }
    size_t clean = WellFormedUtf8Length(reinterpret_cast<const uint8_t*>(text), length);
    if (const void* zero = std::memchr(text, '\0', clean))
        clean = static_cast<size_t>(static_cast<const char*>(zero) - text);
    size_t start = 0;
    while (const void* lineFeed = std::memchr(text + start, '\n', clean - start)) {
        const size_t end = static_cast<size_t>(static_cast<const char*>(lineFeed) - text);
        if (window && EscapeReachesBreak(text, start, end))
            break;
        start = end + 1;
        ++*lines;
    }
    return start;
}

LineFeedsFound FindLineFeedsBeforeZeroOrCr(const char* text, size_t length) {
    const kernels::LineFeeds found =
        kernels::UnicodeChosenAtStart().findLineFeeds(text, length, false);
    return LineFeedsFound{found.stop, found.end, found.count};
}

LineFeedsFound FindLineFeedsOfAsciiLines(const char* text, size_t length) {
    const kernels::LineFeeds found =
        kernels::UnicodeChosenAtStart().findLineFeeds(text, length, true);
    return LineFeedsFound{found.stop, found.end, found.count};
}

bool ReadsAsciiLinesAsOne(const DecodeOptions& options) {
    return ReadsLinesAsOne(options) && options.rules == DecodeRules::kStandard;
}

// ---- A long text in pieces ----

bool ReadsInPieces(const char* text, size_t length, const DecodeOptions& options) {
    DecodeLayout layout;
    if (options.form != TextForm::kUtf8 || !PlanDecode(static_cast<int64_t>(length), &layout))
        return false;
    return options.rules == DecodeRules::kWindow ||
           (!options.autoDetect &&
            WellFormedUtf8Length(reinterpret_cast<const uint8_t*>(text), length) == length);
}

namespace {

// A step of the window's percent-decoding starts at text[at] when no "%"
// lies among the five bytes before it: none reaches it ("%uXXXX" reads five).
bool StartsAStep(const char* text, size_t at) {
    return at >= 5 && !std::memchr(text + at - 5, '%', 5);
}

bool IsAscii(const char* text, size_t from, size_t to) {
    for (size_t i = from; i < to; ++i)
        if (static_cast<uint8_t>(text[i]) >= 0x80)
            return false;
    return true;
}

}  // namespace

size_t PieceReadAlone(const char* text, size_t length, size_t least, const DecodeOptions& options) {
    // Standard rules: an escape is "%" and two digits, or in the UTF16 reading
    // "%u" and four, which the window's steps may not see where a "%" of
    // theirs took the "%" as a character.
    const size_t standardReach =
        options.rules == DecodeRules::kStandard ? (options.selected == kCharsetUtf16 ? 6 : 3) : 0;
    if (length <= least)
        return length;
    // The steps are followed from one that surely starts near `least`, or
    // else from the piece's start.
    size_t at = 0;
    for (size_t near = least; near < length && near < least + 256; ++near) {
        if (StartsAStep(text, near)) {
            at = near;
            break;
        }
    }
    uint8_t decoded[2];
    while (at < length) {
        const char* p = text + at;
        const bool escape = *p == '%';
        const size_t bytes = PercentDecodeStep(p, decoded);
        const size_t end = static_cast<size_t>(p - text);
        if (escape && !IsAscii(text, at, end)) {
            // The text made well-formed may hold other bytes there, and its
            // steps other bounds: followed again from where one surely starts.
            for (at = end; at < length && !StartsAStep(text, at); ++at) {
            }
            continue;
        }
        if (end >= least && bytes == 1 && decoded[0] != 0 && decoded[0] < 0x40 &&
            static_cast<uint8_t>(text[end - 1]) < 0x80 &&
            !std::memchr(text + end - std::min(end, standardReach), '%',
                         std::min(end, standardReach)))
            return end;
        at = end;
    }
    return length;
}

namespace {

// A long text is read in pieces of about this many bytes.
constexpr size_t kTextPiece = 1 << 16;

// The pieces of a long text as PieceReadAlone cuts them, each made
// well-formed UTF-8 as a whole text is (its U+FFFD counted on the first
// pass), with a zero behind it; on the first pass each is also handed to the
// sink as the text.
class TextPieces {
public:
    TextPieces(const char* text, size_t length, const DecodeOptions& options, PieceSink& sink,
               ConvertMemory& memory)
        : text_(text), length_(length), options_(options), sink_(sink), memory_(memory) {}

    // The next piece, or null after the last, when memory ran out or the
    // sink stopped the call.
    const char* Next(size_t* length) {
        if (at_ >= length_ || status_ != ConvertStatus::kDone)
            return nullptr;
        size_t size = PieceReadAlone(text_ + at_, length_ - at_, kTextPiece, options_);
        const uint8_t* bytes = reinterpret_cast<const uint8_t*>(text_ + at_);
        at_ += size;
        const bool wellFormed = WellFormedUtf8Length(bytes, size) == size;
        char* room =
            ConvertMemoryUse::Piece(memory_, wellFormed ? size + 1 : UnicodeReadingRoom(size));
        if (!room) {
            status_ = ConvertStatus::kNoMemory;
            return nullptr;
        }
        if (wellFormed) {
            std::memcpy(room, bytes, size);
            room[size] = '\0';
        } else {
            const UnicodeReading reading = ReadUnicode(kCharsetUtf8, bytes, size, room);
            if (firstPass_)
                illFormed_ += reading.replacements;
            size = reading.length;
        }
        if (firstPass_ && !sink_.TextPiece(room, size)) {
            status_ = ConvertStatus::kStopped;
            return nullptr;
        }
        *length = size;
        return room;
    }
    static const char* NextOf(void* pieces) {
        size_t length;
        return static_cast<TextPieces*>(pieces)->Next(&length);
    }
    void Again() {
        at_ = 0;
        firstPass_ = false;
    }
    ConvertStatus status() const { return status_; }
    size_t illFormed() const { return illFormed_; }

private:
    const char* text_;
    size_t length_;
    const DecodeOptions& options_;
    PieceSink& sink_;
    ConvertMemory& memory_;
    size_t at_ = 0;
    bool firstPass_ = true;
    size_t illFormed_ = 0;
    ConvertStatus status_ = ConvertStatus::kDone;
};

// One piece's reading in one charset, handed on as it comes and summed into
// the whole reading's counts: what a box would show ends at the first
// decoded zero, `all` goes on past it.
class PieceReadings final : public DecodeSink {
public:
    PieceReadings(PieceSink& sink, CharsetIndex charset, bool all)
        : sink_(sink), all_(all), whole_{charset, "", 0, 0, 0, 0, 0} {}

    bool Take(const DecodedReading& reading) override {
        const bool shown = whole_.shown == whole_.length;  // no zero met yet
        if (shown || all_)
            sink_.ReadingPiece(reading.text, all_ ? reading.length : reading.shown);
        if (shown) {
            whole_.shown += reading.shown;
            whole_.lackedShown += reading.lackedShown;
        }
        whole_.length += reading.length;
        whole_.replacements += reading.replacements;
        whole_.lacked += reading.lacked;
        whole_.zeros += reading.zeros;
        return true;
    }
    const DecodedReading& whole() const { return whole_; }

private:
    PieceSink& sink_;
    bool all_;
    DecodedReading whole_;
};

}  // namespace

ConvertStatus DecodeInPieces(const char* text, size_t length, const DecodeOptions& options,
                             bool all, PieceSink& sink, ConvertMemory& memory, size_t* illFormed) {
    *illFormed = 0;
    TextPieces pieces(text, length, options, sink, memory);
    const CandidateChoice choice = ChooseCandidatesInPieces(&TextPieces::NextOf, &pieces,
                                                            options.autoDetect, options.selected);
    *illFormed = pieces.illFormed();
    if (pieces.status() != ConvertStatus::kDone)
        return pieces.status();
    const CandidateMask kept = sink.Chosen(choice);
    DecodeOptions selected = options;
    selected.autoDetect = false;
    for (int i = 0; i < kCharsetCount; ++i) {
        selected.selected = static_cast<CharsetIndex>(i);
        if (!(kept & CandidateOf(selected.selected)))
            continue;
        sink.BeginReading(selected.selected);
        PieceReadings reading(sink, selected.selected, all);
        pieces.Again();
        size_t pieceLength;
        while (const char* piece = pieces.Next(&pieceLength)) {
            const ConvertStatus status = Decode(piece, pieceLength, selected, reading, &memory);
            if (status != ConvertStatus::kDone)
                return status;
        }
        if (pieces.status() != ConvertStatus::kDone)
            return pieces.status();
        sink.EndReading(reading.whole());
    }
    return ConvertStatus::kDone;
}

// ---- Encode ----

ConvertStatus Encode(const char* text, size_t length, const EncodeCallOptions& options,
                     EncodeSink& sink, ConvertMemory* memory) {
    const bool unicode = options.form == TextForm::kUtf8;
    EncodeLayout layout;
    const int64_t textLength = static_cast<int64_t>(length);
    if (!(unicode ? PlanUnicodeEncode(textLength, options.charset, &layout)
                  : PlanEncode(textLength, options.charset, &layout)))
        return ConvertStatus::kTooLong;
    CallArea area(layout.size, memory);
    char* work = area.data();
    if (!work)
        return ConvertStatus::kNoMemory;
    std::memcpy(work, text, length);
    work[length] = '\0';
    EncodedText encoded{nullptr, 0};
    if (unicode) {
        encoded =
            EncodeUnicodeInWorkArea(work, layout, length, options.charset, options.escape, &sink);
    } else {
        // The window writes these as they are, and so does this call, but it
        // tells which.
        if (options.charset == kCharsetEuc)
            ReportBeyondEuc(text, length, sink);
        encoded = EncodeInWorkArea(work, layout, length, options.charset, options.escape);
    }
    const bool taken = encoded.text ? sink.Take(encoded.text, encoded.length) : sink.Take("", 0);
    return taken ? ConvertStatus::kDone : ConvertStatus::kStopped;
}

// ---- Detect ----

namespace {

// The detection examines an escape as soon as the first "%" has two
// characters behind it; before that its result 1 means "no escape", not
// Shift_JIS alone.
bool ExaminesAnEscape(const char* text) {
    const char* percent = std::strchr(text, '%');
    return percent && percent[1] != '\0' && percent[2] != '\0';
}

}  // namespace

// The scan ends at the text's zero, which is where `length` ends it too.
Detection Detect(const char* text, size_t) {
    const int result = DetectCharset(text);
    if (result == 1 && !ExaminesAnEscape(text))
        return Detection{Detection::kNoEscape, 0};
    if (result == -1)
        return Detection{Detection::kAsciiOnly, 0};
    if (result <= 0)
        return Detection{Detection::kNone, 0};
    return Detection{Detection::kFound, static_cast<CandidateMask>(result)};
}
