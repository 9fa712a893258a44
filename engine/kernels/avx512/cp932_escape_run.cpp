// The SJIS and EUC paths' run of ASCII and three-byte forms, 64 bytes at a
// time with AVX-512 (BW): the ASCII bytes, the forms' lead bytes and the
// continuation bytes behind them found by compares into masks, and each
// byte's place in the table worked out 32 at a time; each character's
// escapes then taken one at a time (kernels/scalar/cp932_escape_blocks.h).
// The bytes behind the last whole block are taken from the text's last 64;
// a text shorter than a block is loaded under a mask. Compiled for AVX-512
// function by function, and run only where the processor has it
// (kernels/unicode_chosen_at_start.cpp).
#include "kernels/kernels.h"

#if VARNOKE_RUN_TIME_KERNELS
#include <immintrin.h>

#include "kernels/scalar/cp932_escape_blocks.h"

#define VARNOKE_AVX512 __attribute__((target("avx512f,avx512bw,avx512vl,bmi,bmi2,popcnt")))

namespace kernels::avx512 {

namespace {

constexpr size_t kScalarTail = scalar::kScalarEscapeRun;

// The bytes of 64 whose bits under `marks` are `value`.
VARNOKE_AVX512 inline uint64_t Marked(__m512i bytes, char marks, char value) {
    return _mm512_cmpeq_epi8_mask(_mm512_and_si512(bytes, _mm512_set1_epi8(marks)),
                                  _mm512_set1_epi8(value));
}

// The places of 32 bytes' escapes in the table, from the bytes and those
// behind them: a form's unit, or for an ASCII byte (`ascii`, bit i for byte
// i) its place from `asciiPlace`.
VARNOKE_AVX512 inline __m512i Places(__m256i bytes, __m256i second, __m256i third, __mmask32 ascii,
                                     __m512i asciiPlace) {
    const __m512i firsts = _mm512_cvtepu8_epi16(bytes);
    const __m512i low6 = _mm512_set1_epi16(0x3F);
    const __m512i unit = _mm512_or_si512(
        _mm512_or_si512(_mm512_slli_epi16(firsts, 12),
                        _mm512_slli_epi16(_mm512_and_si512(_mm512_cvtepu8_epi16(second), low6), 6)),
        _mm512_and_si512(_mm512_cvtepu8_epi16(third), low6));
    return _mm512_mask_blend_epi16(ascii, unit, _mm512_add_epi16(asciiPlace, firsts));
}

// Which bytes of a block may be read (bit i for byte i), and which of
// those one and two behind them; the others are taken as zeros.
struct Present {
    uint64_t at, second, third;

    Present Shifted(int by) const { return {at >> by, second >> by, third >> by}; }
};

// The places of the 32 bytes at `p` of a block.
VARNOKE_AVX512 inline __m512i PlacesAt(const uint8_t* p, const Present& present, __mmask32 ascii,
                                       __m512i asciiPlace) {
    return Places(_mm256_maskz_loadu_epi8(static_cast<__mmask32>(present.at), p),
                  _mm256_maskz_loadu_epi8(static_cast<__mmask32>(present.second), p + 1),
                  _mm256_maskz_loadu_epi8(static_cast<__mmask32>(present.third), p + 2), ascii,
                  asciiPlace);
}

// The characters of the block at `p` from byte `from` on.
VARNOKE_AVX512 inline size_t TakeBlock(const uint8_t* p, const Present& present, unsigned from,
                                       const Cp932EscapeForms& forms, char** out, bool* stopped) {
    const __m512i bytes = _mm512_maskz_loadu_epi8(present.at, p);
    const __m512i second = _mm512_maskz_loadu_epi8(present.second, p + 1);
    const __m512i third = _mm512_maskz_loadu_epi8(present.third, p + 2);
    scalar::EscapeBlockBytes block;
    // Signed, the ASCII bytes but zero are those above zero.
    block.ascii = _mm512_cmpgt_epi8_mask(bytes, _mm512_setzero_si512());
    const uint64_t below80 = ~_mm512_movepi8_mask(bytes);
    constexpr char kLead = static_cast<char>(0xE0);
    const uint64_t overlong = _mm512_cmpeq_epi8_mask(bytes, _mm512_set1_epi8(kLead)) &
                              _mm512_testn_epi8_mask(second, _mm512_set1_epi8(0x20));
    const char kContinuationMarks = static_cast<char>(0xC0),
               kContinuation = static_cast<char>(0x80);
    block.formStarts = Marked(bytes, static_cast<char>(0xF0), kLead) &
                       Marked(second, kContinuationMarks, kContinuation) &
                       Marked(third, kContinuationMarks, kContinuation) & ~overlong;
    const __m512i asciiPlace = _mm512_set1_epi16(static_cast<short>(forms.ascii));
    _mm512_storeu_si512(block.places,
                        PlacesAt(p, present, static_cast<__mmask32>(below80), asciiPlace));
    _mm512_storeu_si512(
        block.places + 32,
        PlacesAt(p + 32, present.Shifted(32), static_cast<__mmask32>(below80 >> 32), asciiPlace));
    return scalar::EscapeBlock(p, block, from, forms, out, stopped);
}

// EscapeCp932Run of more than kScalarTail bytes, apart, so that a short
// text's call does not pay for this one's registers and stack.
[[gnu::noinline]] VARNOKE_AVX512 size_t EscapeBlocks(const uint8_t* text, size_t length,
                                                     const Cp932EscapeForms& forms, char* out,
                                                     size_t* written) {
    return scalar::EscapeBlocks(
        text, length, forms, out, written,
        [&forms](const uint8_t* p, unsigned from, char** o, bool* stopped) VARNOKE_AVX512 {
            // A block's bytes and the two behind it, the last two at most
            // the text's zero and one behind it.
            constexpr Present kWhole{~uint64_t{0}, ~uint64_t{0}, ~uint64_t{0}};
            return TakeBlock(p, kWhole, from, forms, o, stopped);
        },
        [&forms](const uint8_t* p, size_t count, char** o, bool* stopped) VARNOKE_AVX512 {
            const uint64_t bytes = _bzhi_u64(~uint64_t{0}, static_cast<unsigned>(count));
            return TakeBlock(p, Present{bytes, bytes >> 1, bytes >> 2}, 0, forms, o, stopped);
        });
}

}  // namespace

VARNOKE_AVX512 size_t EscapeCp932Run(const uint8_t* text, size_t length,
                                     const Cp932EscapeForms& forms, char* out, size_t* written) {
    if (length <= kScalarTail)
        return scalar::EscapeCp932Loop(text, length, forms, out, written);
    return EscapeBlocks(text, length, forms, out, written);
}

}  // namespace kernels::avx512

#endif
