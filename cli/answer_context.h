// What the answers of one run share: the options, the output, the counts and
// the memory kept from one text to the next. The run hands it down to each
// command's answer; nothing in it calls back up.
#pragma once

#include <cstddef>
#include <cstdint>

#include "cli_options.h"
#include "convert.h"
#include "growable_buffer.h"
#include "output_buffer.h"
#include "run_counts.h"
#include "text_builder.h"

struct AnswerContext {
    // `placeName` names where a text comes from in messages: "line" or "argument".
    AnswerContext(const CliOptions& options, OutputBuffer& out, const char* placeName);

    const CliOptions& options;
    const TextForm form;  // kUtf8 in UTF-8 mode, the window's kCodePage otherwise
    OutputBuffer& out;
    RunCounts counts;
    const char* const placeName;
    uint64_t place = 0;                 // the number of the text being answered, from 1
    uint64_t named = 0;                 // characters named on standard error
    bool fromInput = false;             // the texts are lines of standard input
    const DecodeOptions decodeOptions;  // decode's, the same for every text
    // decode: lines of standard input are answered many in one engine call
    // where the engine reads them as one (LinesReadAsOne).
    const bool linesAsOne;
    TextBuilder row;               // an answer that is not written straight (--tsv)
    ConvertMemory memory;          // the engine's, kept so that lines cost no allocation
    GrowableBuffer<char> input;    // an input made well-formed, or its test
    GrowableBuffer<char> reading;  // one reading of a --tsv row
    // Standard rules, --tsv: the readings' names, gathered as the readings
    // come, best first.
    TextBuilder names;
};

// Names on standard error one character that an Encode run could not write as
// itself, up to a number; beyond it they are only counted.
void NameCharacter(AnswerContext& context, uint32_t code, const char* what);

// Appends a --tsv column to the row.
bool AppendField(AnswerContext& context, const char* text, size_t length);
