// detect: the answer of varnoke-cli's detect command to one text.
#pragma once

#include <cstddef>

#include "answer_context.h"

// Writes the answer to `length` bytes of text (a zero behind them) to the
// output; false when memory for it ran out.
bool AnswerDetect(AnswerContext& context, const char* text, size_t length);
