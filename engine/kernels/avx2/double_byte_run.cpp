// The run of a double-byte charset's characters, 64 bytes at a time with
// AVX2: the bytes that may lead a character found by compares, the
// characters' starts from them (kernels/scalar/double_byte_blocks.h) and the
// places of their forms worked out 16 at a time, then their forms one at a
// time; a block of plain ASCII copied whole. The last block, short, is read
// from a copy with zeros behind it. Compiled for AVX2 function by function,
// and run only where the processor has it (kernels/unicode_chosen_at_start.cpp).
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

// The DoubleBytePlace of each of 16 bytes, from the bytes, the bytes behind
// them and their lead bytes (bit i for byte i).
VARNOKE_AVX2 inline __m256i Places(const uint8_t* p, uint32_t leads) {
    const __m256i firsts =
        _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
    const __m256i pairs = _mm256_or_si256(
        _mm256_slli_epi16(firsts, 8),
        _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 1))));
    const __m256i bits = _mm256_setr_epi16(1, 2, 4, 8, 16, 32, 64, 128, 256, 512, 1024, 2048, 4096,
                                           8192, 16384, -32768);
    const __m256i isLead = _mm256_cmpeq_epi16(
        _mm256_and_si256(_mm256_set1_epi16(static_cast<short>(leads)), bits), bits);
    return _mm256_blendv_epi8(firsts, pairs, isLead);
}

// The characters of the `count` bytes at `p` (64 at most), of which 65 may
// be read, whose bytes that may lead are `mayLead`: their places worked out
// 16 at a time, then their forms one at a time.
VARNOKE_AVX2 inline size_t TakeBlock(const uint8_t* p, size_t count, uint64_t mayLead,
                                     const uint32_t* forms, char** out, bool* stopped) {
    const uint64_t leads = scalar::LeadingBytes(mayLead);
    uint64_t lastLeads;
    const uint64_t starts = scalar::CharacterStarts(leads, count, &lastLeads);
    alignas(32) uint16_t places[kBlock];
    for (int group = 0; group < 4; ++group)
        _mm256_store_si256(reinterpret_cast<__m256i*>(places + 16 * group),
                           Places(p + 16 * group, static_cast<uint32_t>(leads >> 16 * group)));
    return scalar::TakeCharactersAt(places, starts, count, lastLeads, forms, out, stopped);
}

}  // namespace

VARNOKE_AVX2 size_t DecodeDoubleByteRun(const uint8_t* bytes, size_t length,
                                        const DoubleByteForms& charset, char* out,
                                        size_t* written) {
    char* o = out;
    size_t i = 0;
    bool stopped = false;
    // Each block but the last reads the byte behind it.
    while (!stopped && length - i > kBlock) {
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
        i += TakeBlock(bytes + i, kBlock, masks.mayLead, charset.forms, &o, &stopped);
    }
    if (!stopped && i < length) {
        // The last block from a copy, zeros behind it.
        const size_t left = length - i;
        alignas(32) uint8_t last[kBlock + 32] = {};
        std::memcpy(last, bytes + i, left);
        const uint64_t mayLead =
            MasksOf(_mm256_load_si256(reinterpret_cast<const __m256i*>(last)),
                    _mm256_load_si256(reinterpret_cast<const __m256i*>(last + 32)), charset)
                .mayLead;
        i += TakeBlock(last, left, mayLead, charset.forms, &o, &stopped);
    }
    *written = static_cast<size_t>(o - out);
    return i;
}

}  // namespace kernels::avx2

#endif
