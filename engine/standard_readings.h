// The readings of an escaped text as browsers read it: percent-decoding as
// the URL Standard does it, and the bytes read by the Encoding Standard's
// Shift_JIS, EUC-JP and UTF-8 decoders, written as UTF-8.
//
// A text is runs of two kinds. Bytes: "%" and two hexadecimal digits, the
// ASCII characters of the text (as browsers and Python's unquote read them:
// behind a Shift_JIS lead byte an ASCII character is its trail, so "%83A"
// is ア, and otherwise itself in every charset), and, in a text that is not
// UTF-8, its raw non-ASCII bytes; these are read in the charset, a run
// ending where plain text begins, as at the end of the bytes. Plain text:
// the non-ASCII characters of a UTF-8 text, the same in every reading. A "%"
// that begins no escape stays with what follows it, "+" is a space unless it
// is kept, and "%uXXXX" is text, but in the UTF16 reading, which reads the
// text as JavaScript's unescape does: "%uXXXX" a UTF-16 unit, "%XX" (and a
// raw byte) the unit 0x00XX, surrogate pairs joined, a lone surrogate U+FFFD.
//
// A decoded zero is U+0000: it is written and counted, and ends nothing.
#pragma once

#include <cstddef>
#include <cstdint>

#include "charset.h"

struct StandardOptions {
    bool keepPlus;  // "+" stays "+", not a space
};

struct StandardReading {
    size_t length;        // bytes written, before the zero behind them
    size_t replacements;  // U+FFFD written for bytes that form no character
    size_t zeros;         // U+0000 written
};

// Room that a reading of a text of `length` bytes, or of `length` bytes,
// needs, the zero behind it included: no byte reads as more than three.
constexpr size_t StandardReadingRoom(size_t length) {
    return 3 * length + 1;
}

// The reading of the escaped text of `length` bytes (zeros in it are text)
// in `charset` into `out`, which has StandardReadingRoom(length) bytes; a
// zero follows what is written.
StandardReading ReadStandard(CharsetIndex charset, const char* text, size_t length,
                             StandardOptions options, char* out);

// A part of a text read as ReadStandard reads it within the whole text:
// `rawBytes` tells that the whole text is not UTF-8 (IsTextUtf8), so that its
// non-ASCII bytes are raw bytes.
StandardReading ReadStandardPart(CharsetIndex charset, const char* text, size_t length,
                                 StandardOptions options, bool rawBytes, char* out);

// True when the text is well-formed UTF-8: its non-ASCII bytes are then
// plain text.
bool IsTextUtf8(const char* text, size_t length);

// The decoder alone, on bytes, for SJIS, EUC and UTF8 (UTF16 writes
// nothing): the Encoding Standard's decoder of the charset, the end of the
// bytes its end of stream. `out` has StandardReadingRoom(length) bytes.
//   SJIS  Shift_JIS: 0x80 is U+0080, 0xA1-0xDF half-width katakana, a pair
//         the JIS X 0208 index with Windows' extensions and user-defined
//         area (code page 932's pairs);
//   EUC   EUC-JP: pairs of 0xA1-0xFE by JIS X 0208, 0x8E and a byte
//         half-width katakana, 0x8F and a pair JIS X 0212;
//   UTF8  each maximal subpart of an ill-formed sequence one U+FFFD.
// In SJIS and EUC, a lead byte that forms no character with the byte behind
// it is one U+FFFD, and that byte, when it is ASCII, is read again.
StandardReading DecodeStandardBytes(CharsetIndex charset, const uint8_t* bytes, size_t length,
                                    char* out);

// As DecodeStandardBytes, for a caller that needs the reading only when it
// has no U+FFFD: the decoder may stop behind the first, with what it wrote
// so far counted and a zero behind it.
StandardReading DecodeStandardBytesToReplacement(CharsetIndex charset, const uint8_t* bytes,
                                                 size_t length, char* out);

// The bytes that every charset but UTF16 reads of a text without plain text
// (one that is not UTF-8, or an ASCII one): its escapes percent-decoded, "+"
// a space unless kept. Read by DecodeStandardBytes, they make the text's
// reading. `out` has `length` bytes; returns how many are written.
size_t PercentDecodeStandard(const char* text, size_t length, StandardOptions options,
                             uint8_t* out);

// True when the text holds a "%uXXXX" escape: UTF16 is then a candidate.
bool HasUnitEscape(const char* text, size_t length);
