// EUC-JP to Shift_JIS 16 bytes at a time with SSE2, where a block holds whole
// characters and no single shift; the scalar steps elsewhere.
#include "kernels/kernels.h"

#if VARNOKE_SSE2_KERNELS
#include <emmintrin.h>

#include <algorithm>
#include <cstring>

#include "kernels/scalar/euc_to_sjis.h"

namespace kernels::sse2 {

namespace {

constexpr size_t kEucBlock = 16;

// The bytes of a 16-bit mask, each 0xFF where its bit is set.
__m128i ByteMask(unsigned bits) {
    __m128i spread = _mm_cvtsi32_si128(static_cast<int>(bits));
    spread = _mm_unpacklo_epi8(spread, spread);
    spread = _mm_unpacklo_epi16(spread, spread);
    spread = _mm_unpacklo_epi32(spread, spread);  // the low byte 8 times, then the high one
    const __m128i bit = _mm_setr_epi8(1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8, 16, 32, 64, -128);
    return _mm_cmpeq_epi8(_mm_and_si128(spread, bit), bit);
}

// An unsigned byte-wise a > b.
__m128i Above(__m128i a, __m128i b) {
    return _mm_andnot_si128(_mm_cmpeq_epi8(_mm_max_epu8(b, a), b), _mm_set1_epi8(-1));
}

// Converts the 16 bytes at `euc`, which start a character and hold no zero,
// as far as the block holds whole characters and no single shift, and returns
// how many bytes it took (its output is as long). A pair and a byte copied as
// it is have the same length in both encodings, so the block needs no
// reordering: each byte is the lead of a pair, its trail, or itself. In a run
// of pair bytes (0xA1 to 0xFE), the bytes at even distances from its start
// are leads, but the last of an odd run is a byte of its own.
size_t EucBlockToSjis(const uint8_t* euc, char* out) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(euc));
    const __m128i span = _mm_set1_epi8(0xFE - 0xA1);
    const __m128i offsets = _mm_sub_epi8(bytes, _mm_set1_epi8(static_cast<char>(0xA1)));
    const unsigned pairBytes =
        static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_max_epu8(offsets, span), span)));
    const unsigned shifts = static_cast<unsigned>(_mm_movemask_epi8(
        _mm_cmpeq_epi8(bytes, _mm_set1_epi8(static_cast<char>(kEucSingleShift2)))));

    // Adding a run's first bit carries through the run and clears it.
    const unsigned runStarts = pairBytes & ~(pairBytes << 1);
    const unsigned evenRuns = pairBytes & ~(pairBytes + (runStarts & 0x5555));
    const unsigned leadPlaces = (evenRuns & 0x5555) | (pairBytes & ~evenRuns & 0xAAAA);
    const unsigned leads = leadPlaces & (pairBytes >> 1);

    // A lead in the last place waits for its trail in the next block, and a
    // single shift for the character behind it: the block ends before either.
    unsigned taken = leadPlaces & 0x8000 ? 15 : 16;
    if (shifts)
        taken = std::min(taken, static_cast<unsigned>(__builtin_ctz(shifts)));

    // Every byte converted as a lead, and as a trail after the byte before it.
    const __m128i low7 = _mm_set1_epi8(0x7F);
    const __m128i halfRows = _mm_and_si128(
        _mm_srli_epi16(_mm_sub_epi8(_mm_and_si128(bytes, low7), _mm_set1_epi8(0x21)), 1), low7);
    __m128i asLead = _mm_add_epi8(halfRows, _mm_set1_epi8(static_cast<char>(0x81)));
    asLead = _mm_add_epi8(
        asLead,
        _mm_and_si128(Above(asLead, _mm_set1_epi8(static_cast<char>(0x9F))), _mm_set1_epi8(0x40)));
    const __m128i before = _mm_slli_si128(bytes, 1);
    const __m128i one = _mm_set1_epi8(1);
    const __m128i oddRow = _mm_cmpeq_epi8(_mm_and_si128(before, one), one);
    __m128i asTrail = _mm_add_epi8(
        _mm_and_si128(bytes, low7),
        _mm_sub_epi8(_mm_set1_epi8(0x7D), _mm_and_si128(oddRow, _mm_set1_epi8(0x7D - 0x1F))));
    asTrail = _mm_sub_epi8(asTrail, Above(asTrail, _mm_set1_epi8(0x7E)));  // + 1 past 0x7E

    const __m128i leadMask = ByteMask(leads);
    const __m128i trailMask = ByteMask(leads << 1);
    __m128i sjis = _mm_or_si128(_mm_and_si128(leadMask, asLead), _mm_andnot_si128(leadMask, bytes));
    sjis = _mm_or_si128(_mm_and_si128(trailMask, asTrail), _mm_andnot_si128(trailMask, sjis));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), sjis);
    return taken;
}

}  // namespace

size_t EucToSjis(const uint8_t* euc, char* out, size_t room) {
    size_t written = 0;
    const uint8_t* p = euc;
    // Blocks while 16 bytes of text and more than 16 of room are left, with a
    // character by itself where a block takes none.
    const uint8_t* const end = euc + std::strlen(reinterpret_cast<const char*>(euc));
    while (static_cast<size_t>(end - p) >= kEucBlock && written + kEucBlock < room) {
        const size_t taken = EucBlockToSjis(p, out + written);
        p += taken;
        written += taken;
        if (taken == 0 && !scalar::EucCharacterToSjis(p, out, room, written))
            break;
    }
    return scalar::FinishEucToSjis(p, out, room, written);
}

}  // namespace kernels::sse2

#endif
