// What a run of varnoke-cli counts, and the one table that says how each
// count is reported on standard error and whether it fails the run.
#pragma once

#include <cstdint>

enum RunCounter {
    // Faults of the run: each makes the exit status 1.
    kInputIllFormed,     // UTF-8 mode: ill-formed parts of the input, read as U+FFFD
    kInputNoCharacter,   // code page 932 mode: input bytes forming no character
    kInputLacked,        // Windows, code page 932 mode: argument characters that
                         // the code page lacks, read as "?"
    kInputCutAtZero,     // texts that held a zero byte: only the part before it counts
    kEncodeLacked,       // encode: characters that SJIS or EUC cannot write, as "?"
    kEncodeUserDefined,  // encode -c euc: code page 932's characters beyond EUC-JP
    kReadingLacked,      // code page 932 mode: reading characters it lacks, as "?"
    kTooLong,            // texts longer than a run takes, answered with an empty line
    kNoWorkArea,         // texts whose work area could not be had, answered likewise
    // The bytes' own content, told but no fault.
    kReadingReplacements,  // U+FFFD in readings, for bytes that form no character
    kReadingsCutAtZero,    // readings that a decoded zero ends, in a window's box
    kReadingZeros,         // standard rules: decoded zeros, written as U+0000
    kPartAnswers,          // standard rules: answers read part by part
    kRunCounterCount
};

struct RunCounts {
    uint64_t of[kRunCounterCount] = {};
};

// Writes each count above zero with its message, in the table's order; true
// when any of them is a fault of the run.
bool ReportRunCounts(const RunCounts& counts);
