// detect: which encodings the escapes of one text can be read in.
#include <cstring>

#include "charset_detection.h"
#include "cli_session.h"
#include "terminal.h"
#include "tsv_field.h"

namespace {

// The detection examines an escape as soon as the first "%" has two
// characters behind it; before that its result 1 means "no escape", not
// Shift_JIS alone.
bool ExaminesAnEscape(const char* text) {
    const char* percent = std::strchr(text, '%');
    return percent && percent[1] != '\0' && percent[2] != '\0';
}

bool AppendDetection(const char* text, TextBuilder& answer) {
    int result = DetectCharset(text);
    if (result == 1 && !ExaminesAnEscape(text))
        return answer.Append("no escape");
    if (result == -1)
        return answer.Append("ASCII escapes only");
    if (result <= 0)
        return answer.Append("none");
    bool first = true;
    for (int i = 0; i < kCharsetCount; ++i) {
        if (!(result & CandidateOf(static_cast<CharsetIndex>(i))))
            continue;
        if (!first && !answer.Append(" "))
            return false;
        if (!answer.Append(CharsetName(static_cast<CharsetIndex>(i))))
            return false;
        first = false;
    }
    return true;
}

}  // namespace

bool CliSession::AnswerDetect(const char* text, size_t length) {
    if (options_.tsv && (!AppendField(text, length) || !answer_.Append("\t")))
        return false;
    if (!AppendDetection(text, answer_) ||
        !answer_.Append(kAnswerLineBreak, kAnswerLineBreakLength))
        return false;
    out_.Append(answer_.text(), answer_.length());
    return true;
}
