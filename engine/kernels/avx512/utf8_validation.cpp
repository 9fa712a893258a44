// The longest well-formed UTF-8 start of a text, 64 bytes at a time with
// AVX-512 (BW): each block is checked whole, with no step that depends on
// the block before but its last three bytes, by the lookup of three tables
// that tell every pair of a byte and the one before it that UTF-8 forbids
// (the high and low half of the first, the high half of the second), and by
// where three- and four-byte forms need their continuation bytes. The first
// block found ill-formed, and the character that reaches into it, go to the
// scalar scan, which tells where the well-formed start ends. The last block
// is read by a masked load, which reads nothing past the text: the zeros
// behind it end a character cut by the text's end as an ASCII byte would.
// Compiled for AVX-512 function by function, and run only where the
// processor has it (kernels/unicode_chosen_at_start.cpp).
#include "kernels/kernels.h"

#if VARNOKE_RUN_TIME_KERNELS
#include <immintrin.h>

#include "kernels/scalar/utf8_validation.h"

#define VARNOKE_AVX512 __attribute__((target("avx512f,avx512bw,bmi,bmi2,popcnt")))

namespace kernels::avx512 {

namespace {

// What a pair of bytes can do wrong, one bit each.
constexpr uint8_t kTooShort = 1 << 0;      // a lead, then no continuation byte
constexpr uint8_t kTooLong = 1 << 1;       // ASCII, then a continuation byte
constexpr uint8_t kOverlong3 = 1 << 2;     // E0, then 80 to 9F
constexpr uint8_t kTooLarge = 1 << 3;      // F4, then 90 to BF; or F5 and above
constexpr uint8_t kSurrogate = 1 << 4;     // ED, then A0 to BF
constexpr uint8_t kOverlong2 = 1 << 5;     // C0 or C1
constexpr uint8_t kTooLarge1000 = 1 << 6;  // F5 and above, then 80 to 8F
constexpr uint8_t kOverlong4 = 1 << 6;     // F0, then 80 to 8F
constexpr uint8_t kTwoContinuations = 1 << 7;
constexpr uint8_t kCarry = kTooShort | kTooLong | kTwoContinuations;

// A table of 16 bytes, once in each 128-bit lane, for vpshufb.
struct PairTable {
    uint8_t lanes[64];
};

constexpr PairTable LanesOf(const uint8_t (&table)[16]) {
    PairTable t{};
    for (int i = 0; i < 64; ++i)
        t.lanes[i] = table[i % 16];
    return t;
}

constexpr uint8_t kLargeLow = kCarry | kTooLarge | kTooLarge1000;
constexpr uint8_t kContinuation80 =
    kTooLong | kOverlong2 | kTwoContinuations | kOverlong3 | kTooLarge1000 | kOverlong4;
constexpr uint8_t kContinuation90 =
    kTooLong | kOverlong2 | kTwoContinuations | kOverlong3 | kTooLarge;
constexpr uint8_t kContinuationA0 =
    kTooLong | kOverlong2 | kTwoContinuations | kSurrogate | kTooLarge;

// By the high half of the first byte: ASCII, a continuation byte, leads of
// two, three and four bytes.
alignas(64) constexpr PairTable kFirstHigh =
    LanesOf({kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong,
             kTwoContinuations, kTwoContinuations, kTwoContinuations, kTwoContinuations,
             kTooShort | kOverlong2, kTooShort, kTooShort | kOverlong3 | kSurrogate,
             kTooShort | kTooLarge | kTooLarge1000 | kOverlong4});
// By its low half.
alignas(64) constexpr PairTable kFirstLow =
    LanesOf({kCarry | kOverlong3 | kOverlong2 | kOverlong4, kCarry | kOverlong2, kCarry, kCarry,
             kCarry | kTooLarge, kLargeLow, kLargeLow, kLargeLow, kLargeLow, kLargeLow, kLargeLow,
             kLargeLow, kLargeLow, kLargeLow | kSurrogate, kLargeLow, kLargeLow});
// By the high half of the second: ASCII, continuation bytes 80 to 8F, 90 to
// 9F and A0 to BF, a lead.
alignas(64) constexpr PairTable kSecondHigh = LanesOf({kTooShort, kTooShort, kTooShort, kTooShort,
                                                       kTooShort, kTooShort, kTooShort, kTooShort,
                                                       kContinuation80, kContinuation90,
                                                       kContinuationA0, kContinuationA0, kTooShort,
                                                       kTooShort, kTooShort, kTooShort});

VARNOKE_AVX512 inline __m512i Lookup(const PairTable& table, __m512i halves) {
    return _mm512_shuffle_epi8(_mm512_load_si512(table.lanes), halves);
}

// The errors of each byte and the one before it.
VARNOKE_AVX512 inline __m512i PairErrors(__m512i input, __m512i before) {
    const __m512i nibble = _mm512_set1_epi8(0x0F);
    const __m512i high = _mm512_and_si512(_mm512_srli_epi16(before, 4), nibble);
    const __m512i low = _mm512_and_si512(before, nibble);
    const __m512i second = _mm512_and_si512(_mm512_srli_epi16(input, 4), nibble);
    return _mm512_ternarylogic_epi32(Lookup(kFirstHigh, high), Lookup(kFirstLow, low),
                                     Lookup(kSecondHigh, second), 0x80);  // a & b & c
}

// The block's bytes moved on by `kBack` places, the last of the block before
// them first.
template <int kBack>
VARNOKE_AVX512 inline __m512i Before(__m512i input, __m512i previous) {
    // (In its masked form, as the unmasked one's undefined start upsets g++ 12.)
    const __m512i lanes = _mm512_maskz_alignr_epi64(0xFF, input, previous, 6);
    return _mm512_alignr_epi8(input, lanes, 16 - kBack);
}

// Where a block's bytes break UTF-8, given the block before it: each bit of
// a byte an error.
VARNOKE_AVX512 inline __m512i BlockErrors(__m512i input, __m512i previous) {
    const __m512i before1 = Before<1>(input, previous);
    const __m512i errors = PairErrors(input, before1);
    // The third byte of a three- or four-byte form and the fourth of a
    // four-byte one must be continuation bytes, which the pairs tell as two
    // continuation bytes in a row.
    const __m512i third = _mm512_subs_epu8(Before<2>(input, previous),
                                           _mm512_set1_epi8(static_cast<char>(0xE0 - 0x80)));
    const __m512i fourth = _mm512_subs_epu8(Before<3>(input, previous),
                                            _mm512_set1_epi8(static_cast<char>(0xF0 - 0x80)));
    const __m512i needed =
        _mm512_and_si512(_mm512_or_si512(third, fourth), _mm512_set1_epi8(static_cast<char>(0x80)));
    return _mm512_xor_si512(needed, errors);
}

// The scalar scan from the last character that begins before the block at
// `start`, which may reach into it or be cut before it: the bytes before that
// character are whole characters, and it begins at most four bytes back.
size_t ScanFromBlock(const uint8_t* text, size_t length, size_t start) {
    size_t from = start;
    while (from > 0 && start - from < 4) {
        if ((text[--from] & 0xC0) != 0x80)
            break;
    }
    return from + scalar::WellFormedUtf8Length(text + from, length - from);
}

}  // namespace

VARNOKE_AVX512 size_t WellFormedUtf8Length(const uint8_t* text, size_t length) {
    // An escaped text is ASCII: its whole blocks are passed over first, in a
    // loop of their own whose branch is foreseen. Then the block before is
    // ASCII, which needs no more than zeros do.
    size_t i = 0;
    for (; length - i >= 256; i += 256) {
        const __m512i any = _mm512_ternarylogic_epi32(
            _mm512_or_si512(_mm512_loadu_si512(text + i), _mm512_loadu_si512(text + i + 64)),
            _mm512_loadu_si512(text + i + 128), _mm512_loadu_si512(text + i + 192),
            0xFE);  // a | b | c
        if (_mm512_movepi8_mask(any) != 0)
            break;
    }
    while (length - i >= 64 && _mm512_movepi8_mask(_mm512_loadu_si512(text + i)) == 0)
        i += 64;
    __m512i previous = _mm512_setzero_si512();
    // Up to a block of zeros behind the text, so that a character cut at its
    // end is found, at a block's end too. No block is taken apart as ASCII:
    // in decoded text, ASCII and other blocks come in no order a branch
    // could foresee.
    for (; i <= length; i += 64) {
        const size_t left = length - i;
        const __m512i input =
            left >= 64 ? _mm512_loadu_si512(text + i)
                       : _mm512_maskz_loadu_epi8(
                             _bzhi_u64(~uint64_t{0}, static_cast<unsigned>(left)), text + i);
        const __m512i errors = BlockErrors(input, previous);
        if (_mm512_test_epi8_mask(errors, errors) != 0)
            return ScanFromBlock(text, length, i);
        previous = input;
    }
    return length;
}

}  // namespace kernels::avx512

#endif
