// Speed of the standard readings beside the window's readings of the same
// escapes (1 MB of Japanese text escaped in each charset), and of the best
// reading (every charset read, ranked, and the parts read on their own)
// beside the three readings alone. Figures, never a pass or a failure.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench_input.h"
#include "best_reading.h"
#include "decode.h"
#include "standard_readings.h"
#include "unicode_readings.h"

namespace {

constexpr size_t kSize = size_t{1} << 20;

const std::string& EscapesOf(CharsetIndex charset) {
    static std::string escapes[kCharsetCount];
    if (escapes[charset].empty())
        escapes[charset] = EncodeWhole(JapaneseText(kSize), charset, kBenchOptions);
    return escapes[charset];
}

void Report(benchmark::State& state, const std::string& text) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void WindowReading(benchmark::State& state, CharsetIndex charset) {
    const std::string& text = EscapesOf(charset);
    std::vector<char> out(UnicodeReadingRoom(text.size()));
    std::vector<uint8_t> bytes(text.size() + 1);
    for (auto _ : state) {
        if (charset == kCharsetUtf8) {
            const size_t length = PercentDecode(text.c_str(), bytes.data(), false);
            benchmark::DoNotOptimize(ReadUnicode(charset, bytes.data(), length, out.data()));
        } else {
            benchmark::DoNotOptimize(
                ReadEscapedUnicode(charset, text.c_str(), text.size(), out.data()));
        }
    }
    Report(state, text);
}

void StandardReadingOf(benchmark::State& state, CharsetIndex charset) {
    const std::string& text = EscapesOf(charset);
    std::vector<char> out(StandardReadingRoom(text.size()));
    for (auto _ : state)
        benchmark::DoNotOptimize(
            ReadStandard(charset, text.data(), text.size(), StandardOptions{false}, out.data()));
    Report(state, text);
}

// The three readings that detection needs, without ranking.
void ThreeReadings(benchmark::State& state, CharsetIndex charset) {
    const std::string& text = EscapesOf(charset);
    std::vector<char> out(StandardReadingRoom(text.size()));
    for (auto _ : state)
        for (CharsetIndex c : {kCharsetSjis, kCharsetEuc, kCharsetUtf8})
            benchmark::DoNotOptimize(
                ReadStandard(c, text.data(), text.size(), StandardOptions{false}, out.data()));
    Report(state, text);
}

void Best(benchmark::State& state, CharsetIndex charset) {
    const std::string& text = EscapesOf(charset);
    std::vector<char> out(BestReadingRoom(text.size()));
    std::vector<char> scratch(BestReadingScratchRoom(text.size()));
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadBest(text.data(), text.size(), StandardOptions{false},
                                          out.data(), scratch.data(), nullptr));
    Report(state, text);
}

// The same text as lines of an access log, about 100 bytes each, ending
// before an escape: short texts are read part by part and ranked part by part.
const std::vector<std::string>& LinesOf(CharsetIndex charset) {
    static std::vector<std::string> lines[kCharsetCount];
    if (lines[charset].empty()) {
        const std::string& text = EscapesOf(charset);
        for (size_t start = 0; start < text.size();) {
            size_t end = start + 100 < text.size() ? text.find('%', start + 100) : text.size();
            if (end == std::string::npos)
                end = text.size();
            lines[charset].push_back(text.substr(start, end - start));
            start = end;
        }
    }
    return lines[charset];
}

void ReportLines(benchmark::State& state, CharsetIndex charset) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * EscapesOf(charset).size()));
}

// Every charset's reading of each line: what the best reading needs before ranking.
void ThreeReadingsOfLines(benchmark::State& state, CharsetIndex charset) {
    std::vector<char> out(StandardReadingRoom(256));
    for (auto _ : state)
        for (const std::string& line : LinesOf(charset))
            for (CharsetIndex c : {kCharsetSjis, kCharsetEuc, kCharsetUtf8})
                benchmark::DoNotOptimize(
                    ReadStandard(c, line.data(), line.size(), StandardOptions{false}, out.data()));
    ReportLines(state, charset);
}

using BestReader = BestReading (*)(const char* text, size_t length, StandardOptions options,
                                   char* out, char* scratch, PartCharset* parts);

// The best reading of each line by `read`: ReadBest, or ReadBestCandidates as
// the command line and the page read a line (the readings with U+FFFD left
// unfinished where they cannot matter).
void BestOfLinesBy(benchmark::State& state, CharsetIndex charset, BestReader read) {
    std::vector<char> out(BestReadingRoom(256));
    std::vector<char> scratch(BestReadingScratchRoom(256));
    std::vector<PartCharset> parts(PartListRoom(256));
    for (auto _ : state)
        for (const std::string& line : LinesOf(charset))
            benchmark::DoNotOptimize(read(line.data(), line.size(), StandardOptions{false},
                                          out.data(), scratch.data(), parts.data()));
    ReportLines(state, charset);
}

void BestOfLines(benchmark::State& state, CharsetIndex charset) {
    BestOfLinesBy(state, charset, ReadBest);
}

void CandidatesOfLines(benchmark::State& state, CharsetIndex charset) {
    BestOfLinesBy(state, charset, ReadBestCandidates);
}

void Register() {
    for (CharsetIndex charset : {kCharsetSjis, kCharsetEuc, kCharsetUtf8}) {
        const std::string name = CharsetName(charset);
        benchmark::RegisterBenchmark(("WindowReading/" + name).c_str(), WindowReading, charset);
        benchmark::RegisterBenchmark(("StandardReading/" + name).c_str(), StandardReadingOf,
                                     charset);
        benchmark::RegisterBenchmark(("ThreeReadings/" + name).c_str(), ThreeReadings, charset);
        benchmark::RegisterBenchmark(("BestReading/" + name).c_str(), Best, charset);
        benchmark::RegisterBenchmark(("ThreeReadingsOfLines/" + name).c_str(), ThreeReadingsOfLines,
                                     charset);
        benchmark::RegisterBenchmark(("BestOfLines/" + name).c_str(), BestOfLines, charset);
        benchmark::RegisterBenchmark(("CandidatesOfLines/" + name).c_str(), CandidatesOfLines,
                                     charset);
    }
}

}  // namespace

int main(int argc, char** argv) {
    Register();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
