// Percent-decoding with SSE2: a block of 16 bytes without a "%" is copied
// ("+" made a space), the scalar steps take the others. (Without a byte
// shuffle, gathering a block's kept bytes costs more than the steps do: the
// AVX2 and AVX-512 kernels decode the escapes of a block too.)
#include "kernels/kernels.h"

#if VARNOKE_SSE2_KERNELS
#include <emmintrin.h>

#include "kernels/scalar/percent_decode.h"

namespace kernels::sse2 {

namespace {

constexpr size_t kBlock = 16;

// A scalar::PercentBlock: a block without a "%" copied, 0 for any other.
size_t CopyPlainBlock(const char* p, uint8_t* out, size_t* written) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('%'))) != 0)
        return 0;
    const __m128i plus = _mm_cmpeq_epi8(bytes, _mm_set1_epi8('+'));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                     _mm_sub_epi8(bytes, _mm_and_si128(plus, _mm_set1_epi8('+' - ' '))));
    *written = kBlock;
    return kBlock;
}

}  // namespace

size_t PercentDecode(const char* text, uint8_t* out) {
    return scalar::PercentDecodeInBlocks<kBlock, kBlock, CopyPlainBlock>(text, out);
}

}  // namespace kernels::sse2

#endif
