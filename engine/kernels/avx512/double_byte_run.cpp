// The run of a double-byte charset's characters, 64 bytes at a time with
// AVX-512 (BW): as the AVX2 implementation, with the masks from one compare
// each, and the last block, short, loaded under a mask. Compiled for AVX-512
// function by function, and run only where the processor has it
// (kernels/unicode_chosen_at_start.cpp).
#include "kernels/kernels.h"

#if VARNOKE_RUN_TIME_KERNELS
#include <immintrin.h>

#include "kernels/scalar/double_byte_blocks.h"

#define VARNOKE_AVX512 __attribute__((target("avx512f,avx512bw,bmi,bmi2,popcnt")))

namespace kernels::avx512 {

namespace {

constexpr size_t kBlock = 64;

VARNOKE_AVX512 inline uint64_t MayLead(__m512i bytes, const DoubleByteForms& charset) {
    return _mm512_cmple_epu8_mask(
               _mm512_sub_epi8(bytes, _mm512_set1_epi8(static_cast<char>(charset.leadFirst[0]))),
               _mm512_set1_epi8(static_cast<char>(charset.leadSpan[0]))) |
           _mm512_cmple_epu8_mask(
               _mm512_sub_epi8(bytes, _mm512_set1_epi8(static_cast<char>(charset.leadFirst[1]))),
               _mm512_set1_epi8(static_cast<char>(charset.leadSpan[1])));
}

}  // namespace

VARNOKE_AVX512 size_t DecodeDoubleByteRun(const uint8_t* bytes, size_t length,
                                          const DoubleByteForms& charset, char* out,
                                          size_t* written) {
    char* o = out;
    size_t i = 0;
    bool stopped = false;
    // Each block but the last reads the byte behind it.
    while (!stopped && length - i > kBlock) {
        const __m512i block = _mm512_loadu_si512(bytes + i);
        // Signed, the ASCII bytes but zero are those above zero.
        if (_mm512_cmpgt_epi8_mask(block, _mm512_setzero_si512()) == ~uint64_t{0}) {
            _mm512_storeu_si512(o, block);
            o += kBlock;
            i += kBlock;
            continue;
        }
        i += scalar::TakeDoubleByteBlock(bytes + i, MayLead(block, charset), charset.forms, &o,
                                         &stopped);
    }
    if (!stopped && i < length) {
        const __m512i block =
            _mm512_maskz_loadu_epi8(_bzhi_u64(~uint64_t{0}, length - i), bytes + i);
        alignas(64) uint8_t last[2 * kBlock];
        _mm512_store_si512(last, block);
        _mm512_store_si512(last + kBlock, _mm512_setzero_si512());
        i +=
            scalar::TakeDoubleByteBlock(last, MayLead(block, charset), charset.forms, &o, &stopped);
    }
    *written = static_cast<size_t>(o - out);
    return i;
}

}  // namespace kernels::avx512

#endif
