// The SSE2 block of percent-decoding, under both rules: a block of 16 bytes
// without a "%" is copied ("+" made what it is written as), the scalar steps
// take the others. (Without a byte shuffle, gathering a block's kept bytes
// costs more than the steps do: the AVX2 and AVX-512 kernels decode the
// escapes of a block too.)
#pragma once

#include <emmintrin.h>

#include <cstddef>
#include <cstdint>

namespace kernels::sse2 {

constexpr size_t kPercentBlock = 16;

// A scalar::PercentBlock: a block without a "%" copied, 0 for any other.
inline size_t CopyPlainBlock(const char* p, uint8_t* out, size_t* written, char plus) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('%'))) != 0)
        return 0;
    const __m128i pluses = _mm_cmpeq_epi8(bytes, _mm_set1_epi8('+'));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                     _mm_sub_epi8(bytes, _mm_and_si128(pluses, _mm_set1_epi8('+' - plus))));
    *written = kPercentBlock;
    return kPercentBlock;
}

}  // namespace kernels::sse2
