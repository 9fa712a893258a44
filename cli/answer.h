// One text of a run answered: taken in as the terminal's encoding has it,
// then answered by the command the options name.
#pragma once

#include <cstddef>

#include "answer_context.h"

// Answers one text, `length` bytes with a zero byte behind them;
// `mayHoldZero` false when the caller knows that none is among them. False
// when memory for the answer ran out.
bool AnswerText(AnswerContext& context, const char* text, size_t length, bool mayHoldZero = true);
