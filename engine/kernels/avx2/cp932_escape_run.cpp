// The SJIS and EUC paths' run of ASCII and three-byte forms, 64 bytes at a
// time with AVX2: the ASCII bytes, the forms' lead bytes and the
// continuation bytes behind them found by compares, and each byte's place
// in the table worked out 16 at a time; each character's escapes then taken
// one at a time (kernels/scalar/cp932_escape_blocks.h). The bytes behind the
// last whole block are taken from the text's last 64; a text shorter than a
// block is loaded under a mask of words (which the bytes behind the text
// allow), its bytes from the text's end on taken as zeros.
// Compiled for AVX2 function by function, and run only where the processor
// has it (kernels/unicode_chosen_at_start.cpp).
#include "kernels/kernels.h"

#if VARNOKE_RUN_TIME_KERNELS
#include <immintrin.h>

#include "kernels/scalar/cp932_escape_blocks.h"

#define VARNOKE_AVX2 __attribute__((target("avx2,bmi,bmi2,popcnt")))

namespace kernels::avx2 {

namespace {

constexpr size_t kScalarTail = scalar::kScalarEscapeRun;

// 32 bytes of a block, those one behind them and those two behind.
struct Bytes32 {
    __m256i at, second, third;
};

// The bytes of 32 whose bits under `marks` are `value`.
VARNOKE_AVX2 inline uint64_t Marked(__m256i bytes, char marks, char value) {
    return static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(
        _mm256_and_si256(bytes, _mm256_set1_epi8(marks)), _mm256_set1_epi8(value))));
}

// The places of 16 bytes' escapes in the table, from the bytes and those
// behind them: a form's unit, or for an ASCII byte its place from `ascii`.
VARNOKE_AVX2 inline __m256i Places(__m128i bytes, __m128i second, __m128i third, __m256i ascii) {
    const __m256i firsts = _mm256_cvtepu8_epi16(bytes);
    const __m256i low6 = _mm256_set1_epi16(0x3F);
    const __m256i unit = _mm256_or_si256(
        _mm256_or_si256(_mm256_slli_epi16(firsts, 12),
                        _mm256_slli_epi16(_mm256_and_si256(_mm256_cvtepu8_epi16(second), low6), 6)),
        _mm256_and_si256(_mm256_cvtepu8_epi16(third), low6));
    return _mm256_blendv_epi8(unit, _mm256_add_epi16(ascii, firsts),
                              _mm256_cmpgt_epi16(_mm256_set1_epi16(0x80), firsts));
}

VARNOKE_AVX2 inline void Describe(const Bytes32& bytes, size_t half, uint16_t ascii,
                                  scalar::EscapeBlockBytes* block) {
    // Signed, the ASCII bytes but zero are those above zero.
    block->ascii |= uint64_t{static_cast<uint32_t>(
                        _mm256_movemask_epi8(_mm256_cmpgt_epi8(bytes.at, _mm256_setzero_si256())))}
                    << 32 * half;
    constexpr char kLeadMarks = static_cast<char>(0xF0), kLead = static_cast<char>(0xE0);
    constexpr char kContinuationMarks = static_cast<char>(0xC0);
    constexpr char kContinuation = static_cast<char>(0x80);
    // An overlong form: 0xE0, then a continuation byte below 0xA0.
    const uint64_t overlong = static_cast<uint32_t>(_mm256_movemask_epi8(
                                  _mm256_cmpeq_epi8(bytes.at, _mm256_set1_epi8(kLead)))) &
                              Marked(bytes.second, 0x20, 0);
    const uint64_t formStarts = Marked(bytes.at, kLeadMarks, kLead) &
                                Marked(bytes.second, kContinuationMarks, kContinuation) &
                                Marked(bytes.third, kContinuationMarks, kContinuation) & ~overlong;
    block->formStarts |= formStarts << 32 * half;
    const __m256i asciiPlace = _mm256_set1_epi16(static_cast<short>(ascii));
    _mm256_storeu_si256(
        reinterpret_cast<__m256i*>(block->places + 32 * half),
        Places(_mm256_castsi256_si128(bytes.at), _mm256_castsi256_si128(bytes.second),
               _mm256_castsi256_si128(bytes.third), asciiPlace));
    _mm256_storeu_si256(
        reinterpret_cast<__m256i*>(block->places + 32 * half + 16),
        Places(_mm256_extracti128_si256(bytes.at, 1), _mm256_extracti128_si256(bytes.second, 1),
               _mm256_extracti128_si256(bytes.third, 1), asciiPlace));
}

VARNOKE_AVX2 inline __m256i Load(const uint8_t* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

// The 32 bytes at `p` of which `count` (below 128) are the text's, zeros in
// place of the others: the words that hold any of them loaded, the text
// being followed by the bytes behind it.
VARNOKE_AVX2 inline __m256i LoadPresent(const uint8_t* p, int count) {
    const __m256i words =
        _mm256_maskload_epi32(reinterpret_cast<const int*>(p),
                              _mm256_cmpgt_epi32(_mm256_set1_epi32(count),
                                                 _mm256_setr_epi32(0, 4, 8, 12, 16, 20, 24, 28)));
    const __m256i places =
        _mm256_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20,
                         21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31);
    return _mm256_and_si256(words,
                            _mm256_cmpgt_epi8(_mm256_set1_epi8(static_cast<char>(count)), places));
}

VARNOKE_AVX2 inline size_t TakeBlock(const uint8_t* p, const Bytes32& low, const Bytes32& high,
                                     unsigned from, const Cp932EscapeForms& forms, char** out,
                                     bool* stopped) {
    scalar::EscapeBlockBytes block;
    block.ascii = 0;
    block.formStarts = 0;
    Describe(low, 0, forms.ascii, &block);
    Describe(high, 1, forms.ascii, &block);
    return scalar::EscapeBlock(p, block, from, forms, out, stopped);
}

VARNOKE_AVX2 inline Bytes32 LoadBytes32(const uint8_t* p) {
    return Bytes32{Load(p), Load(p + 1), Load(p + 2)};
}

VARNOKE_AVX2 inline Bytes32 LoadPresentBytes32(const uint8_t* p, int count) {
    return Bytes32{LoadPresent(p, count), LoadPresent(p + 1, count - 1),
                   LoadPresent(p + 2, count - 2)};
}

// EscapeCp932Run of more than kScalarTail bytes, apart, so that a short
// text's call does not pay for this one's registers and stack.
[[gnu::noinline]] VARNOKE_AVX2 size_t EscapeBlocks(const uint8_t* text, size_t length,
                                                   const Cp932EscapeForms& forms, char* out,
                                                   size_t* written) {
    return scalar::EscapeBlocks(
        text, length, forms, out, written,
        [&forms](const uint8_t* p, unsigned from, char** o, bool* stopped) VARNOKE_AVX2 {
            return TakeBlock(p, LoadBytes32(p), LoadBytes32(p + 32), from, forms, o, stopped);
        },
        [&forms](const uint8_t* p, size_t count, char** o, bool* stopped) VARNOKE_AVX2 {
            const int present = static_cast<int>(count);
            return TakeBlock(p, LoadPresentBytes32(p, present),
                             LoadPresentBytes32(p + 32, present - 32), 0, forms, o, stopped);
        });
}

}  // namespace

VARNOKE_AVX2 size_t EscapeCp932Run(const uint8_t* text, size_t length,
                                   const Cp932EscapeForms& forms, char* out, size_t* written) {
    if (length <= kScalarTail)
        return scalar::EscapeCp932Loop(text, length, forms, out, written);
    return EscapeBlocks(text, length, forms, out, written);
}

}  // namespace kernels::avx2

#endif
