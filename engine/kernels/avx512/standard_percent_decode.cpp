// Percent-decoding by the standard readings' rules with AVX-512 (BW, VBMI
// for the digits' tables, VBMI2 for vpcompressb), 64 bytes of text at a time
// with no step that depends on the block before but a carry of two bits.
// Under these rules a "%" is never a digit of an escape, so that where the
// escapes start is known from each block alone: a "%" with two hexadecimal
// digits behind it, any other "%" a byte. The last block is read by masked
// loads, which read nothing past the text, and every block is stored by a
// masked store, which writes nothing past its bytes. Compiled for those
// instruction sets function by function, and run only where the processor
// has them (kernels/unicode_chosen_at_start.cpp).
#include "kernels/kernels.h"

#if VARNOKE_RUN_TIME_KERNELS
#include <immintrin.h>

#define VARNOKE_AVX512_DECODE \
    __attribute__((target("avx512f,avx512bw,avx512vbmi,avx512vbmi2,bmi,bmi2,popcnt")))

namespace kernels::avx512 {

namespace {

// The digits' tables, indexed by a byte's low six bits, where "0" to "9",
// "A" to "F" and "a" to "f" fall apart: the byte that is a digit there, and
// its value (the high digit's shifted up); elsewhere a byte that no byte
// with those low bits is.
struct DigitTables {
    char digit[64];
    char value[64];
    char high[64];
};

constexpr DigitTables MakeDigitTables() {
    DigitTables t{};
    for (int i = 0; i < 64; ++i) {
        t.digit[i] = static_cast<char>(i ^ 1);
        t.value[i] = t.high[i] = 0;
    }
    const char* const digits = "0123456789ABCDEFabcdef";
    for (int i = 0; digits[i]; ++i) {
        const int value = i < 16 ? i : i - 6;
        const int at = digits[i] & 0x3F;
        t.digit[at] = digits[i];
        t.value[at] = static_cast<char>(value);
        t.high[at] = static_cast<char>(value << 4);
    }
    return t;
}

alignas(64) constexpr DigitTables kDigitTables = MakeDigitTables();

// A mask of the first `count` bytes of a block.
VARNOKE_AVX512_DECODE inline uint64_t FirstBytes(size_t count) {
    // bzhi keeps every bit from 64 on: no branch on how many escapes a
    // block holds.
    return _bzhi_u64(~uint64_t{0}, static_cast<unsigned>(count < 64 ? count : 64));
}

// A byte of `table` for each byte of `at`, by its low six bits (vpermb; in
// its masked form, as the unmasked one's undefined start upsets g++ 12).
VARNOKE_AVX512_DECODE inline __m512i Lookup(__m512i table, __m512i at) {
    return _mm512_maskz_permutexvar_epi8(~uint64_t{0}, at, table);
}

struct Digits {
    __m512i digit, value, high;
};

// Decodes the block at `p`, `left` bytes before the text's end (the last
// block's bytes behind it read as zeros, which are no digits); `carry` drops
// the digits of an escape that the block before ends with. Returns the
// bytes written.
template <bool kWhole>
VARNOKE_AVX512_DECODE inline size_t DecodeBlock(const char* p, size_t left, uint8_t* out,
                                                const Digits& tables, __m512i plus,
                                                uint64_t* carry) {
    // Whether the byte at p + 65, the second digit of an escape at p + 63,
    // is a hexadecimal digit (none behind the text).
    const bool lastDigit = left > 65 && kDigitTables.digit[p[65] & 0x3F] == p[65];
    const uint64_t within = kWhole ? ~uint64_t{0} : FirstBytes(left);
    __m512i bytes = kWhole ? _mm512_loadu_si512(p) : _mm512_maskz_loadu_epi8(within, p);
    __m512i first =
        kWhole ? _mm512_loadu_si512(p + 1) : _mm512_maskz_loadu_epi8(FirstBytes(left - 1), p + 1);
    __m512i second = kWhole ? _mm512_loadu_si512(p + 2)
                            : _mm512_maskz_loadu_epi8(FirstBytes(left < 2 ? 0 : left - 2), p + 2);
    // Each block read once: without this g++ 12 loads some of them twice,
    // and a load of 64 bytes across two cache lines costs two.
    __asm__("" : "+v"(bytes), "+v"(first), "+v"(second));
    const uint64_t percents = _mm512_cmpeq_epi8_mask(bytes, _mm512_set1_epi8('%'));
    // The bytes behind the "%"s that are digits, from those at p + 1 alone
    // and the one at p + 65: the second digits are the first moved on.
    const uint64_t firstDigits = _mm512_cmpeq_epi8_mask(Lookup(tables.digit, first), first);
    const uint64_t secondDigits = firstDigits >> 1 | uint64_t{lastDigit} << 63;
    const uint64_t escapes = percents & firstDigits & secondDigits;
    const __m512i value = _mm512_or_si512(Lookup(tables.high, first), Lookup(tables.value, second));
    const uint64_t pluses = _mm512_cmpeq_epi8_mask(bytes, _mm512_set1_epi8('+'));
    const __m512i merged =
        _mm512_mask_mov_epi8(_mm512_mask_mov_epi8(bytes, pluses, plus), escapes, value);
    const uint64_t kept = ~(escapes << 1 | escapes << 2 | *carry) & within;
    *carry = escapes >> 62 | escapes >> 63;
    const size_t count = static_cast<size_t>(_mm_popcnt_u64(kept));
    _mm512_mask_storeu_epi8(out, FirstBytes(count), _mm512_maskz_compress_epi8(kept, merged));
    return count;
}

}  // namespace

VARNOKE_AVX512_DECODE size_t StandardPercentDecode(const char* text, size_t length, uint8_t* out,
                                                   bool keepPlus) {
    const Digits tables{_mm512_load_si512(kDigitTables.digit),
                        _mm512_load_si512(kDigitTables.value),
                        _mm512_load_si512(kDigitTables.high)};
    const __m512i plus = _mm512_set1_epi8(keepPlus ? '+' : ' ');
    uint64_t carry = 0;
    uint8_t* o = out;
    size_t i = 0;
    // A whole block reads the two bytes behind it.
    for (; length - i >= 66; i += 64)
        o += DecodeBlock<true>(text + i, length - i, o, tables, plus, &carry);
    for (; i < length; i += 64)
        o += DecodeBlock<false>(text + i, length - i, o, tables, plus, &carry);
    return static_cast<size_t>(o - out);
}

}  // namespace kernels::avx512

#endif
