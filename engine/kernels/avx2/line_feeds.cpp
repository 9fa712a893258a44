// The line feeds of a text and the byte that ends their search, 32 bytes at
// a time with AVX2, the rest by the scalar twin. Compiled for AVX2 function
// by function, and run only where the processor has it
// (kernels/unicode_chosen_at_start.cpp).
#include "kernels/kernels.h"

#if VARNOKE_RUN_TIME_KERNELS
#include <immintrin.h>

#define VARNOKE_AVX2 __attribute__((target("avx2,bmi,bmi2,popcnt,lzcnt")))

namespace kernels::avx2 {

VARNOKE_AVX2 LineFeeds FindLineFeeds(const char* text, size_t length, bool asciiText) {
    // A zero byte and a CR always end the search; with asciiText a byte
    // from 0x80 on too.
    const __m256i stopByte = _mm256_set1_epi8('\r');
    const uint32_t highStops = asciiText ? ~uint32_t{0} : 0;
    size_t end = 0;  // kept in registers: the text might alias a LineFeeds
    size_t count = 0;
    size_t i = 0;
    for (; length - i >= 32; i += 32) {
        const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text + i));
        uint32_t feeds = static_cast<uint32_t>(
            _mm256_movemask_epi8(_mm256_cmpeq_epi8(bytes, _mm256_set1_epi8('\n'))));
        const uint32_t stops = static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_or_si256(
                                   _mm256_cmpeq_epi8(bytes, stopByte),
                                   _mm256_cmpeq_epi8(bytes, _mm256_setzero_si256())))) |
                               (highStops & static_cast<uint32_t>(_mm256_movemask_epi8(bytes)));
        if (stops != 0)
            feeds = _bzhi_u32(feeds, _tzcnt_u32(stops));
        // Without a branch on the line feeds, which come every other block.
        count += static_cast<size_t>(_mm_popcnt_u32(feeds));
        const size_t last = i + 32 - _lzcnt_u32(feeds);
        end = feeds != 0 ? last : end;
        if (stops != 0)
            return LineFeeds{i + _tzcnt_u32(stops), end, count};
    }
    const LineFeeds rest = scalar::FindLineFeeds(text + i, length - i, asciiText);
    return LineFeeds{i + rest.stop, rest.count != 0 ? i + rest.end : end, count + rest.count};
}

}  // namespace kernels::avx2

#endif
