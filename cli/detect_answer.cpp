// detect: which encodings the escapes of one text can be read in.
#include "detect_answer.h"

#include "terminal.h"

namespace {

// Builds one answer line in context.row, with --tsv behind the text and a tab, and hands it to the
// output only when complete, so a failed append leaves no partial line there.
bool AppendDetection(const Detection& detection, TextBuilder& answer) {
    switch (detection.kind) {
        case Detection::kNoEscape:
            return answer.Append("no escape");
        case Detection::kAsciiOnly:
            return answer.Append("ASCII escapes only");
        case Detection::kNone:
            return answer.Append("none");
        case Detection::kFound:
            break;
    }
    // Stays empty until a name is written: candidates 0 and 2 give two names in index order with
    // one space between them and none at the end.
    const char* separator = "";
    for (int i = 0; i < kCharsetCount; ++i) {
        const CharsetIndex charset = static_cast<CharsetIndex>(i);
        if (!(detection.candidates & CandidateOf(charset)))
            continue;
        if (!answer.Append(separator) || !answer.Append(CharsetName(charset)))
            return false;
        separator = " ";
    }
    return true;
}

}  // namespace

bool AnswerDetect(AnswerContext& context, const char* text, size_t length) {
    if (context.options.tsv && (!AppendField(context, text, length) || !context.row.Append("\t")))
        return false;
    if (!AppendDetection(Detect(text, length), context.row) ||
        !context.row.Append(kAnswerLineBreak, kAnswerLineBreakLength))
        return false;
    // Nothing here clears the row, so anything it held on entry goes out too.
    context.out.Append(context.row.text(), context.row.length());
    return true;
}
