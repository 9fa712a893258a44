// Measures varnoke.exe from outside, as a user meets it: the time from
// starting a program to its visible dialog, and Encode and Decode of a large
// text through the real window with the memory the process used for them.
//   footprint_probe start RUNS EXE CAPTION [EXE CAPTION ...]
//                              start times in ms and their median, per program
//   footprint_probe convert EXE DECODE_KIB ENCODE_KIB RUNS
//                              Decode and Encode figures, sizes in KiB
// Every run starts a fresh copy of the program in a folder of its own, so no
// settings file of an earlier run is read.
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ansi_text.h"
#include "varnoke_window.h"

namespace {

constexpr double kMiB = 1024.0 * 1024.0;

double Now() {
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER count;
    QueryPerformanceCounter(&count);
    return static_cast<double>(count.QuadPart) / static_cast<double>(frequency.QuadPart);
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Starts a copy of the program and waits for its visible dialog; the seconds
// from the start to the dialog, or a negative number when none came within
// 30 s. Closed and waited for at the end, so the next run starts on a quiet
// server.
double StartAndWait(VarnokeWindow* program, const char* exe, const char* caption) {
    program->SetDialog(caption, false);
    program->SetEndWait(5000);
    std::string error;
    if (!program->Copy(exe, nullptr, &error))
        return -1;
    const double start = Now();
    if (!program->Launch(&error) || !program->WaitShown(&error))
        return -1;
    return Now() - start;
}

struct Memory {
    double peakMiB;
    double currentMiB;
};

Memory MemoryOf(HANDLE process) {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(process, &counters, sizeof counters);
    return {counters.PeakWorkingSetSize / kMiB, counters.WorkingSetSize / kMiB};
}

// Shift_JIS prose with some ASCII in lines of about 60 bytes, exactly
// `bytes` long and ending in no line break; written here in UTF-8 and turned
// into code page 932.
std::string JapaneseText(size_t bytes) {
    static const char* const pieces[] = {
        "日本語の文章を変換します。", "URLエンコード", " test 2026 ",      "東京都千代田区",
        "「半角ｶﾀｶﾅ」と全角カタカナ", "abc=1&def=2",   "漢字、ひらがな。",
    };
    std::vector<std::string> sjis;
    for (const char* piece : pieces)
        sjis.push_back(Ansi(piece));
    std::string text;
    text.reserve(bytes);
    size_t lineStart = 0;
    for (size_t i = 0;; i = (i * 5 + 3) % sjis.size()) {
        const bool lineFull = text.size() - lineStart > 60;
        if (text.size() + sjis[i].size() + (lineFull ? 2 : 0) > bytes - 1)
            break;
        if (lineFull) {
            text += "\r\n";
            lineStart = text.size();
        }
        text += sjis[i];
    }
    text.append(bytes - text.size(), 'a');
    return text;
}

// The text escaped byte by byte, letters and digits kept and its line breaks
// left as they are, as escaped lines pasted from a log: Decode gives the text
// back, and no line of the upper box is long.
std::string EscapedLines(const std::string& text) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (char c : text) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if ((byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') ||
            (byte >= 'a' && byte <= 'z') || byte == '\r' || byte == '\n') {
            out.push_back(c);
        } else {
            out.push_back('%');
            out.push_back(digits[byte >> 4]);
            out.push_back(digits[byte & 0x0F]);
        }
    }
    return out;
}

// Each program is started once untimed, so that none is timed while its DLLs
// are read for the first time; then the programs take turns, so that a change
// in the machine's load falls on all of them alike. One line per program: its
// times in ms, then its median.
int StartTimes(int runs, int programs, char** exeAndCaption) {
    std::vector<std::vector<double>> times(programs);
    for (int i = -1; i < runs; ++i) {
        for (int p = 0; p < programs; ++p) {
            const char* exe = exeAndCaption[2 * p];
            const char* caption = exeAndCaption[2 * p + 1];
            VarnokeWindow program;
            double seconds = StartAndWait(&program, exe, caption);
            if (seconds < 0) {
                std::fprintf(stderr, "no visible dialog \"%s\" from %s\n", caption, exe);
                return 1;
            }
            if (i >= 0)
                times[p].push_back(seconds * 1000);
            Sleep(200);
        }
    }
    for (const std::vector<double>& program : times) {
        for (double ms : program)
            std::printf("%.1f ", ms);
        std::printf("median %.1f\n", Median(program));
    }
    return 0;
}

struct StepFigures {
    double seconds;
    size_t resultLength;
    bool whole;
    Memory before;
    Memory after;
};

// One step in a fresh process: the input set into `inputBox`, SJIS selected,
// Auto off, then the command; `expected` is what the result box must hold.
bool RunStep(const char* exe, int inputBox, const std::string& input, int command, int resultBox,
             const std::string* expected, StepFigures* figures, std::string* result) {
    VarnokeWindow program;
    program.SetEndWait(5000);
    std::string error;
    if (!program.Start(exe, nullptr, &error))
        return false;
    Sleep(300);  // the dialog finishes its start
    program.Press(IDC_SJIS_RADIO);
    program.SetCheck(IDC_AUTO_CHECK, false);
    // Wine's edit box wraps one long line at a cost that grows with its
    // square; the escaped text is one line, so its box is made as wide as a
    // window may be, and the figure is the program's more than Wine's.
    program.Widen(IDC_ENCODED_BOX);
    program.SetText(inputBox, input);
    figures->before = MemoryOf(program.process());
    // Sent as the button's click: the send returns once the program has
    // handled it, the result box filled.
    const double start = Now();
    program.SendCommand(command);
    figures->seconds = Now() - start;
    figures->after = MemoryOf(program.process());
    *result = program.Text(resultBox);
    figures->resultLength = result->size();
    figures->whole = expected ? *result == *expected : !result->empty();
    return true;
}

void PrintStep(const char* name, size_t inputLength, const StepFigures& f) {
    std::printf("| %-6s | %9zu | %9zu | %8.3f | %8.1f | %8.1f | %8.1f | %-5s |\n", name,
                inputLength, f.resultLength, f.seconds, f.before.peakMiB, f.after.peakMiB,
                f.after.currentMiB, f.whole ? "yes" : "NO");
}

// Decode of an escaped text of `decodeKiB`, Encode of a text of `encodeKiB`.
int Conversions(const char* exe, size_t decodeKiB, size_t encodeKiB, int runs) {
    const std::string decodeText = JapaneseText(decodeKiB << 10);
    const std::string escaped = EscapedLines(decodeText);
    const std::string encodeText = JapaneseText(encodeKiB << 10);
    std::printf(
        "| step   | input     | result    | time (s) | peak WS  | peak WS  | WS after | whole |\n"
        "|        | chars     | chars     |          | before   | after    | (MiB)    |       |\n"
        "|--------|-----------|-----------|----------|----------|----------|----------|-------|\n");
    std::vector<double> encodeTimes, decodeTimes;
    for (int i = 0; i < runs; ++i) {
        StepFigures encode{}, decode{};
        std::string encoded, decoded;
        if (!RunStep(exe, IDC_PLAIN_BOX, encodeText, IDC_ENCODE_BUTTON, IDC_ENCODED_BOX, nullptr,
                     &encode, &encoded) ||
            !RunStep(exe, IDC_ENCODED_BOX, escaped, IDC_DECODE_BUTTON, IDC_PLAIN_BOX, &decodeText,
                     &decode, &decoded)) {
            std::fprintf(stderr, "no visible dialog \"Varnoke\" from %s\n", exe);
            return 1;
        }
        PrintStep("Encode", encodeText.size(), encode);
        PrintStep("Decode", escaped.size(), decode);
        std::fflush(stdout);
        encodeTimes.push_back(encode.seconds);
        decodeTimes.push_back(decode.seconds);
    }
    std::printf("median Encode %.3f s, Decode %.3f s\n", Median(encodeTimes), Median(decodeTimes));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 5 && argc % 2 == 1 && std::strcmp(argv[1], "start") == 0 && std::atoi(argv[2]) > 0)
        return StartTimes(std::atoi(argv[2]), (argc - 3) / 2, argv + 3);
    if (argc == 6 && std::strcmp(argv[1], "convert") == 0)
        return Conversions(argv[2], std::strtoul(argv[3], nullptr, 10),
                           std::strtoul(argv[4], nullptr, 10), std::atoi(argv[5]));
    std::fprintf(stderr,
                 "usage: %s start RUNS EXE CAPTION [EXE CAPTION ...]\n"
                 "       %s convert EXE DECODE_KIB ENCODE_KIB RUNS\n",
                 argv[0], argv[0]);
    return 2;
}
