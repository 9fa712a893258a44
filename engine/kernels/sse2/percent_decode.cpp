// Percent-decoding with SSE2: a block of 16 bytes without a "%" is copied
// ("+" made a space), the scalar steps take the others. (Without a byte
// shuffle, gathering a block's kept bytes costs more than the steps do: the
// AVX2 and AVX-512 kernels decode the escapes of a block too.)
#include "kernels/kernels.h"

#if VARNOKE_SSE2_KERNELS
#include <emmintrin.h>

#include <cstring>

#include "kernels/scalar/percent_decode.h"

namespace kernels::sse2 {

namespace {

constexpr size_t kBlock = 16;

// Copies the block at `p` to `out` if it holds no "%"; false if it does.
bool CopyPlainBlock(const char* p, uint8_t* out) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('%'))) != 0)
        return false;
    const __m128i plus = _mm_cmpeq_epi8(bytes, _mm_set1_epi8('+'));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                     _mm_sub_epi8(bytes, _mm_and_si128(plus, _mm_set1_epi8('+' - ' '))));
    return true;
}

}  // namespace

size_t PercentDecode(const char* text, uint8_t* out) {
    const char* p = text;
    const char* const end = text + std::strlen(text);
    uint8_t* o = out;
    while (static_cast<size_t>(end - p) >= kBlock + 2) {
        if (CopyPlainBlock(p, o)) {
            p += kBlock;
            o += kBlock;
        } else {
            o = scalar::PercentDecodeUpTo(p, p + kBlock, o);
        }
    }
    return scalar::FinishPercentDecode(p, o, out);
}

}  // namespace kernels::sse2

#endif
