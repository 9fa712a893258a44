// The line feeds of a text and the byte that ends their search, 256 bytes
// at a time with AVX-512 (BW) where none ends it, then 64; the last line
// feed found from the end back. Compiled for AVX-512 function by function, and run
// only where the processor has it (kernels/unicode_chosen_at_start.cpp).
#include "kernels/kernels.h"

#if VARNOKE_RUN_TIME_KERNELS
#include <immintrin.h>

#define VARNOKE_AVX512 __attribute__((target("avx512f,avx512bw,bmi,bmi2,popcnt,lzcnt")))

namespace kernels::avx512 {

VARNOKE_AVX512 inline uint64_t WithinBlock(size_t left) {
    return _bzhi_u64(~uint64_t{0}, static_cast<unsigned>(left < 64 ? left : 64));
}

VARNOKE_AVX512 inline size_t FeedsIn(__m512i bytes) {
    return static_cast<size_t>(
        _mm_popcnt_u64(_mm512_cmpeq_epi8_mask(bytes, _mm512_set1_epi8('\n'))));
}

// A key of each byte that is at most `kSpan` where the byte ends the search:
// the least of the byte and the byte with CR's bits flipped, zero for a zero
// byte and a CR alone; with kAsciiText both with the top bit flipped too
// (the byte less 0x80), so that 0x80 and above are below 0x80, and zero and
// a CR 0x80.
template <bool kAsciiText>
VARNOKE_AVX512 inline __m512i StopKey(__m512i bytes) {
    const char top = kAsciiText ? static_cast<char>(0x80) : 0;
    return _mm512_min_epu8(
        _mm512_xor_si512(bytes, _mm512_set1_epi8(top)),
        _mm512_xor_si512(bytes, _mm512_set1_epi8(static_cast<char>(top | '\r'))));
}

template <bool kAsciiText>
VARNOKE_AVX512 LineFeeds FindLineFeedsOf(const char* text, size_t length) {
    const __m512i span = _mm512_set1_epi8(static_cast<char>(kAsciiText ? 0x80 : 0));
    size_t count = 0;
    size_t i = 0;
    // Four blocks at a time while none holds such a byte, told by one test.
    for (; length - i >= 256; i += 256) {
        const __m512i a = _mm512_loadu_si512(text + i);
        const __m512i b = _mm512_loadu_si512(text + i + 64);
        const __m512i c = _mm512_loadu_si512(text + i + 128);
        const __m512i d = _mm512_loadu_si512(text + i + 192);
        const __m512i least =
            _mm512_min_epu8(_mm512_min_epu8(StopKey<kAsciiText>(a), StopKey<kAsciiText>(b)),
                            _mm512_min_epu8(StopKey<kAsciiText>(c), StopKey<kAsciiText>(d)));
        if (_mm512_cmple_epu8_mask(least, span) != 0)
            break;
        count += FeedsIn(a) + FeedsIn(b) + FeedsIn(c) + FeedsIn(d);
    }
    // Then a block at a time, the last by a masked load, which reads nothing
    // past the text (and whose zeros are no line feeds).
    size_t stop = length;
    for (; i < length; i += 64) {
        const uint64_t within = WithinBlock(length - i);
        const __m512i bytes = _mm512_maskz_loadu_epi8(within, text + i);
        const uint64_t stops = _mm512_cmple_epu8_mask(StopKey<kAsciiText>(bytes), span) & within;
        if (stops != 0) {
            stop = i + _tzcnt_u64(stops);
            const uint64_t feeds = _mm512_cmpeq_epi8_mask(bytes, _mm512_set1_epi8('\n'));
            count += static_cast<size_t>(
                _mm_popcnt_u64(_bzhi_u64(feeds, static_cast<unsigned>(_tzcnt_u64(stops)))));
            break;
        }
        count += FeedsIn(bytes);
    }
    // The last line feed before the stop: a line back, mostly.
    size_t end = 0;
    for (size_t back = stop; back > 0;) {
        const size_t from = back >= 64 ? back - 64 : 0;
        const uint64_t within = WithinBlock(back - from);
        const uint64_t feeds = _mm512_cmpeq_epi8_mask(_mm512_maskz_loadu_epi8(within, text + from),
                                                      _mm512_set1_epi8('\n')) &
                               within;
        if (feeds != 0) {
            end = from + 64 - _lzcnt_u64(feeds);
            break;
        }
        back = from;
    }
    return LineFeeds{stop, end, count};
}

VARNOKE_AVX512 LineFeeds FindLineFeeds(const char* text, size_t length, bool asciiText) {
    return asciiText ? FindLineFeedsOf<true>(text, length) : FindLineFeedsOf<false>(text, length);
}

}  // namespace kernels::avx512

#endif
