// The run of a double-byte charset's characters, 64 bytes at a time with
// AVX-512 (BW and VBMI2): the bytes that may lead a character found by
// compares and the characters' starts from them, as in the AVX2
// implementation (kernels/scalar/double_byte_blocks.h); then each
// character's first byte and the byte behind it packed by vpcompressb, their
// forms gathered 16 at a time, and the bytes of the forms packed and stored.
// A block with a form of 0 goes character by character, and a block of plain
// ASCII is copied whole. The last block, short, is loaded under a mask.
// Compiled for AVX-512 function by function, and run only where the
// processor has it (kernels/unicode_chosen_at_start.cpp).
#include "kernels/kernels.h"

#if VARNOKE_RUN_TIME_KERNELS
#include <immintrin.h>

#include "kernels/scalar/double_byte_blocks.h"

#define VARNOKE_AVX512 __attribute__((target("avx512f,avx512bw,avx512vbmi2,bmi,bmi2,popcnt")))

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

// The forms of the characters `group` * 16 on of those whose first bytes are
// `firsts` and bytes behind them `seconds`, 0 in the lanes that `lanes`
// leaves: the two bytes expanded into the low two of each lane, gathered.
template <int group>
VARNOKE_AVX512 inline __m512i Gather(__m512i firsts, __m512i seconds, __mmask16 lanes,
                                     const uint32_t* forms) {
    const __m512i words = _mm512_or_si512(
        _mm512_maskz_expand_epi8(0x1111111111111111u,
                                 _mm512_maskz_alignr_epi32(0xFFFF, firsts, firsts, 4 * group)),
        _mm512_maskz_expand_epi8(0x2222222222222222u,
                                 _mm512_maskz_alignr_epi32(0xFFFF, seconds, seconds, 4 * group)));
    return _mm512_mask_i32gather_epi32(_mm512_setzero_si512(), lanes, words, forms, 4);
}

// Gather's forms of a group whose lanes are `lanes`, and whether one of
// them is 0, into `none`.
template <int group>
VARNOKE_AVX512 inline __m512i GatherGroup(__m512i firsts, __m512i seconds, uint64_t lanes,
                                          const uint32_t* forms, __mmask16* none) {
    const __mmask16 used = static_cast<__mmask16>(lanes >> 16 * group);
    const __m512i found = Gather<group>(firsts, seconds, used, forms);
    *none |= _mm512_mask_cmpeq_epi32_mask(used, found, _mm512_setzero_si512());
    return found;
}

// The bytes of 16 forms, packed, at `out`; returns how many.
VARNOKE_AVX512 inline size_t StoreForms(__m512i forms, char* out) {
    // Each form's length in its four bytes, against each byte's place.
    const __m512i lengths = _mm512_shuffle_epi8(
        forms, _mm512_set4_epi32(0x0F0F0F0F, 0x0B0B0B0B, 0x07070707, 0x03030303));
    const uint64_t used = _mm512_cmplt_epu8_mask(_mm512_set1_epi32(0x03020100), lengths);
    const size_t count = static_cast<size_t>(_mm_popcnt_u64(used));
    _mm512_mask_storeu_epi8(out, _bzhi_u64(~uint64_t{0}, static_cast<unsigned>(count)),
                            _mm512_maskz_compress_epi8(used, forms));
    return count;
}

// The characters that begin at `starts` in the block `bytes`, whose bytes
// behind them are `behind`, written at `*out`, `*out` advanced; false, with
// nothing written, when one of their forms is 0.
VARNOKE_AVX512 bool TakeGathered(__m512i bytes, __m512i behind, uint64_t starts,
                                 const uint32_t* forms, char** out) {
    const unsigned count = static_cast<unsigned>(_mm_popcnt_u64(starts));
    const __m512i firsts = _mm512_maskz_compress_epi8(starts, bytes);
    const __m512i seconds = _mm512_maskz_compress_epi8(starts, behind);
    const uint64_t lanes = _bzhi_u64(~uint64_t{0}, count);
    const unsigned groups = (count + 15) / 16;
    __mmask16 none = 0;
    __m512i found[4];
    found[0] = GatherGroup<0>(firsts, seconds, lanes, forms, &none);
    if (groups > 1)
        found[1] = GatherGroup<1>(firsts, seconds, lanes, forms, &none);
    if (groups > 2)
        found[2] = GatherGroup<2>(firsts, seconds, lanes, forms, &none);
    if (groups > 3)
        found[3] = GatherGroup<3>(firsts, seconds, lanes, forms, &none);
    if (none != 0)
        return false;
    char* o = *out;
    for (unsigned group = 0; group < groups; ++group)
        o += StoreForms(found[group], o);
    *out = o;
    return true;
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
        const uint64_t mayLead = MayLead(block, charset);
        const uint64_t leads = scalar::LeadingBytes(mayLead);
        const uint64_t lastLeads = leads >> 63;
        if (TakeGathered(block, _mm512_loadu_si512(bytes + i + 1),
                         ~(leads << 1) & ~(lastLeads << 63), charset.forms, &o))
            i += kBlock - lastLeads;
        else
            i += scalar::TakeDoubleByteBlock(bytes + i, mayLead, charset.forms, &o, &stopped);
    }
    if (!stopped && i < length) {
        const size_t left = length - i;
        const uint64_t present = _bzhi_u64(~uint64_t{0}, static_cast<unsigned>(left));
        const __m512i block = _mm512_maskz_loadu_epi8(present, bytes + i);
        const uint64_t mayLead = MayLead(block, charset);
        const uint64_t leads = scalar::LeadingBytes(mayLead);
        if (TakeGathered(block, _mm512_maskz_loadu_epi8(present >> 1, bytes + i + 1),
                         ~(leads << 1) & present, charset.forms, &o)) {
            i = length;
        } else {
            alignas(64) uint8_t last[2 * kBlock];
            _mm512_store_si512(last, block);
            _mm512_store_si512(last + kBlock, _mm512_setzero_si512());
            i += scalar::TakeDoubleByteBlock(last, mayLead, charset.forms, &o, &stopped);
        }
    }
    *written = static_cast<size_t>(o - out);
    return i;
}

}  // namespace kernels::avx512

#endif
