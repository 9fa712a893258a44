// The engine's functions as the page calls them: plain C functions over the
// module's memory, each exported under its own name. The page writes a
// text's UTF-8 bytes into the buffer that varnoke_text_buffer gives, runs a
// command, and reads its answer: 32-bit words (the module's addresses are
// 32-bit), valid until the next command.
#pragma once

#include <cstdint>

#include "charset.h"

// One reading of a Decode, in the order they are shown: under standard rules
// best first, under the window's rules SJIS, EUC, UTF8, UTF16.
struct DecodeReadingAnswer {
    uint32_t charset;       // a CharsetIndex, or 4 for the reading part by part
    uint32_t text;          // address of its UTF-8, zero-terminated
    uint32_t length;        // in bytes
    uint32_t replacements;  // U+FFFD written for bytes that form no character
    uint32_t zeros;         // decoded zeros: U+0000 in it (standard rules), or 1 when
                            //   one ends what the box shows (the window's rules)
    uint32_t best;          // 1 for the best reading, the first
};

// Each part of the text read on its own, when the best reading is by parts.
struct DecodePartAnswer {
    uint32_t start;    // byte offset in the text
    uint32_t end;      // byte offset behind it
    uint32_t charset;  // a CharsetIndex
};

struct DecodeAnswer {
    uint32_t done;        // 0: the text is too long, or no work area could be had
    uint32_t candidates;  // the charsets read (CandidateMask; bit 4 the reading part by part)
    uint32_t detected;    // 1 when a detection chose them
    uint32_t count;       // readings in `reading`
    DecodeReadingAnswer reading[kCharsetCount];
    uint32_t byParts;      // 1 when the best reading is part by part
    uint32_t partCount;    // entries at `partList`
    uint32_t partList;     // address of the parts (DecodePartAnswer)
    uint32_t shown;        // address of the readings as the box shows them: one, or
    uint32_t shownLength;  //   each behind its label on a line ended by "\n"
};

struct EncodeAnswer {
    uint32_t done;  // 0: the text is too long, or no work area could be had
    uint32_t text;  // address of the escaped text, zero-terminated
    uint32_t length;
    uint32_t lacks;     // characters not written as themselves
    uint32_t lackList;  // address of `recorded` entries of three words: the
    uint32_t recorded;  //   offset in the text's bytes, the code point, the EncodeLack
};

struct DetectAnswer {
    uint32_t done;        // 0: the text is not in the text buffer
    uint32_t kind;        // a Detection::Kind
    uint32_t candidates;  // with kFound, the encodings that survived
};

struct Utf16Answer {
    uint32_t done;   // 0: no room for the units could be had
    uint32_t units;  // address of the text's UTF-16 units
    uint32_t count;
};

struct HostAnswer {
    uint32_t done;  // 0: no room could be had for the host's Unicode form
    uint32_t text;  // address of its UTF-8, zero-terminated
    uint32_t length;
};

struct SettingAnswer {
    uint32_t set;  // 0: the value leaves the built-in state
    int32_t value;
};

#if defined(__wasm__)
#define VARNOKE_EXPORT(name) __attribute__((export_name(#name))) name
#else
#define VARNOKE_EXPORT(name) name  // the native benchmark calls them directly
#endif

extern "C" {

// Room for a text of `length` bytes and its zero; null when it cannot be had.
char* VARNOKE_EXPORT(varnoke_text_buffer)(uint32_t length);

// Decodes the `length` bytes in the text buffer as the Decode command does,
// with the Auto box and the selected encoding (a CharsetIndex) given, by the
// rules given (0 the window's, 1 standard) and, under standard rules, "+"
// kept as it is when `keepPlus` is 1.
const DecodeAnswer* VARNOKE_EXPORT(varnoke_decode)(uint32_t length, int32_t autoDetect,
                                                   int32_t selected, int32_t rules,
                                                   int32_t keepPlus);

// Encodes the `length` bytes in the text buffer as the Encode command does,
// in the encoding given, with the toolbar's four toggles given (1 pressed).
const EncodeAnswer* VARNOKE_EXPORT(varnoke_encode)(uint32_t length, int32_t charset, int32_t space,
                                                   int32_t ex1, int32_t ex2, int32_t upper);

// The encodings that the escapes of the `length` bytes in the text buffer can
// be read in, as the command line's detect tells them.
const DetectAnswer* VARNOKE_EXPORT(varnoke_detect)(uint32_t length);

// The `length` bytes of UTF-8 at `address` (an answer's text, a zero behind
// it) as UTF-16, for a caller whose strings are UTF-16 (JavaScript's), which
// reads them faster so than as UTF-8. Valid until the next call of it.
const Utf16Answer* VARNOKE_EXPORT(varnoke_utf16)(uint32_t address, uint32_t length);

// A setting as the window reads it from its settings file: the key (a
// SettingKey) absent, or with the `length` bytes in the text buffer as its
// value.
const SettingAnswer* VARNOKE_EXPORT(varnoke_setting)(int32_t key, int32_t absent, uint32_t length);

// The host name in the text buffer's `length` bytes with each "xn--" label
// decoded from Punycode, as an address's host is shown in Unicode.
const HostAnswer* VARNOKE_EXPORT(varnoke_host_to_unicode)(uint32_t length);
}
