/*
 * Prints the usual console report and keeps, for each full benchmark name, the run with the
 * highest throughput, then sets those figures out as a table. ReportRuns fills the map as results
 * come in, and Finalize reads it to print the summary. Cells are looked up by joining a row's name
 * to a size, and references by passing the row's name through ReferenceOf, so registered names
 * must keep that spelling or their cells stay empty.
 */
#include "summary_reporter.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr double kMiB = 1024.0 * 1024.0;

bool StartsWith(const std::string& text, const char* prefix) {
    // With 0 as the last allowed start, rfind tests the front of the text and does not search
    // further.
    return text.rfind(prefix, 0) == 0;
}

}  // namespace

// A name without a slash is appended whole, because npos + 1 wraps to 0.
std::string ReferenceOf(const std::string& what) {
    if (StartsWith(what, "Encode/"))
        return "Reference/Escape";
    // Decode/<charset>, Decode/Auto/<charset> and Detect/<charset> read the
    // escapes of that charset, as the reference unescaping loop does.
    return "Reference/Unescape/" + what.substr(what.rfind('/') + 1);
}

void SummaryReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        // Aggregate rows such as mean and median are not measurements of their own, and zero
        // iterations would divide by zero below.
        if (run.error_occurred || run.run_type != Run::RT_Iteration || run.iterations == 0)
            continue;
        std::string name = run.benchmark_name();
        auto bytes = run.counters.find("input_bytes");
        if (bytes == run.counters.end())
            continue;
        // With --benchmark_repetitions, the fastest repetition: the others
        // differ from it by what else the machine was doing.
        const Figure figure{run.cpu_accumulated_time / static_cast<double>(run.iterations),
                            bytes->second.value};
        auto known = figures_.find(name);
        if (known == figures_.end() || figure.BytesPerSecond() > known->second.BytesPerSecond())
            figures_[name] = figure;
    }
}

void SummaryReporter::Finalize() {
    ConsoleReporter::Finalize();
    std::FILE* out = stdout;
    std::fflush(out);
    std::fprintf(out,
                 "\nSpeed in MiB/s of input (the fastest repetition), and as a ratio to the "
                 "reference loop on the same input (goal: 0.50 or more).\nLinear cost: time per "
                 "byte at 64 MB over that at "
                 "1 MB (goal: 1.50 or less).\n\n");
    std::fprintf(out, "%-26s", "benchmark");
    for (const char* size : kSizeNames)
        std::fprintf(out, "%12s %6s", size, "ratio");
    std::fprintf(out, "%10s\n", "64MB/1MB");
    for (const std::string& what : rows_) {
        // One measured size is enough for a row; its other sizes then show a dash.
        const bool measured =
            std::any_of(std::begin(kSizeNames), std::end(kSizeNames),
                        [&](const char* size) { return figures_.count(what + "/" + size) != 0; });
        if (!measured)
            continue;  // filtered out of this run
        std::fprintf(out, "%-26s", what.c_str());
        for (const char* size : kSizeNames) {
            auto figure = figures_.find(what + "/" + size);
            auto reference = figures_.find(ReferenceOf(what) + "/" + size);
            if (figure == figures_.end()) {
                std::fprintf(out, "%12s %6s", "-", "");
                continue;
            }
            std::fprintf(out, "%12.1f", figure->second.BytesPerSecond() / kMiB);
            // A reference has no ratio to itself, and a missing reference leaves the column blank
            // but aligned.
            if (StartsWith(what, "Reference/") || reference == figures_.end())
                std::fprintf(out, " %6s", "");
            else
                std::fprintf(out, " %6.2f",
                             figure->second.BytesPerSecond() / reference->second.BytesPerSecond());
        }
        // Throughput is the inverse of time per byte, so small over large gives the growth in
        // cost: 200 MiB/s at 1 MB and 100 MiB/s at 64 MB print 2.00.
        auto small = figures_.find(what + "/1MB");
        auto large = figures_.find(what + "/64MB");
        if (small != figures_.end() && large != figures_.end())
            std::fprintf(out, "%10.2f",
                         small->second.BytesPerSecond() / large->second.BytesPerSecond());
        std::fprintf(out, "\n");
    }
    std::fflush(out);
}
