// The common forms of Japanese UTF-8 text found 16 bytes at a time with SSE2:
// the step shared by the SSE2 kernels that read UTF-8.
#pragma once

#include <emmintrin.h>

#include <cstddef>
#include <cstdint>

namespace kernels::sse2 {

constexpr size_t kUtf8Block = 16;

// The masks of a block of `kWidth` bytes (bit i for byte i: ASCII,
// continuation bytes, leads of the common three-byte forms) told as the
// vector kernels of every width tell them: how many of its bytes, from the
// first on, are whole characters of those forms, a form cut by the end of
// the block waiting for the next; 0 when another byte comes before its last
// form.
template <typename Mask, unsigned kWidth>
inline unsigned CommonFormsTaken(Mask ascii, Mask continuations, Mask leads) {
    const unsigned taken = leads >> (kWidth - 2) & 1   ? kWidth - 2
                           : leads >> (kWidth - 1) & 1 ? kWidth - 1
                                                       : kWidth;
    const Mask within = taken == kWidth ? static_cast<Mask>(~Mask{0} >> (8 * sizeof(Mask) - kWidth))
                                        : static_cast<Mask>((Mask{1} << taken) - 1);
    const Mask leadsWithin = leads & within;
    // Every continuation byte follows a lead, and none lies past the cut.
    if (((ascii | leads | continuations) & within) != within ||
        (continuations & within) != static_cast<Mask>(leadsWithin << 1 | leadsWithin << 2))
        return 0;
    return taken;
}

// The common forms of Japanese text in a block of 16 bytes: how many of its
// bytes, from the first on, are whole characters of ASCII or of three-byte
// forms whose lead is neither 0xE0 nor 0xED (those two need their second byte
// checked against overlong forms and surrogates), in `taken`, and where each
// of those characters starts, in `starts` (bit i for byte i). False, and
// nothing told, when the block holds any other byte before its last form.
struct Utf8Block {
    unsigned taken;
    unsigned starts;
};

inline bool CommonUtf8Forms(const uint8_t* p, Utf8Block* block) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    auto maskOf = [](__m128i lanes) { return static_cast<unsigned>(_mm_movemask_epi8(lanes)); };
    const unsigned ascii = ~maskOf(bytes) & 0xFFFF;
    if (ascii == 0xFFFF) {
        *block = Utf8Block{16, 0xFFFF};
        return true;
    }
    const unsigned continuations =
        maskOf(_mm_cmpeq_epi8(_mm_and_si128(bytes, _mm_set1_epi8(static_cast<char>(0xC0))),
                              _mm_set1_epi8(static_cast<char>(0x80))));
    const unsigned leads =
        maskOf(_mm_cmpeq_epi8(_mm_and_si128(bytes, _mm_set1_epi8(static_cast<char>(0xF0))),
                              _mm_set1_epi8(static_cast<char>(0xE0)))) &
        ~maskOf(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(static_cast<char>(0xE0)))) &
        ~maskOf(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(static_cast<char>(0xED))));
    const unsigned taken = CommonFormsTaken<unsigned, 16>(ascii, continuations, leads);
    if (taken == 0)
        return false;
    const unsigned within = (1u << taken) - 1;
    *block = Utf8Block{taken, (ascii | leads) & within};
    return true;
}

// Where the blocks of 16 bytes that hold the common forms end from `i` on:
// the last step of the wider kernels' blocks.
inline size_t Sse2Utf8Blocks(const uint8_t* p, size_t i, size_t end) {
    Utf8Block block;
    while (end - i >= kUtf8Block && CommonUtf8Forms(p + i, &block))
        i += block.taken;
    return i;
}

}  // namespace kernels::sse2
