// One text of a run answered: taken in as the terminal's encoding has it,
// then answered by the command the options name.
#pragma once

#include <cstddef>

#include "answer_context.h"

// Answers one text, `length` bytes with a zero byte behind them;
// `mayHoldZero` false when the caller knows that none is among them. False
// when memory for the answer ran out.
bool AnswerText(AnswerContext& context, const char* text, size_t length, bool mayHoldZero = true);

// The most bytes of lines that one engine call reads: its readings are made
// in the output, and stay in the processor's cache between the steps.
constexpr size_t kMostJoinedLines = 1 << 16;

// Whether the lines of ASCII without a zero byte or a CR that a reader holds
// (LineReader::HeldAsciiLines) are answered in one call, whatever they hold:
// of decode by standard rules with a charset selected, past the first line.
bool TakesAsciiLinesAsOne(const AnswerContext& context);

// Lines of standard input answered many in one engine call, where the
// options let the engine read them as one (AnswerContext::linesAsOne): of the
// whole lines at `lines`, each with its "\n", the length of those that one
// call answers, and in `*count` how many lines they are; 0 when the first is
// to be answered alone.
size_t LinesForOneAnswer(const AnswerContext& context, const char* lines, size_t length,
                         size_t* count);

// Answers `count` lines joined by "\n" (`length` bytes with a zero behind
// them, none among them) as AnswerText answers each of them. False when
// memory for an answer ran out.
bool AnswerJoinedLines(AnswerContext& context, char* lines, size_t length, size_t count);
