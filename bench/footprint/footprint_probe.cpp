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
#include "program_copy.h"
#include "resource_ids.h"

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

// A started program: its process and, once shown, its dialog. Closed and
// waited for at the end, so the next run starts on a quiet server.
class Program {
public:
    explicit Program(const char* exe) {
        const char* name = std::strrchr(exe, '\\');
        copy_ = CopyIntoNewFolder(exe, "footprint", name ? name + 1 : "program.exe", &folder_);
    }
    ~Program() {
        EndProgram(&info_, dialog_, 5000);
        RemoveProgramFolder(folder_, copy_);
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Starts the program and polls for its visible dialog; the seconds it
    // took, or a negative number when none came within 30 s.
    double StartAndWait(const char* caption) {
        const double start = Now();
        if (!StartProgram(copy_, folder_, &info_))
            return -1;
        while (Now() - start < 30) {
            HWND found = FindWindowA("#32770", caption);
            if (found && IsWindowVisible(found)) {
                const double seconds = Now() - start;
                dialog_ = found;
                return seconds;
            }
            // A millisecond between looks: a probe that only yields keeps a
            // processor and the server busy, and so slows the very start it
            // times, the more so the more the program asks of the server.
            if (WaitForSingleObject(info_.hProcess, 1) == WAIT_OBJECT_0)
                return -1;
        }
        return -1;
    }

    HANDLE process() const { return info_.hProcess; }
    HWND Control(int id) const { return GetDlgItem(dialog_, id); }

    // The command sent as the button's click notification; the send returns
    // once the program has handled it, the result box filled.
    double Command(int id) const {
        const double start = Now();
        SendMessageA(dialog_, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                     reinterpret_cast<LPARAM>(Control(id)));
        return Now() - start;
    }

    void SetText(int id, const std::string& text) const {
        SendMessageA(Control(id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    std::string Text(int id) const {
        LRESULT length = SendMessageA(Control(id), WM_GETTEXTLENGTH, 0, 0);
        std::string text(static_cast<size_t>(length) + 1, '\0');
        LRESULT copied =
            SendMessageA(Control(id), WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(&text[0]));
        text.resize(static_cast<size_t>(copied > 0 ? copied : 0));
        return text;
    }

private:
    std::string folder_;
    std::string copy_;
    PROCESS_INFORMATION info_{};
    HWND dialog_ = nullptr;
};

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
            Program program(exe);
            double seconds = program.StartAndWait(caption);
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
    Program program(exe);
    if (program.StartAndWait("Varnoke") < 0)
        return false;
    Sleep(300);  // the dialog finishes its start
    SendMessageA(program.Control(IDC_SJIS_RADIO), BM_CLICK, 0, 0);
    SendMessageA(program.Control(IDC_AUTO_CHECK), BM_SETCHECK, BST_UNCHECKED, 0);
    // Wine's edit box wraps one long line at a cost that grows with its
    // square; the escaped text is one line, so its box is made as wide as a
    // window may be, and the figure is the program's more than Wine's.
    SetWindowPos(program.Control(IDC_ENCODED_BOX), nullptr, 0, 0, 32000, 60,
                 SWP_NOMOVE | SWP_NOZORDER);
    program.SetText(inputBox, input);
    figures->before = MemoryOf(program.process());
    figures->seconds = program.Command(command);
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
