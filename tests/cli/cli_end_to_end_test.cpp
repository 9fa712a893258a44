// Runs the native varnoke-cli as a user would: texts as arguments or lines on
// standard input, UTF-8 in and out, and checks what it prints and its exit status.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "unicode_cases.h"

extern char** environ;

namespace {

struct RunResult {
    std::string out;
    std::string err;
    int status = -1;
};

std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Writes `input` to a pipe in pieces of random sizes, from a byte to 64 KiB,
// pausing now and then, so that the reads at its other end end anywhere.
void WriteInPieces(int pipe, const std::string& input, std::mt19937& random) {
    std::signal(SIGPIPE, SIG_IGN);  // a program that stops reading fails its own checks
    for (size_t at = 0; at < input.size();) {
        const size_t most = random() % 3 == 0 ? 16 : random() % 2 ? 4096 : 65536;
        size_t piece = std::min<size_t>(1 + random() % most, input.size() - at);
        while (piece > 0) {
            const ssize_t written = write(pipe, input.data() + at, piece);
            if (written <= 0)
                return;  // the program is gone: its status tells why
            at += static_cast<size_t>(written);
            piece -= static_cast<size_t>(written);
        }
        if (random() % 3 == 0)
            usleep(200);
    }
}

// `stdinPath` overrides the input file (a directory makes reading fail);
// `stdoutPath` likewise for the output (/dev/full makes writing fail). With
// `pieces`, standard input is a pipe that the input is written to in pieces
// (WriteInPieces) instead.
RunResult RunProgram(const std::vector<std::string>& args, const std::string& input,
                     const char* stdinPath = nullptr, const char* stdoutPath = nullptr,
                     std::mt19937* pieces = nullptr) {
    int pipeEnds[2] = {-1, -1};
    if (pieces && pipe(pipeEnds) != 0)
        return {};
    char dir[] = "/tmp/cli-e2e-XXXXXX";
    if (!mkdtemp(dir))
        return {};
    const std::string in = std::string(dir) + "/in", out = std::string(dir) + "/out",
                      err = std::string(dir) + "/err";
    std::ofstream(in, std::ios::binary) << input;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (pieces) {
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[0], 0);
        posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
        posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
    } else {
        posix_spawn_file_actions_addopen(&actions, 0, stdinPath ? stdinPath : in.c_str(), O_RDONLY,
                                         0);
    }
    posix_spawn_file_actions_addopen(&actions, 1, stdoutPath ? stdoutPath : out.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<char*> argv;
    std::string program = VARNOKE_CLI_PATH;
    argv.push_back(&program[0]);
    std::vector<std::string> copies(args);
    for (std::string& arg : copies)
        argv.push_back(&arg[0]);
    argv.push_back(nullptr);

    RunResult result;
    pid_t pid;
    const bool started =
        posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0;
    if (pieces) {
        close(pipeEnds[0]);
        if (started)
            WriteInPieces(pipeEnds[1], input, *pieces);
        close(pipeEnds[1]);
    }
    if (started) {
        int status = 0;
        waitpid(pid, &status, 0);
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    result.out = ReadFile(out);
    result.err = ReadFile(err);
    std::remove(in.c_str());
    std::remove(out.c_str());
    std::remove(err.c_str());
    rmdir(dir);
    return result;
}

// The cases written for the window's rules: decode runs by them.
RunResult RunCli(const std::vector<std::string>& args, const std::string& input,
                 const char* stdinPath = nullptr, const char* stdoutPath = nullptr) {
    return RunProgram(WithWindowRules(args), input, stdinPath, stdoutPath);
}

std::string Describe(const std::vector<std::string>& args, const std::string& input) {
    std::string text = "varnoke-cli";
    for (const std::string& arg : args)
        text += " '" + arg + "'";
    if (!input.empty())
        text += " with input \"" + input + "\"";
    return text;
}

using RunCase = UnicodeCase;

void Check(const RunCase& c) {
    RunResult result = RunCli(c.args, c.input);
    EXPECT_EQ(result.out, c.out) << Describe(c.args, c.input);
    if (c.err.empty()) {
        EXPECT_EQ(result.err, "") << Describe(c.args, c.input);
    } else {
        EXPECT_NE(result.err.find(c.err), std::string::npos)
            << Describe(c.args, c.input) << ": standard error \"" << result.err << "\"";
    }
    EXPECT_EQ(result.status, c.status) << Describe(c.args, c.input);
}

TEST(CliEndToEnd, EncodeAsTheProgramStartsAndWithEachToggle) {
    const RunCase cases[] = {
        {{"encode", "あ い/"}, "", "%e3%81%82+%e3%81%84/\n", "", 0},
        {{"encode", "a b/c:d?e&f=g,h~"}, "", "a+b/c:d?e&f=g,h%7e\n", "", 0},
        {{"encode", "--no-plus", "--escape-slash-colon", "--escape-query", "--upper",
          "a b/c:d?e&f=g,h"},
         "",
         "a%20b%2Fc%3Ad%3Fe%26f%3Dg%2Ch\n",
         "",
         0},
        {{"encode", "-c", "sjis", "日本", "ｱ"}, "", "%93%fa%96%7b\n%b1\n", "", 0},
        {{"encode", "-c", "euc", "--upper", "日本ｱ"}, "", "%C6%FC%CB%DC%8E%B1\n", "", 0},
        {{"encode", "-c", "utf16", "あ　一a b"}, "", "%u3042%u3000%u4e00a+b\n", "", 0},
        // Line breaks at the end go; inner ones are escaped; nothing left is an empty line.
        {{"encode", "x\r\n", "a\r\nb", "\r\n"}, "", "x\na%0d%0ab\n\n", "", 0},
        // Standard input: one answer per line, CR LF or LF, the last without one.
        {{"encode", "-c", "sjis"}, "あ\r\n\nb c\nlast", "%82%a0\n\nb+c\nlast\n", "", 0},
        {{"encode", "--tsv", "-c", "euc"}, "あ\tい\n", "あ\\tい\tEUC\t%a4%a2%09%a4%a4\n", "", 0},
    };
    for (const RunCase& c : cases)
        Check(c);
}

TEST(CliEndToEnd, DecodeShowsOneReadingAloneAndSeveralLabelled) {
    const RunCase cases[] = {
        {{"decode", "%E3%81%82"}, "", "あ\n", "", 0},
        {{"decode", "%82%A0", "%A5%A2%A5%A4", "a+b%20c"}, "", "あ\nアイ\na b c\n", "", 0},
        {{"decode", "%A4%A2"}, "", "SJIS: ､｢\nEUC: あ\n", "", 0},
        {{"decode", "%D0%AF"}, "", "SJIS: ﾐｯ\nEUC: 亊\nUTF8: Я\n", "", 0},
        {{"decode", "%E6%97%A5%E6%9C%AC"}, "", "SJIS: 譌･譛ｬ\nUTF8: 日本\n", "", 0},
        {{"decode", "%u3042abc"}, "", "あabc\n", "", 0},
        // Without Auto the charset given reads; with it, only when detection decides nothing.
        {{"decode", "-c", "euc", "%A4%A2"}, "", "あ\n", "", 0},
        {{"decode", "-c", "sjis", "%u3042"}, "", "B0\n", "", 0},
        {{"decode", "-c", "utf16", "%u30"}, "", "　\n", "", 0},
        {{"decode", "--auto", "-c", "euc", "%41", "%A4%A2"}, "", "A\nSJIS: ､｢\nEUC: あ\n", "", 0},
        {{"decode", "-c", "sjis", "%ZZabc", "%4"}, "", "\n\x04\n", "decoded zero byte ends", 0},
        // Inner line breaks of a reading are its own; each answer ends in one "\n".
        {{"decode", "a%0D%0Ab"}, "", "a\r\nb\n", "", 0},
        // Standard input, LF and CR LF, the last line without a line break.
        {{"decode"}, "%E3%81%82\r\n%A4%A2\n\n%82%A0", "あ\nSJIS: ､｢\nEUC: あ\n\nあ\n", "", 0},
    };
    for (const RunCase& c : cases)
        Check(c);
}

TEST(CliEndToEnd, TsvRowsKeepTheirColumns) {
    const RunCase cases[] = {
        // The text, the charsets read, then the SJIS, EUC, UTF8 and UTF16 readings.
        {{"decode", "--tsv", "%A4%A2", "%E3%81%82", "%u3042"},
         "",
         "%A4%A2\tSJIS EUC\t､｢\tあ\t\t\n"
         "%E3%81%82\tUTF8\t\t\tあ\t\n"
         "%u3042\tUTF16\t\t\t\tあ\n",
         "",
         0},
        // A tab, a line break or a backslash in a reading cannot split a row.
        {{"decode", "--tsv", "-c", "sjis"},
         "%41%09%5C%0D%0A\ta\r\n",
         "%41%09%5C%0D%0A\\ta\tSJIS\tA\\t\\\\\\r\\n\\ta\t\t\t\n",
         "",
         0},
        {{"detect", "--tsv", "%A4%A2", "x"}, "", "%A4%A2\tSJIS EUC\nx\tno escape\n", "", 0},
    };
    for (const RunCase& c : cases)
        Check(c);
}

TEST(CliEndToEnd, DetectTellsTheCandidatesOrWhyThereAreNone) {
    const RunCase cases[] = {
        {{"detect", "%A4%A2", "%E3%81%82", "%82%A0", "%A5%A2%A5%A4", "%D0%AF", "%u3042"},
         "",
         "SJIS EUC\nUTF8\nSJIS\nEUC\nSJIS EUC UTF8\nUTF16\n",
         "",
         0},
        {{"detect", "abc", "", "%4", "abc%", "%41%42", "%20", "%U3042", "%80", "%E3%81%82%82%A0"},
         "",
         "no escape\nno escape\nno escape\nno escape\nASCII escapes only\nASCII escapes only\n"
         "ASCII escapes only\nnone\nnone\n",
         "",
         0},
    };
    for (const RunCase& c : cases)
        Check(c);
}

// Standard rules, the default in UTF-8 mode: the readings as browsers give
// them, best first, a mixed address part by part, one line per input line.
TEST(CliEndToEnd, StandardRulesReadAsBrowsersDo) {
    const std::string fffd = "\xEF\xBF\xBD";
    auto replaced = [](int count) {
        return "written as U+FFFD (bytes that form no character): " + std::to_string(count);
    };
    const std::string byParts = "texts that no charset reads whole, read part by part: 1";
    const RunCase cases[] = {
        // The Encoding Standard's decoders.
        {{"decode", "-c", "euc", "%8F%B0%A1"}, "", "丂\n", "", 0},
        {{"decode", "-c", "euc", "%B0%31"}, "", fffd + "1\n", replaced(1), 0},
        {{"decode", "-c", "euc", "%81%40"}, "", fffd + "@\n", replaced(1), 0},
        {{"decode", "-c", "euc", "%A4%A2%8E"}, "", "あ" + fffd + "\n", replaced(1), 0},
        {{"decode", "-c", "sjis", "%82%41bc"}, "", fffd + "Abc\n", replaced(1), 0},
        {{"decode", "-c", "sjis", "%80"}, "", "\xC2\x80\n", "", 0},
        // The URL Standard's percent-decoding: any other "%" stays.
        {{"decode", "\"GET /50% off HTTP/1.1\" 200"}, "", "\"GET /50% off HTTP/1.1\" 200\n", "", 0},
        {{"decode", "%G1", "%", "%4"}, "", "%G1\n%\n%4\n", "", 0},
        {{"decode", "+0900"}, "", " 0900\n", "", 0},
        {{"decode", "--keep-plus", "+0900"}, "", "+0900\n", "", 0},
        // Plain characters stay themselves; raw bytes are read as bytes.
        {{"decode", "あ", "café", "日本%93%FA"}, "", "あ\ncafé\n日本日\n", "", 0},
        {{"decode"}, "\xC6\xFC\xCB\xDC\xB8\xEC\n", "日本語\n", "", 0},
        // The best first; a mixed address part by part, labelled.
        {{"decode", "%E6%97%A5%E6%9C%AC"}, "", "UTF8: 日本\nSJIS: 譌･譛ｬ\n", "", 0},
        {{"decode", "%A4%A2"}, "", "EUC: あ\nSJIS: ､｢\n", "", 0},
        {{"decode", "x=%E3%81%82&y=%82%A0"}, "", "UTF8+SJIS: x=あ&y=あ\n", byParts, 0},
        {{"decode", "--one-line", "x=%E3%81%82&y=%82%A0"}, "", "x=あ&y=あ\n", byParts, 0},
        {{"decode", "--one-line=sjis", "%A4%A2", "x=%E3%81%82&y=%82%A0"},
         "",
         "､｢\nx=あ&y=あ\n",
         byParts,
         0},
        // Standard input: one line each, the best, a line break made visible;
        // a byte-order mark at its start is not text.
        {{"decode"},
         "a%0Ab\nc\n",
         "a\xE2\x90\xA4"
         "b\nc\n",
         "",
         0},
        {{"decode"}, "%0D%0A\n", "\xE2\x90\x8D\xE2\x90\xA4\n", "", 0},
        {{"decode"}, "%A4%A2\n%E6%97%A5%E6%9C%AC\n", "あ\n日本\n", "", 0},
        {{"decode", "--all"}, "%A4%A2\n", "EUC: あ\nSJIS: ､｢\n", "", 0},
        {{"decode"}, "\xEF\xBB\xBF%82%A0\n\xEF\xBB\xBF%82%A0\n", "あ\n\xEF\xBB\xBFあ\n", "", 0},
        // A decoded zero is U+0000, written and counted.
        {{"decode", "a%00b"},
         "",
         std::string("a\0b\n", 4),
         "decoded zero bytes, written as U+0000: 1",
         0},
        // --tsv: the charsets best first, then the parts and the reading by parts.
        {{"decode", "--tsv", "%A4%A2", "x=%E3%81%82&y=%82%A0", "a%00%0A"},
         "",
         "%A4%A2\tEUC SJIS\t､｢\tあ\t\t\t\t\n"
         "x=%E3%81%82&y=%82%A0\tUTF8+SJIS\t\t\t\t\tUTF8 SJIS\tx=あ&y=あ\n"
         "a%00%0A\tUTF8\t\t\ta\\0\\n\t\t\t\n",
         byParts,
         0},
        // Standard rules read UTF-8 text.
        {{"--encoding", "cp932", "decode", "--rules", "standard", "x"}, "", "", "UTF-8 text", 2},
        {{"--encoding", "cp932", "decode", "--keep-plus", "x"}, "", "", "--keep-plus", 2},
        {{"decode", "--all", "--one-line", "x"}, "", "", "--all", 2},
        {{"decode", "--rules", "browser", "x"}, "", "", "unknown rules", 2},
    };
    for (const RunCase& c : cases) {
        RunResult result = RunProgram(c.args, c.input);
        EXPECT_EQ(result.out, c.out) << Describe(c.args, c.input);
        if (c.err.empty())
            EXPECT_EQ(result.err, "") << Describe(c.args, c.input);
        else
            EXPECT_NE(result.err.find(c.err), std::string::npos)
                << Describe(c.args, c.input) << ": standard error \"" << result.err << "\"";
        EXPECT_EQ(result.status, c.status) << Describe(c.args, c.input);
    }
}

TEST(CliEndToEnd, UnicodeTableOfCases) {
    for (const RunCase& c : UnicodeCases())
        Check(c);
}

// Code page 932 mode is the desktop program's text: what the code page lacks
// becomes "?" and is a fault of the run.
TEST(CliEndToEnd, Cp932ModeWritesTheWindowsBytesAndCountsWhatItLacks) {
    const RunCase cases[] = {
        {{"--encoding", "cp932", "decode", "%82%A0", "%E3%81%82"},
         "",
         "\x82\xA0\n\x82\xA0\n",
         "",
         0},
        {{"--encoding=cp932", "decode", "-c", "utf8", "%3F%E2%82%AC"},
         "",
         "??\n",
         "characters of readings that code page 932 lacks, written as \"?\": 1",
         1},
        {{"--encoding", "cp932", "decode", "-c", "utf16", "%u20AC%3F"},
         "",
         "??\n",
         "written as \"?\": 1",
         1},
        // The window's bytes, whatever they form.
        {{"--encoding", "cp932", "decode", "-c", "sjis", "%80%82"}, "", "\x80\x82\n", "", 0},
        {{"--encoding", "cp932", "encode", "-c", "euc", "\x82\xA0\xFB\xFC"},
         "",
         "%a4%a2%fb%fc\n",
         "U+9AD9 is beyond EUC-JP",
         1},
        {{"--encoding", "cp932", "encode", "-c", "utf8", "\x95\x5C"}, "", "%e8%a1%a8\n", "", 0},
        // A whole reading in a TSV column, a zero as \0.
        {{"--encoding", "cp932", "decode", "--tsv", "-c", "euc", "%A4%A2%00%A4%A4"},
         "",
         "%A4%A2%00%A4%A4\tEUC\t\t\x82\xA0\\0\x82\xA2\t\t\n",
         "",
         0},
        {{"--encoding", "cp932", "decode", "--tsv", "-c", "utf16", "%u3042%00%u3044"},
         "",
         "%u3042%00%u3044\tUTF16\t\t\t\t\x82\xA0\\0\x82\xA2\n",
         "",
         0},
        {{"--encoding", "latin1", "decode", "x"}, "", "", "unknown encoding \"latin1\"", 2},
    };
    for (const RunCase& c : cases)
        Check(c);
}

TEST(CliEndToEnd, Cp932ModeCountsWhatThePlatformConverts) {
    for (const RunCase& c : Cp932ByteCases())
        Check(c);
}

TEST(CliEndToEnd, AZeroByteEndsTheTextAndIsReported) {
    Check({{"decode"}, std::string("%41\0%42\n%43\n", 12), "A\nC\n", "zero byte", 1});
}

TEST(CliEndToEnd, UsageErrorsExitWithTwoAndHelpAndVersionWithZero) {
    const RunCase cases[] = {
        {{}, "", "", "no command given", 2},
        {{"decode", "--frobnicate"}, "", "", "unknown option \"--frobnicate\"", 2},
        {{"encode", "-c", "latin1", "x"}, "", "", "unknown charset \"latin1\"", 2},
        {{"encode", "--auto", "x"}, "", "", "belongs to decode", 2},
        {{"detect", "-c", "sjis"}, "", "", "belongs to encode and decode", 2},
        {{"--version"}, "", "varnoke-cli 1.03\n", "", 0},
        {{"encode", "--no-plus=1", "a b"},
         "",
         "",
         "varnoke-cli: option \"--no-plus\" takes no argument",
         2},
    };
    for (const RunCase& c : cases)
        Check(c);
    RunResult help = RunCli({"--help"}, "");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--escape-slash-colon"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("varnoke-cli encode -c sjis 日本"), std::string::npos) << help.out;
}

TEST(CliEndToEnd, UnreadableInputAndUnwritableOutputExitWithTwo) {
    RunResult directory = RunCli({"decode"}, "", "/");
    EXPECT_EQ(directory.status, 2);
    EXPECT_NE(directory.err.find("cannot read standard input"), std::string::npos) << directory.err;
    RunResult full = RunCli({"encode", "x"}, "", nullptr, "/dev/full");
    EXPECT_EQ(full.status, 2);
    EXPECT_NE(full.err.find("cannot write standard output"), std::string::npos) << full.err;
}

TEST(CliEndToEnd, ALineOfMegabytesIsDecodedWhole) {
    std::string line, expected;
    for (int i = 0; i < 400'000; ++i) {  // 3.6 MB of escapes
        line += "%E3%81%82";
        expected += "あ";
    }
    RunResult result = RunCli({"decode", "-c", "utf8"}, "%41\n" + line + "\r\n%42");
    EXPECT_EQ(result.status, 0);
    EXPECT_TRUE(result.out == "A\n" + expected + "\nB\n")
        << "output of " << result.out.size() << " bytes instead of " << expected.size() + 5;
}

// The counts a run reports on standard error, by message; a line that is no
// count is kept whole, as a count of one.
std::map<std::string, unsigned long long> ReportedCounts(const std::string& err) {
    std::map<std::string, unsigned long long> counts;
    std::istringstream lines(err);
    for (std::string line; std::getline(lines, line);) {
        const size_t colon = line.rfind(": ");
        const std::string number = colon == std::string::npos ? "" : line.substr(colon + 2);
        if (!number.empty() && number.find_first_not_of("0123456789") == std::string::npos)
            counts[line.substr(0, colon)] += std::stoull(number);
        else
            counts[line] += 1;
    }
    return counts;
}

// Random lines: escapes whole and cut, "%u" escapes and lone surrogates, "+",
// raw and ill-formed bytes, zeros, CR and CR LF, decoded zeros and line
// breaks, long lines and short; a byte-order mark first. `rare` is how many
// in a thousand pieces are of the kinds that make a line be answered alone.
std::vector<std::string> RandomLines(std::mt19937& random, unsigned rare) {
    static const char* const kCommon[] = {
        "%E6%97%A5", "%82%A0", "%A4%A2", "%8F%B0%A1", "%u3042", "%uD83D%uDE00", "%41",   "a b",
        "+",         "=",      "%25",    "%2B",       "あ",     "x=%E3%81%82&", "GET /", "%7e"};
    static const char* const kRare[] = {"%",    "%4",       "%G1",  "%u30", "%uD800", "%uDC00",
                                        "\x82", "\xE3\x81", "\xA0", "\r",   "%00",    "%0A",
                                        "%0d",  "%u000A",   "\\0",  "%82",  "%E3",    "%8E"};
    std::vector<std::string> lines(40 + random() % 40);
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string& line = lines[i];
        const unsigned pieces = random() % 8 == 0 ? 2000 + random() % 9000 : random() % 12;
        for (unsigned n = 0; n < pieces; ++n) {
            if (random() % 1000 < rare)
                line += kRare[random() % (sizeof kRare / sizeof kRare[0])];
            else
                line += kCommon[random() % (sizeof kCommon / sizeof kCommon[0])];
        }
        // The piece "\\0" stands for a zero byte, which would end a C string.
        for (size_t at; (at = line.find("\\0")) != std::string::npos;)
            line.replace(at, 2, std::string(1, '\0'));
        // Now and then a line ends in an escape that is cut, or in a byte
        // that waits for the next.
        static const char* const kEnds[] = {"%", "%4", "%u", "%u30", "%E3", "%82", "%uD800"};
        if (random() % 6 == 0)
            line += kEnds[random() % (sizeof kEnds / sizeof kEnds[0])];
        line += random() % 10 == 0 ? "\r\n" : "\n";
    }
    if (random() % 2)
        lines[0] = "\xEF\xBB\xBF" + lines[0];
    if (random() % 2)
        lines.back().erase(lines.back().find_last_not_of("\r\n") + 1);
    return lines;
}

// Lines of standard input are answered many in one engine call where the
// engine reads them as one: the answers, the counts and the exit status are
// those of each line answered alone, as the first line of a run of its own
// (which is never read with others).
TEST(CliEndToEnd, LinesAnsweredTogetherAsEachAlone) {
    const std::vector<std::vector<std::string>> commands = {
        {"decode", "-c", "sjis"},
        {"decode", "-c", "euc"},
        {"decode", "-c", "utf8"},
        {"decode", "-c", "utf16"},
        {"decode", "--all", "--keep-plus", "-c", "sjis"},
        {"decode", "--rules", "window", "-c", "sjis"},
        {"decode", "--rules", "window", "-c", "euc"},
        {"decode", "--rules", "window", "-c", "utf8"},
        {"decode", "--rules", "window", "-c", "utf16"},
    };
    std::mt19937 random(20);
    for (const std::vector<std::string>& args : commands) {
        for (unsigned rare : {5u, 60u}) {
            const std::vector<std::string> lines = RandomLines(random, rare);
            std::string input, out, err;
            int status = 0;
            for (const std::string& line : lines) {
                input += line;
                const RunResult alone = RunProgram(args, line);
                out += alone.out;
                err += alone.err;
                status = std::max(status, alone.status);
            }
            const RunResult together = RunProgram(args, input);
            const std::string what = Describe(args, "") + " on " + std::to_string(lines.size()) +
                                     " lines, " + std::to_string(rare) + " rare in 1000";
            EXPECT_TRUE(together.out == out)
                << what << ": " << together.out.size() << " bytes instead of " << out.size();
            EXPECT_EQ(ReportedCounts(together.err), ReportedCounts(err)) << what;
            EXPECT_EQ(together.status, status) << what;
        }
    }
}

// However its input arrives, a byte or 64 KiB a read, with lines cut anywhere
// between reads, the program answers as it does reading it from a file, whose
// reads are whole blocks: in every way of taking lines (alone, many in one
// engine call, and a line of 1 MiB or more piece by piece).
TEST(CliEndToEnd, AnswersAsFromAFileWhateverSizesTheInputIsReadIn) {
    const std::vector<std::vector<std::string>> commands = {
        {"decode"},
        {"decode", "-c", "utf8"},
        {"decode", "-c", "sjis"},
        {"decode", "--all", "--keep-plus", "-c", "euc"},
        {"decode", "--tsv"},
        {"decode", "--rules", "window"},
        {"decode", "--rules", "window", "-c", "sjis", "--tsv"},
        {"detect", "--tsv"},
        {"encode", "-c", "sjis"},
    };
    std::mt19937 random(21);
    std::string longLine;
    while (longLine.size() < (size_t{1} << 20) + 4096)
        longLine += "%E6%97%A5/%u3042%41+a b?x=%E3%81";
    for (unsigned rare : {5u, 60u}) {
        std::string input;
        for (const std::string& line : RandomLines(random, rare))
            input += line;
        if (rare == 5)
            input = "%41\n" + longLine + "\n" + input;
        for (const std::vector<std::string>& args : commands) {
            const RunResult fromFile = RunProgram(args, input);
            const RunResult fromPipe = RunProgram(args, input, nullptr, nullptr, &random);
            const std::string what = Describe(args, "") + ", " + std::to_string(rare) +
                                     " rare in 1000, " + std::to_string(input.size()) + " bytes";
            EXPECT_TRUE(fromPipe.out == fromFile.out)
                << what << ": " << fromPipe.out.size() << " bytes instead of "
                << fromFile.out.size();
            EXPECT_EQ(fromPipe.err, fromFile.err) << what;
            EXPECT_EQ(fromPipe.status, fromFile.status) << what;
        }
    }
}

// A line of 1 MiB or more is read piece by piece by the window's rules: its
// answer is that of its two halves one behind the other, each short enough to
// be read whole, when the first ends where nothing reads across (five letters
// and a "/"). Escapes of every sort lie across the pieces' bounds in the
// first half; the second holds none that may decode to a zero, which ends
// what is shown of the whole line's reading.
TEST(CliEndToEnd, LongLineReadInPiecesAsItsHalvesWhole) {
    static const char* const kPieces[] = {
        "%E6%97%A5", "%82%A0", "%A4%A2", "%8F%B0%A1", "%u3042",      "%41",  "a b",
        "+",         "=",      "%25",    "%2B",       "あ",          "\x82", "\xE3\x81",
        "\xA0",      "\r",     "%0A",    "%82",       "%E3",         "/",    "?q=",
        "%2F",       "&",      "%8E",    "%3F",       "%",           "%4",   "%G1",
        "%u30",      "%%41",   "%uD800", "%uDC00",    "%uD83D%uDE00"};
    constexpr size_t kWithoutZero = 25;  // the pieces before "%" decode to no zero
    std::mt19937 random(1103);
    auto half = [&](size_t size, size_t kinds) {
        std::string text;
        while (text.size() < size)
            text += kPieces[random() % kinds];
        return text;
    };
    const std::string first = half(600000, sizeof kPieces / sizeof kPieces[0]) + "abcde/";
    const std::string second = half(600000, kWithoutZero);
    const std::string line = first + second;
    ASSERT_GE(line.size(), size_t{1} << 20);
    const std::string cutAtZero =
        "varnoke-cli: readings that a decoded zero byte ends (the desktop program shows them up "
        "to it)";
    for (const char* charset : {"sjis", "euc", "utf8", "utf16"}) {
        const std::vector<std::string> args = {"decode", "--rules", "window", "-c", charset};
        const RunResult whole = RunProgram(args, line + "\n");
        const RunResult a = RunProgram(args, first + "\n"), b = RunProgram(args, second + "\n");
        std::map<std::string, unsigned long long> counts = ReportedCounts(a.err);
        const std::string shown =
            counts.count(cutAtZero) ? a.out : a.out.substr(0, a.out.size() - 1) + b.out;
        EXPECT_TRUE(whole.out == shown) << charset;
        for (const auto& count : ReportedCounts(b.err))
            counts[count.first] += count.second;
        EXPECT_EQ(ReportedCounts(whole.err), counts) << charset;
        EXPECT_EQ(whole.status, std::max(a.status, b.status)) << charset;

        // A --tsv row: each column of the line is those of its halves.
        std::vector<std::string> tsv = args;
        tsv.push_back("--tsv");
        auto columns = [&](const std::string& input) {
            std::vector<std::string> fields;
            std::istringstream row(RunProgram(tsv, input + "\n").out);
            for (std::string field; std::getline(row, field, '\t');)
                fields.push_back(field);
            return fields;
        };
        const std::vector<std::string> wholeRow = columns(line), rowA = columns(first),
                                       rowB = columns(second);
        ASSERT_EQ(wholeRow.size(), 6u) << charset;
        ASSERT_EQ(rowA.size(), 6u);
        ASSERT_EQ(rowB.size(), 6u);
        EXPECT_EQ(wholeRow[1], rowA[1]) << charset;  // the candidates' names
        for (size_t i : {0, 2, 3, 4, 5}) {
            // The last column holds the row's line break.
            const std::string a = i == 5 ? rowA[i].substr(0, rowA[i].size() - 1) : rowA[i];
            EXPECT_TRUE(wholeRow[i] == a + rowB[i]) << charset << ", column " << i;
        }
    }
}

}  // namespace
