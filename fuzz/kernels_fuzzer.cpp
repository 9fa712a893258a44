// Differential fuzzing of the engine's kernels: every vector implementation
// gives exactly what its scalar twin gives, its result and every byte it
// writes up to its zero, on any bytes, at every offset and length of the
// input (and at every alignment, since the vector loads are unaligned), and,
// for a start of the input, in every room; in buffers of exactly that size, so
// that AddressSanitizer sees any read or write outside.
//
// The kernels chosen at run time (percent-decoding by either rules, UTF-8
// validation, detection's plain runs, a --tsv column's plain runs, the runs
// of Shift_JIS and EUC-JP characters, the line feeds of many lines, the
// escapes of the Unicode Encode's runs in SJIS and EUC) are
// compared likewise in every set that this processor runs, on longer slices
// (their widest block is 64 bytes), every byte of their output room included.
//
// Input: any bytes, read as EUC-JP, as UTF-8 and as percent-encoded text. Its
// slices are taken from its first kSliceBytes bytes (kRunTimeSliceBytes for
// the kernels chosen at run time); the whole input is taken too.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "cp932_escapes.h"
#include "double_byte_forms.h"
#include "fuzz_support.h"
#include "kernels/kernels.h"

namespace {

struct Implementation {
    const char* name;
    size_t (*eucToSjis)(const uint8_t* euc, char* out, size_t room);
    size_t (*wellFormedUtf8Length)(const uint8_t* text, size_t length);
    size_t (*utf8ToUtf16)(const char* text, char16_t* out, size_t room);
};

const Implementation kScalar{"scalar", kernels::scalar::EucToSjis,
                             kernels::scalar::WellFormedUtf8Length, kernels::scalar::Utf8ToUtf16};

// The implementations compared with their scalar twins.
const Implementation kVectorSets[] = {
#if VARNOKE_SSE2_KERNELS
    {"sse2", kernels::sse2::EucToSjis, kernels::sse2::WellFormedUtf8Length,
     kernels::sse2::Utf8ToUtf16},
#endif
};

constexpr size_t kSliceBytes = 48;  // three blocks of 16
constexpr size_t kAlignments = 16;

// A slice copied `alignment` bytes into a block that ends with its zero.
class Slice {
public:
    Slice(const uint8_t* bytes, size_t length, size_t alignment)
        : area_(alignment + length + 1), length_(length) {
        data_ = reinterpret_cast<uint8_t*>(area_.data()) + alignment;
        std::memcpy(data_, bytes, length);
    }
    const uint8_t* bytes() const { return data_; }
    const char* text() const { return reinterpret_cast<const char*>(data_); }
    size_t length() const { return length_; }

private:
    ExactArea area_;
    uint8_t* data_;
    size_t length_;
};

std::string Case(const char* kernel, const Implementation& set, const Slice& slice, size_t room) {
    return std::string(kernel) + " " + set.name + " against scalar, bytes " +
           Visible(std::string(slice.text(), slice.length())) + " room " + std::to_string(room);
}

// What EucToSjis wrote in a room of exactly `room` bytes, its zero included,
// and its result.
std::pair<std::string, size_t> EucToSjisIn(const Implementation& set, const Slice& slice,
                                           size_t room) {
    std::vector<char> out(room);
    const size_t written = set.eucToSjis(slice.bytes(), out.data(), room);
    return {std::string(out.data(), std::min(room, written + 1)), written};
}

// What Utf8ToUtf16 wrote in a room of exactly `room` units, and its result
// (which counts the zero).
std::pair<std::u16string, size_t> Utf8ToUtf16In(const Implementation& set, const Slice& slice,
                                                size_t room) {
    std::vector<char16_t> out(room);
    const size_t written = set.utf8ToUtf16(slice.text(), out.data(), room);
    return {std::u16string(out.data(), std::min(room, written)), written};
}

void CompareInRoom(const Implementation& set, const Slice& slice, size_t room) {
    // EucToSjis always has room for its zero.
    if (room > 0) {
        FUZZ_CHECK(EucToSjisIn(set, slice, room) == EucToSjisIn(kScalar, slice, room),
                   Case("EucToSjis", set, slice, room));
    }
    FUZZ_CHECK(Utf8ToUtf16In(set, slice, room) == Utf8ToUtf16In(kScalar, slice, room),
               Case("Utf8ToUtf16", set, slice, room));
}

void Compare(const Implementation& set, const Slice& slice, bool everyRoom) {
    FUZZ_CHECK(set.wellFormedUtf8Length(slice.bytes(), slice.length()) ==
                   kScalar.wellFormedUtf8Length(slice.bytes(), slice.length()),
               Case("WellFormedUtf8Length", set, slice, 0));
    // No character of either kernel takes more room than its bytes, and the
    // zero one more.
    const size_t fullRoom = slice.length() + 1;
    if (!everyRoom) {
        CompareInRoom(set, slice, fullRoom);
        return;
    }
    for (size_t room = 0; room <= fullRoom; ++room)
        CompareInRoom(set, slice, room);
}

constexpr size_t kRunTimeSliceBytes = 150;  // two blocks of 64 and what they read behind
constexpr uint8_t kUnwritten = 0xA5;

// The whole room of PercentDecode (the bytes of the text at most, then two
// zeros), filled with kUnwritten before, and its result.
std::pair<std::string, size_t> PercentDecodeIn(kernels::PercentDecodeKernel kernel,
                                               const Slice& slice) {
    const size_t room = slice.length() + 2;
    std::vector<uint8_t> out(room, kUnwritten);
    const size_t written = kernel(slice.text(), out.data());
    return {std::string(out.begin(), out.end()), written};
}

// The whole room of StandardPercentDecode (the bytes of the text), filled
// with kUnwritten before, and its result.
std::pair<std::string, size_t> StandardPercentDecodeIn(kernels::StandardPercentDecodeKernel kernel,
                                                       const Slice& slice, bool keepPlus) {
    std::vector<uint8_t> out(slice.length(), kUnwritten);
    const size_t written = kernel(slice.text(), slice.length(), out.data(), keepPlus);
    return {std::string(out.begin(), out.end()), written};
}

// The whole room of CopyPlainRun (the bytes of the text), filled with
// kUnwritten before, and its result.
std::pair<std::string, size_t> CopyPlainRunIn(kernels::CopyPlainRunKernel kernel,
                                              const Slice& slice) {
    std::vector<uint8_t> out(slice.length(), kUnwritten);
    const size_t run = kernel(slice.text(), slice.text() + slice.length(), out.data());
    return {std::string(out.begin(), out.end()), run};
}

// Likewise for CopyTsvPlainRun, its output room the bytes of the text.
std::pair<std::string, size_t> CopyTsvPlainRunIn(kernels::CopyTsvPlainRunKernel kernel,
                                                 const Slice& slice, bool cp932) {
    std::string out(slice.length(), static_cast<char>(kUnwritten));
    const size_t run = kernel(slice.text(), slice.length(), &out[0], cp932);
    return {out, run};
}

// What DecodeDoubleByteRun wrote, in a room of exactly 3 bytes a byte and
// one more, and its results.
struct DoubleByteRun {
    std::string written;
    size_t read;

    bool operator==(const DoubleByteRun& other) const {
        return written == other.written && read == other.read;
    }
};

DoubleByteRun DoubleByteRunIn(kernels::DecodeDoubleByteRunKernel kernel,
                              const kernels::DoubleByteForms& charset, const Slice& slice) {
    std::vector<char> out(3 * slice.length() + 1, static_cast<char>(kUnwritten));
    size_t written = 0;
    const size_t read = kernel(slice.bytes(), slice.length(), charset, out.data(), &written);
    return {std::string(out.data(), written), read};
}

// What EscapeCp932Run wrote and read, the text followed by the bytes it may
// read behind it (its zero, then the lead of a form, which must not be
// taken), in a room of exactly 3 characters a byte and kEscapeRunSlack more.
DoubleByteRun EscapeRunIn(kernels::EscapeCp932RunKernel kernel,
                          const kernels::Cp932EscapeForms& forms, const Slice& slice) {
    static_assert(kernels::kEscapeRunReadsBehind == 4, "a zero and three bytes behind");
    ExactArea text(slice.length() + kernels::kEscapeRunReadsBehind);
    std::memcpy(text.data(), slice.bytes(), slice.length());
    std::memcpy(text.data() + slice.length(), "\0\xE6\x97\xA5", 4);
    std::vector<char> out(3 * slice.length() + kernels::kEscapeRunSlack,
                          static_cast<char>(kUnwritten));
    size_t written = 0;
    const size_t read = kernel(reinterpret_cast<const uint8_t*>(text.data()), slice.length(), forms,
                               out.data(), &written);
    return {std::string(out.data(), written), read};
}

// The kernels of each table against their scalar twins.
void CompareRunTime(const kernels::RunTimeKernels& set, const Slice& slice) {
    static const kernels::PercentDecodeKernel scalar = kernels::scalar::PercentDecode;
    const std::string bytes = Visible(std::string(slice.text(), slice.length()));
    FUZZ_CHECK(PercentDecodeIn(set.percentDecode, slice) == PercentDecodeIn(scalar, slice),
               std::string("PercentDecode ") + set.name + " against scalar, bytes " + bytes);
    FUZZ_CHECK(CopyPlainRunIn(set.copyPlainRun, slice) ==
                   CopyPlainRunIn(kernels::scalar::CopyPlainRun, slice),
               std::string("CopyPlainRun ") + set.name + " against scalar, bytes " + bytes);
}

void CompareRunTime(const kernels::UnicodeKernels& set, const Slice& slice) {
    const std::string bytes = Visible(std::string(slice.text(), slice.length()));
    for (const bool keepPlus : {false, true}) {
        FUZZ_CHECK(
            StandardPercentDecodeIn(set.standardPercentDecode, slice, keepPlus) ==
                StandardPercentDecodeIn(kernels::scalar::StandardPercentDecode, slice, keepPlus),
            std::string("StandardPercentDecode ") + set.name + " against scalar, bytes " + bytes +
                (keepPlus ? " keeping +" : ""));
    }
    FUZZ_CHECK(set.wellFormedUtf8Length(slice.bytes(), slice.length()) ==
                   kernels::scalar::WellFormedUtf8Length(slice.bytes(), slice.length()),
               std::string("WellFormedUtf8Length ") + set.name + " against scalar, bytes " + bytes);
    for (const bool cp932 : {false, true}) {
        FUZZ_CHECK(CopyTsvPlainRunIn(set.copyTsvPlainRun, slice, cp932) ==
                       CopyTsvPlainRunIn(kernels::scalar::CopyTsvPlainRun, slice, cp932),
                   std::string("CopyTsvPlainRun ") + set.name + " against scalar, bytes " + bytes);
    }
    for (const kernels::DoubleByteForms* charset : {ShiftJisForms(), EucJpForms()}) {
        FUZZ_CHECK(DoubleByteRunIn(set.decodeDoubleByteRun, *charset, slice) ==
                       DoubleByteRunIn(kernels::scalar::DecodeDoubleByteRun, *charset, slice),
                   std::string("DecodeDoubleByteRun ") + set.name + " against scalar, bytes " +
                       bytes + (charset == EucJpForms() ? " in EUC-JP" : " in Shift_JIS"));
    }
    // Both charsets; both cases and the flags that keep "/", ":", "?" and
    // the like or make a space "+", one set a slice, by its length.
    static const EscapeOptions kOptions[] = {
        {0, 'X'}, {kEscapeSpaceAsPlus | kEscapeKeepQueryMarks, 'x'}, {kEscapeKeepSlashColon, 'X'}};
    const EscapeOptions options = kOptions[slice.length() % 3];
    for (const bool euc : {false, true}) {
        const kernels::Cp932EscapeForms forms = Cp932EscapeFormsFor(euc, options);
        FUZZ_CHECK(EscapeRunIn(set.escapeCp932Run, forms, slice) ==
                       EscapeRunIn(kernels::scalar::EscapeCp932Run, forms, slice),
                   std::string("EscapeCp932Run ") + set.name + " against scalar, bytes " + bytes +
                       (euc ? " in EUC" : " in SJIS") + " flags " + std::to_string(options.flags));
    }
    for (const bool asciiText : {false, true}) {
        const kernels::LineFeeds found = set.findLineFeeds(slice.text(), slice.length(), asciiText);
        const kernels::LineFeeds scalar =
            kernels::scalar::FindLineFeeds(slice.text(), slice.length(), asciiText);
        FUZZ_CHECK(
            found.stop == scalar.stop && found.end == scalar.end && found.count == scalar.count,
            std::string("FindLineFeeds ") + set.name + " against scalar, bytes " + bytes +
                (asciiText ? " as ASCII text" : ""));
    }
}

// Every set but the scalar one of a table, on every offset and length.
template <typename Table>
void FuzzRunTimeKernels(const uint8_t* data, size_t size) {
    const Table* sets;
    const size_t count = kernels::RunnableKernelSets(&sets);
    const size_t sliced = std::min(size, kRunTimeSliceBytes);
    for (size_t i = 1; i < count; ++i) {
        for (size_t start = 0; start <= sliced; ++start) {
            for (size_t length = 0; start + length <= sliced; ++length)
                CompareRunTime(sets[i], Slice(data + start, length, start % kAlignments));
        }
        if (size > sliced)
            CompareRunTime(sets[i], Slice(data, size, 0));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzRunTimeKernels<kernels::RunTimeKernels>(data, size);
    FuzzRunTimeKernels<kernels::UnicodeKernels>(data, size);
    const size_t sliced = std::min(size, kSliceBytes);
    for (const Implementation& set : kVectorSets) {
        for (size_t start = 0; start <= sliced; ++start) {
            for (size_t length = 0; start + length <= sliced; ++length)
                Compare(set, Slice(data + start, length, start % kAlignments), start == 0);
        }
        if (size > sliced)
            Compare(set, Slice(data, size, 0), false);
    }
    return 0;
}
