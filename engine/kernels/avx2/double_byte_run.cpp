// The run of a double-byte charset's characters, 64 bytes at a time with
// AVX2: the bytes that may lead a character found by compares, the
// characters from them (kernels/scalar/double_byte_blocks.h), and a block of
// plain ASCII copied whole. The masks of the last block, short, come from
// the last 64 bytes of the text, or from a copy of a shorter text. Compiled
// for AVX2 function by function, and run only where the processor has it
// (kernels/unicode_chosen_at_start.cpp).
#include "kernels/kernels.h"

#if VARNOKE_RUN_TIME_KERNELS
#include <immintrin.h>

#include <cstring>

#include "kernels/scalar/double_byte_blocks.h"

#define VARNOKE_AVX2 __attribute__((target("avx2,bmi,bmi2,popcnt")))

namespace kernels::avx2 {

namespace {

constexpr size_t kBlock = 64;

// The bytes of 32 that lie in the range from `first` to `first` + `span`.
VARNOKE_AVX2 inline __m256i InRange(__m256i bytes, __m256i first, __m256i span) {
    const __m256i offset = _mm256_sub_epi8(bytes, first);
    return _mm256_cmpeq_epi8(_mm256_min_epu8(offset, span), offset);
}

struct BlockMasks {
    uint64_t mayLead;
    uint64_t plainAscii;  // ASCII but zero
};

VARNOKE_AVX2 inline uint32_t HalfMask(__m256i bytes, const DoubleByteForms& charset,
                                      uint32_t* plainAscii) {
    const __m256i lead =
        _mm256_or_si256(InRange(bytes, _mm256_set1_epi8(static_cast<char>(charset.leadFirst[0])),
                                _mm256_set1_epi8(static_cast<char>(charset.leadSpan[0]))),
                        InRange(bytes, _mm256_set1_epi8(static_cast<char>(charset.leadFirst[1])),
                                _mm256_set1_epi8(static_cast<char>(charset.leadSpan[1]))));
    // Signed, the ASCII bytes but zero are those above zero.
    *plainAscii = static_cast<uint32_t>(
        _mm256_movemask_epi8(_mm256_cmpgt_epi8(bytes, _mm256_setzero_si256())));
    return static_cast<uint32_t>(_mm256_movemask_epi8(lead));
}

VARNOKE_AVX2 inline BlockMasks MasksOf(__m256i low, __m256i high, const DoubleByteForms& charset) {
    uint32_t asciiLow, asciiHigh;
    const uint32_t leadLow = HalfMask(low, charset, &asciiLow);
    const uint32_t leadHigh = HalfMask(high, charset, &asciiHigh);
    return {leadLow | uint64_t{leadHigh} << 32, asciiLow | uint64_t{asciiHigh} << 32};
}

}  // namespace

VARNOKE_AVX2 size_t DecodeDoubleByteRun(const uint8_t* bytes, size_t length,
                                        const DoubleByteForms& charset, char* out,
                                        size_t* written) {
    char* o = out;
    size_t i = 0;
    bool stopped = false;
    while (!stopped && length - i >= kBlock) {
        const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + i));
        const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + i + 32));
        const BlockMasks masks = MasksOf(low, high, charset);
        if (masks.plainAscii == ~uint64_t{0}) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(o), low);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(o + 32), high);
            o += kBlock;
            i += kBlock;
            continue;
        }
        i += scalar::TakeDoubleByteBlock(bytes + i, kBlock, masks.mayLead, charset.forms, &o,
                                         &stopped);
    }
    if (!stopped && i < length) {
        // The masks of the last 64 bytes, of which those before `i` are
        // read already, or of a copy of a text shorter than that.
        const size_t left = length - i;
        uint64_t mayLead;
        if (length >= kBlock) {
            const uint8_t* const last = bytes + length - kBlock;
            mayLead =
                MasksOf(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(last)),
                        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(last + 32)), charset)
                    .mayLead >>
                (kBlock - left);
        } else {
            alignas(32) uint8_t copy[kBlock] = {};
            std::memcpy(copy, bytes + i, left);
            mayLead =
                MasksOf(_mm256_load_si256(reinterpret_cast<const __m256i*>(copy)),
                        _mm256_load_si256(reinterpret_cast<const __m256i*>(copy + 32)), charset)
                    .mayLead;
        }
        i += scalar::TakeDoubleByteBlock(bytes + i, left, mayLead, charset.forms, &o, &stopped);
    }
    *written = static_cast<size_t>(o - out);
    return i;
}

}  // namespace kernels::avx2

#endif
