// The plain run that detection's scan copies, 32 bytes at a time with AVX2;
// the block that holds its end is copied whole into a buffer of its own, so
// that nothing past the run is written. Compiled for AVX2 function by
// function, and run only where the processor has it
// (kernels/chosen_at_start.cpp).
#include "kernels/kernels.h"

#if VARNOKE_RUN_TIME_KERNELS
#include <immintrin.h>

#include <cstring>

#define VARNOKE_AVX2 __attribute__((target("avx2,bmi,bmi2,popcnt")))

namespace kernels::avx2 {

VARNOKE_AVX2 size_t CopyPlainRun(const char* p, const char* end, uint8_t* out) {
    const char* q = p;
    while (end - q >= 32) {
        const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q));
        const __m256i plus = _mm256_cmpeq_epi8(bytes, _mm256_set1_epi8('+'));
        const __m256i plain =
            _mm256_sub_epi8(bytes, _mm256_and_si256(plus, _mm256_set1_epi8('+' - ' ')));
        const uint32_t percents = static_cast<uint32_t>(
            _mm256_movemask_epi8(_mm256_cmpeq_epi8(bytes, _mm256_set1_epi8('%'))));
        if (percents != 0) {
            const size_t run = _tzcnt_u32(percents);
            alignas(32) uint8_t block[32];
            _mm256_store_si256(reinterpret_cast<__m256i*>(block), plain);
            std::memcpy(out, block, run);
            return static_cast<size_t>(q - p) + run;
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), plain);
        q += 32;
        out += 32;
    }
    return static_cast<size_t>(q - p) + scalar::CopyPlainRun(q, end, out);
}

}  // namespace kernels::avx2

#endif
