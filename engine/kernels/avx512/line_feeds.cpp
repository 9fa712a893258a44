// The line feeds of a text and the byte that ends their search, 64 bytes at
// a time with AVX-512 (BW), the last block by a masked load, which reads
// nothing past the text. Compiled for AVX-512 function by function, and run
// only where the processor has it (kernels/unicode_chosen_at_start.cpp).
#include "kernels/kernels.h"

#if VARNOKE_RUN_TIME_KERNELS
#include <immintrin.h>

#define VARNOKE_AVX512 __attribute__((target("avx512f,avx512bw,bmi,bmi2,popcnt,lzcnt")))

namespace kernels::avx512 {

VARNOKE_AVX512 LineFeeds FindLineFeeds(const char* text, size_t length, bool asciiText) {
    const __m512i stopByte = _mm512_set1_epi8(asciiText ? '\0' : '\r');
    const uint64_t highStops = asciiText ? ~uint64_t{0} : 0;
    size_t end = 0;  // kept in registers: the text might alias a LineFeeds
    size_t count = 0;
    for (size_t i = 0; i < length; i += 64) {
        const size_t left = length - i;
        const uint64_t within = left >= 64 ? ~uint64_t{0} : _bzhi_u64(~uint64_t{0}, left);
        const __m512i bytes = _mm512_maskz_loadu_epi8(within, text + i);
        uint64_t feeds = _mm512_cmpeq_epi8_mask(bytes, _mm512_set1_epi8('\n'));
        const uint64_t stops =
            (_mm512_cmpeq_epi8_mask(bytes, stopByte) | (highStops & _mm512_movepi8_mask(bytes))) &
            within;
        if (stops != 0)
            feeds = _bzhi_u64(feeds, static_cast<unsigned>(_tzcnt_u64(stops)));
        // Without a branch on the line feeds, which come every other block.
        count += static_cast<size_t>(_mm_popcnt_u64(feeds));
        const size_t last = i + 64 - _lzcnt_u64(feeds);
        end = feeds != 0 ? last : end;
        if (stops != 0)
            return LineFeeds{i + _tzcnt_u64(stops), end, count};
    }
    return LineFeeds{length, end, count};
}

}  // namespace kernels::avx512

#endif
