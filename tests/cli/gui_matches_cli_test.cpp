// The CLI and the desktop program give the same results: for a table of
// texts, settings and charsets, varnoke.exe is driven through its window as
// a user's clicks drive it, and varnoke-cli.exe is run with the same text as
// an argument and on standard input; the outputs are compared byte for byte.
//   gui_matches_cli_tests VARNOKE_EXE VARNOKE_CLI_EXE
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "child_process.h"
#include "varnoke_window.h"
#include "visible_bytes.h"

namespace {

const char* const kCharsetOption[] = {"sjis", "euc", "utf8", "utf16"};

std::string gVarnokeExe, gCliExe;

// --- the desktop program ---------------------------------------------------

// Each command as a user's clicks give it: the toggles and the charset set,
// the text put in its box, the button clicked; the result box read.
std::string EncodeInWindow(const VarnokeWindow& window, const std::string& text, Charset charset,
                           bool space, bool ex1, bool ex2, bool upper) {
    window.SetToolbarCheck(IDM_SPACE, space);
    window.SetToolbarCheck(IDM_EX1, ex1);
    window.SetToolbarCheck(IDM_EX2, ex2);
    window.SetToolbarCheck(IDM_UPPER, upper);
    window.SelectCharset(charset);
    window.SetText(IDC_PLAIN_BOX, text);
    window.SendCommand(IDC_ENCODE_BUTTON);
    return window.Text(IDC_ENCODED_BOX);
}

std::string DecodeInWindow(const VarnokeWindow& window, const std::string& text, bool autoDetect,
                           Charset charset) {
    window.SetCheck(IDC_AUTO_CHECK, autoDetect);
    window.SelectCharset(charset);
    window.SetText(IDC_ENCODED_BOX, text);
    window.SendCommand(IDC_DECODE_BUTTON);
    return window.Text(IDC_PLAIN_BOX);
}

// --- the command-line program ----------------------------------------------

using CliResult = ChildRun;

// The C runtime's rules: backslashes are literal except before a quote. It
// reads the command line in the code page, so the second byte of a
// double-byte character (0x5C in 表 and ソ) is no backslash.
std::string Quoted(const std::string& arg) {
    std::string quoted = "\"";
    size_t backslashes = 0;
    for (size_t i = 0; i < arg.size(); ++i) {
        char c = arg[i];
        if (IsDBCSLeadByte(static_cast<BYTE>(c)) && i + 1 < arg.size()) {
            quoted.append(backslashes, '\\');
            backslashes = 0;
            quoted += c;
            quoted += arg[++i];
            continue;
        }
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        quoted.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(2 * backslashes, '\\');
    return quoted + "\"";
}

// CreateProcessA's own conversion of the command line, done here.
CliResult RunCli(const std::vector<std::string>& args, const std::string& input) {
    std::string commandLine = Quoted(gCliExe);
    for (const std::string& arg : args)
        commandLine += " " + Quoted(arg);
    std::wstring wide(commandLine.size() + 1, L'\0');
    wide.resize(static_cast<size_t>(MultiByteToWideChar(CP_ACP, 0, commandLine.data(),
                                                        static_cast<int>(commandLine.size()),
                                                        &wide[0], static_cast<int>(wide.size()))));
    return RunChild(wide, input);
}

// --- the cases ---------------------------------------------------------------

enum class Command { kEncode, kDecode };

struct Case {
    Command command;
    std::string text;  // Shift_JIS bytes, or percent-encoded
    Charset charset;
    bool autoDetect;              // decode
    bool space, ex1, ex2, upper;  // encode: the toolbar toggles
    int defaultChars;  // characters of the result that code page 932 lacks; -1: not checked
    // The result holds bytes that form no character, which the box, holding
    // Unicode, cannot keep: the CLI's bytes are compared as the box turns them.
    bool throughBox;
};

Case Encode(const std::string& text, Charset charset, bool space = false, bool ex1 = true,
            bool ex2 = true, bool upper = false) {
    return Case{Command::kEncode, text, charset, false, space, ex1, ex2, upper, 0, false};
}
Case Decode(const std::string& text, bool autoDetect, Charset charset, int defaultChars = 0,
            bool throughBox = false) {
    return Case{Command::kDecode, text,      charset, autoDetect, false, true, true, false,
                defaultChars,     throughBox};
}

// What an edit box keeps of a text: the code page's conversion to Unicode and back.
std::string ThroughBox(const std::string& text) {
    std::wstring wide(text.size() + 1, L'\0');
    int units =
        MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, &wide[0], static_cast<int>(wide.size()));
    std::string back(2 * static_cast<size_t>(units) + 2, '\0');
    int bytes = WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, &back[0],
                                    static_cast<int>(back.size()), nullptr, nullptr);
    back.resize(bytes > 0 ? static_cast<size_t>(bytes) - 1 : 0);
    return back;
}

std::vector<std::string> CliArgs(const Case& c) {
    std::vector<std::string> args;
    if (c.command == Command::kEncode) {
        args = {"encode", "-c", kCharsetOption[c.charset]};
        if (c.space)
            args.push_back("--no-plus");
        if (!c.ex1)
            args.push_back("--escape-slash-colon");
        if (!c.ex2)
            args.push_back("--escape-query");
        if (c.upper)
            args.push_back("--upper");
    } else {
        args = {"decode", "-c", kCharsetOption[c.charset]};
        if (c.autoDetect)
            args.push_back("--auto");
    }
    return args;
}

std::string Describe(const Case& c) {
    std::string text = c.command == Command::kEncode ? "encode" : "decode";
    for (const std::string& arg : CliArgs(c))
        text += " " + arg;
    return text + " of \"" + Visible(c.text) + "\"";
}

bool IsLabelled(const std::string& shown) {
    for (const char* label : {"SJIS: ", "EUC: ", "UTF8: "})
        if (shown.rfind(label, 0) == 0)
            return shown.size() >= 2 && shown.compare(shown.size() - 2, 2, "\r\n") == 0;
    return false;
}

std::vector<Case> Cases() {
    const std::string kana1000(1000, '\xB1');
    std::vector<Case> cases = {
        // One character and a sentence in every charset.
        Encode("\x82\xA0", kSjis),
        Encode("\x82\xA0", kEuc),
        Encode("\x82\xA0", kUtf8),
        Encode("\x82\xA0", kUtf16),
        Encode("\x93\xFA\x96\x7B\x8C\xEA\x82\xCC\x83\x65\x83\x4C\x83\x58\x83\x67 \xB1\xB2\xB3",
               kSjis),
        Encode("\x93\xFA\x96\x7B\x8C\xEA\x82\xCC\x83\x65\x83\x4C\x83\x58\x83\x67 \xB1\xB2\xB3",
               kEuc),
        Encode("\x93\xFA\x96\x7B\x8C\xEA\x82\xCC\x83\x65\x83\x4C\x83\x58\x83\x67 \xB1\xB2\xB3",
               kUtf8),
        Encode("\x93\xFA\x96\x7B\x8C\xEA\x82\xCC\x83\x65\x83\x4C\x83\x58\x83\x67 \xB1\xB2\xB3",
               kUtf16),
        // 表 and ソ end in 0x5C, a backslash on its own; ① and 髙 are code page 932's own.
        Encode("\x95\x5C\x83\x5C", kSjis),
        Encode("\x95\x5C\x83\x5C", kEuc),
        Encode("\x87\x40\xFA\xB1", kUtf8),
        Encode("\x87\x40\xFA\xB1", kUtf16),
        // The delimiters with the program's toggles as it starts, and each turned.
        Encode("a b/c:d?e&f=g,h~*'()!", kUtf8),
        Encode("a b/c:d?e&f=g,h~*'()!", kUtf8, true, true, true, false),
        Encode("a b/c:d?e&f=g,h~*'()!", kUtf8, false, false, true, false),
        Encode("a b/c:d?e&f=g,h~*'()!", kUtf8, false, true, false, false),
        Encode("a b/c:d?e&f=g,h~*'()!\x82\xA0", kUtf8, false, true, true, true),
        Encode("a b/c:d?e&f=g,h~*'()!\x82\xA0", kUtf16, true, false, false, true),
        Encode("http://example.jp/\x8C\x9F\x8D\xF5?q=\x93\xFA\x96\x7B&lang=ja", kUtf8),
        // Line breaks: inner ones are escaped, those at the end dropped.
        Encode("\r\na\r\nb\r\n", kSjis),
        Encode("", kUtf8),
        Encode("\r\n\r\n", kSjis),
        // Longer than the box's typing limit, and a result six times as long.
        Encode(kana1000, kEuc),
        // Auto finds one encoding, several, or leaves the choice to the selected one.
        Decode("%E3%81%82", true, kSjis),
        Decode("%82%A0", true, kUtf8),
        Decode("%A5%A2%A5%A4", true, kSjis),
        Decode("%C6%FC%CB%DC", true, kUtf8),
        Decode("%u3042abc", true, kSjis),
        Decode("%41%u3042", true, kEuc),
        Decode("%A4%A2", true, kUtf8),
        Decode("%E6%97%A5%E6%9C%AC", true, kUtf8),
        Decode("%D0%AF", true, kUtf8),
        Decode("a+b%20c", true, kSjis),
        Decode("%41", true, kEuc),
        Decode("%80", true, kEuc),
        Decode("http://example.jp/%E6%A4%9C%E7%B4%A2?q=%E6%97%A5%E6%9C%AC&lang=ja", true, kUtf8),
        Decode("%95%5C%83%5C", true, kUtf8),
        // Auto off: the selected charset reads, whatever the text.
        Decode("abc", false, kUtf16),
        Decode("%41%42", false, kUtf16),
        Decode("%u3042", false, kSjis),
        Decode("%A4%A2", false, kEuc),
        Decode("%E3%81%82", false, kUtf8),
        Decode("%ZZabc", false, kSjis),
        Decode("%4", false, kSjis),
        Decode("%u30", false, kUtf16),
        Decode("%U3042", false, kSjis),
        Decode("a%0D%0Ab", false, kSjis),
        Decode("%8E%B1%A4%A2%8F%B0%A1%A4%A2", false, kEuc),
        // A lead byte before a space: the box turns the two bytes into U+30FB. (A lead
        // byte at a text's very end is left out: Wine's box then sometimes reads
        // past the text's terminating zero, so the window shows stray bytes.)
        Decode("%41%82%20b", false, kSjis, 0, true),
        // Characters that code page 932 lacks become its default character.
        Decode("%E2%82%AC%3F", false, kUtf8, 1),
        // Windows writes one "?" for each unit of a surrogate pair.
        Decode("%F0%9F%8D%A3", true, kUtf8, 2),
        Decode("%u20AC%u00E9", false, kUtf16, -1),
    };
    return cases;
}

// The CLI tells of a reading that a decoded zero ends, where the box just
// shows it up to the zero.
std::string WithoutZeroNote(const std::string& err) {
    const std::string note =
        "varnoke-cli: readings that a decoded zero byte ends (the desktop program shows them up "
        "to it): 1\r\n";
    return err == note ? "" : err;
}

class GuiMatchesCli : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        window_ = new VarnokeWindow;
        window_->SetEndWait(10000);
        std::string error;
        if (!window_->Start(gVarnokeExe, nullptr, &error))
            startError_ = error;
    }
    static void TearDownTestSuite() {
        delete window_;
        window_ = nullptr;
    }

    static VarnokeWindow* window_;
    static std::string startError_;
};

VarnokeWindow* GuiMatchesCli::window_ = nullptr;
std::string GuiMatchesCli::startError_;

TEST_F(GuiMatchesCli, TheSameTextsGiveTheSameResults) {
    ASSERT_EQ(startError_, "");
    int labelled = 0;
    for (const Case& c : Cases()) {
        std::string shown =
            c.command == Command::kEncode
                ? EncodeInWindow(*window_, c.text, c.charset, c.space, c.ex1, c.ex2, c.upper)
                : DecodeInWindow(*window_, c.text, c.autoDetect, c.charset);
        // The CLI ends each answer with a line break; several readings have theirs.
        bool several = c.command == Command::kDecode && IsLabelled(shown);
        labelled += several;
        std::string expected = several ? shown : shown + "\r\n";

        std::vector<std::string> args = CliArgs(c);
        args.push_back(c.text);
        CliResult byArgument = RunCli(args, "");
        std::string out = byArgument.out;
        if (c.throughBox && out.size() >= 2)  // the answer's own line break is no part of it
            out = ThroughBox(out.substr(0, out.size() - 2)) + "\r\n";
        EXPECT_EQ(Visible(out), Visible(expected)) << Describe(c) << ", as an argument";
        // What code page 932 lacks is lost in this mode: a fault of the run.
        EXPECT_EQ(byArgument.exitCode, c.defaultChars != 0 ? 1u : 0u) << Describe(c);
        if (c.throughBox) {
            EXPECT_NE(byArgument.out, expected) << Describe(c) << " needs no box conversion";
        }

        if (c.text.find_first_of("\r\n") == std::string::npos) {
            CliResult byInput = RunCli(CliArgs(c), c.text + "\r\n");
            EXPECT_EQ(byInput.out, byArgument.out) << Describe(c) << ", on input";
        }
        // The program says nothing of its default characters; the CLI counts them.
        if (c.defaultChars > 0) {
            std::string count = ": " + std::to_string(c.defaultChars) + "\r\n";
            EXPECT_NE(byArgument.err.find("written as \"?\"" + count), std::string::npos)
                << Describe(c) << ": standard error \"" << byArgument.err << "\"";
        } else if (c.defaultChars == 0) {
            EXPECT_EQ(WithoutZeroNote(byArgument.err), "") << Describe(c);
        }
    }
    EXPECT_GE(labelled, 3) << "the table lost its cases with several readings";
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: gui_matches_cli_tests VARNOKE_EXE VARNOKE_CLI_EXE\n");
        return 2;
    }
    gVarnokeExe = argv[1];
    gCliExe = argv[2];
    return RUN_ALL_TESTS();
}
