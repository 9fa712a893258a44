// The conversion of an Encode run: plain text in the system code page to its
// percent-encoded form in one of the four encodings.
//
// A run plans its work area from the text's length, reads the text into the
// area's start, and encodes there; every path encodes the whole text, however
// long, because the area is sized for the path's worst case.
#pragma once

#include <cstddef>
#include <cstdint>

#include "byte_escaping.h"
#include "charset.h"

// Why a character of the text was not written as itself.
enum class EncodeLack {
    kNotInCodePage,     // SJIS or EUC: code page 932 lacks it; written as "?"
    kUserDefinedInEuc,  // EUC: its Shift_JIS lead byte is 0xF0 to 0xFC, which
                        // EUC-JP has no row for; as the desktop program does,
                        // the lead byte is escaped as it is and the bytes
                        // behind it are read afresh (a trail from 0xA1 to
                        // 0xDF as half-width katakana, a lead with its next).
                        // Or it is a single byte that EUC-JP lacks (0x80,
                        // 0xA0, 0xFD-0xFF), escaped as it is.
};

// Told of each character that a run could not write as itself. `offset` is
// where the character starts in the text, in bytes; `code` its code point
// (U+FFFD for an ill-formed part of the text).
class EncodeLackReport {
public:
    virtual void Lacked(size_t offset, uint32_t code, EncodeLack lack) = 0;

protected:
    ~EncodeLackReport() = default;
};

// Tells `report` of each single byte 0x80, 0xA0 or 0xFD-0xFF of a code page
// 932 text, which the EUC path escapes as it is, and of each double-byte
// character whose lead byte is 0xF0 or above: EUC-JP has no row for it, and
// the EUC path escapes its lead byte as it is and reads the bytes behind it
// afresh, so that it reads back as something else, and may take the next
// character with it (EncodeLack::kUserDefinedInEuc, its offset, and its code
// point by the engine's code page 932).
void ReportBeyondEuc(const char* text, size_t length, EncodeLackReport& report);

// The longest text a run takes: longer ones end the run without a message.
constexpr int64_t kMaxEncodeTextLength = 0x7FFFFF7F;

// Where a run keeps its pieces inside the work area, as byte offsets.
struct EncodeLayout {
    size_t size;           // of the whole zero-filled area
    size_t textRoom;       // the text and its zero, read in at offset 0
    size_t escapesOffset;  // where the result is written
    size_t utf16Offset;    // the UTF-16 form (UTF8 and UTF16 paths)
    size_t utf8Offset;     // the UTF-8 form (UTF8 path)
};

// Plans the area for a text of `textLength` bytes. False when the length is
// negative or beyond kMaxEncodeTextLength, or the area cannot be addressed.
bool PlanEncode(int64_t textLength, CharsetIndex charset, EncodeLayout* layout);

// The result of a run: a zero-terminated text inside the work area, or null
// when there was nothing to encode (the text was empty or only line breaks).
struct EncodedText {
    const char* text;
    size_t length;
};

// Encodes the `textBytes` bytes at the start of `work` (a zero-filled area
// planned by PlanEncode for at least that length). Line breaks at the end of
// the text are dropped first; leading and inner ones are escaped.
EncodedText EncodeInWorkArea(char* work, const EncodeLayout& layout, size_t textBytes,
                             CharsetIndex charset, EscapeOptions options);

// Drops the line breaks (CR and LF) at the end of a text of `length` bytes,
// puts a zero behind what remains and returns its length.
size_t TrimTrailingLineBreaks(char* text, size_t length);
