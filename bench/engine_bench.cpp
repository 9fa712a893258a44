// Speed of the conversion engine on realistic Japanese text of 1 KB, 1 MB and
// 64 MB: Encode in the four encodings, Decode of the escapes of each encoding
// with its charset selected and with Auto (its readings in the code page and
// as UTF-8), the Unicode Encode, and the detection alone. Beside
// them, naive loops of our own that escape and unescape bytes through 256-entry
// tables, the practical limit of any such conversion.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench_input.h"
#include "charset_detection.h"
#include "convert.h"
#include "summary_reporter.h"
#include "unicode_encode.h"
#include "unicode_readings.h"

namespace {

constexpr size_t kSizes[] = {size_t{1} << 10, size_t{1} << 20, size_t{64} << 20};

// The plain texts and their escapes in each encoding, made once per size.
// Small texts come in many variants, taken in turn, so that no loop can learn
// the branches of one text by heart, as it never could in use.
struct Input {
    std::string text;
    std::string utf8;  // the same text as UTF-8, for the Unicode Encode
    std::string escapes[kCharsetCount];
};

struct Inputs {
    std::vector<Input> variants;
    size_t largest = 0;  // of any text or escapes, for sizing the work areas

    // The variant for iteration `i`.
    const Input& For(size_t i) const { return variants[i % variants.size()]; }
};

const Inputs& InputsOf(size_t size) {
    static std::map<size_t, std::unique_ptr<Inputs>> made;
    std::unique_ptr<Inputs>& inputs = made[size];
    if (!inputs) {
        inputs.reset(new Inputs);
        const unsigned count = size < (size_t{1} << 20) ? 256 : 1;
        for (unsigned v = 0; v < count; ++v) {
            Input input;
            input.text = JapaneseText(size, v);
            std::vector<char> utf8(UnicodeReadingRoom(input.text.size()));
            const UnicodeReading reading =
                ReadUnicode(kCharsetSjis, reinterpret_cast<const uint8_t*>(input.text.c_str()),
                            input.text.size(), utf8.data());
            input.utf8.assign(utf8.data(), reading.length);
            for (int i = 0; i < kCharsetCount; ++i) {
                input.escapes[i] =
                    EncodeWhole(input.text, static_cast<CharsetIndex>(i), kBenchOptions);
                inputs->largest = std::max(inputs->largest, input.escapes[i].size());
            }
            inputs->variants.push_back(std::move(input));
        }
    }
    return *inputs;
}

// Reports the bytes read per iteration (their mean over the variants used).
void CountBytes(benchmark::State& state, size_t totalBytes, size_t workArea) {
    state.SetBytesProcessed(static_cast<int64_t>(totalBytes));
    state.counters["input_bytes"] =
        static_cast<double>(totalBytes) / static_cast<double>(state.iterations());
    if (workArea)
        state.counters["work_area"] = static_cast<double>(workArea);
}

// The reference loops: one table lookup per byte, and no choices beyond it.
struct ReferenceTables {
    char literal[256];  // the byte itself or "+", 0 when it is escaped
    char digits[256][2];
    uint8_t value[256];  // of a hexadecimal digit, 0 for any other byte
    ReferenceTables() : literal(), digits(), value() {
        const char* hex = "0123456789ABCDEF";
        for (int c = 0; c < 256; ++c) {
            digits[c][0] = hex[c >> 4];
            digits[c][1] = hex[c & 15];
            bool unreserved = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                              (c >= '0' && c <= '9') || std::strchr(".-_/:?&=,", c);
            if (c != 0 && unreserved)
                literal[c] = static_cast<char>(c);
        }
        literal[0x20] = '+';  // the space
        for (int i = 0; i < 16; ++i) {
            value[static_cast<unsigned char>(hex[i])] = static_cast<uint8_t>(i);
            value[static_cast<unsigned char>("0123456789abcdef"[i])] = static_cast<uint8_t>(i);
        }
    }
};

const ReferenceTables kReference;

void ReferenceEscape(benchmark::State& state, size_t size) {
    const Inputs& inputs = InputsOf(size);
    std::unique_ptr<char[]> out(new char[3 * size + 1]);
    size_t total = 0, i = 0;
    for (auto _ : state) {
        const std::string& text = inputs.For(i++).text;
        char* o = out.get();
        for (unsigned char c : text) {
            if (kReference.literal[c]) {
                *o++ = kReference.literal[c];
            } else {
                o[0] = '%';
                o[1] = kReference.digits[c][0];
                o[2] = kReference.digits[c][1];
                o += 3;
            }
        }
        *o = '\0';
        total += text.size();
        benchmark::DoNotOptimize(out.get());
        benchmark::ClobberMemory();
    }
    CountBytes(state, total, 0);
}

void ReferenceUnescape(benchmark::State& state, size_t size, CharsetIndex charset) {
    const Inputs& inputs = InputsOf(size);
    std::unique_ptr<char[]> out(new char[inputs.largest + 1]);
    size_t total = 0, i = 0;
    for (auto _ : state) {
        const std::string& encoded = inputs.For(i++).escapes[charset];
        const auto* p = reinterpret_cast<const unsigned char*>(encoded.c_str());
        char* o = out.get();
        while (*p) {
            if (*p == '%') {
                *o++ = static_cast<char>(kReference.value[p[1]] << 4 | kReference.value[p[2]]);
                p += 3;
            } else {
                *o++ = *p == '+' ? ' ' : static_cast<char>(*p);
                ++p;
            }
        }
        *o = '\0';
        total += encoded.size();
        benchmark::DoNotOptimize(out.get());
        benchmark::ClobberMemory();
    }
    CountBytes(state, total, 0);
}

// Takes the answer of a call without copying it.
class DiscardingSink final : public DecodeSink, public EncodeSink {
public:
    bool Take(const DecodedReading& reading) override {
        benchmark::DoNotOptimize(reading.text);
        return true;
    }
    bool Take(const char* text, size_t) override {
        benchmark::DoNotOptimize(text);
        return true;
    }
};

// Encode calls through the engine's entry, as the command line makes them,
// with the memory kept from one call to the next: less the allocation. The
// text is `utf8` with `form` kUtf8 (the command line and the web page), the
// code page's otherwise (the window).
void EncodeRuns(benchmark::State& state, size_t size, CharsetIndex charset, TextForm form) {
    const Inputs& inputs = InputsOf(size);
    const bool unicode = form == TextForm::kUtf8;
    size_t largest = 0;
    for (const Input& input : inputs.variants)
        largest = std::max(largest, (unicode ? input.utf8 : input.text).size());
    EncodeLayout layout;  // only for its size, reported beside the speed
    if (unicode)
        PlanUnicodeEncode(static_cast<int64_t>(largest), charset, &layout);
    else
        PlanEncode(static_cast<int64_t>(largest), charset, &layout);
    ConvertMemory memory;
    DiscardingSink sink;
    const EncodeCallOptions options{charset, kBenchOptions, form};
    auto run = [&](const std::string& text) {
        ::Encode(text.c_str(), text.size(), options, sink, &memory);
    };
    // One run before the clock starts, so that the pages of a fresh work area
    // are not first touched in a timed run (a large text runs only a few times).
    run(unicode ? inputs.For(0).utf8 : inputs.For(0).text);
    size_t total = 0, i = 0;
    for (auto _ : state) {
        const Input& input = inputs.For(i++);
        const std::string& text = unicode ? input.utf8 : input.text;
        run(text);
        total += text.size();
        benchmark::ClobberMemory();
    }
    CountBytes(state, total, layout.size);
}

void Encode(benchmark::State& state, size_t size, CharsetIndex charset) {
    EncodeRuns(state, size, charset, TextForm::kCodePage);
}

// A Decode call of the escapes of `charset`, with that charset selected, or
// with Auto deciding; its readings in the code page, as the box takes them,
// or with `unicode` as UTF-8, as the command line and the web page take them.
void Decode(benchmark::State& state, size_t size, CharsetIndex charset, bool autoDetect,
            bool unicode) {
    const Inputs& inputs = InputsOf(size);
    DecodeLayout layout;  // only for its size, reported beside the speed
    PlanDecode(static_cast<int64_t>(inputs.largest), &layout);
    ConvertMemory memory;
    DiscardingSink sink;
    const DecodeOptions options{autoDetect, charset,
                                unicode ? TextForm::kUtf8 : TextForm::kCodePage};
    auto run = [&](const std::string& encoded) {
        ::Decode(encoded.c_str(), encoded.size(), options, sink, &memory);
    };
    run(inputs.For(0).escapes[charset]);  // touches the fresh pages before the clock starts
    size_t total = 0, i = 0;
    for (auto _ : state) {
        const std::string& encoded = inputs.For(i++).escapes[charset];
        run(encoded);
        total += encoded.size();
        benchmark::ClobberMemory();
    }
    CountBytes(state, total, layout.size);
}

// The Unicode Encode of the same text as UTF-8, as the command line and the
// web page run it.
void EncodeUnicode(benchmark::State& state, size_t size, CharsetIndex charset) {
    EncodeRuns(state, size, charset, TextForm::kUtf8);
}

void Detect(benchmark::State& state, size_t size, CharsetIndex charset) {
    const Inputs& inputs = InputsOf(size);
    size_t total = 0, i = 0;
    for (auto _ : state) {
        const std::string& encoded = inputs.For(i++).escapes[charset];
        benchmark::DoNotOptimize(DetectCharset(encoded.c_str()));
        total += encoded.size();
    }
    CountBytes(state, total, 0);
}

// Registers every benchmark and returns the names without their sizes, in
// the order of registration.
std::vector<std::string> RegisterAll() {
    std::vector<std::string> names;
    for (int s = 0; s < 3; ++s) {
        const size_t size = kSizes[s];
        const std::string suffix = std::string("/") + kSizeNames[s];
        const benchmark::TimeUnit unit = s == 2 ? benchmark::kMillisecond : benchmark::kMicrosecond;
        auto add = [&](const std::string& what, auto function, auto... arguments) {
            benchmark::RegisterBenchmark((what + suffix).c_str(), function, size, arguments...)
                ->Unit(unit);
            if (s == 0)
                names.push_back(what);
        };
        add("Reference/Escape", ReferenceEscape);
        for (int i = 0; i < kCharsetCount; ++i)
            add(std::string("Reference/Unescape/") + CharsetName(static_cast<CharsetIndex>(i)),
                ReferenceUnescape, static_cast<CharsetIndex>(i));
        for (int i = 0; i < kCharsetCount; ++i) {
            const auto charset = static_cast<CharsetIndex>(i);
            const std::string name = CharsetName(charset);
            add("Encode/" + name, Encode, charset);
            add("Decode/" + name, Decode, charset, false, false);
            add("Decode/Auto/" + name, Decode, charset, true, false);
            add("Encode/Unicode/" + name, EncodeUnicode, charset);
            add("Decode/Unicode/" + name, Decode, charset, false, true);
            add("Decode/Unicode/Auto/" + name, Decode, charset, true, true);
            // Detection of UTF-16 escapes ends at the first "%u": nothing to measure.
            if (charset != kCharsetUtf16)
                add("Detect/" + name, Detect, charset);
        }
    }
    return names;
}

}  // namespace

// Five repetitions by default, taken in random turns across the whole run:
// each figure and its reference loop then meet the same moments of a busy
// machine, which halves the spread of the ratios from run to run. Flags given
// on the command line come after these and win.
int main(int argc, char** argv) {
    char repetitions[] = "--benchmark_repetitions=5";
    char interleaving[] = "--benchmark_enable_random_interleaving=true";
    std::vector<char*> arguments(argv, argv + argc);
    arguments.insert(arguments.begin() + 1, {repetitions, interleaving});
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data()))
        return 1;
    SummaryReporter reporter(RegisterAll());
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
