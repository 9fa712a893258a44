// varnoke-cli.exe under Wine on the table of Unicode cases: started with a
// UTF-16 command line, as Windows starts it, once with pipes (the run's UTF-8
// as bytes) and once with a console of its own (what the console shows,
// which the program writes through WriteConsoleW).
//   cli_unicode_tests VARNOKE_CLI_EXE
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "child_process.h"
#include "unicode_cases.h"
#include "visible_bytes.h"

namespace {

std::string gCliExe;

std::wstring Wide(const std::string& utf8) {
    int count =
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(count), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), &wide[0], count);
    return wide;
}

std::string Utf8(const std::wstring& wide) {
    int count = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr,
                                    0, nullptr, nullptr);
    std::string utf8(static_cast<size_t>(count), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), &utf8[0], count,
                        nullptr, nullptr);
    return utf8;
}

// The C runtime's rules: backslashes are literal except before a quote.
std::wstring Quoted(const std::wstring& arg) {
    std::wstring quoted = L"\"";
    size_t backslashes = 0;
    for (wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        quoted.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(2 * backslashes, L'\\');
    return quoted + L"\"";
}

std::wstring CommandLine(const std::vector<std::string>& args) {
    std::wstring line = Quoted(Wide(gCliExe));
    for (const std::string& arg : args)
        line += L" " + Quoted(Wide(arg));
    return line;
}

std::string WithCrLf(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

// `console`: standard output is this process's console, not a pipe.
ChildRun Start(const std::vector<std::string>& args, const std::string& input, HANDLE console) {
    return RunChild(CommandLine(args), input, console);
}

std::string Describe(const UnicodeCase& c) {
    std::string text = "varnoke-cli.exe";
    for (const std::string& arg : c.args)
        text += " '" + arg + "'";
    if (!c.input.empty())
        text += " with input \"" + Visible(c.input) + "\"";
    return text;
}

bool NamesEncoding(const UnicodeCase& c) {
    for (const std::string& arg : c.args)
        if (arg.rfind("--encoding", 0) == 0)
            return true;
    return false;
}

void CheckErrAndStatus(const UnicodeCase& c, const ChildRun& run, const char* how) {
    if (c.err.empty()) {
        EXPECT_EQ(run.err, "") << Describe(c) << how;
    } else {
        EXPECT_NE(run.err.find(c.err), std::string::npos)
            << Describe(c) << how << ": standard error \"" << run.err << "\"";
    }
    EXPECT_EQ(run.exitCode, static_cast<DWORD>(c.status))
        << Describe(c) << how << " (error of a failed start: " << run.startError << ")";
}

TEST(CliUnicodeOnWindows, PipesInUtf8ModeGiveTheTablesBytes) {
    for (const UnicodeCase& c : UnicodeCases()) {
        std::vector<std::string> args = c.args;
        if (!NamesEncoding(c))
            args.insert(args.begin(), {"--encoding", "utf-8"});
        ChildRun run = Start(args, c.input, nullptr);
        EXPECT_EQ(Visible(run.out), Visible(WithCrLf(c.out))) << Describe(c);
        CheckErrAndStatus(c, run, ", through pipes");
    }
}

TEST(CliUnicodeOnWindows, RedirectedOutputIsCodePage932ByDefault) {
    ChildRun run = Start({"decode", "%E3%81%82", "%F0%9F%98%80"}, "", nullptr);
    EXPECT_EQ(Visible(run.out), Visible("\x82\xA0\r\n??\r\n"));
    EXPECT_NE(run.err.find("code page 932 lacks"), std::string::npos) << run.err;
    EXPECT_EQ(run.exitCode, 1u);
}

// In code page 932 mode a character of the command line that the code page
// lacks is "?" (Wine writes one for each unit of a pair), counted once.
TEST(CliUnicodeOnWindows, ArgumentsOutsideCodePage932AreCountedInItsMode) {
    ChildRun run = Start({"--encoding", "cp932", "encode", "-c", "utf8", "é😀a表"}, "", nullptr);
    EXPECT_EQ(Visible(run.out), Visible("???a%e8%a1%a8\r\n"));
    EXPECT_NE(run.err.find("input characters that code page 932 lacks, read as \"?\" (try "
                           "--encoding utf-8): 2"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(run.exitCode, 1u);
}

// In code page 932 mode the bytes that the platform converts are characters,
// counted as none of those that form no character: 0x80, 0xA0 and 0xFD-0xFF
// among them, which the engine's own table has as the platform does.
TEST(CliUnicodeOnWindows, Cp932ModeCountsWhatThePlatformConverts) {
    for (const UnicodeCase& c : Cp932ByteCases()) {
        ChildRun run = Start(c.args, c.input, nullptr);
        EXPECT_EQ(Visible(run.out), Visible(WithCrLf(c.out))) << Describe(c);
        CheckErrAndStatus(c, run, ", through pipes");
    }
}

// A console of this process's own, cleared before each run; its rows read
// back as text, each without the blanks that fill it.
class Console {
public:
    bool Open() {
        FreeConsole();
        if (!AllocConsole())
            return false;
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        handle_ =
            CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                        FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0, nullptr);
        input_ =
            CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                        &inherit, OPEN_EXISTING, 0, nullptr);
        DWORD mode;
        return handle_ != INVALID_HANDLE_VALUE && GetConsoleMode(handle_, &mode) &&
               input_ != INVALID_HANDLE_VALUE;
    }
    HANDLE handle() const { return handle_; }
    HANDLE input() const { return input_; }

    // Keys as a user types them: each character pressed and let go.
    void Type(const std::wstring& text) {
        for (wchar_t c : text) {
            INPUT_RECORD keys[2] = {};
            for (int k = 0; k < 2; ++k) {
                keys[k].EventType = KEY_EVENT;
                keys[k].Event.KeyEvent.bKeyDown = k == 0;
                keys[k].Event.KeyEvent.wRepeatCount = 1;
                keys[k].Event.KeyEvent.uChar.UnicodeChar = c;
                keys[k].Event.KeyEvent.wVirtualKeyCode = c == L'\r' ? VK_RETURN : 0;
            }
            DWORD written = 0;
            WriteConsoleInputW(input_, keys, 2, &written);
        }
    }

    void Clear() {
        CONSOLE_SCREEN_BUFFER_INFO info;
        GetConsoleScreenBufferInfo(handle_, &info);
        DWORD cells = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y), done;
        FillConsoleOutputCharacterW(handle_, L' ', cells, COORD{0, 0}, &done);
        SetConsoleCursorPosition(handle_, COORD{0, 0});
    }

    // The rows above the cursor, each ended by "\n".
    std::string Text() {
        CONSOLE_SCREEN_BUFFER_INFO info;
        GetConsoleScreenBufferInfo(handle_, &info);
        std::string text;
        std::wstring row(static_cast<size_t>(info.dwSize.X), L' ');
        for (SHORT y = 0; y < info.dwCursorPosition.Y; ++y) {
            DWORD got = 0;
            ReadConsoleOutputCharacterW(handle_, &row[0], static_cast<DWORD>(row.size()),
                                        COORD{0, y}, &got);
            std::wstring shown = row.substr(0, got);
            shown.erase(shown.find_last_not_of(L' ') + 1);
            text += Utf8(shown) + "\n";
        }
        return text;
    }

private:
    HANDLE handle_ = INVALID_HANDLE_VALUE;
    HANDLE input_ = INVALID_HANDLE_VALUE;
};

// A console gets every character whole, in UTF-8 mode (its default) and in
// code page 932 mode alike; the rows of the table that fit on it.
TEST(CliUnicodeOnWindows, AConsoleShowsEveryCharacter) {
    Console console;
    ASSERT_TRUE(console.Open()) << "no console: Wine needs a display for one";
    int shown = 0;
    for (const UnicodeCase& c : UnicodeCases()) {
        bool tsv = false, replaced = c.out.find("\xEF\xBF\xBD") != std::string::npos;
        for (const std::string& arg : c.args)
            tsv = tsv || arg == "--tsv";
        if (!c.input.empty() || tsv || replaced || NamesEncoding(c))
            continue;  // tabs and U+FFFD are the console's to show as it likes
        console.Clear();
        ChildRun run = Start(c.args, "", console.handle());
        EXPECT_EQ(console.Text(), c.out) << Describe(c) << ", on a console";
        CheckErrAndStatus(c, run, ", on a console");
        ++shown;
    }
    EXPECT_GE(shown, 8) << "the table lost the rows a console can show";

    const UnicodeCase cp932[] = {
        {{"--encoding", "cp932", "decode", "%82%A0%83%5C", "%E3%81%82"}, "", "あソ\nあ\n", "", 0},
        {{"--encoding", "cp932", "encode", "-c", "sjis", "表"}, "", "%95%5c\n", "", 0},
    };
    for (const UnicodeCase& c : cp932) {
        console.Clear();
        ChildRun run = Start(c.args, "", console.handle());
        EXPECT_EQ(console.Text(), c.out) << Describe(c) << ", on a console";
        CheckErrAndStatus(c, run, ", on a console");
    }
}

// Lines typed on the console reach the program as UTF-16 (ReadConsoleW),
// whole; Ctrl+Z at the start of a line ends them. The console echoes what
// is typed above each answer.
TEST(CliUnicodeOnWindows, LinesTypedOnAConsoleKeepEveryCharacter) {
    Console console;
    ASSERT_TRUE(console.Open()) << "no console: Wine needs a display for one";
    for (const char* encoding : {"utf-8", "cp932"}) {
        console.Clear();
        console.Type(L"\U0001F600\u00E9\u8868\r\x1A\r");
        ChildRun run = RunChild(CommandLine({"--encoding", encoding, "encode"}), "",
                                console.handle(), console.input());
        const std::string shown = console.Text();
        const bool utf8 = std::string(encoding) == "utf-8";
        // Code page 932 has no form for the first two (a "?" for each unit).
        const std::string answer = utf8 ? "%f0%9f%98%80%c3%a9%e8%a1%a8\n" : "???%e8%a1%a8\n";
        EXPECT_NE(shown.find("\n" + answer), std::string::npos)
            << encoding << ": the console shows \"" << shown << "\"";
        EXPECT_EQ(run.exitCode, utf8 ? 0u : 1u) << encoding << ": " << run.err;
        if (!utf8) {
            EXPECT_NE(run.err.find("code page 932 lacks, read as \"?\" (try --encoding utf-8): 2"),
                      std::string::npos)
                << run.err;
        }
    }
}

// The system's message for an error code, as FormatMessage gives it.
std::string SystemMessage(DWORD code) {
    char text[512] = "";
    DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                  nullptr, code, 0, text, sizeof text, nullptr);
    while (length > 0 &&
           (text[length - 1] == '\n' || text[length - 1] == '\r' || text[length - 1] == ' '))
        --length;
    return std::string(text, length);
}

// A read or write that fails is told in the system's words (GetLastError),
// not the C runtime's ("Bad file descriptor" for a pipe nobody reads);
// standard error is text, its line break CR LF.
TEST(CliUnicodeOnWindows, AFailedReadOrWriteIsToldInTheSystemsWords) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE read = nullptr, write = nullptr;
    ASSERT_TRUE(CreatePipe(&read, &write, &inherit, 0));
    CloseHandle(read);  // nobody reads what goes into `write`
    struct Case {
        const char* what;
        std::vector<std::string> args;
        HANDLE output, input;
        const char* message;
        std::vector<DWORD> codes;  // the system may give either
    };
    const Case cases[] = {
        {"output into a closed pipe",
         {"encode", "x"},
         write,
         nullptr,
         "varnoke-cli: cannot write standard output: ",
         {ERROR_NO_DATA, ERROR_BROKEN_PIPE}},
        {"input from a pipe's writing end",
         {"encode"},
         nullptr,
         write,
         "varnoke-cli: cannot read standard input: ",
         {ERROR_ACCESS_DENIED, ERROR_INVALID_HANDLE}},
    };
    for (const Case& c : cases) {
        ChildRun run = RunChild(CommandLine(c.args), "", c.output, c.input);
        EXPECT_EQ(run.exitCode, 2u) << c.what << ": " << run.err;
        bool told = false;
        for (DWORD code : c.codes)
            told = told || run.err == c.message + SystemMessage(code) + "\r\n";
        EXPECT_TRUE(told) << c.what << ": standard error \"" << run.err << "\"";
    }
    CloseHandle(write);
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: cli_unicode_tests VARNOKE_CLI_EXE\n");
        return 2;
    }
    gCliExe = argv[1];
    return RUN_ALL_TESTS();
}
