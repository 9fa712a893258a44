// The readings of a Decode run as UTF-8 text, for the front ends whose text is
// Unicode (the command line, the web page). Where the desktop program's code
// page has no room for a character, these keep it; code page 932 comes from
// the engine's own tables (cp932_table.h), the same on every platform.
//
// Each reading takes the bytes that PercentDecode or DecodeEscapes made and
// reads all of them: a decoded zero byte is the character U+0000, which the
// front end shows or cuts as it can.
#pragma once

#include <cstddef>
#include <cstdint>

#include "charset.h"

struct UnicodeReading {
    size_t length;        // bytes written, before the zero that ends them
    size_t replacements;  // U+FFFD written for parts that form no character
};

// Room that a reading of `bytes` decoded bytes needs, its zero included:
// no byte reads as more than three bytes of UTF-8.
constexpr size_t UnicodeReadingRoom(size_t bytes) {
    return 3 * bytes + 1;
}

// The reading of `length` decoded bytes in `charset` into `out`, which has
// UnicodeReadingRoom(length) bytes; a zero ends what is written:
//   SJIS  code page 932; a byte or pair that forms no character is U+FFFD;
//   EUC   EucToSjis's row and cell arithmetic, then code page 932 likewise;
//   UTF8  the bytes themselves where they are well-formed; each maximal
//         subpart of an ill-formed sequence is one U+FFFD, as the Unicode
//         Standard recommends (the count of Python's and WHATWG's "replace");
//   UTF16 little-endian units, as PercentDecode's UTF-16 mode writes them;
//         a surrogate pair is one character, a lone surrogate (or an odd last
//         byte) U+FFFD.
UnicodeReading ReadUnicode(CharsetIndex charset, const uint8_t* bytes, size_t length, char* out);

// The SJIS or EUC reading of a zero-terminated escaped text of `length`
// bytes, straight from its escapes in one pass: the same as PercentDecode
// (outside UTF-16 mode) and then ReadUnicode give, without the decoded bytes
// between them, for a run that needs no detection. `out` has
// UnicodeReadingRoom(length) bytes: no step decodes to more bytes than it
// reads. Only for SJIS and EUC (another charset gives an empty reading): the
// UTF8 reading is a copy of the decoded bytes, as fast in two passes.
UnicodeReading ReadEscapedUnicode(CharsetIndex charset, const char* text, size_t length, char* out);

// The length of the longest well-formed UTF-8 start of `text`: `length` when
// all of it is well-formed.
size_t WellFormedUtf8Length(const uint8_t* text, size_t length);
