// Linux: the terminal's bytes are the text, whichever the encoding.
#include <cerrno>
#include <cstring>

#include "standard_streams.h"
#include "terminal.h"

const char kAnswerLineBreak[] = "\n";
// sizeof counts the closing zero too, so this is 2 - 1 = 1.
const size_t kAnswerLineBreakLength = sizeof kAnswerLineBreak - 1;

namespace {

long long ReadBytes(void*, char* buffer, size_t room) {
    return ReadStandardInput(buffer, room);
}

bool WriteBytes(void*, const char* data, size_t size) {
    return WriteStandardOutput(data, size);
}

}  // namespace

TerminalEncoding DefaultTerminalEncoding() {
    return TerminalEncoding::kUtf8;
}

// Leaves the texts as they are and does not write the count, which keeps the caller's value.
bool TextsInEncoding(TerminalEncoding, std::vector<const char*>*, uint64_t*) {
    return true;
}

ByteSource StandardInputSource(TerminalEncoding) {
    return ByteSource{ReadBytes, nullptr};
}

uint64_t ConsoleInputLacked() {
    return 0;
}

ByteSink StandardOutputSink(TerminalEncoding) {
    return ByteSink{WriteBytes, nullptr};
}

// WriteBytes holds nothing back between calls, so nothing is left to write.
bool FinishStandardOutput() {
    return true;
}

// Reads errno at the time of the call, so ask before another library call can change it.
const char* StreamErrorText() {
    return std::strerror(errno);
}
