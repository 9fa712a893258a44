// One run of varnoke-cli: answers each text in order, writing one answer
// (one line, or one labelled line per reading) to the output, and keeps the
// counts that are reported on standard error at the end.
#pragma once

#include <cstddef>
#include <cstdint>

#include "cli_options.h"
#include "growable_buffer.h"
#include "output_buffer.h"
#include "terminal_text.h"

struct SessionCounts {
    uint64_t inputDefaultChars;    // input characters code page 932 lacks, read as "?"
    uint64_t outputDefaultChars;   // reading characters code page 932 lacks, written as "?"
    uint64_t outputUnmappedBytes;  // Linux: output bytes with no character, written as U+30FB
    uint64_t cutAtZeroByte;        // texts that held a zero byte: only the part before it counts
    uint64_t tooLong;              // texts longer than a run takes, answered with an empty line
    uint64_t noWorkArea;           // texts whose work area could not be had, answered likewise
};

class CliSession {
public:
    CliSession(const CliOptions& options, OutputBuffer& out);

    // Answers one text of the terminal's encoding, `length` bytes with a zero
    // byte behind them; `mayHoldZero` false when the caller knows that none
    // is among them. False when memory for the answer ran out.
    bool Answer(const char* text, size_t length, bool mayHoldZero = true);

    SessionCounts counts() const;

private:
    void AnswerEncode(const char* text, size_t length);
    void AnswerDecode(const char* text, size_t length);
    bool AnswerDecodeStraight(const char* text, size_t length);
    bool WriteSingleReading(CharsetIndex charset, const char* decoded, size_t bytes);
    void AnswerDetect(const char* text, size_t length);

    // The zero-filled work area of one run: the program takes a block afresh
    // for every run; this one is kept and cleared, so that lines cost no
    // allocation. It grows to the largest run's size.
    char* WorkArea(size_t size);

    const CliOptions& options_;
    OutputBuffer& out_;
    TerminalText edges_;
    GrowableBuffer<char> work_;
    GrowableBuffer<uint8_t> decoded_;  // a run's decoded bytes, when it needs no work area
    TextBuilder answer_;               // in the program's code page
    SessionCounts counts_;
    bool answerFailed_ = false;
};
