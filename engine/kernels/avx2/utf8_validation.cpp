// The longest well-formed UTF-8 start of a text: the common forms of Japanese
// text 32 bytes at a time with AVX2, then 16 at a time as the SSE2 kernel
// takes them, the rest by the scalar scan. Compiled for AVX2 function by
// function, and run only where the processor has it
// (kernels/unicode_chosen_at_start.cpp).
#include "kernels/kernels.h"

#if VARNOKE_RUN_TIME_KERNELS
#include <immintrin.h>

#include "kernels/scalar/utf8_validation.h"
#include "kernels/sse2/utf8_blocks.h"

#define VARNOKE_AVX2 __attribute__((target("avx2,bmi,bmi2,popcnt")))

namespace kernels::avx2 {

namespace {

constexpr size_t kBlock = 32;

// As sse2::CommonUtf8Forms for a block of 32 bytes: how many of its bytes,
// from the first on, are whole characters of ASCII or of the three-byte forms
// whose lead is neither 0xE0 nor 0xED; 0 when it holds any other byte before
// its last form.
VARNOKE_AVX2 size_t CommonUtf8Forms(const uint8_t* p) {
    const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    auto maskOf = [](__m256i lanes)
                      VARNOKE_AVX2 { return static_cast<uint32_t>(_mm256_movemask_epi8(lanes)); };
    const uint32_t ascii = ~maskOf(bytes);
    if (ascii == ~uint32_t{0})
        return kBlock;
    const uint32_t continuations =
        maskOf(_mm256_cmpeq_epi8(_mm256_and_si256(bytes, _mm256_set1_epi8(static_cast<char>(0xC0))),
                                 _mm256_set1_epi8(static_cast<char>(0x80))));
    const uint32_t leads =
        maskOf(_mm256_cmpeq_epi8(_mm256_and_si256(bytes, _mm256_set1_epi8(static_cast<char>(0xF0))),
                                 _mm256_set1_epi8(static_cast<char>(0xE0)))) &
        ~maskOf(_mm256_cmpeq_epi8(bytes, _mm256_set1_epi8(static_cast<char>(0xE0)))) &
        ~maskOf(_mm256_cmpeq_epi8(bytes, _mm256_set1_epi8(static_cast<char>(0xED))));
    return sse2::CommonFormsTaken<uint32_t, 32>(ascii, continuations, leads);
}

// Its blocks, then those of 16 bytes: where they end from `i` on.
struct Blocks {
    VARNOKE_AVX2 size_t operator()(const uint8_t* p, size_t i, size_t end) const {
        for (size_t taken; end - i >= kBlock && (taken = CommonUtf8Forms(p + i)) != 0;)
            i += taken;
        return sse2::Sse2Utf8Blocks(p, i, end);
    }
};

}  // namespace

VARNOKE_AVX2 size_t WellFormedUtf8Length(const uint8_t* text, size_t length) {
    return scalar::ScanWellFormedUtf8(text, length, Blocks{});
}

}  // namespace kernels::avx2

#endif
