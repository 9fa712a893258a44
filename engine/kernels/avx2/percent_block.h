// The AVX2 block of percent-decoding, under both rules: 32 bytes at a time,
// as the SSE2 kernels do 16, the kept bytes of each 8 gathered with BMI2's
// pext. Compiled for those instruction sets function by function, and run
// only where the processor has them (kernels/chosen_at_start.cpp).
#pragma once

#include <immintrin.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

#define VARNOKE_AVX2 __attribute__((target("avx2,bmi,bmi2,popcnt")))

namespace kernels::avx2 {

constexpr size_t kPercentBlock = 32;
// A block reads the two bytes behind it, and writes up to seven bytes past
// its output, which the output behind it overwrites: the blocks stop where
// fewer than 21 bytes of text would be left behind the last (each step of
// the rest writes a byte for at most three).
constexpr size_t kPercentBlockReach = kPercentBlock + 2 + 21;

VARNOKE_AVX2 inline __m256i LoadBlock(const char* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

// 0xFF where a byte is a hexadecimal digit, with its value in `values` (zero
// elsewhere).
VARNOKE_AVX2 inline __m256i HexDigits(__m256i bytes, __m256i* values) {
    const __m256i digit = _mm256_sub_epi8(bytes, _mm256_set1_epi8('0'));
    const __m256i isDigit = _mm256_cmpeq_epi8(_mm256_min_epu8(digit, _mm256_set1_epi8(9)), digit);
    const __m256i letter =
        _mm256_sub_epi8(_mm256_or_si256(bytes, _mm256_set1_epi8(0x20)), _mm256_set1_epi8('a'));
    const __m256i isLetter =
        _mm256_cmpeq_epi8(_mm256_min_epu8(letter, _mm256_set1_epi8(5)), letter);
    *values =
        _mm256_or_si256(_mm256_and_si256(isDigit, digit),
                        _mm256_and_si256(isLetter, _mm256_add_epi8(letter, _mm256_set1_epi8(10))));
    return _mm256_or_si256(isDigit, isLetter);
}

// The bytes of `lane` whose bits are set in `kept`, written at `out` (eight
// bytes, those past the kept ones of no meaning); returns how many were kept.
VARNOKE_AVX2 inline size_t PutKept(uint64_t lane, unsigned kept, uint8_t* out) {
    const uint64_t byteMask = _pdep_u64(kept, 0x0101010101010101u) * 0xFF;
    const uint64_t packed = _pext_u64(lane, byteMask);
    std::memcpy(out, &packed, sizeof packed);
    return static_cast<size_t>(_mm_popcnt_u32(kept));
}

// A scalar::PercentBlock: 0 where a "%" starts no two-digit escape.
VARNOKE_AVX2 inline size_t DecodeBlock(const char* p, uint8_t* out, size_t* written, char plus) {
    const __m256i bytes = LoadBlock(p);
    const __m256i pluses = _mm256_cmpeq_epi8(bytes, _mm256_set1_epi8('+'));
    const __m256i plain =
        _mm256_sub_epi8(bytes, _mm256_and_si256(pluses, _mm256_set1_epi8('+' - plus)));
    const __m256i percent = _mm256_cmpeq_epi8(bytes, _mm256_set1_epi8('%'));
    const uint32_t percents = static_cast<uint32_t>(_mm256_movemask_epi8(percent));
    if (percents == 0) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), plain);
        *written = kPercentBlock;
        return kPercentBlock;
    }
    __m256i high;
    __m256i low;
    const __m256i highDigits = HexDigits(LoadBlock(p + 1), &high);
    const __m256i lowDigits = HexDigits(LoadBlock(p + 2), &low);
    const __m256i escape = _mm256_and_si256(percent, _mm256_and_si256(highDigits, lowDigits));
    const uint32_t escapes = static_cast<uint32_t>(_mm256_movemask_epi8(escape));
    if (escapes != percents)
        return 0;
    // Each value is 0 to 15, so the 16-bit shift moves no bit between bytes.
    const __m256i value = _mm256_or_si256(_mm256_slli_epi16(high, 4), low);
    const __m256i merged = _mm256_blendv_epi8(plain, value, escape);
    const uint32_t kept = ~(escapes << 1 | escapes << 2);
    size_t k = PutKept(static_cast<uint64_t>(_mm256_extract_epi64(merged, 0)), kept & 0xFF, out);
    k += PutKept(static_cast<uint64_t>(_mm256_extract_epi64(merged, 1)), kept >> 8 & 0xFF, out + k);
    k +=
        PutKept(static_cast<uint64_t>(_mm256_extract_epi64(merged, 2)), kept >> 16 & 0xFF, out + k);
    k += PutKept(static_cast<uint64_t>(_mm256_extract_epi64(merged, 3)), kept >> 24, out + k);
    *written = k;
    return kPercentBlock + (escapes >> 31 ? 2 : escapes >> 30 & 1);
}

}  // namespace kernels::avx2
