// varnoke-cli: the Encode and Decode commands and the charset detection of
// Varnoke on the command line, for texts given as arguments or for every
// line of standard input.
#include "cli_run.h"

#include <cstdio>
#include <cstring>

#include "answer.h"
#include "cli_options.h"
#include "code_page.h"
#include "line_reader.h"
#include "output_buffer.h"
#include "standard_streams.h"
#include "terminal.h"

namespace {

constexpr int kExitDone = 0;
// Returned when the run finished but ReportRunCounts found something to tell of; usage errors,
// lack of memory and failed streams give 2 instead, even when there are such counts as well.
constexpr int kExitTextNotWhole = 1;
constexpr int kExitFailure = 2;

// Answers already gathered go out before the program waits for more input,
// so that a line typed at a terminal is answered at once.
struct FlushingInput {
    OutputBuffer* out;
    ByteSource input;
};

// Called by the LineReader through its ByteSource, with the FlushingInput as context. The result
// of the flush is not looked at here: AnswerLines asks out.failed() after its answers, and
// FlushAll gives the message.
long long ReadAfterFlushing(void* context, char* buffer, size_t room) {
    FlushingInput* flushing = static_cast<FlushingInput*>(context);
    flushing->out->Flush();
    return flushing->input.read(flushing->input.context, buffer, room);
}

void Complain(const char* message) {
    std::fprintf(stderr, "varnoke-cli: %s\n", message);
}

// Every line of standard input, in order; false after a message.
bool AnswerLines(AnswerContext& context, TerminalEncoding encoding, OutputBuffer& out) {
    // The reader keeps a pointer to this struct, so it is declared first and outlives the reader.
    FlushingInput input{&out, StandardInputSource(encoding)};
    LineReader reader(ByteSource{ReadAfterFlushing, &input});
    for (;;) {
        // Lines of ASCII are searched for once, where the engine needs not
        // look at them again; others as the engine takes them.
        const char* held;
        size_t count = 0;
        size_t joined = TakesAsciiLinesAsOne(context)
                            ? reader.HeldAsciiLines(&held, kMostJoinedLines, &count)
                            : 0;
        // LinesForOneAnswer may cut the held run down, even to 0; then nothing has been taken from
        // the reader and Next below gives the line by itself.
        if (joined == 0 && context.linesAsOne && (joined = reader.HeldLines(&held)) > 0)
            joined = LinesForOneAnswer(context, held, joined, &count);
        if (joined > 0) {
            // The whole run is taken from the reader, but its last byte is left out of the length
            // that is answered.
            if (!AnswerJoinedLines(context, reader.TakeLines(joined), joined - 1, count)) {
                Complain("out of memory");
                return false;
            }
            // False would mean that a message is already out. A failed output has none yet, so
            // this ends the reading with true and leaves the message and exit status 2 to
            // FlushAll.
            if (out.failed())
                return true;
            continue;
        }
        const char* line;
        size_t length;
        switch (reader.Next(&line, &length)) {
            case LineStatus::kLine:
                if (!AnswerText(context, line, length, reader.lineHoldsZero())) {
                    Complain("out of memory");
                    return false;
                }
                if (out.failed())
                    return true;  // reported by the caller
                break;
            case LineStatus::kEnd:
                return true;
            case LineStatus::kReadError:
                std::fprintf(stderr, "varnoke-cli: cannot read standard input: %s\n",
                             StreamErrorText());
                return false;
            case LineStatus::kNoMemory:
                Complain("out of memory: a line of standard input is too long to be held");
                return false;
        }
    }
}

// The help is written in UTF-8; code page 932 mode gets it in its own bytes.
void AppendHelp(TerminalEncoding encoding, OutputBuffer& out) {
    const char* help = CliHelpText();
    const size_t length = std::strlen(help);
    static char16_t units[8192];
    static char converted[16384];
    // The bound makes both buffers large enough: at most 8191 bytes of UTF-8 give at most 8191
    // UTF-16 units and a zero, and two bytes for each unit make 16382 and a zero. A longer help
    // text would go out in UTF-8.
    if (encoding == TerminalEncoding::kCp932 && length < sizeof units / sizeof units[0]) {
        Utf8ToUtf16(help, units, sizeof units / sizeof units[0]);
        Utf16ToAnsi(units, converted, sizeof converted);
        help = converted;
    }
    // Each "\n" is replaced by the answers' own line break; a last line without one gets none, so
    // "a\nb" is written as "a", a break and "b".
    for (const char* line = help; *line;) {
        const char* end = std::strchr(line, '\n');
        if (!end)
            end = line + std::strlen(line);
        out.Append(line, static_cast<size_t>(end - line));
        if (*end == '\n') {
            out.Append(kAnswerLineBreak, kAnswerLineBreakLength);
            ++end;
        }
        line = end;
    }
}

bool FlushAll(OutputBuffer& out) {
    // When Flush fails, FinishStandardOutput is not called, so StreamErrorText is asked right
    // after the step that failed.
    if (out.Flush() && FinishStandardOutput())
        return true;
    std::fprintf(stderr, "varnoke-cli: cannot write standard output: %s\n", StreamErrorText());
    return false;
}

}  // namespace

int RunCli(int argc, const char* const* argv, uint64_t illFormedArguments) {
    PrepareStandardStreams();
    CliOptions options = ParseCliArguments(argc, argv);
    if (!options.error.empty()) {
        std::fprintf(stderr, "varnoke-cli: %s\nTry \"varnoke-cli --help\".\n",
                     options.error.c_str());
        return kExitFailure;
    }
    // Settled before the output, the arguments and standard input are set up, since each of them
    // is given the encoding.
    if (!options.encodingGiven)
        options.encoding = DefaultTerminalEncoding();

    OutputBuffer out(StandardOutputSink(options.encoding));
    if (options.showHelp || options.showVersion) {
        if (options.showHelp) {
            AppendHelp(options.encoding, out);
        } else {
            out.Append(CliVersionText(), std::strlen(CliVersionText()));
            out.Append(kAnswerLineBreak, kAnswerLineBreakLength);
        }
        return FlushAll(out) ? kExitDone : kExitFailure;
    }

    // Kept aside because the counts live in the context, which is made only after the arguments
    // are converted.
    uint64_t lackedArguments = 0;
    bool answered = TextsInEncoding(options.encoding, &options.texts, &lackedArguments);
    AnswerContext context(options, out, options.texts.empty() ? "line" : "argument");
    if (!answered) {
        Complain("out of memory");
    } else if (options.texts.empty()) {
        // No message here on false: AnswerLines has already written its own.
        answered = AnswerLines(context, options.encoding, out);
    } else {
        for (const char* text : options.texts) {
            if (!AnswerText(context, text, std::strlen(text))) {
                Complain("out of memory");
                answered = false;
                break;
            }
        }
    }
    // Done even after a failure, so that the answers made before it still go out. If the output
    // itself fails, the counts are not reported.
    if (!FlushAll(out))
        return kExitFailure;
    RunCounts& counts = context.counts;
    counts.of[kInputIllFormed] += illFormedArguments;
    counts.of[kInputLacked] += lackedArguments + ConsoleInputLacked();
    // The counts are reported even when the run broke off, but the failure outranks them: an
    // ill-formed argument followed by lack of memory gives 2, not 1.
    const int status = ReportRunCounts(counts) ? kExitTextNotWhole : kExitDone;
    return answered ? status : kExitFailure;
}
