// The console report, followed by a summary: every engine figure beside the
// reference loop on the same input, and how its time per byte grows from
// 1 MB to 64 MB. Of repeated runs (--benchmark_repetitions), the fastest counts.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

// Benchmarks are named "<what>/<size>", the size one of kSizeNames; each sets
// the counter "input_bytes" to the bytes that one iteration reads.
constexpr const char* kSizeNames[] = {"1KB", "1MB", "64MB"};

// The reference loop that an engine benchmark is measured against.
std::string ReferenceOf(const std::string& what);

class SummaryReporter : public benchmark::ConsoleReporter {
public:
    // `rows`: each "<what>" once, in the order the summary lists them (runs
    // taken in random turns come in no order).
    explicit SummaryReporter(std::vector<std::string> rows) : rows_(std::move(rows)) {}
    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

private:
    struct Figure {
        double secondsPerIteration;
        double bytesPerIteration;
        double BytesPerSecond() const { return bytesPerIteration / secondsPerIteration; }
    };
    std::vector<std::string> rows_;
    std::map<std::string, Figure> figures_;  // by full name
};
