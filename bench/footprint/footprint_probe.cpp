// Measures varnoke.exe from outside, as a user meets it: the time from
// starting a program to its visible dialog, and Encode and Decode of a large
// text through the real window with the memory the process used for them.
//   footprint_probe start EXE CAPTION RUNS   start times in ms, then the median
//   footprint_probe convert EXE MEGABYTES RUNS  Encode and Decode figures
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

namespace {

constexpr int kDecodeButton = 2011;
constexpr int kEncodeButton = 2012;
constexpr int kEncodedBox = 2013;
constexpr int kPlainBox = 2014;
constexpr int kAutoCheck = 2015;
constexpr int kSjisRadio = 2016;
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
        static int count = 0;
        char temp[MAX_PATH];
        GetTempPathA(sizeof temp, temp);
        char folder[MAX_PATH + 64];
        std::snprintf(folder, sizeof folder, "%sfootprint-%lu-%d", temp, GetCurrentProcessId(),
                      ++count);
        CreateDirectoryA(folder, nullptr);
        folder_ = folder;
        const char* name = std::strrchr(exe, '\\');
        copy_ = folder_ + (name ? name : "\\program.exe");
        CopyFileA(exe, copy_.c_str(), FALSE);
    }
    ~Program() {
        if (info_.hProcess) {
            if (dialog_)
                PostMessageA(dialog_, WM_CLOSE, 0, 0);
            if (WaitForSingleObject(info_.hProcess, 5000) != WAIT_OBJECT_0)
                TerminateProcess(info_.hProcess, 1);
            WaitForSingleObject(info_.hProcess, 5000);
            CloseHandle(info_.hProcess);
            CloseHandle(info_.hThread);
        }
        DeleteFileA((folder_ + "\\varnoke.ini").c_str());
        DeleteFileA(copy_.c_str());
        RemoveDirectoryA(folder_.c_str());
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Starts the program and polls for its visible dialog; the seconds it
    // took, or a negative number when none came within 30 s.
    double StartAndWait(const char* caption) {
        std::string commandLine = "\"" + copy_ + "\"";
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        const double start = Now();
        if (!CreateProcessA(copy_.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr,
                            folder_.c_str(), &startup, &info_))
            return -1;
        while (Now() - start < 30) {
            HWND found = FindWindowA("#32770", caption);
            if (found && IsWindowVisible(found)) {
                const double seconds = Now() - start;
                dialog_ = found;
                return seconds;
            }
            if (WaitForSingleObject(info_.hProcess, 0) == WAIT_OBJECT_0)
                return -1;
            Sleep(0);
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

// Shift_JIS prose with some ASCII and line breaks, exactly `bytes` long and
// ending in no line break; written here in UTF-8 and turned into code page 932.
std::string JapaneseText(size_t bytes) {
    static const char* const pieces[] = {
        "日本語の文章を変換します。", "URLエンコード", " test 2026 ",      "東京都千代田区",
        "「半角ｶﾀｶﾅ」と全角カタカナ", "abc=1&def=2",   "漢字、ひらがな。", "\r\n",
    };
    std::vector<std::string> sjis;
    for (const char* piece : pieces) {
        wchar_t wide[128];
        int units = MultiByteToWideChar(CP_UTF8, 0, piece, -1, wide, 128);
        char narrow[256];
        int length =
            WideCharToMultiByte(932, 0, wide, units, narrow, sizeof narrow, nullptr, nullptr);
        sjis.emplace_back(narrow, length > 0 ? length - 1 : 0);
    }
    std::string text;
    text.reserve(bytes);
    for (size_t i = 0;; i = (i * 5 + 3) % sjis.size()) {
        if (text.size() + sjis[i].size() > bytes - 1)
            break;
        text += sjis[i];
    }
    text.append(bytes - text.size(), 'a');
    return text;
}

int StartTimes(const char* exe, const char* caption, int runs) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        Program program(exe);
        double seconds = program.StartAndWait(caption);
        if (seconds < 0) {
            std::fprintf(stderr, "no visible dialog \"%s\" from %s\n", caption, exe);
            return 1;
        }
        times.push_back(seconds * 1000);
        std::printf("%.1f ", seconds * 1000);
        Sleep(200);
    }
    std::printf("\nmedian %.1f\n", Median(times));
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
    SendMessageA(program.Control(kSjisRadio), BM_CLICK, 0, 0);
    SendMessageA(program.Control(kAutoCheck), BM_SETCHECK, BST_UNCHECKED, 0);
    if (getenv("FP_WIDE"))
        SetWindowPos(program.Control(kEncodedBox), nullptr, 0, 0, atoi(getenv("FP_WIDE")), 60, SWP_NOMOVE | SWP_NOZORDER);
    double t0 = Now();
    program.SetText(inputBox, input);
    std::fprintf(stderr, "set %.3f\n", Now() - t0);
    figures->before = MemoryOf(program.process());
    figures->seconds = program.Command(command);
    figures->after = MemoryOf(program.process());
    t0 = Now();
    *result = program.Text(resultBox);
    std::fprintf(stderr, "cmd %.3f get %.3f\n", figures->seconds, Now() - t0);
    figures->resultLength = result->size();
    figures->whole = expected ? *result == *expected : !result->empty();
    return true;
}

void PrintStep(const char* name, size_t inputLength, const StepFigures& f) {
    std::printf("| %-6s | %9zu | %9zu | %8.3f | %8.1f | %8.1f | %8.1f | %-5s |\n", name,
                inputLength, f.resultLength, f.seconds, f.before.peakMiB, f.after.peakMiB,
                f.after.currentMiB, f.whole ? "yes" : "NO");
}

int Conversions(const char* exe, size_t megabytes, int runs) {
    const std::string text = JapaneseText(megabytes << 10);
    std::printf(
        "| step   | input     | result    | time (s) | peak WS  | peak WS  | WS after | whole |\n"
        "|        | chars     | chars     |          | before   | after    | (MiB)    |       |\n"
        "|--------|-----------|-----------|----------|----------|----------|----------|-------|\n");
    std::vector<double> encodeTimes, decodeTimes;
    for (int i = 0; i < runs; ++i) {
        StepFigures encode{}, decode{};
        std::string encoded, decoded;
        if (!RunStep(exe, kPlainBox, text, kEncodeButton, kEncodedBox, nullptr, &encode,
                     &encoded) ||
            !RunStep(exe, kEncodedBox, encoded, kDecodeButton, kPlainBox, &text, &decode,
                     &decoded)) {
            std::fprintf(stderr, "no visible dialog \"Varnoke\" from %s\n", exe);
            return 1;
        }
        PrintStep("Encode", text.size(), encode);
        PrintStep("Decode", encoded.size(), decode);
        encodeTimes.push_back(encode.seconds);
        decodeTimes.push_back(decode.seconds);
    }
    std::printf("median Encode %.3f s, Decode %.3f s\n", Median(encodeTimes), Median(decodeTimes));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::strcmp(argv[1], "start") == 0)
        return StartTimes(argv[2], argv[3], std::atoi(argv[4]));
    if (argc == 5 && std::strcmp(argv[1], "convert") == 0)
        return Conversions(argv[2], std::strtoul(argv[3], nullptr, 10), std::atoi(argv[4]));
    std::fprintf(stderr,
                 "usage: %s start EXE CAPTION RUNS\n"
                 "       %s convert EXE MEGABYTES RUNS\n",
                 argv[0], argv[0]);
    return 2;
}
