// decode: the answer of varnoke-cli's decode command to one text.
#pragma once

#include <cstddef>

#include "answer_context.h"

// Writes the answer to `length` bytes of text (a zero behind them) to the
// output; false when memory for it ran out.
bool AnswerDecode(AnswerContext& context, const char* text, size_t length);

// Writes the answer to lines joined by "\n" (`length` bytes, a zero behind
// them, `breaks` "\n" among them) that the engine reads as one
// (LinesReadAsOne), when it is the lines' answers one behind another; false,
// with nothing written or counted, when they are to be answered one by one.
bool AnswerDecodedLines(AnswerContext& context, const char* lines, size_t length, size_t breaks);
