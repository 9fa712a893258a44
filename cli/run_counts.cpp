/*
 * Turns the counts of a run into messages on standard error and one verdict. A constant table
 * gives each counter its message and says whether it is a fault. The report walks that table once,
 * skips zero counts and returns whether some printed count was a fault.
 */
#include "run_counts.h"

#include <cinttypes>
#include <cstdio>

namespace {

struct CounterReport {
    RunCounter counter;
    const char* message;
    bool fault;  // makes the exit status 1
};

// The order here is only that of printing, since each row names its counter. A new counter needs a
// row of its own: a missing one would be filled with zeros, which means kInputIllFormed with a
// null message.
const CounterReport kCounterReports[kRunCounterCount] = {
    {kInputIllFormed, "ill-formed parts of UTF-8 input, read as U+FFFD", true},
    {kInputNoCharacter, "input bytes that form no character of code page 932", true},
    {kInputLacked,
     "input characters that code page 932 lacks, read as \"?\" (try --encoding utf-8)", true},
    {kInputCutAtZero, "texts with a zero byte, read only up to it", true},
    {kEncodeLacked, "characters that the charset cannot write, written as \"?\"", true},
    {kEncodeUserDefined, "characters beyond EUC-JP, written as the desktop program writes them",
     true},
    {kReadingLacked, "characters of readings that code page 932 lacks, written as \"?\"", true},
    {kTooLong, "texts too long to convert, answered with an empty line", true},
    {kNoWorkArea, "texts for which no work area could be had, answered with an empty line", true},
    {kReadingReplacements,
     "characters of readings written as U+FFFD (bytes that form no character)", false},
    {kReadingsCutAtZero,
     "readings that a decoded zero byte ends (the desktop program shows them up to it)", false},
    {kReadingZeros, "decoded zero bytes, written as U+0000", false},
    {kPartAnswers, "texts that no charset reads whole, read part by part", false},
};

}  // namespace

bool ReportRunCounts(const RunCounts& counts) {
    bool faults = false;
    for (const CounterReport& report : kCounterReports) {
        const uint64_t count = counts.of[report.counter];
        if (count == 0)
            continue;
        std::fprintf(stderr, "varnoke-cli: %s: %" PRIu64 "\n", report.message, count);
        // Once set it stays set: kEncodeLacked followed by kReadingZeros gives true, kReadingZeros
        // alone false.
        faults = faults || report.fault;
    }
    return faults;
}
