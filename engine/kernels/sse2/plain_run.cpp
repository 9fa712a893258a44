// The plain run that detection's scan copies, 16 bytes at a time with SSE2.
#include "kernels/kernels.h"

#if VARNOKE_SSE2_KERNELS
#include <emmintrin.h>

namespace kernels::sse2 {

size_t CopyPlainRun(const char* p, const char* end, uint8_t* out) {
    const char* q = p;
    // A full 16 bytes must be left, so neither the load nor the store passes the run's end.
    while (end - q >= 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
        const __m128i plus = _mm_cmpeq_epi8(bytes, _mm_set1_epi8('+'));
        const unsigned percents =
            static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('%'))));
        if (percents != 0)
            break;
        // Subtracts 0x0B where the byte is "+", 0x2B becoming 0x20, and zero elsewhere.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                         _mm_sub_epi8(bytes, _mm_and_si128(plus, _mm_set1_epi8('+' - ' '))));
        q += 16;
        out += 16;
    }
    // The scalar copy takes a tail under 16 bytes, or the bytes before the "%" that ended the
    // blocks.
    return static_cast<size_t>(q - p) + scalar::CopyPlainRun(q, end, out);
}

}  // namespace kernels::sse2

#endif
