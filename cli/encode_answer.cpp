// encode: the Encode command's conversion of one text.
#include <cstring>

#include "cli_session.h"
#include "encode.h"
#include "tsv_field.h"

// An empty text, or one of line breaks alone, encodes to nothing: its answer
// is an empty line, so that every text still has its line.
void CliSession::AnswerEncode(const char* text, size_t length) {
    const char* result = "";
    size_t resultLength = 0;
    EncodeLayout layout;
    if (!PlanEncode(static_cast<int64_t>(length), options_.charset, &layout)) {
        ++counts_.tooLong;
    } else if (char* work = WorkArea(layout.size)) {
        std::memcpy(work, text, length);
        EncodedText encoded =
            EncodeInWorkArea(work, layout, length, options_.charset, EscapeOptionsOf(options_));
        if (encoded.text) {
            result = encoded.text;
            resultLength = encoded.length;
        }
    } else {
        ++counts_.noWorkArea;
    }

    bool done = true;
    if (options_.tsv) {
        done = AppendTsvField(text, length, answer_) && answer_.Append("\t") &&
               answer_.Append(CharsetName(options_.charset)) && answer_.Append("\t") &&
               AppendTsvField(result, resultLength, answer_);
    } else {
        done = answer_.Append(result, resultLength);
    }
    if (!done || !answer_.Append(kAnswerLineBreak))
        answerFailed_ = true;
}
