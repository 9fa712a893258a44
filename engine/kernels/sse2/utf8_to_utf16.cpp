// UTF-8 to UTF-16 for the native build's stand-in for the platform's
// conversion: the blocks of the common forms of Japanese text 16 bytes at a
// time with SSE2, the rest by the scalar steps.
#include "kernels/kernels.h"

#if VARNOKE_SSE2_KERNELS
#include <cstring>

#include "kernels/scalar/utf8_to_utf16.h"
#include "kernels/sse2/utf8_blocks.h"

namespace kernels::sse2 {

namespace {

// Decodes a block of 16 bytes when it holds only the common forms of
// Japanese text (CommonUtf8Forms). Returns the bytes it took, 0 for a block
// it leaves to the byte-by-byte decoder. Each character's unit is computed at
// its first byte's place, then the units are gathered in order, with no
// branch on the kind or the number of characters.
size_t Utf8BlockToUtf16(const uint8_t* p, char16_t* out, size_t& written) {
    Utf8Block block;
    if (!CommonUtf8Forms(p, &block))
        return 0;
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    // Units for every place as a first byte: the byte itself where it is
    // ASCII, else the three-byte form from it and the two bytes after it.
    const __m128i zero = _mm_setzero_si128();
    const __m128i second = _mm_srli_si128(bytes, 1);
    const __m128i third = _mm_srli_si128(bytes, 2);
    alignas(16) uint16_t units[kUtf8Block];
    for (int half = 0; half < 2; ++half) {
        const __m128i b0 = half ? _mm_unpackhi_epi8(bytes, zero) : _mm_unpacklo_epi8(bytes, zero);
        const __m128i b1 = half ? _mm_unpackhi_epi8(second, zero) : _mm_unpacklo_epi8(second, zero);
        const __m128i b2 = half ? _mm_unpackhi_epi8(third, zero) : _mm_unpacklo_epi8(third, zero);
        const __m128i six = _mm_set1_epi16(0x3F);
        const __m128i form =
            _mm_or_si128(_mm_or_si128(_mm_slli_epi16(_mm_and_si128(b0, _mm_set1_epi16(0x0F)), 12),
                                      _mm_slli_epi16(_mm_and_si128(b1, six), 6)),
                         _mm_and_si128(b2, six));
        const __m128i isAscii = _mm_cmplt_epi16(b0, _mm_set1_epi16(0x80));
        const __m128i unit =
            _mm_or_si128(_mm_and_si128(isAscii, b0), _mm_andnot_si128(isAscii, form));
        _mm_store_si128(reinterpret_cast<__m128i*>(units + 8 * half), unit);
    }
    // Every place is written and only first bytes move on, so that the loop
    // runs the same 16 steps whatever the block holds.
    const unsigned starts = block.starts;
#pragma GCC unroll 16
    for (unsigned i = 0; i < kUtf8Block; ++i) {
        out[written] = units[i];
        written += starts >> i & 1;
    }
    return block.taken;
}

// Blocks while 16 bytes of text and more than 16 units of room are left;
// after a block that does not qualify, its bytes one by one.
class Utf16Blocks {
public:
    Utf16Blocks(const uint8_t* text, size_t room)
        : end_(text + std::strlen(reinterpret_cast<const char*>(text))),
          room_(room),
          nextBlock_(text) {}

    size_t Take(const uint8_t* p, char16_t* out, size_t& written) {
        if (p < nextBlock_ || static_cast<size_t>(end_ - p) < kUtf8Block ||
            written + kUtf8Block >= room_)
            return 0;
        const size_t taken = Utf8BlockToUtf16(p, out, written);
        if (taken == 0)
            nextBlock_ = p + kUtf8Block;
        return taken;
    }

private:
    const uint8_t* end_;
    size_t room_;
    const uint8_t* nextBlock_;
};

}  // namespace

size_t Utf8ToUtf16(const char* text, char16_t* out, size_t room) {
    if (room == 0)
        return 0;
    Utf16Blocks blocks(reinterpret_cast<const uint8_t*>(text), room);
    return scalar::ConvertUtf8ToUtf16(text, out, room, blocks);
}

}  // namespace kernels::sse2

#endif
