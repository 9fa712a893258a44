// decode: the Decode command's readings of one text, composed by the engine
// as the desktop program shows them, or as the columns of a --tsv row.
// UTF-8 mode writes the engine's Unicode readings; code page 932 mode the
// program's own readings.
#include "decode_answer.h"

#include <cstring>

#include "terminal.h"
#include "tsv_field.h"

namespace {

// What every reading adds to the counts, whichever way it is written.
void CountReading(AnswerContext& context, const DecodedReading& reading) {
    context.counts.of[kReadingReplacements] += reading.replacements;
    context.counts.of[kReadingZeros] += reading.zeros;
    context.counts.of[kPartAnswers] += reading.byParts;
}

bool Standard(const AnswerContext& context) {
    return context.form == TextForm::kUtf8 && context.decodeOptions.rules == DecodeRules::kStandard;
}

// What a reading written as a box shows it adds to the counts.
void CountShown(AnswerContext& context, const DecodedReading& reading) {
    CountReading(context, reading);
    context.counts.of[kReadingsCutAtZero] += reading.cutAtZero();
    context.counts.of[kReadingLacked] += reading.lackedShown;
}

// Standard rules: a text gets one line, its best reading, with --one-line,
// and from standard input unless --all asks for every reading.
bool BestAlone(const AnswerContext& context) {
    const CliOptions& options = context.options;
    if (options.oneLine)
        return !options.oneLineOrderGiven;
    return context.fromInput && !options.all && !options.tsv;
}

// The visible forms of a decoded line break in a one-line answer: LF as
// U+2424 and CR as U+240D, so that the answer stays one line (--tsv keeps
// them as \n and \r).
constexpr char kVisibleLineFeed[] = "\xE2\x90\xA4";
constexpr char kVisibleCarriageReturn[] = "\xE2\x90\x8D";

// The first of `byte` in text[from, length), or `length`.
size_t Find(const char* text, size_t from, size_t length, char byte) {
    const void* found = std::memchr(text + from, byte, length - from);
    return found ? static_cast<size_t>(static_cast<const char*>(found) - text) : length;
}

// A reading seldom holds a line break: they are searched for, not looked at
// byte by byte.
void AppendVisible(OutputBuffer& out, const char* text, size_t length) {
    size_t lineFeed = Find(text, 0, length, '\n');
    size_t carriageReturn = Find(text, 0, length, '\r');
    size_t from = 0;
    while (lineFeed < length || carriageReturn < length) {
        const bool feed = lineFeed < carriageReturn;
        const size_t at = feed ? lineFeed : carriageReturn;
        out.Append(text + from, at - from);
        out.Append(feed ? kVisibleLineFeed : kVisibleCarriageReturn, 3);
        from = at + 1;
        if (feed)
            lineFeed = Find(text, from, length, '\n');
        else
            carriageReturn = Find(text, from, length, '\r');
    }
    out.Append(text + from, length - from);
}

// The output, into which a reading may be made where it is then written; a
// one-line answer (`visibleBreaks`) with its line breaks made visible.
class OutputDisplay final : public ReadingDisplay {
public:
    OutputDisplay(OutputBuffer& out, bool visibleBreaks)
        : out_(out), visibleBreaks_(visibleBreaks) {}
    bool Replace(const char* text, size_t length) override {
        if (visibleBreaks_)
            AppendVisible(out_, text, length);
        else
            out_.Append(text, length);
        return true;
    }
    bool Append(const char* text, size_t length) override {
        out_.Append(text, length);
        return true;
    }

private:
    OutputBuffer& out_;
    bool visibleBreaks_;
};

// With --one-line=ORDER by standard rules, the first charset in ORDER that
// reads the whole text, or the reading part by part when none does.
CandidateMask OneLineChoice(const AnswerContext& context, CandidateMask candidates) {
    const CharsetIndex charset = OneLineCharset(context.options, candidates);
    if (Standard(context) && !(candidates & CandidateOf(charset)))
        return candidates & kCandidateParts;
    return CandidateOf(charset);
}

// The readings on lines of their own, as the engine composes them; among
// several, each behind its label. A UTF-8 reading is made in the output
// itself, behind room for its label.
class LineReadings final : public ReadingComposer {
public:
    LineReadings(AnswerContext& context, OutputDisplay& display, bool bestAlone, bool ownRoom)
        : ReadingComposer(display, kAnswerLineBreak, kAnswerLineBreakLength),
          context_(context),
          display_(display),
          bestAlone_(bestAlone),
          ownRoom_(ownRoom) {}

    CandidateMask Chosen(const CandidateChoice& choice) override {
        if (!bestAlone_ && !context_.options.oneLine)
            return ReadingComposer::Chosen(choice);
        // One reading on one line, without a label; with the best alone, the
        // engine hands it first and the rest are let go.
        ReadingComposer::Chosen(CandidateChoice{kCandidateUtf8, choice.detected});
        return bestAlone_ ? choice.candidates : OneLineChoice(context_, choice.candidates);
    }
    // A one-line answer has no label.
    bool ShowsParts() const override { return !bestAlone_ && !context_.options.oneLine; }
    char* ReadingRoom(size_t size) override {
        if (ownRoom_)
            return nullptr;
        const size_t label = several() ? kLongestReadingLabel : 0;
        char* room = context_.out.Reserve(size + label);
        failed_ = failed_ || !room;
        return room ? room + label : nullptr;
    }
    bool Take(const DecodedReading& reading) override {
        if (failed_)
            return false;
        if (bestAlone_ && !reading.best)
            return true;
        CountShown(context_, reading);
        return Show(reading);
    }
    bool SingleLine() const { return !several(); }

    // A reading written piece by piece (AnswerDecodeInPieces): what Take
    // writes before its text, then its counts and what Take writes behind it.
    void BeginPieces(CharsetIndex charset) {
        if (several()) {
            const char* label = ReadingLabel(charset);
            context_.out.Append(label, std::strlen(label));
        }
    }
    void Piece(const char* text, size_t length) {
        if (several())
            display_.Append(text, length);
        else
            display_.Replace(text, length);  // a one-line answer's breaks made visible
    }
    void EndPieces(const DecodedReading& whole) {
        CountShown(context_, whole);
        if (several())
            context_.out.Append(kAnswerLineBreak, kAnswerLineBreakLength);
    }

private:
    AnswerContext& context_;
    OutputDisplay& display_;
    bool bestAlone_;
    bool ownRoom_;  // readings are made in the engine's room, then written
    bool failed_ = false;
};

// A long --tsv row goes out piece by piece as it is made, so that a long
// line's row is not held whole beside its readings; nothing else is written
// between its pieces.
constexpr size_t kRowPiece = 1 << 16;

void PassLongRow(AnswerContext& context) {
    if (context.row.length() < kRowPiece)
        return;
    context.out.Append(context.row.text(), context.row.length());
    context.row.Clear();
}

// Appends a column to a --tsv row, a long one piece by piece where its
// escaping allows: a UTF-8 text's is byte by byte, so any cut is clean.
bool AppendLongField(AnswerContext& context, const char* text, size_t length) {
    if (context.options.encoding == TerminalEncoding::kUtf8) {
        for (; length > kRowPiece; text += kRowPiece, length -= kRowPiece) {
            if (!AppendField(context, text, kRowPiece))
                return false;
            PassLongRow(context);
        }
    }
    if (!AppendField(context, text, length))
        return false;
    PassLongRow(context);
    return true;
}

// Appends a piece of a --tsv row; a long one straight to the output.
bool AppendRowPiece(AnswerContext& context, const char* text, size_t length) {
    if (length < kRowPiece)
        return context.row.Append(text, length);
    context.out.Append(context.row.text(), context.row.length());
    context.row.Clear();
    context.out.Append(text, length);
    return true;
}

// A --tsv row: the text, the candidates' names, then a column per charset,
// each holding its whole reading (a decoded zero as \0).
class RowReadings final : public DecodeSink {
public:
    explicit RowReadings(AnswerContext& context) : context_(context) {}

    CandidateMask Chosen(const CandidateChoice& choice) override {
        CandidateMask candidates = choice.candidates;
        if (context_.options.oneLine)
            candidates = CandidateOf(OneLineCharset(context_.options, candidates));
        Keep(context_.row.Append("\t"));
        const char* separator = "";
        for (int i = 0; i < kCharsetCount; ++i) {
            const CharsetIndex charset = static_cast<CharsetIndex>(i);
            if (!(candidates & CandidateOf(charset)))
                continue;
            Keep(context_.row.Append(separator) && context_.row.Append(CharsetName(charset)));
            separator = " ";
        }
        return failed_ ? 0 : candidates;
    }
    char* ReadingRoom(size_t size) override {
        char* room = context_.reading.Room(size);
        Keep(room != nullptr);
        return room;
    }
    bool Take(const DecodedReading& reading) override {
        if (failed_)
            return false;
        CountReading(context_, reading);
        context_.counts.of[kReadingLacked] += reading.lacked;
        Columns(reading.charset);
        Keep(context_.row.Append("\t") && AppendLongField(context_, reading.text, reading.length));
        ++columns_;
        return !failed_;
    }
    // A reading written piece by piece (AnswerDecodeInPieces), as Take writes it.
    void BeginPieces(CharsetIndex charset) {
        Columns(charset);
        Keep(context_.row.Append("\t"));
    }
    void Piece(const char* text, size_t length) { Keep(AppendLongField(context_, text, length)); }
    void EndPieces(const DecodedReading& whole) {
        CountReading(context_, whole);
        context_.counts.of[kReadingLacked] += whole.lacked;
        ++columns_;
    }
    // The empty columns up to those of `charset`; all of them for kCharsetCount.
    void Columns(int charset) {
        for (; columns_ < charset; ++columns_)
            Keep(context_.row.Append("\t"));
    }
    bool failed() const { return failed_; }

private:
    void Keep(bool done) { failed_ = failed_ || !done; }

    AnswerContext& context_;
    int columns_ = 0;
    bool failed_ = false;
};

// A --tsv row by standard rules: the text, the readings' names best first
// (a reading part by part named by its parts' charsets, "UTF8+SJIS"), a
// column per charset, then each part's charset in the order of the text and
// the reading part by part. The readings come best first and the columns go
// in the order of the charsets, so each reading is kept where the engine
// made it (it stays there until the next call) and its column written from
// there at the end, a long one piece by piece: a long line's row is never
// held beside its readings.
class StandardRowReadings final : public DecodeSink {
public:
    StandardRowReadings(AnswerContext& context, bool bestAlone)
        : context_(context), bestAlone_(bestAlone), names_(context.names) {
        names_.Clear();
    }

    CandidateMask Chosen(const CandidateChoice& choice) override {
        if (context_.options.oneLine && !bestAlone_)
            return OneLineChoice(context_, choice.candidates);
        return choice.candidates;
    }
    bool Take(const DecodedReading& reading) override {
        if (bestAlone_ && !reading.best)
            return true;
        CountReading(context_, reading);
        char label[kLongestPartsLabel + 1];
        size_t labelLength = LabelOf(reading, label) - 2;  // without ": "
        Keep(names_.Append(names_.length() ? " " : "") && names_.Append(label, labelLength));
        held_[reading.byParts ? kCharsetCount : reading.charset] = {reading.text, reading.length};
        if (reading.byParts) {
            parts_ = reading.parts;
            partCount_ = reading.partCount;
        }
        return !failed_;
    }
    // The columns behind the text; the same empty ones when nothing was read.
    bool Finish() {
        TextBuilder& row = context_.row;
        Keep(row.Append("\t") && AppendRowPiece(context_, names_.text(), names_.length()));
        for (int i = 0; i < kCharsetCount; ++i)
            Keep(row.Append("\t") && Column(held_[i]));
        Keep(row.Append("\t"));
        for (size_t i = 0; i < partCount_ && !failed_; ++i) {
            Keep(row.Append(i ? " " : "") && row.Append(CharsetName(parts_[i].charset())));
            PassLongRow(context_);
        }
        Keep(row.Append("\t") && Column(held_[kCharsetCount]));
        return !failed_;
    }
    bool failed() const { return failed_; }

private:
    void Keep(bool done) { failed_ = failed_ || !done; }
    // A reading's text, held for its column: of a line's answer no more is
    // kept (a whole reading each would be zeroed for each line).
    struct Held {
        const char* text;
        size_t length;
    };
    bool Column(const Held& reading) {
        return !reading.text || AppendLongField(context_, reading.text, reading.length);
    }

    AnswerContext& context_;
    bool bestAlone_;
    TextBuilder& names_;
    Held held_[kCharsetCount + 1] = {};
    const PartCharset* parts_ = nullptr;  // of the reading part by part
    size_t partCount_ = 0;
    bool failed_ = false;
};

void Line(AnswerContext& context) {
    context.out.Append(kAnswerLineBreak, kAnswerLineBreakLength);
}

bool AnswerStandardRow(AnswerContext& context, const char* text, size_t length,
                       const DecodeOptions& options) {
    if (!AppendLongField(context, text, length))
        return false;
    StandardRowReadings row(context, BestAlone(context));
    const ConvertStatus status = Decode(text, length, options, row, &context.memory);
    if (status == ConvertStatus::kStopped || row.failed())
        return false;
    if (status != ConvertStatus::kDone)
        context.counts.of[status == ConvertStatus::kTooLong ? kTooLong : kNoWorkArea] += 1;
    if (!row.Finish() || !context.row.Append(kAnswerLineBreak, kAnswerLineBreakLength))
        return false;
    context.out.Append(context.row.text(), context.row.length());
    return true;
}

bool AnswerRow(AnswerContext& context, const char* text, size_t length,
               const DecodeOptions& options) {
    if (Standard(context))
        return AnswerStandardRow(context, text, length, options);
    if (!AppendLongField(context, text, length))
        return false;
    RowReadings row(context);
    const ConvertStatus status = Decode(text, length, options, row, &context.memory);
    if (status == ConvertStatus::kStopped || row.failed())
        return false;
    if (status != ConvertStatus::kDone) {
        // No readings: a row with empty columns.
        context.counts.of[status == ConvertStatus::kTooLong ? kTooLong : kNoWorkArea] += 1;
        if (!context.row.Append("\t\t\t\t\t"))
            return false;
    } else {
        row.Columns(kCharsetCount);
        if (row.failed())
            return false;
    }
    if (!context.row.Append(kAnswerLineBreak, kAnswerLineBreakLength))
        return false;
    context.out.Append(context.row.text(), context.row.length());
    return true;
}

// The reading of many lines, made in the output and held there until it is
// known to be their answers.
class JoinedReading final : public DecodeSink {
public:
    explicit JoinedReading(OutputBuffer& out) : out_(out) {}

    char* ReadingRoom(size_t size) override { return out_.Reserve(size); }
    bool Take(const DecodedReading& reading) override {
        reading_ = reading;
        taken_ = true;
        return true;
    }
    const DecodedReading* reading() const { return taken_ ? &reading_ : nullptr; }

private:
    OutputBuffer& out_;
    DecodedReading reading_{};
    bool taken_ = false;
};

// Whether the line breaks of a reading are only those between its lines:
// a decoded one would be made visible within its line's answer.
// (A reading with a decoded zero is answered line by line too, which writes
// the same.)
bool OnlyTheLinesBreaks(const DecodedReading& reading, size_t breaks) {
    const LineFeedsFound found = FindLineFeedsBeforeZeroOrCr(reading.text, reading.length);
    return found.stop == reading.length && found.count == breaks;
}

// ---- A long text piece by piece ----

// The answer to a long text read piece by piece (DecodeInPieces), written by
// `Readings` as it comes; for a --tsv row the text's own column too.
template <typename Readings>
class PiecesAnswer final : public PieceSink {
public:
    PiecesAnswer(AnswerContext& context, Readings& readings, bool textColumn)
        : context_(context), readings_(readings), textColumn_(textColumn) {}

    CandidateMask Chosen(const CandidateChoice& choice) override {
        return readings_.Chosen(choice);
    }
    bool TextPiece(const char* text, size_t length) override {
        return !textColumn_ || AppendLongField(context_, text, length);
    }
    void BeginReading(CharsetIndex charset) override { readings_.BeginPieces(charset); }
    void ReadingPiece(const char* text, size_t length) override { readings_.Piece(text, length); }
    void EndReading(const DecodedReading& whole) override { readings_.EndPieces(whole); }

private:
    AnswerContext& context_;
    Readings& readings_;
    bool textColumn_;
};

// DecodeInPieces into `readings`, its ill-formed input counted.
template <typename Readings>
bool ReadPieces(AnswerContext& context, const char* text, size_t length, Readings& readings,
                bool tsv) {
    PiecesAnswer<Readings> answer(context, readings, tsv);
    size_t illFormed = 0;
    const ConvertStatus status = DecodeInPieces(text, length, context.decodeOptions, tsv, answer,
                                                context.memory, &illFormed);
    context.counts.of[kInputIllFormed] += illFormed;
    return status == ConvertStatus::kDone;
}

}  // namespace

bool DecodesInPieces(const AnswerContext& context, const char* text, size_t length) {
    // By standard rules a --tsv row is made whole.
    return context.options.command == CliCommand::kDecode && length >= kLongText &&
           !(Standard(context) && context.options.tsv) &&
           ReadsInPieces(text, length, context.decodeOptions);
}

bool AnswerDecodeInPieces(AnswerContext& context, const char* text, size_t length) {
    if (context.options.tsv) {
        RowReadings row(context);
        if (!ReadPieces(context, text, length, row, true))
            return false;
        row.Columns(kCharsetCount);
        if (row.failed() || !context.row.Append(kAnswerLineBreak, kAnswerLineBreakLength))
            return false;
        context.out.Append(context.row.text(), context.row.length());
        return true;
    }
    const bool standard = Standard(context);
    const bool bestAlone = standard && BestAlone(context);
    OutputDisplay display(context.out, standard && (bestAlone || context.options.oneLine));
    LineReadings lines(context, display, bestAlone, false);
    if (!ReadPieces(context, text, length, lines, false))
        return false;
    if (lines.SingleLine())
        Line(context);
    return true;
}

bool AnswerDecodedLines(AnswerContext& context, const char* lines, size_t length, size_t breaks) {
    JoinedReading joined(context.out);
    if (Decode(lines, length, context.decodeOptions, joined, &context.memory) !=
        ConvertStatus::kDone)
        return false;  // each line's answer tells why
    const DecodedReading* reading = joined.reading();
    // A decoded zero ends what is shown of its own line's reading alone.
    if (!reading || reading->cutAtZero())
        return false;
    if (Standard(context) && BestAlone(context) && !OnlyTheLinesBreaks(*reading, breaks))
        return false;
    CountShown(context, *reading);
    context.out.Append(reading->text, reading->length);
    Line(context);
    return true;
}

bool AnswerDecode(AnswerContext& context, const char* text, size_t length) {
    const DecodeOptions& options = context.decodeOptions;
    if (context.options.tsv)
        return AnswerRow(context, text, length, options);
    // By standard rules a one-line answer stays one line.
    const bool standard = Standard(context);
    const bool bestAlone = standard && BestAlone(context);
    const bool visibleBreaks = standard && (bestAlone || context.options.oneLine);
    OutputDisplay display(context.out, visibleBreaks);
    LineReadings lines(context, display, bestAlone, visibleBreaks);
    const ConvertStatus status = Decode(text, length, options, lines, &context.memory);
    switch (status) {
        case ConvertStatus::kStopped:
            return false;
        case ConvertStatus::kTooLong:
        case ConvertStatus::kNoMemory:
            // No readings: an empty line.
            context.counts.of[status == ConvertStatus::kTooLong ? kTooLong : kNoWorkArea] += 1;
            Line(context);
            return true;
        case ConvertStatus::kDone:
            break;
    }
    // Among several readings each line has its break; one is the answer's line.
    if (lines.SingleLine())
        Line(context);
    return true;
}
