// decode: the Decode command's readings of one text, composed by the engine
// as the desktop program shows them, or as the columns of a --tsv row.
// UTF-8 mode writes the engine's Unicode readings; code page 932 mode the
// program's own readings.
#include "decode_answer.h"

#include "terminal.h"

namespace {

// What every reading adds to the counts, whichever way it is written.
void CountReading(AnswerContext& context, const DecodedReading& reading) {
    context.counts.of[kReadingReplacements] += reading.replacements;
}

// The output, into which a reading may be made where it is then written.
class OutputDisplay final : public ReadingDisplay {
public:
    explicit OutputDisplay(OutputBuffer& out) : out_(out) {}
    bool Replace(const char* text, size_t length) override { return Append(text, length); }
    bool Append(const char* text, size_t length) override {
        out_.Append(text, length);
        return true;
    }

private:
    OutputBuffer& out_;
};

// The readings on lines of their own, as the engine composes them; among
// several, each behind its label. A UTF-8 reading is made in the output
// itself, behind room for its label.
class LineReadings final : public ReadingComposer {
public:
    LineReadings(AnswerContext& context, OutputDisplay& display)
        : ReadingComposer(display, kAnswerLineBreak), context_(context) {}

    CandidateMask Chosen(const CandidateChoice& choice) override {
        CandidateChoice kept = choice;
        if (context_.options.oneLine)
            kept.candidates = CandidateOf(OneLineCharset(context_.options, choice.candidates));
        return ReadingComposer::Chosen(kept);
    }
    char* ReadingRoom(size_t size) override {
        const size_t label = several() ? kLongestReadingLabel : 0;
        char* room = context_.out.Reserve(size + label);
        failed_ = failed_ || !room;
        return room ? room + label : nullptr;
    }
    bool Take(const DecodedReading& reading) override {
        if (failed_)
            return false;
        CountReading(context_, reading);
        context_.counts.of[kReadingsCutAtZero] += reading.cutAtZero();
        context_.counts.of[kReadingLacked] += reading.lackedShown;
        return Show(reading);
    }
    bool SingleLine() const { return !several(); }

private:
    AnswerContext& context_;
    bool failed_ = false;
};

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
        Keep(context_.row.Append("\t") && AppendField(context_, reading.text, reading.length));
        ++columns_;
        return !failed_;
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

void Line(AnswerContext& context) {
    context.out.Append(kAnswerLineBreak, kAnswerLineBreakLength);
}

bool AnswerRow(AnswerContext& context, const char* text, size_t length,
               const DecodeOptions& options) {
    if (!AppendField(context, text, length))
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

}  // namespace

bool AnswerDecode(AnswerContext& context, const char* text, size_t length) {
    const DecodeOptions options{context.options.autoDetect, context.options.charset, context.form};
    if (context.options.tsv)
        return AnswerRow(context, text, length, options);
    OutputDisplay display(context.out);
    LineReadings lines(context, display);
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
