// A 50 MB text through the engine: in each encoding, Encode takes the whole
// text and Decode of its result, with that encoding selected, gives the text
// back byte for byte. Prints the work area of every run, the time it took and
// the peak memory of the process; fails only when something was lost.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "bench_input.h"

namespace {

constexpr size_t kTextBytes = size_t{50} << 20;
constexpr double kMiB = 1024.0 * 1024.0;

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double PeakMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // reported in KiB
}

// The first byte at which two texts part, or their common length.
size_t FirstDifference(const std::string& a, const std::string& b) {
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    return i;
}

}  // namespace

int main() {
    const std::string text = JapaneseText(kTextBytes);
    std::printf("text: %zu bytes of Shift_JIS\n", text.size());
    int passed = 0, failed = 0;
    for (int i = 0; i < kCharsetCount; ++i) {
        const auto charset = static_cast<CharsetIndex>(i);
        EncodeLayout encodeLayout;
        PlanEncode(static_cast<int64_t>(text.size()), charset, &encodeLayout);
        auto start = std::chrono::steady_clock::now();
        const std::string encoded = EncodeWhole(text, charset, kBenchOptions);
        double encodeSeconds = SecondsSince(start);

        DecodeLayout decodeLayout;
        bool decodable = PlanDecode(static_cast<int64_t>(encoded.size()), &decodeLayout);
        start = std::chrono::steady_clock::now();
        const std::string decoded = decodable ? DecodeWhole(encoded, charset) : "";
        double decodeSeconds = SecondsSince(start);

        bool whole = decoded == text;
        std::printf(
            "%-5s encode: %zu characters, work area %.0f MiB, %.2f s; decode: work area %.0f "
            "MiB, %.2f s; %s\n",
            CharsetName(charset), encoded.size(), encodeLayout.size / kMiB, encodeSeconds,
            decodable ? decodeLayout.size / kMiB : 0.0, decodeSeconds,
            whole ? "text back whole" : "TEXT LOST");
        if (!whole)
            std::printf("      decoded %zu bytes, first difference at byte %zu\n", decoded.size(),
                        FirstDifference(decoded, text));
        (whole ? passed : failed)++;
    }
    std::printf("peak memory of the process: %.0f MiB\n", PeakMiB());
    std::printf("%d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}
