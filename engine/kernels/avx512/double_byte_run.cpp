// The run of a double-byte charset's characters, 64 bytes at a time with
// AVX-512 (BW, VL, VBMI2 for vpcompressw): the bytes that may lead a
// character found by compares, the characters' starts from them
// (kernels/scalar/double_byte_blocks.h) and the places of their forms worked
// out for the whole block and gathered in order, then their forms two at a
// time; a block of plain ASCII copied whole. The last block,
// short, is loaded under a mask. Compiled for AVX-512 function by function,
// and run only where the processor has it (kernels/unicode_chosen_at_start.cpp).
#include "kernels/kernels.h"

#if VARNOKE_RUN_TIME_KERNELS
#include <immintrin.h>

#include "kernels/scalar/double_byte_blocks.h"

#define VARNOKE_AVX512 \
    __attribute__((target("avx512f,avx512bw,avx512vl,avx512vbmi2,bmi,bmi2,popcnt")))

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

// The DoubleBytePlace of each of 32 bytes, from the bytes, the bytes behind
// them and their lead bytes.
VARNOKE_AVX512 inline __m512i Places(__m256i bytes, __m256i behind, __mmask32 leads) {
    const __m512i firsts = _mm512_cvtepu8_epi16(bytes);
    return _mm512_mask_blend_epi16(
        leads, firsts,
        _mm512_or_si512(_mm512_maskz_slli_epi16(~__mmask32{0}, firsts, 8),
                        _mm512_cvtepu8_epi16(behind)));
}

// The places of the characters of the `count` bytes (64 at most) at `p`,
// `begin` bytes into `run`, whose bytes may be read under `present` (bit i
// for p[i]), compressed (vpcompressw) into `places` in order; 64 words may
// be written there.
VARNOKE_AVX512 inline scalar::GatheredBlock GatherPlaces(const uint8_t* run, size_t begin,
                                                         size_t count, uint64_t present,
                                                         const DoubleByteForms& charset,
                                                         uint16_t* places) {
    const uint8_t* const p = run + begin;
    const uint64_t leads =
        scalar::LeadingBytes(MayLead(_mm512_maskz_loadu_epi8(present, p), charset));
    scalar::GatheredBlock block;
    block.begin = begin;
    block.starts = scalar::CharacterStarts(leads, count, &block.lastLeads);
    // The bytes behind are read only where they are present.
    const uint64_t behind = present >> 1;
    const __mmask32 lowStarts = static_cast<__mmask32>(block.starts);
    const __mmask32 highStarts = static_cast<__mmask32>(block.starts >> 32);
    const __m512i low = Places(_mm256_maskz_loadu_epi8(static_cast<__mmask32>(present), p),
                               _mm256_maskz_loadu_epi8(static_cast<__mmask32>(behind), p + 1),
                               static_cast<__mmask32>(leads));
    const __m512i high =
        Places(_mm256_maskz_loadu_epi8(static_cast<__mmask32>(present >> 32), p + 32),
               _mm256_maskz_loadu_epi8(static_cast<__mmask32>(behind >> 32), p + 33),
               static_cast<__mmask32>(leads >> 32));
    const size_t lowCount = static_cast<size_t>(_mm_popcnt_u32(lowStarts));
    _mm512_storeu_si512(places, _mm512_maskz_compress_epi16(lowStarts, low));
    _mm512_storeu_si512(places + lowCount, _mm512_maskz_compress_epi16(highStarts, high));
    block.characters = lowCount + static_cast<size_t>(_mm_popcnt_u32(highStarts));
    return block;
}

// The characters of the `count` bytes at `p` (64 at most), whose bytes may
// be read under `present`; returns the bytes they take.
VARNOKE_AVX512 inline size_t TakeBlock(const uint8_t* p, size_t count, uint64_t present,
                                       const DoubleByteForms& charset, char** out, bool* stopped) {
    alignas(64) uint16_t places[kBlock];
    const scalar::GatheredBlock block = GatherPlaces(p, 0, count, present, charset, places);
    return scalar::TakeGatheredBlocks(places, block.characters, &block, count - block.lastLeads,
                                      charset.forms, out, stopped);
}

// The characters of kBlocksAtOnce blocks, each behind the characters of the
// one before: the places of all gathered before any of their forms is looked
// up, in one loop, so that the work of a block and the loop's last step
// (whose branch the processor cannot foresee) come a fraction as often.
// kBlocksAtOnce * 64 bytes may be read at `p`.
constexpr size_t kBlocksAtOnce = 2;  // more are no faster

VARNOKE_AVX512 inline size_t TakeBlocks(const uint8_t* p, const DoubleByteForms& charset,
                                        char** out, bool* stopped) {
    alignas(64) uint16_t places[kBlocksAtOnce * kBlock];
    scalar::GatheredBlock blocks[kBlocksAtOnce];
    size_t characters = 0, at = 0;
    for (size_t b = 0; b < kBlocksAtOnce; ++b) {
        blocks[b] = GatherPlaces(p, at, kBlock, ~uint64_t{0}, charset, places + characters);
        characters += blocks[b].characters;
        at += kBlock - blocks[b].lastLeads;
    }
    return scalar::TakeGatheredBlocks(places, characters, blocks, at, charset.forms, out, stopped);
}

}  // namespace

VARNOKE_AVX512 size_t DecodeDoubleByteRun(const uint8_t* bytes, size_t length,
                                          const DoubleByteForms& charset, char* out,
                                          size_t* written) {
    char* o = out;
    size_t i = 0;
    bool stopped = false;
    while (!stopped && length - i >= kBlock) {
        const __m512i block = _mm512_loadu_si512(bytes + i);
        // Signed, the ASCII bytes but zero are those above zero.
        if (_mm512_cmpgt_epi8_mask(block, _mm512_setzero_si512()) == ~uint64_t{0}) {
            _mm512_storeu_si512(o, block);
            o += kBlock;
            i += kBlock;
            continue;
        }
        i += length - i >= kBlocksAtOnce * kBlock
                 ? TakeBlocks(bytes + i, charset, &o, &stopped)
                 : TakeBlock(bytes + i, kBlock, ~uint64_t{0}, charset, &o, &stopped);
    }
    if (!stopped && i < length) {
        const size_t left = length - i;
        i += TakeBlock(bytes + i, left, _bzhi_u64(~uint64_t{0}, static_cast<unsigned>(left)),
                       charset, &o, &stopped);
    }
    *written = static_cast<size_t>(o - out);
    return i;
}

}  // namespace kernels::avx512

#endif
