// The AVX-512 block of percent-decoding by the window's rules (the standard
// readings' kernel, avx512/standard_percent_decode.cpp, has blocks of its
// own): 64 bytes at a time (BW for the byte masks, VBMI2 for vpcompressb),
// as the SSE2 kernels do 16; each block's bytes stored exactly by a masked
// store. Compiled for
// those instruction sets function by function, and run only where the
// processor has them (kernels/chosen_at_start.cpp).
#pragma once

#include <immintrin.h>

#include <cstddef>
#include <cstdint>

#define VARNOKE_AVX512 __attribute__((target("avx512f,avx512bw,avx512vbmi2,bmi,bmi2,popcnt")))

namespace kernels::avx512 {

constexpr size_t kPercentBlock = 64;
constexpr size_t kPercentBlockReach = kPercentBlock + 2;  // a block reads the two bytes behind it

VARNOKE_AVX512 inline __m512i LoadBlock(const char* p) {
    return _mm512_loadu_si512(p);
}

// Where a byte is a hexadecimal digit, with its value in `values` (zero
// elsewhere).
VARNOKE_AVX512 inline __mmask64 HexDigits(__m512i bytes, __m512i* values) {
    const __m512i digit = _mm512_sub_epi8(bytes, _mm512_set1_epi8('0'));
    const __mmask64 isDigit = _mm512_cmple_epu8_mask(digit, _mm512_set1_epi8(9));
    const __m512i letter =
        _mm512_sub_epi8(_mm512_or_si512(bytes, _mm512_set1_epi8(0x20)), _mm512_set1_epi8('a'));
    const __mmask64 isLetter = _mm512_cmple_epu8_mask(letter, _mm512_set1_epi8(5));
    *values = _mm512_mask_mov_epi8(_mm512_maskz_mov_epi8(isDigit, digit), isLetter,
                                   _mm512_add_epi8(letter, _mm512_set1_epi8(10)));
    return isDigit | isLetter;
}

// A scalar::PercentBlock: 0 where a "%" starts no two-digit escape.
VARNOKE_AVX512 inline size_t DecodeBlock(const char* p, uint8_t* out, size_t* written, char plus) {
    const __m512i bytes = LoadBlock(p);
    const __mmask64 pluses = _mm512_cmpeq_epi8_mask(bytes, _mm512_set1_epi8('+'));
    const __m512i plain = _mm512_mask_mov_epi8(bytes, pluses, _mm512_set1_epi8(plus));
    const __mmask64 percents = _mm512_cmpeq_epi8_mask(bytes, _mm512_set1_epi8('%'));
    if (percents == 0) {
        _mm512_storeu_si512(out, plain);
        *written = kPercentBlock;
        return kPercentBlock;
    }
    __m512i high;
    __m512i low;
    const __mmask64 escapes =
        percents & HexDigits(LoadBlock(p + 1), &high) & HexDigits(LoadBlock(p + 2), &low);
    if (escapes != percents)
        return 0;
    // Each value is 0 to 15, so the 16-bit shift moves no bit between bytes.
    const __m512i value = _mm512_or_si512(_mm512_slli_epi16(high, 4), low);
    const __m512i merged = _mm512_mask_mov_epi8(plain, escapes, value);
    const __mmask64 kept = ~(escapes << 1 | escapes << 2);
    const size_t k = static_cast<size_t>(_mm_popcnt_u64(kept));
    _mm512_mask_storeu_epi8(out, _bzhi_u64(~uint64_t{0}, static_cast<unsigned>(k)),
                            _mm512_maskz_compress_epi8(kept, merged));
    *written = k;
    return kPercentBlock + (escapes >> 63 ? 2 : escapes >> 62 & 1);
}

}  // namespace kernels::avx512
