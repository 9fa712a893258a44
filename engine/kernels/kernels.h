// The engine's hot loops, each a kernel with one implementation per
// instruction set: a scalar twin that every build has, and an SSE2 one where
// the target has SSE2 (x86-64 always; never wasm32). Each implementation is a
// file of its own, kernels/<set>/<kernel>.cpp, and gives exactly what its
// scalar twin gives; fuzz/kernels_fuzzer.cpp compares them on every offset and
// length.
//
// Which implementation the engine runs is chosen here, once, for the whole
// build: namespace `chosen`. Kernels that have AVX2 and AVX-512 versions too
// (built with those instruction sets function by function, so that the build
// needs none of them) are chosen once more, at their first call, from what
// the processor has: `ChosenAtStart` (kernels/chosen_at_start.cpp) and, for
// those only the Unicode front ends run, `UnicodeChosenAtStart`
// (kernels/unicode_chosen_at_start.cpp). Building
// with VARNOKE_SCALAR_ONLY (the CMake option of that name) leaves the scalar
// twins alone, so that the tests run them too.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(__SSE2__) && !defined(VARNOKE_SCALAR_ONLY)
#define VARNOKE_SSE2_KERNELS 1
#endif
#if VARNOKE_SSE2_KERNELS && defined(__x86_64__) && defined(__GNUC__)
#define VARNOKE_RUN_TIME_KERNELS 1
#endif

// The kernels of each implementation; the engine's public functions of the
// same names (decode.h, unicode_readings.h, code_page.h) say what they do.
namespace kernels {

// PercentDecode(text, out, false) of decode.h.
using PercentDecodeKernel = size_t (*)(const char* text, uint8_t* out);
// Percent-decoding as the standard readings do it (standard_readings.h): the
// `length` bytes of `text` (a zero among them is a byte), "%" and two
// hexadecimal digits a byte, any other byte itself, "+" a space unless
// `keepPlus`, into `out`, which has room for `length` bytes; returns how
// many it wrote, and writes nothing past them.
using StandardPercentDecodeKernel = size_t (*)(const char* text, size_t length, uint8_t* out,
                                               bool keepPlus);
using WellFormedUtf8LengthKernel = size_t (*)(const uint8_t* text, size_t length);
// Detection's plain run (charset_detection.cpp): the bytes from `p` up to the
// first "%" or `end`, copied to `out` with "+" made a space, as the decoding
// writes them; returns how many. Writes nothing past them.
using CopyPlainRunKernel = size_t (*)(const char* p, const char* end, uint8_t* out);
// A --tsv column's bytes that are written as they are (the command line's
// tsv_field.cpp): the start of `text` before its first tab, line break,
// backslash or zero byte, and with `cp932` before its first byte from 0x80
// on, copied to `out`; returns how many. Writes nothing past them.
using CopyTsvPlainRunKernel = size_t (*)(const char* text, size_t length, char* out, bool cp932);
// The line feeds at the start of a text, searched for at once with the byte
// that ends the search: a zero byte or a CR (the lines that a reader holds
// whole, and the check of their reading), and with `asciiText` a byte from
// 0x80 on too (many lines of ASCII read in one call, convert.cpp). `stop` is
// where that byte lies, or `length`; `count` the "\n" before it, and `end`
// one past the last of them (0 when none).
struct LineFeeds {
    size_t stop;
    size_t end;
    size_t count;
};
using FindLineFeedsKernel = LineFeeds (*)(const char* text, size_t length, bool asciiText);

// A double-byte charset's characters as the run kernel below reads them
// (double_byte_forms.h makes them for Shift_JIS and EUC-JP): each
// character's UTF-8 form in the low three bytes of a word and the form's
// length in the top one, at DoubleBytePlace of its bytes; 0 where a lead
// byte forms no character with the byte behind it, or where a byte is one
// that the run leaves to the decoder (a zero, one that forms no character,
// one that begins a longer one). The lead bytes are those of the two ranges
// first[i] to first[i] + span[i]; every other byte is a character of its
// own.
struct DoubleByteForms {
    const uint32_t* forms;  // 65536 words
    uint8_t leadFirst[2];
    uint8_t leadSpan[2];
};
// Where the form of a pair stands (a lead byte and the byte behind it): the
// lead byte's row of 256, so that the pairs of a row (the kana, a run of
// kanji) lie together; any other byte's in the first row, below every lead
// byte's.
constexpr uint32_t DoubleBytePlace(uint32_t first, uint32_t second, bool lead) {
    return lead ? first << 8 | second : first;
}
// The run of `length` decoded bytes at `bytes` that `charset` reads
// character by character with no byte waiting at its start, up to the first
// character whose form is 0 or a lead byte at the end; each character's form
// written to `out` as a word of four bytes, so that one byte behind the
// forms may be written too (`out` has 3 bytes a byte and one more). Returns
// how many bytes it read, and in `*written` how many it wrote.
using DecodeDoubleByteRunKernel = size_t (*)(const uint8_t* bytes, size_t length,
                                             const DoubleByteForms& charset, char* out,
                                             size_t* written);

// The escapes that the SJIS and EUC paths of the Unicode Encode write by
// lookup (cp932_escapes.h makes them), one word for each UTF-16 unit: a
// three-byte UTF-8 form's at the unit it names, from U+0800 on; an ASCII
// byte's, under the run's options, at `ascii` and the byte, among the units
// below U+0800 (which no well-formed form names). Up to six characters in
// the low bytes of a word and their count in its top byte, 0 for a form
// that the paths' own rule takes and for the zero byte (never for another
// ASCII byte).
struct Cp932EscapeForms {
    const uint64_t* escapes;
    uint16_t ascii;
};
constexpr size_t kEscapeRunSlack = 8;
constexpr size_t kEscapeRunReadsBehind = 4;
using EscapeCp932RunKernel = size_t (*)(const uint8_t* text, size_t length,
                                        const Cp932EscapeForms& forms, char* out, size_t* written);

namespace scalar {
size_t PercentDecode(const char* text, uint8_t* out);
size_t StandardPercentDecode(const char* text, size_t length, uint8_t* out, bool keepPlus);
size_t EucToSjis(const uint8_t* euc, char* out, size_t room);
size_t WellFormedUtf8Length(const uint8_t* text, size_t length);
size_t CopyPlainRun(const char* p, const char* end, uint8_t* out);
size_t CopyTsvPlainRun(const char* text, size_t length, char* out, bool cp932);
size_t DecodeDoubleByteRun(const uint8_t* bytes, size_t length, const DoubleByteForms& charset,
                           char* out, size_t* written);
size_t EscapeCp932Run(const uint8_t* text, size_t length, const Cp932EscapeForms& forms, char* out,
                      size_t* written);
LineFeeds FindLineFeeds(const char* text, size_t length, bool asciiText);
size_t Utf8ToUtf16(const char* text, char16_t* out, size_t room);  // the native stand-in's
}  // namespace scalar

#if VARNOKE_SSE2_KERNELS
namespace sse2 {
size_t PercentDecode(const char* text, uint8_t* out);
size_t StandardPercentDecode(const char* text, size_t length, uint8_t* out, bool keepPlus);
size_t EucToSjis(const uint8_t* euc, char* out, size_t room);
size_t WellFormedUtf8Length(const uint8_t* text, size_t length);
size_t Utf8ToUtf16(const char* text, char16_t* out, size_t room);
}  // namespace sse2
namespace chosen = sse2;
#else
namespace chosen = scalar;
#endif

#if VARNOKE_RUN_TIME_KERNELS
namespace avx2 {  // with BMI2
size_t PercentDecode(const char* text, uint8_t* out);
size_t StandardPercentDecode(const char* text, size_t length, uint8_t* out, bool keepPlus);
size_t CopyPlainRun(const char* p, const char* end, uint8_t* out);
size_t CopyTsvPlainRun(const char* text, size_t length, char* out, bool cp932);
size_t WellFormedUtf8Length(const uint8_t* text, size_t length);
size_t DecodeDoubleByteRun(const uint8_t* bytes, size_t length, const DoubleByteForms& charset,
                           char* out, size_t* written);
size_t EscapeCp932Run(const uint8_t* text, size_t length, const Cp932EscapeForms& forms, char* out,
                      size_t* written);
LineFeeds FindLineFeeds(const char* text, size_t length, bool asciiText);
}  // namespace avx2
namespace avx512 {  // BW, VL, VBMI and VBMI2, with BMI2
size_t PercentDecode(const char* text, uint8_t* out);
size_t StandardPercentDecode(const char* text, size_t length, uint8_t* out, bool keepPlus);
size_t WellFormedUtf8Length(const uint8_t* text, size_t length);
size_t DecodeDoubleByteRun(const uint8_t* bytes, size_t length, const DoubleByteForms& charset,
                           char* out, size_t* written);
size_t EscapeCp932Run(const uint8_t* text, size_t length, const Cp932EscapeForms& forms, char* out,
                      size_t* written);
LineFeeds FindLineFeeds(const char* text, size_t length, bool asciiText);
}  // namespace avx512
#endif

// Which of the sets beyond SSE2 this processor runs (and the system saves
// the registers of), read once.
struct ProcessorSets {
    bool avx2 = false;    // with BMI2
    bool avx512 = false;  // F, BW, VL, VBMI and VBMI2, with BMI2
};
const ProcessorSets& SetsOfThisProcessor();

// The kernels chosen at run time in two tables, each set's implementations
// and the name of the set ("avx512", "avx2", "sse2" or "scalar"): those that
// every front end runs, the window included, and those that only the front
// ends with Unicode text run (the command line, the page), kept apart so that
// the window links none of them.
struct RunTimeKernels {
    const char* name;
    PercentDecodeKernel percentDecode;
    CopyPlainRunKernel copyPlainRun;
};
struct UnicodeKernels {
    const char* name;
    StandardPercentDecodeKernel standardPercentDecode;
    WellFormedUtf8LengthKernel wellFormedUtf8Length;
    CopyTsvPlainRunKernel copyTsvPlainRun;
    DecodeDoubleByteRunKernel decodeDoubleByteRun;
    FindLineFeedsKernel findLineFeeds;
    EscapeCp932RunKernel escapeCp932Run;
};

// The last, and widest, of the sets that this processor runs
// (kernels/chosen_at_start.cpp, kernels/unicode_chosen_at_start.cpp).
const RunTimeKernels& ChosenAtStart();
const UnicodeKernels& UnicodeChosenAtStart();
// Every set that this processor runs, the scalar one first; returns how many.
size_t RunnableKernelSets(const RunTimeKernels** sets);
size_t RunnableKernelSets(const UnicodeKernels** sets);

// The sets of one table that this processor runs, the scalar one first.
template <typename Table>
struct RunnableSets {
    Table sets[4];
    size_t count = 0;

    void Add(const Table& set) { sets[count++] = set; }
    const Table& Widest() const { return sets[count - 1]; }
};

}  // namespace kernels
