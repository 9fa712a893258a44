// The conversion of a Decode run: percent-encoded text to its readings in one
// or more encodings, each converted to the system code page.
//
// The encoded text is decoded once into bytes; every candidate encoding then
// makes its reading from those same bytes, one after another in one region of
// the work area, and hands it to a display before the next one overwrites it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "charset.h"

// Where a run keeps its pieces inside the work area of 4 * (L + 128) bytes:
// the encoded text at offset textOffset, the decoded bytes from offset 0.
struct DecodeLayout {
    size_t size;
    size_t textOffset;
    size_t textRoom;  // the encoded text and its zero
};

// Plans the area for an encoded text of `textLength` bytes. False when
// L + 128 or 4 * (L + 128) does not fit a signed or an unsigned 32-bit number.
bool PlanDecode(int64_t textLength, DecodeLayout* layout);

// The encodings whose readings a run shows, and whether a detection chose them
// (and so highlights their radio buttons) or the selected radio button did.
struct CandidateChoice {
    CandidateMask candidates;
    bool detected;
};

// With `autoDetect`, DetectCharset decides when it decides at all (a result
// above zero); otherwise, or when it does not, the selected encoding alone.
CandidateChoice ChooseCandidates(const char* encoded, bool autoDetect, CharsetIndex selected);

// ChooseCandidates of a long text handed in pieces, as DetectCharsetInPieces
// takes them (every piece is asked for, even without `autoDetect`).
CandidateChoice ChooseCandidatesInPieces(const char* (*next)(void* context), void* context,
                                         bool autoDetect, CharsetIndex selected);

// "SJIS: ", "EUC: ", "UTF8: " or "UTF16: ".
const char* ReadingLabel(CharsetIndex charset);

// A Decode run before it shows anything: its candidates, and the number of
// bytes its text was percent-decoded into at the start of the work area.
struct DecodedEscapes {
    CandidateChoice choice;
    size_t bytes;
};

// ChooseCandidates on the encoded text at layout.textOffset of `work`, and its
// percent-decoding for those candidates (in UTF-16 mode when UTF-16 is the one
// candidate). With `autoDetect` the detection decodes as it scans, so that a
// long text is read once rather than twice.
DecodedEscapes DecodeEscapes(char* work, const DecodeLayout& layout, bool autoDetect,
                             CharsetIndex selected);

// The same for a zero-terminated text anywhere, decoded into `out`, which has
// room for two bytes per character and two zeros (UTF-16 mode's most): a
// text read where it lies needs no copy in a work area.
DecodedEscapes DecodeEscapesInto(const char* text, uint8_t* out, bool autoDetect,
                                 CharsetIndex selected);

// One candidate's reading of the `decodedBytes` bytes at the start of `work`
// in the system code page, made in the work area behind them as the Decode
// command makes it. It reads past a decoded zero: each stretch between zeros
// (zero units in UTF-16) is read as a text of its own, and the zero stays a
// zero byte between their readings. `text` is zero-terminated; the SJIS
// reading is the decoded bytes themselves. `lacked` counts the characters
// that the code page lacks, written as its default character "?";
// `lackedShown` those of them before the first decoded zero.
struct CodePageReading {
    const char* text;
    size_t length;
    size_t lacked;
    size_t lackedShown;
};

CodePageReading ReadCodePage(char* work, const DecodeLayout& layout, size_t decodedBytes,
                             CharsetIndex charset);

// Percent-decodes a zero-terminated text into `out` and returns the number of
// bytes D; two zero bytes follow them. In UTF-16 mode every plain character
// and every "%XX" escape becomes a little-endian 16-bit unit. `out` may be the
// text's own area if it lies at least 2 bytes per character before it.
size_t PercentDecode(const char* text, uint8_t* out, bool utf16Mode);

// Converts EUC-JP bytes, up to their first zero, to Shift_JIS by the JIS row
// and cell arithmetic, writing while fewer than `room` - 1 bytes are written;
// then a zero. Returns the bytes written before the zero.
size_t EucToSjis(const uint8_t* euc, char* out, size_t room);
