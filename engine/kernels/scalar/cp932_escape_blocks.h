// The steps of EscapeCp932Run that its implementations share: the tests of
// a byte and of a three-byte form, and, for the vector implementations, the
// escapes of a block of 64 bytes from the masks of its ASCII bytes and of
// its forms' starts and from each byte's place in the table, worked out for
// the whole block: each character's escapes then come from one lookup,
// without a branch between ASCII and forms (the text changes between them
// every few characters, which a branch would mispredict).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "kernels/kernels.h"

namespace kernels::scalar {

constexpr size_t kEscapeBlock = 64;
constexpr int kEscapeCountShift = 56;

// ASCII but zero.
inline bool IsPlainAscii(uint8_t byte) {
    return static_cast<uint8_t>(byte - 1) < 0x7F;
}

// A three-byte form's marks in the low three bytes of a word, the first byte
// lowest.
inline bool IsThreeByteForm(uint32_t word) {
    return (word & 0xC0C0F0u) == 0x8080E0u;
}

// The unit that the three-byte form in the low three bytes of `word` names;
// below U+0800 for an overlong one.
inline uint32_t FormUnit(uint32_t word) {
    return (word & 0x0Fu) << 12 | (word >> 2 & 0xFC0u) | (word >> 16 & 0x3Fu);
}

constexpr uint32_t kFirstThreeByteUnit = 0x800;

inline size_t EscapeCount(uint64_t word) {
    return static_cast<size_t>(word >> kEscapeCountShift);
}

inline char* WriteEscapeWord(uint64_t word, char* out) {
    std::memcpy(out, &word, 8);
    return out + EscapeCount(word);
}

// The scalar twin of EscapeCp932Run, which the others run too on a few
// bytes, and the engine on a short text, in place of a call: ASCII as far
// as it goes, then three-byte forms, each with the ASCII byte behind it if
// it has one (a space or a slash between words) written without a branch,
// so that the words of a text do not leave the loop at each gap. The zero
// behind the text ends either loop.
inline size_t EscapeCp932Loop(const uint8_t* text, size_t length, const Cp932EscapeForms& forms,
                              char* out, size_t* written) {
    static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "text[i] is the word's low byte");
    const uint64_t* const escapes = forms.escapes;
    const uint64_t* const ascii = escapes + forms.ascii;
    char* o = out;
    size_t i = 0;
    for (;;) {
        uint8_t c;
        while (IsPlainAscii(c = text[i])) {
            o = WriteEscapeWord(ascii[c], o);
            ++i;
        }
        while (length - i >= 3) {
            uint32_t form;
            std::memcpy(&form, text + i, 4);  // the fourth byte is at most the zero behind
            const uint32_t unit = FormUnit(form);
            if (!IsThreeByteForm(form) || unit < kFirstThreeByteUnit)
                break;
            const uint64_t word = escapes[unit];
            if (EscapeCount(word) == 0)
                break;
            o = WriteEscapeWord(word, o);
            // A form's three bytes have room for nine characters: the
            // escapes of the byte behind may be written in the three left.
            const uint8_t behind = static_cast<uint8_t>(form >> 24);
            const uint32_t behindIsAscii = IsPlainAscii(behind);
            const uint64_t behindWord = ascii[behind & 0x7F];
            std::memcpy(o, &behindWord, 8);
            o += EscapeCount(behindWord) & (0 - behindIsAscii);
            i += 3 + behindIsAscii;
        }
        if (!IsPlainAscii(text[i]))
            break;
    }
    *written = static_cast<size_t>(o - out);
    return i;
}

// Texts of this many bytes or fewer gain nothing from a vector
// implementation's blocks.
constexpr size_t kScalarEscapeRun = 32;

// What a block's bytes are, bit i for byte i: ASCII but zero, and the
// starts of three-byte forms that are not overlong (a lead byte from 0xE0 to
// 0xEF with two continuation bytes behind it); and for each byte, should a
// character start there, the place of its escapes in the table.
struct EscapeBlockBytes {
    uint64_t ascii;
    uint64_t formStarts;
    alignas(32) uint16_t places[kEscapeBlock];
};

// The characters of the block at `p` from its byte `from` on, where one
// begins: their escapes written at `*out`, `*out` advanced. Returns how many
// bytes they take: to the block's end and the bytes of a form that goes on
// behind it, when every byte from `from` on belongs to such a character
// whose escapes have a count; else up to the first that does not, and sets
// `*stopped`.
inline size_t EscapeBlock(const uint8_t* p, const EscapeBlockBytes& bytes, unsigned from,
                          const Cp932EscapeForms& forms, char** out, bool* stopped) {
    // Kept here, so that the stores of escapes are not taken to change it.
    const uint64_t* const escapes = forms.escapes;
    char* o = *out;
    const uint64_t taking = ~uint64_t{0} << from;
    const uint64_t ascii = bytes.ascii, formStarts = bytes.formStarts;
    if ((ascii | ~taking) == ~uint64_t{0}) {
        const uint64_t* const asciiEscapes = escapes + forms.ascii;
        for (size_t i = from; i < kEscapeBlock; ++i)
            o = WriteEscapeWord(asciiEscapes[p[i]], o);
        *out = o;
        return kEscapeBlock - from;
    }
    // The bytes before `from` belong to characters that end before it.
    const uint64_t outside = ~(ascii | formStarts | formStarts << 1 | formStarts << 2) & taking;
    uint64_t characters = (ascii | formStarts) & taking;
    size_t end = kEscapeBlock + (formStarts >> 63 ? 2 : (formStarts >> 62 & 1));
    if (outside != 0) {
        end = static_cast<size_t>(__builtin_ctzll(outside));
        characters &= (uint64_t{1} << end) - 1;
        *stopped = true;
    }
    while (characters != 0) {
        const unsigned at = static_cast<unsigned>(__builtin_ctzll(characters));
        const uint64_t word = escapes[bytes.places[at]];
        if (EscapeCount(word) == 0) {
            *out = o;
            *stopped = true;
            return at - from;
        }
        o = WriteEscapeWord(word, o);
        characters &= characters - 1;
    }
    *out = o;
    return end - from;
}

// The steps of a vector EscapeCp932Run of more than kScalarEscapeRun bytes:
// whole blocks of 64 while the text has them, `whole(p, from)` escaping the
// block at p from its byte `from` on; then those of the text's last 64
// bytes that are left, or for a shorter text `masked(p, count)` the block of
// its `count` bytes; and a few left by the scalar loop. Inlined into each
// implementation, and its steps with it.
template <typename Whole, typename Masked>
[[gnu::always_inline]] inline size_t EscapeBlocks(const uint8_t* text, size_t length,
                                                  const Cp932EscapeForms& forms, char* out,
                                                  size_t* written, Whole whole, Masked masked) {
    // Behind the blocks of a longer text, so few bytes cost less in the
    // scalar loop than in a block.
    constexpr size_t kFewLast = 8;
    char* o = out;
    bool stopped = false;
    size_t i = 0;
    // A block reads 66 bytes, the last two (at most the text's zero and
    // one behind it) for the forms at its end.
    while (!stopped && length - i >= kEscapeBlock)
        i += whole(text + i, 0, &o, &stopped);
    const size_t left = length - i;
    if (!stopped && left > kFewLast && length >= kEscapeBlock)
        i += whole(text + length - kEscapeBlock, static_cast<unsigned>(kEscapeBlock - left), &o,
                   &stopped);
    else if (!stopped && left > kScalarEscapeRun)
        i += masked(text + i, left, &o, &stopped);
    if (!stopped && i < length) {
        size_t last;
        i += EscapeCp932Loop(text + i, length - i, forms, o, &last);
        o += last;
    }
    *written = static_cast<size_t>(o - out);
    return i;
}

}  // namespace kernels::scalar
