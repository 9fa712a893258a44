// varnoke-cli: the Encode and Decode commands and the charset detection of
// Varnoke on the command line, for texts given as arguments or for every
// line of standard input.
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "cli_options.h"
#include "cli_session.h"
#include "line_reader.h"
#include "output_buffer.h"
#include "standard_streams.h"
#include "terminal_text.h"

namespace {

constexpr int kExitDone = 0;
constexpr int kExitTextUnconverted = 1;
constexpr int kExitFailure = 2;

bool WriteToStandardOutput(void*, const char* data, size_t size) {
    return WriteStandardOutput(data, size);
}

// Answers already gathered go out before the program waits for more input,
// so that a line typed at a terminal is answered at once.
long long ReadAfterFlushing(void* context, char* buffer, size_t room) {
    // The context is the output buffer, although this is an input callback. Flush's result can be
    // dropped here because a failure stays recorded in the buffer, where failed() and each later
    // Flush still tell of it.
    static_cast<OutputBuffer*>(context)->Flush();
    return ReadStandardInput(buffer, room);
}

void Complain(const char* message) {
    std::fprintf(stderr, "varnoke-cli: %s\n", message);
}

void ReportCount(uint64_t count, const char* what) {
    if (count > 0)
        std::fprintf(stderr, "varnoke-cli: %s: %" PRIu64 "\n", what, count);
}

// Prints each count above zero, but only the last two kinds decide the status: five characters
// read as "?" alone still give 0, while a single text that is too long gives 1.
int Report(const SessionCounts& counts) {
    ReportCount(counts.inputDefaultChars,
                "input characters that code page 932 lacks (or no UTF-8), read as \"?\"");
    ReportCount(counts.outputDefaultChars,
                "characters of readings that code page 932 lacks, written as \"?\"");
    ReportCount(counts.outputUnmappedBytes,
                "output bytes that form no character of code page 932, written as U+30FB");
    ReportCount(counts.cutAtZeroByte, "texts with a zero byte, converted only up to it");
    ReportCount(counts.tooLong, "texts too long to convert, answered with an empty line");
    ReportCount(counts.noWorkArea,
                "texts for which no work area could be had, answered with an empty line");
    return counts.tooLong + counts.noWorkArea > 0 ? kExitTextUnconverted : kExitDone;
}

// Every line of standard input, in order; false after a message.
bool AnswerLines(CliSession& session, OutputBuffer& out) {
    LineReader reader(ByteSource{ReadAfterFlushing, &out});
    for (;;) {
        const char* line;
        size_t length;
        switch (reader.Next(&line, &length)) {
            case LineStatus::kLine:
                // The line lies in the reader's buffer and holds only until the next call of Next,
                // so it has to be answered within this turn of the loop.
                if (!session.Answer(line, length, reader.lineHoldsZero())) {
                    Complain("out of memory");
                    return false;
                }
                // Later output would be dropped, so reading on is pointless. True keeps this from
                // counting as a failure of the input; main's own Flush then fails and prints the
                // message once.
                if (out.failed())
                    return true;  // reported by the caller
                // Leaves only the switch; the loop goes on to the next line.
                break;
            case LineStatus::kEnd:
                return true;
            case LineStatus::kReadError:
                std::fprintf(stderr, "varnoke-cli: cannot read standard input: %s\n",
                             std::strerror(errno));
                return false;
            case LineStatus::kNoMemory:
                Complain("out of memory: a line of standard input is too long to be held");
                return false;
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    PrepareStandardStreams();
    CliOptions options = ParseCliArguments(argc, argv);
    if (!options.error.empty()) {
        std::fprintf(stderr, "varnoke-cli: %s\nTry \"varnoke-cli --help\".\n",
                     options.error.c_str());
        return kExitFailure;
    }

    // Declared ahead of the session that writes to it, so it outlives it. Its destructor frees the
    // memory without writing, which is why both branches below must reach a Flush.
    OutputBuffer out(ByteSink{WriteToStandardOutput, nullptr});
    bool answered = true;
    if (options.showHelp) {
        TerminalText().Utf8ToTerminal(CliHelpText(), out);
    } else if (options.showVersion) {
        out.Append(CliVersionText(), std::strlen(CliVersionText()));
        out.Append(kAnswerLineBreak, std::strlen(kAnswerLineBreak));
    } else {
        CliSession session(options, out);
        if (options.texts.empty()) {
            answered = AnswerLines(session, out);
        } else {
            for (const char* text : options.texts) {
                // An argument ends at its first zero byte, so strlen gives its whole length and no
                // flag for a zero inside is passed.
                if (!session.Answer(text, std::strlen(text))) {
                    Complain("out of memory");
                    answered = false;
                    break;
                }
            }
        }
        // Runs after a failed answer too, so that the answers gathered before it still go out. It
        // comes ahead of the counts, which are not reported when the output could not be written.
        if (!out.Flush()) {
            std::fprintf(stderr, "varnoke-cli: cannot write standard output: %s\n",
                         std::strerror(errno));
            return kExitFailure;
        }
        int status = Report(session.counts());
        // A failure outranks the counts: one text too long makes status 1, but if memory then runs
        // out the result is 2.
        return answered ? status : kExitFailure;
    }
    if (!out.Flush()) {
        std::fprintf(stderr, "varnoke-cli: cannot write standard output: %s\n",
                     std::strerror(errno));
        return kExitFailure;
    }
    return kExitDone;
}
