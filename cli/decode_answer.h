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

// A text at least this long may be read piece by piece (DecodesInPieces).
constexpr size_t kLongText = 1 << 20;

// Whether a text of `length` bytes is read piece by piece (DecodeInPieces),
// so that a long line takes little more memory than itself: decode of a
// text of 1 MiB or more as the engine allows it (ReadsInPieces); by
// standard rules not for --tsv.
bool DecodesInPieces(const AnswerContext& context, const char* text, size_t length);

// Writes the answer to a text for which DecodesInPieces holds, from the
// text as it is (the engine makes each piece well-formed); the same bytes
// and counts as AnswerDecode of its well-formed form. False when memory ran
// out.
bool AnswerDecodeInPieces(AnswerContext& context, const char* text, size_t length);
