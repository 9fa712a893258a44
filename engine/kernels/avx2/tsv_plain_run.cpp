// The bytes that a --tsv column writes as they are, 32 at a time with AVX2;
// the block that holds the first other byte is copied whole into a buffer of
// its own, so that nothing past the run is written. Compiled for AVX2
// function by function, and run only where the processor has it
// (kernels/chosen_at_start.cpp).
#include "kernels/kernels.h"

#if VARNOKE_RUN_TIME_KERNELS
#include <immintrin.h>

#include <cstring>

#define VARNOKE_AVX2 __attribute__((target("avx2,bmi,bmi2,popcnt")))

namespace kernels::avx2 {

// The bytes of the block that stop a run, as bits.
VARNOKE_AVX2 inline uint32_t StopsOf(__m256i bytes, uint32_t highStops) {
    const __m256i special = _mm256_or_si256(
        _mm256_or_si256(_mm256_cmpeq_epi8(bytes, _mm256_set1_epi8('\t')),
                        _mm256_cmpeq_epi8(bytes, _mm256_set1_epi8('\r'))),
        _mm256_or_si256(_mm256_or_si256(_mm256_cmpeq_epi8(bytes, _mm256_set1_epi8('\n')),
                                        _mm256_cmpeq_epi8(bytes, _mm256_set1_epi8('\\'))),
                        _mm256_cmpeq_epi8(bytes, _mm256_setzero_si256())));
    return static_cast<uint32_t>(_mm256_movemask_epi8(special)) |
           (highStops & static_cast<uint32_t>(_mm256_movemask_epi8(bytes)));
}

VARNOKE_AVX2 size_t CopyTsvPlainRun(const char* text, size_t length, char* out, bool cp932) {
    // In code page 932 the bytes from 0x80 on stop the run too.
    const uint32_t highStops = cp932 ? ~uint32_t{0} : 0;
    alignas(32) char block[32];
    size_t i = 0;
    for (; length - i >= 32; i += 32) {
        const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text + i));
        const uint32_t stops = StopsOf(bytes, highStops);
        if (stops != 0) {
            _mm256_store_si256(reinterpret_cast<__m256i*>(block), bytes);
            const size_t run = _tzcnt_u32(stops);
            std::memcpy(out + i, block, run);
            return i + run;
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), bytes);
    }
    if (i == length)
        return i;
    // The rest (a short field's whole text, often) in a block of its own,
    // behind which a tab stops the run.
    const size_t rest = length - i;
    std::memset(block, '\t', sizeof block);
    std::memcpy(block, text + i, rest);
    const size_t run =
        _tzcnt_u32(StopsOf(_mm256_load_si256(reinterpret_cast<const __m256i*>(block)), highStops));
    std::memcpy(out + i, block, run);
    return i + run;
}

}  // namespace kernels::avx2

#endif
