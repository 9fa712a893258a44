// One run of varnoke-cli: answers each text in order, writing one answer
// (one line, or one labelled line per reading) to the output, and keeps the
// counts that are reported on standard error at the end.
//
// UTF-8 mode takes the engine's Unicode readings and Unicode Encode; code page
// 932 mode its code-page paths, whose bytes are the desktop program's own.
#pragma once

#include <cstddef>
#include <cstdint>

#include "cli_options.h"
#include "decode.h"
#include "growable_buffer.h"
#include "output_buffer.h"

struct SessionCounts {
    // Faults of the run: each makes the exit status 1.
    uint64_t inputIllFormed;     // UTF-8 mode: ill-formed parts of the input, read as U+FFFD
    uint64_t inputNoCharacter;   // code page 932 mode: input bytes forming no character
    uint64_t inputLacked;        // Windows, code page 932 mode: argument characters
                                 // that the code page lacks, read as "?"
    uint64_t inputCutAtZero;     // texts that held a zero byte: only the part before it counts
    uint64_t encodeLacked;       // encode: characters that SJIS or EUC cannot write, as "?"
    uint64_t encodeUserDefined;  // encode -c euc: code page 932's characters beyond EUC-JP
    uint64_t readingLacked;      // code page 932 mode: reading characters it lacks, as "?"
    uint64_t tooLong;            // texts longer than a run takes, answered with an empty line
    uint64_t noWorkArea;         // texts whose work area could not be had, answered likewise
    // The bytes' own content, told but no fault: exit status 0.
    uint64_t readingReplacements;  // U+FFFD in readings, for bytes that form no character
    uint64_t readingsCutAtZero;    // readings that a decoded zero ends, in a window's box
};

class CliSession {
public:
    // `placeName` names where a text comes from in messages: "line" or "argument".
    CliSession(const CliOptions& options, OutputBuffer& out, const char* placeName);

    // Answers one text of the terminal's encoding, `length` bytes with a zero
    // byte behind them; `mayHoldZero` false when the caller knows that none
    // is among them. False when memory for the answer ran out.
    bool Answer(const char* text, size_t length, bool mayHoldZero = true);

    const SessionCounts& counts() const { return counts_; }

    // Names one character that an Encode run could not write as itself.
    void NameCharacter(uint32_t code, const char* what);

private:
    const char* TakeInput(const char* text, size_t* length);
    bool AnswerEncode(const char* text, size_t length);
    bool AnswerDecode(const char* text, size_t length);
    bool AnswerDecodeInOnePass(const char* text, size_t length, bool* answered);
    bool DecodeToBytes(const char* text, size_t length, CandidateChoice* choice,
                       const uint8_t** decoded, size_t* bytes, char** work);
    // A text's decoded bytes: at the work area's start when there is one.
    struct DecodedText {
        const uint8_t* decoded;
        char* work;
        size_t bytes;
        bool holdsZero;
    };
    bool ShowDecodeAnswer(CandidateMask candidates, const DecodedText& text);
    bool ShowUnicodeReading(CharsetIndex charset, bool several, const DecodedText& text);
    bool ShowCodePageReading(CharsetIndex charset, bool several, const DecodedText& text);
    bool AppendWholeCodePageReading(CharsetIndex charset, char* work, size_t bytes);
    bool AnswerDetect(const char* text, size_t length);
    bool AppendField(const char* text, size_t length);

    // The zero-filled work area of one run: the program takes a block afresh
    // for every run; this one is kept and cleared, so that lines cost no
    // allocation. It grows to the largest run's size.
    char* WorkArea(size_t size);

    const CliOptions& options_;
    const bool unicode_;
    OutputBuffer& out_;
    const char* placeName_;
    uint64_t place_ = 0;  // the number of the text being answered, from 1
    uint64_t named_ = 0;  // characters named on standard error
    GrowableBuffer<char> work_;
    DecodeLayout layout_ = {};         // of the work area, while a text is decoded
    GrowableBuffer<uint8_t> decoded_;  // a run's decoded bytes, when it needs no work area
    GrowableBuffer<char> input_;       // an input made well-formed, or its test
    GrowableBuffer<char> reading_;     // one Unicode reading
    GrowableBuffer<char> segment_;     // code page 932 mode: decoded bytes kept aside
    TextBuilder answer_;               // an answer that is not written straight
    SessionCounts counts_;
};
