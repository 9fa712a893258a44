/*
 * Sets up the state that the answers of one run share, and adds to it: notices of single
 * characters on standard error, and columns of the current row.
 */
#include "answer_context.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "terminal.h"
#include "tsv_field.h"

namespace {

// Beyond this many, characters are only counted: a file of them would bury
// the summary.
constexpr uint64_t kMostNamed = 1000;

}  // namespace

// Members are initialised in the order the struct declares them. The form and fromInput must stay
// declared before decodeOptions, and decodeOptions before linesAsOne, since each later one reads
// the earlier.
AnswerContext::AnswerContext(const CliOptions& cliOptions, OutputBuffer& output, const char* name)
    : options(cliOptions),
      form(cliOptions.encoding == TerminalEncoding::kUtf8 ? TextForm::kUtf8 : TextForm::kCodePage),
      out(output),
      placeName(name),
      fromInput(std::strcmp(name, "line") == 0),
      decodeOptions{cliOptions.autoDetect, cliOptions.charset, form, RulesOf(cliOptions),
                    cliOptions.keepPlus},
      // Joined answers are joined by "\n", the line break of Linux.
      linesAsOne(fromInput && cliOptions.command == CliCommand::kDecode && !cliOptions.tsv &&
                 !cliOptions.oneLine && kAnswerLineBreakLength == 1 &&
                 ReadsLinesAsOne(decodeOptions)) {}

void NameCharacter(AnswerContext& context, uint32_t code, const char* what) {
    // The counter rises on every call, so the closing notice appears once, at call 1001, and later
    // calls print nothing.
    if (++context.named <= kMostNamed)
        std::fprintf(stderr, "varnoke-cli: %s %" PRIu64 ": U+%04" PRIX32 " %s\n", context.placeName,
                     context.place, code, what);
    else if (context.named == kMostNamed + 1)
        std::fprintf(stderr, "varnoke-cli: further characters are counted, not named\n");
}

bool AppendField(AnswerContext& context, const char* text, size_t length) {
    return AppendTsvField(context.options.encoding, text, length, context.row);
}
