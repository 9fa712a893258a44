// The scan for the longest well-formed UTF-8 start of a text, one character
// at a time, with eight ASCII bytes and the three-byte form of kana and kanji
// each in one go: the scalar kernel, and the steps between a vector kernel's
// blocks.
#pragma once

#include <cstddef>
#include <cstdint>

#include "utf8.h"

namespace kernels::scalar {

// A scan with no blocks: it skips nothing.
struct NoUtf8Blocks {
    size_t operator()(const uint8_t*, size_t i, size_t) const { return i; }
};

// WellFormedUtf8Length, with `skipBlocks(text, i, length)` giving where the
// blocks that a vector kernel takes whole from `i` on end; the scan tries it
// at the start and after each character of the rarer forms.
template <typename SkipBlocks>
size_t ScanWellFormedUtf8(const uint8_t* text, size_t length, SkipBlocks skipBlocks) {
    size_t i = skipBlocks(text, 0, length);
    while (i < length) {
        const uint8_t c = text[i];
        if (c < 0x80) {
            i += i + 8 <= length && EightAscii(text + i) ? 8 : 1;
            continue;
        }
        // The three-byte form of kana and kanji, whose second byte needs no
        // range but that of a continuation byte.
        if (c >= 0xE1 && c <= 0xEF && c != 0xED && length - i > 2 && (text[i + 1] & 0xC0) == 0x80 &&
            (text[i + 2] & 0xC0) == 0x80) {
            i += 3;
            continue;
        }
        const Utf8Character character = NextUtf8Character(text + i, length - i);
        if (!character.wellFormed)
            return i;
        i = skipBlocks(text, i + character.length, length);
    }
    return length;
}

}  // namespace kernels::scalar
