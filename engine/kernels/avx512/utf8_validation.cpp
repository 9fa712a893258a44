// The longest well-formed UTF-8 start of a text: the common forms of Japanese
// text 64 bytes at a time with AVX-512 (BW), then 16 at a time as the SSE2
// kernel takes them, the rest by the scalar scan. Compiled for AVX-512
// function by function, and run only where the processor has it
// (kernels/chosen_at_start.cpp).
#include "kernels/kernels.h"

#if VARNOKE_RUN_TIME_KERNELS
#include <immintrin.h>

#include "kernels/scalar/utf8_validation.h"
#include "kernels/sse2/utf8_blocks.h"

#define VARNOKE_AVX512 __attribute__((target("avx512f,avx512bw,bmi,bmi2,popcnt")))

namespace kernels::avx512 {

namespace {

constexpr size_t kBlock = 64;

// As sse2::CommonUtf8Forms for a block of 64 bytes: how many of its bytes,
// from the first on, are whole characters of ASCII or of the three-byte forms
// whose lead is neither 0xE0 nor 0xED; 0 when it holds any other byte before
// its last form.
VARNOKE_AVX512 size_t CommonUtf8Forms(const uint8_t* p) {
    const __m512i bytes = _mm512_loadu_si512(p);
    const uint64_t ascii = ~_mm512_movepi8_mask(bytes);
    if (ascii == ~uint64_t{0})
        return kBlock;
    const uint64_t continuations =
        _mm512_cmpeq_epi8_mask(_mm512_and_si512(bytes, _mm512_set1_epi8(static_cast<char>(0xC0))),
                               _mm512_set1_epi8(static_cast<char>(0x80)));
    const uint64_t leads =
        _mm512_cmpeq_epi8_mask(_mm512_and_si512(bytes, _mm512_set1_epi8(static_cast<char>(0xF0))),
                               _mm512_set1_epi8(static_cast<char>(0xE0))) &
        ~_mm512_cmpeq_epi8_mask(bytes, _mm512_set1_epi8(static_cast<char>(0xE0))) &
        ~_mm512_cmpeq_epi8_mask(bytes, _mm512_set1_epi8(static_cast<char>(0xED)));
    return sse2::CommonFormsTaken<uint64_t, 64>(ascii, continuations, leads);
}

// Its blocks, then those of 16 bytes: where they end from `i` on.
struct Blocks {
    VARNOKE_AVX512 size_t operator()(const uint8_t* p, size_t i, size_t end) const {
        for (size_t taken; end - i >= kBlock && (taken = CommonUtf8Forms(p + i)) != 0;)
            i += taken;
        return sse2::Sse2Utf8Blocks(p, i, end);
    }
};

}  // namespace

VARNOKE_AVX512 size_t WellFormedUtf8Length(const uint8_t* text, size_t length) {
    return scalar::ScanWellFormedUtf8(text, length, Blocks{});
}

}  // namespace kernels::avx512

#endif
