// decode: the Decode command's readings of one text, shown as the program
// shows them, or as the columns of a --tsv row.
#include <cstring>

#include "cli_session.h"
#include "decode.h"
#include "tsv_field.h"

namespace {

// A "?" is rare in a reading, so the search is left to memchr.
size_t CountQuestionMarks(const char* text, size_t length) {
    size_t count = 0;
    for (const char* end = text + length;
         (text = static_cast<const char*>(std::memchr(text, '?', end - text))); ++text)
        ++count;
    return count;
}

// The "?" of a UTF8 or UTF16 reading of `length` bytes beyond those of its
// source are the characters that code page 932 lacks. The decoded bytes lie
// at the work area's start while the readings are shown.
size_t DefaultCharsOf(CharsetIndex charset, const char* reading, size_t length,
                      const uint8_t* decoded) {
    if (charset != kCharsetUtf8 && charset != kCharsetUtf16)
        return 0;  // Shift_JIS bytes, shown as they are
    size_t shown = CountQuestionMarks(reading, length);
    if (shown == 0)
        return 0;
    size_t source = 0;
    if (charset == kCharsetUtf8) {
        const char* bytes = reinterpret_cast<const char*>(decoded);
        source = CountQuestionMarks(bytes, std::strlen(bytes));
    } else {
        for (const uint8_t* unit = decoded; unit[0] || unit[1]; unit += 2)
            source += unit[0] == '?' && unit[1] == 0;
    }
    return shown - source;
}

CharsetIndex NextCandidate(CandidateMask candidates, int after) {
    for (int i = after + 1; i < kCharsetCount; ++i)
        if (candidates & CandidateOf(static_cast<CharsetIndex>(i)))
            return static_cast<CharsetIndex>(i);
    return kCharsetUtf16;
}

// Sees each reading with its encoding. A single reading replaces the text;
// several come as three appends each: label, reading, "\r\n".
class ReadingCollector : public ReadingDisplay {
public:
    ReadingCollector(CandidateMask candidates, const uint8_t* decoded, uint64_t* defaultChars)
        : candidates_(candidates), decoded_(decoded), defaultChars_(defaultChars) {}

    void Replace(const char* text) override {
        current_ = NextCandidate(candidates_, -1);
        Reading(static_cast<CharsetIndex>(current_), text);
    }
    void Append(const char* text) override {
        bool done;
        switch (piece_++ % 3) {
            case 0:
                current_ = NextCandidate(candidates_, current_);
                done = OnLabel(text);
                break;
            case 1:
                Reading(static_cast<CharsetIndex>(current_), text);
                return;
            default:
                done = OnLineBreak();
                break;
        }
        failed_ = failed_ || !done;
    }
    bool failed() const { return failed_; }

protected:
    virtual bool OnLabel(const char* label) = 0;
    virtual bool OnReading(CharsetIndex charset, const char* reading, size_t length) = 0;
    virtual bool OnLineBreak() = 0;

private:
    void Reading(CharsetIndex charset, const char* text) {
        size_t length = std::strlen(text);
        *defaultChars_ += DefaultCharsOf(charset, text, length, decoded_);
        failed_ = failed_ || !OnReading(charset, text, length);
    }

    CandidateMask candidates_;
    const uint8_t* decoded_;
    uint64_t* defaultChars_;
    int current_ = -1;
    unsigned piece_ = 0;
    bool failed_ = false;
};

// As the program's box shows them, with this platform's line break.
class PlainAnswer : public ReadingCollector {
public:
    PlainAnswer(CandidateMask candidates, const uint8_t* decoded, uint64_t* defaultChars,
                TextBuilder& answer)
        : ReadingCollector(candidates, decoded, defaultChars), answer_(answer) {}

private:
    bool OnLabel(const char* label) override { return answer_.Append(label); }
    bool OnReading(CharsetIndex, const char* reading, size_t length) override {
        return answer_.Append(reading, length);
    }
    bool OnLineBreak() override { return answer_.Append(kAnswerLineBreak); }

    TextBuilder& answer_;
};

// One column for each of the four encodings, empty for those not read.
class TsvAnswer : public ReadingCollector {
public:
    TsvAnswer(CandidateMask candidates, const uint8_t* decoded, uint64_t* defaultChars,
              TextBuilder& row)
        : ReadingCollector(candidates, decoded, defaultChars), row_(row) {}

    bool Finish() { return SkipTo(kCharsetCount); }

private:
    bool SkipTo(int column) {
        for (; column_ < column; ++column_)
            if (!row_.Append("\t"))
                return false;
        return true;
    }
    bool OnLabel(const char*) override { return true; }
    bool OnReading(CharsetIndex charset, const char* reading, size_t length) override {
        if (!SkipTo(charset) || !row_.Append("\t"))
            return false;
        column_ = charset + 1;
        return AppendTsvField(reading, length, row_);
    }
    bool OnLineBreak() override { return true; }

    TextBuilder& row_;
    int column_ = 0;
};

bool AppendCandidateNames(CandidateMask candidates, TextBuilder& row) {
    const char* separator = "";
    for (int i = 0; i < kCharsetCount; ++i) {
        if (!(candidates & CandidateOf(static_cast<CharsetIndex>(i))))
            continue;
        if (!row.Append(separator) || !row.Append(CharsetName(static_cast<CharsetIndex>(i))))
            return false;
        separator = " ";
    }
    return true;
}

}  // namespace

// A single reading that the edge can write from the decoded bytes themselves
// goes out so, one pass instead of the engine's reading and then the edge's.
// False when the edge leaves it to the engine.
bool CliSession::WriteSingleReading(CharsetIndex charset, const char* decoded, size_t bytes) {
    if (options_.tsv || !edges_.WritesReadingsOf(charset))
        return false;
    if (!edges_.ReadingToTerminal(charset, decoded, bytes, out_, &counts_.outputDefaultChars))
        return false;
    out_.Append(kAnswerLineBreak, kAnswerLineBreakLength);
    return true;
}

// Without Auto, the one reading needs no detection and no work area: the
// text is percent-decoded where it lies, by the engine's own decoding, which
// is what a run without a detection does.
bool CliSession::AnswerDecodeStraight(const char* text, size_t length) {
    const CharsetIndex charset = options_.charset;
    DecodeLayout layout;
    if (options_.autoDetect || options_.tsv || !edges_.WritesReadingsOf(charset) ||
        charset == kCharsetUtf16 || !PlanDecode(static_cast<int64_t>(length), &layout))
        return false;
    if (edges_.EscapedReadingToTerminal(charset, text, length, out_, &counts_.outputDefaultChars)) {
        out_.Append(kAnswerLineBreak, kAnswerLineBreakLength);
        return true;
    }
    // A character gives one byte at most, a "%u" escape two for its six; then
    // two zeros.
    uint8_t* decoded = decoded_.Room(length + 8);
    if (!decoded)
        return false;
    const size_t bytes = PercentDecode(text, decoded, false);
    return WriteSingleReading(charset, reinterpret_cast<const char*>(decoded), bytes);
}

void CliSession::AnswerDecode(const char* text, size_t length) {
    if (AnswerDecodeStraight(text, length))
        return;
    DecodeLayout layout;
    char* work = nullptr;
    if (!PlanDecode(static_cast<int64_t>(length), &layout))
        ++counts_.tooLong;
    else if (!(work = WorkArea(layout.size)))
        ++counts_.noWorkArea;

    if (!work) {
        // No readings: an empty line, or a row with empty columns.
        bool done = !options_.tsv ||
                    (AppendTsvField(text, length, answer_) && answer_.Append("\t\t\t\t\t"));
        if (!done || !answer_.Append(kAnswerLineBreak))
            answerFailed_ = true;
        return;
    }
    std::memcpy(work + layout.textOffset, text, length);
    const DecodedEscapes escapes =
        DecodeEscapes(work, layout, options_.autoDetect, options_.charset);
    const CandidateChoice& choice = escapes.choice;
    const bool several = (choice.candidates & (choice.candidates - 1)) != 0;
    if (!several && choice.candidates != kCandidateUtf16 &&
        WriteSingleReading(NextCandidate(choice.candidates, -1), work, escapes.bytes))
        return;
    const uint8_t* decoded = reinterpret_cast<const uint8_t*>(work);
    bool done;
    if (options_.tsv) {
        TsvAnswer row(choice.candidates, decoded, &counts_.outputDefaultChars, answer_);
        done = AppendTsvField(text, length, answer_) && answer_.Append("\t") &&
               AppendCandidateNames(choice.candidates, answer_);
        if (done) {
            ShowReadings(work, layout, escapes, row);
            done = !row.failed() && row.Finish() && answer_.Append(kAnswerLineBreak);
        }
    } else {
        PlainAnswer plain(choice.candidates, decoded, &counts_.outputDefaultChars, answer_);
        ShowReadings(work, layout, escapes, plain);
        // Several readings end in their line breaks already.
        done = !plain.failed() && (several || answer_.Append(kAnswerLineBreak));
    }
    if (!done)
        answerFailed_ = true;
}
