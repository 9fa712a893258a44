#include "cli_session.h"

#include <cstring>

CliSession::CliSession(const CliOptions& options, OutputBuffer& out)
    : options_(options), out_(out), counts_() {}

char* CliSession::WorkArea(size_t size) {
    char* area = work_.Room(size);
    if (area)
        std::memset(area, 0, size);
    return area;
}

bool CliSession::Answer(const char* text, size_t length, bool mayHoldZero) {
    // The program's texts end at their first zero byte, as a text box's do.
    if (const void* zero = mayHoldZero ? std::memchr(text, '\0', length) : nullptr) {
        length = static_cast<size_t>(static_cast<const char*>(zero) - text);
        ++counts_.cutAtZeroByte;
    }
    size_t programLength = 0;
    const char* program = edges_.FromTerminal(text, length, &programLength);
    if (!program)
        return false;
    answer_.Clear();
    answerFailed_ = false;
    switch (options_.command) {
        case CliCommand::kEncode:
            AnswerEncode(program, programLength);
            break;
        case CliCommand::kDecode:
            AnswerDecode(program, programLength);
            break;
        case CliCommand::kDetect:
            AnswerDetect(program, programLength);
            break;
        case CliCommand::kNone:
            break;
    }
    return !answerFailed_ && edges_.ToTerminal(answer_.text(), answer_.length(), out_);
}

SessionCounts CliSession::counts() const {
    SessionCounts counts = counts_;
    counts.inputDefaultChars = edges_.inputDefaultChars;
    counts.outputUnmappedBytes = edges_.outputUnmappedBytes;
    return counts;
}
