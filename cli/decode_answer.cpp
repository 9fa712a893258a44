// decode: the Decode command's readings of one text, shown as the desktop
// program shows them, or as the columns of a --tsv row. UTF-8 mode writes the
// engine's Unicode readings; code page 932 mode the program's own readings.
#include <cstring>

#include "cli_session.h"
#include "decode.h"
#include "terminal.h"
#include "tsv_field.h"
#include "unicode_readings.h"

namespace {

bool IsSeveral(CandidateMask candidates) {
    return (candidates & (candidates - 1)) != 0;
}

bool Holds(CandidateMask candidates, int charset) {
    return (candidates & CandidateOf(static_cast<CharsetIndex>(charset))) != 0;
}

// A "?" is rare in a reading, so the search is left to memchr.
size_t CountQuestionMarks(const char* text, size_t length) {
    size_t count = 0;
    for (const char* end = text + length;
         (text = static_cast<const char*>(std::memchr(text, '?', end - text))); ++text)
        ++count;
    return count;
}

// Code page 932 mode: the "?" of a UTF8 or UTF16 reading beyond those of its
// source are the characters that the code page lacks. The decoded bytes lie
// at the work area's start while the readings are shown.
size_t LackedCharsOf(CharsetIndex charset, const char* reading, size_t length,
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

// Code page 932 mode: whether a zero among the decoded bytes (a zero unit in
// UTF-16) ends the reading before its end, and where.
size_t ZeroEnd(CharsetIndex charset, const char* decoded, size_t bytes) {
    if (charset != kCharsetUtf16) {
        const void* zero = std::memchr(decoded, '\0', bytes);
        return zero ? static_cast<size_t>(static_cast<const char*>(zero) - decoded) : bytes;
    }
    for (size_t i = 0; i + 1 < bytes; i += 2)
        if (decoded[i] == 0 && decoded[i + 1] == 0)
            return i;
    return bytes;
}

// Takes the one reading that ShowReadings gives for a single candidate.
class OneReading : public ReadingDisplay {
public:
    void Replace(const char* text) override { text_ = text; }
    void Append(const char* text) override { text_ = text; }
    const char* text() const { return text_; }

private:
    const char* text_ = "";
};

bool AppendCandidateNames(CandidateMask candidates, TextBuilder& row) {
    const char* separator = "";
    for (int i = 0; i < kCharsetCount; ++i) {
        if (!Holds(candidates, i))
            continue;
        if (!row.Append(separator) || !row.Append(CharsetName(static_cast<CharsetIndex>(i))))
            return false;
        separator = " ";
    }
    return true;
}

}  // namespace

// The decoded bytes of a text and the candidates to read them in. Without
// Auto, UTF-8 mode needs no work area: the engine's PercentDecode is what a
// run without a detection does. False, counted, when there is no room.
bool CliSession::DecodeToBytes(const char* text, size_t length, CandidateChoice* choice,
                               const uint8_t** decoded, size_t* bytes, char** work) {
    DecodeLayout& layout = layout_;
    if (!PlanDecode(static_cast<int64_t>(length), &layout)) {
        ++counts_.tooLong;
        return false;
    }
    if (unicode_ && !options_.autoDetect) {
        *choice = CandidateChoice{CandidateOf(options_.charset), false};
        // A character gives two bytes at most; then two zeros.
        uint8_t* out = decoded_.Room(2 * length + 8);
        if (!out) {
            ++counts_.noWorkArea;
            return false;
        }
        *bytes = PercentDecode(text, out, options_.charset == kCharsetUtf16);
        *decoded = out;
        *work = nullptr;
        return true;
    }
    if (!(*work = WorkArea(layout.size))) {
        ++counts_.noWorkArea;
        return false;
    }
    std::memcpy(*work + layout.textOffset, text, length);
    const DecodedEscapes escapes =
        DecodeEscapes(*work, layout, options_.autoDetect, options_.charset);
    *choice = escapes.choice;
    *bytes = escapes.bytes;
    *decoded = reinterpret_cast<const uint8_t*>(*work);
    return true;
}

// UTF-8 mode without Auto, a SJIS or EUC reading on a line of its own: made
// by the engine straight from the escapes into the output, one pass where
// the decoded bytes would take two. `answered` false when it does not apply,
// and the run goes the usual way.
bool CliSession::AnswerDecodeInOnePass(const char* text, size_t length, bool* answered) {
    const CharsetIndex charset = options_.charset;
    DecodeLayout layout;
    *answered = unicode_ && !options_.autoDetect && !options_.tsv &&
                (charset == kCharsetSjis || charset == kCharsetEuc) &&
                PlanDecode(static_cast<int64_t>(length), &layout);
    if (!*answered)
        return true;
    char* out = out_.Reserve(UnicodeReadingRoom(length));
    if (!out)
        return false;
    const UnicodeReading reading = ReadEscapedUnicode(charset, text, length, out);
    counts_.readingReplacements += reading.replacements;
    // A decoded zero byte is the reading's U+0000, and ends what is shown.
    const void* zero = std::memchr(out, '\0', reading.length);
    counts_.readingsCutAtZero += zero != nullptr;
    out_.Commit(zero ? static_cast<size_t>(static_cast<const char*>(zero) - out) : reading.length);
    out_.Append(kAnswerLineBreak, kAnswerLineBreakLength);
    return true;
}

bool CliSession::AnswerDecode(const char* text, size_t length) {
    bool answered = false;
    if (!AnswerDecodeInOnePass(text, length, &answered))
        return false;
    if (answered)
        return true;
    CandidateChoice choice;
    const uint8_t* decoded = nullptr;
    size_t bytes = 0;
    char* work = nullptr;
    if (!DecodeToBytes(text, length, &choice, &decoded, &bytes, &work)) {
        // No readings: an empty line, or a row with empty columns.
        if (options_.tsv && (!AppendField(text, length) || !answer_.Append("\t\t\t\t\t")))
            return false;
        out_.Append(answer_.text(), answer_.length());
        out_.Append(kAnswerLineBreak, kAnswerLineBreakLength);
        return true;
    }
    CandidateMask candidates = choice.candidates;
    if (options_.oneLine)
        candidates = CandidateOf(OneLineCharset(options_, candidates));
    if (options_.tsv && (!AppendField(text, length) || !answer_.Append("\t") ||
                         !AppendCandidateNames(candidates, answer_)))
        return false;
    const DecodedText decodedText{decoded, work, bytes,
                                  std::memchr(decoded, '\0', bytes) != nullptr};
    return ShowDecodeAnswer(candidates, decodedText);
}

// The readings in the order SJIS, EUC, UTF8, UTF16: among several, each on
// a line of its own behind its label; in a --tsv row, each in its column.
bool CliSession::ShowDecodeAnswer(CandidateMask candidates, const DecodedText& text) {
    const bool several = IsSeveral(candidates);
    for (int i = 0; i < kCharsetCount; ++i) {
        const CharsetIndex charset = static_cast<CharsetIndex>(i);
        if (options_.tsv && !answer_.Append("\t"))
            return false;
        if (!Holds(candidates, i))
            continue;
        if (!(unicode_ ? ShowUnicodeReading(charset, several, text)
                       : ShowCodePageReading(charset, several, text)))
            return false;
        if (several && !options_.tsv)
            out_.Append(kAnswerLineBreak, kAnswerLineBreakLength);
    }
    if (options_.tsv) {
        if (!answer_.Append(kAnswerLineBreak, kAnswerLineBreakLength))
            return false;
        out_.Append(answer_.text(), answer_.length());
    } else if (!several) {
        out_.Append(kAnswerLineBreak, kAnswerLineBreakLength);
    }
    return true;
}

// UTF-8 mode: the engine's Unicode reading, written straight into the output
// (behind its label among several). A decoded zero ends the reading as the
// desktop program's box ends it; a --tsv column holds all of it.
bool CliSession::ShowUnicodeReading(CharsetIndex charset, bool several, const DecodedText& text) {
    const size_t room = UnicodeReadingRoom(text.bytes);
    char* out = options_.tsv ? reading_.Room(room) : out_.Reserve(room + 8);  // 8: the label
    if (!out)
        return false;
    const UnicodeReading reading = ReadUnicode(charset, text.decoded, text.bytes, out);
    counts_.readingReplacements += reading.replacements;
    if (options_.tsv)
        return AppendField(out, reading.length);
    // A decoded zero byte is the reading's U+0000, a zero unit in UTF-16;
    // the decoded bytes are the shorter text to search.
    const bool mayHoldZero = charset == kCharsetUtf16 || text.holdsZero;
    const void* zero = mayHoldZero ? std::memchr(out, '\0', reading.length) : nullptr;
    counts_.readingsCutAtZero += zero != nullptr;
    const size_t shown =
        zero ? static_cast<size_t>(static_cast<const char*>(zero) - out) : reading.length;
    if (!several) {
        out_.Commit(shown);
        return true;
    }
    // The label goes before the reading: the reading moves behind it.
    const char* label = ReadingLabel(charset);
    const size_t labelLength = std::strlen(label);
    std::memmove(out + labelLength, out, shown);
    std::memcpy(out, label, labelLength);
    out_.Commit(labelLength + shown);
    return true;
}

// Code page 932 mode: the desktop program's reading, byte for byte, made by
// the engine for this one candidate from the decoded bytes.
bool CliSession::ShowCodePageReading(CharsetIndex charset, bool several, const DecodedText& text) {
    if (options_.tsv)
        return AppendWholeCodePageReading(charset, text.work, text.bytes);
    counts_.readingsCutAtZero += ZeroEnd(charset, text.work, text.bytes) < text.bytes;
    OneReading reading;
    ShowReadings(text.work, layout_,
                 DecodedEscapes{CandidateChoice{CandidateOf(charset), false}, text.bytes}, reading);
    const size_t length = std::strlen(reading.text());
    counts_.readingLacked += LackedCharsOf(charset, reading.text(), length, text.decoded);
    if (several)
        out_.Append(ReadingLabel(charset), std::strlen(ReadingLabel(charset)));
    out_.Append(reading.text(), length);
    return true;
}

// A --tsv column in code page 932 mode: the reading of every stretch of the
// decoded bytes between zeros, each zero as \0, so that the column holds the
// whole reading. Each stretch is read by the engine where the decoded bytes
// lie, as a text of its own.
bool CliSession::AppendWholeCodePageReading(CharsetIndex charset, char* work, size_t bytes) {
    const DecodeLayout& layout = layout_;
    char* kept = segment_.Room(bytes + 1);
    if (!kept)
        return false;
    std::memcpy(kept, work, bytes);
    const size_t step = charset == kCharsetUtf16 ? 2 : 1;
    for (size_t start = 0;;) {
        const size_t end = start + ZeroEnd(charset, kept + start, bytes - start);
        std::memcpy(work, kept + start, end - start);
        std::memset(work + (end - start), 0, 2);
        OneReading reading;
        ShowReadings(work, layout,
                     DecodedEscapes{CandidateChoice{CandidateOf(charset), false}, end - start},
                     reading);
        const size_t length = std::strlen(reading.text());
        counts_.readingLacked +=
            LackedCharsOf(charset, reading.text(), length, reinterpret_cast<uint8_t*>(work));
        if (!AppendField(reading.text(), length))
            return false;
        if (end >= bytes)
            break;
        if (!answer_.Append("\\0"))
            return false;
        start = end + step;
    }
    // The decoded bytes as they were, for the next candidate.
    std::memcpy(work, kept, bytes);
    std::memset(work + bytes, 0, 2);
    return true;
}
