/*
 * Checks how command-line arguments turn into a CliOptions, and what is then derived from one. The
 * tests hand bare argument lists to a small helper that adds the program name and calls
 * ParseCliArguments. A failed parse shows up as text in the error field, so the good cases expect
 * that field to be empty and the bad ones look for a phrase in it. EscapeOptionsOf and
 * OneLineCharset take the parsed options further, to escape flags and to one charset out of
 * several candidates. The last test reads the help text on its own, without parsing.
 */
#include "cli_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The vector is taken by value so that the name can be put in front without touching the caller's
// row, which Describe still needs. Unlike main's argv, the array has no null after its last
// pointer: the count alone marks the end. The array is gone on return, but the string literals
// that the tests pass in outlive the options.
CliOptions Parse(std::vector<const char*> args) {
    // With an empty list the parser still gets a count of 1, the name alone, which is how the "no
    // command given" row is reached.
    args.insert(args.begin(), "varnoke-cli");
    return ParseCliArguments(static_cast<int>(args.size()), args.data());
}

// Names the failing row in a message: {"encode", "-c"} gives "args: encode -c", and an empty list
// gives "args:".
std::string Describe(const std::vector<const char*>& args) {
    std::string text;
    for (const char* arg : args)
        text += std::string(" ") + arg;
    return "args:" + text;
}

struct OptionsCase {
    std::vector<const char*> args;
    CliCommand command;
    CharsetIndex charset;
    // Compared for decode rows alone; in encode and detect rows the value is a filler that nothing
    // checks.
    bool autoDetect;
    // Flags, then the letter that sets the case of the hex digits. Flags start at 7 and each
    // escape option clears one bit: --no-plus takes 1 (7 to 6), --escape-slash-colon takes 2 (7 to
    // 5), --escape-query takes 4 (7 to 3), and the three together leave 0.
    EscapeOptions escape;
    bool tsv;
    // What is left once options and their values are taken out, in the order given.
    std::vector<std::string> texts;
};

TEST(CliOptions, CommandsTakeTheProgramsDefaultsAndEachOptionTurnsOne) {
    const OptionsCase cases[] = {
        // The program without a settings file: UTF8, Auto, flags 7, lower-case digits.
        {{"encode"}, CliCommand::kEncode, kCharsetUtf8, true, {7, 'x'}, false, {}},
        {{"decode", "%41"}, CliCommand::kDecode, kCharsetUtf8, true, {7, 'x'}, false, {"%41"}},
        {{"detect", "a", "b"},
         CliCommand::kDetect,
         kCharsetUtf8,
         true,
         {7, 'x'},
         false,
         {"a", "b"}},
        {{"encode", "--no-plus", "x"},
         CliCommand::kEncode,
         kCharsetUtf8,
         true,
         {6, 'x'},
         false,
         {"x"}},
        {{"encode", "--escape-slash-colon"},
         CliCommand::kEncode,
         kCharsetUtf8,
         true,
         {5, 'x'},
         false,
         {}},
        {{"encode", "--escape-query"},
         CliCommand::kEncode,
         kCharsetUtf8,
         true,
         {3, 'x'},
         false,
         {}},
        {{"encode", "--upper"}, CliCommand::kEncode, kCharsetUtf8, true, {7, 'X'}, false, {}},
        {{"encode", "--no-plus", "--escape-slash-colon", "--escape-query", "--upper"},
         CliCommand::kEncode,
         kCharsetUtf8,
         true,
         {0, 'X'},
         false,
         {}},
        // Every spelling of a charset.
        {{"encode", "-c", "sjis"}, CliCommand::kEncode, kCharsetSjis, false, {7, 'x'}, false, {}},
        {{"encode", "-cEUC"}, CliCommand::kEncode, kCharsetEuc, false, {7, 'x'}, false, {}},
        {{"encode", "--charset", "utf-16"},
         CliCommand::kEncode,
         kCharsetUtf16,
         false,
         {7, 'x'},
         false,
         {}},
        {{"encode", "--charset=Shift_JIS"},
         CliCommand::kEncode,
         kCharsetSjis,
         false,
         {7, 'x'},
         false,
         {}},
        // decode: a charset alone turns Auto off; with --auto it is the fallback.
        {{"decode", "-c", "euc"}, CliCommand::kDecode, kCharsetEuc, false, {7, 'x'}, false, {}},
        {{"decode", "--auto", "-c", "euc"},
         CliCommand::kDecode,
         kCharsetEuc,
         true,
         {7, 'x'},
         false,
         {}},
        {{"decode", "--auto"}, CliCommand::kDecode, kCharsetUtf8, true, {7, 'x'}, false, {}},
        // Options anywhere; "--" ends them; "-" alone is a text.
        {{"--tsv", "decode", "a", "-c", "sjis", "b"},
         CliCommand::kDecode,
         kCharsetSjis,
         false,
         {7, 'x'},
         true,
         {"a", "b"}},
        {{"encode", "--", "-c", "--upper"},
         CliCommand::kEncode,
         kCharsetUtf8,
         true,
         {7, 'x'},
         false,
         {"-c", "--upper"}},
        {{"encode", "-"}, CliCommand::kEncode, kCharsetUtf8, true, {7, 'x'}, false, {"-"}},
        {{"encode", "detect"},
         CliCommand::kEncode,
         kCharsetUtf8,
         true,
         {7, 'x'},
         false,
         {"detect"}},
    };
    for (const OptionsCase& c : cases) {
        CliOptions options = Parse(c.args);
        // The later checks still run after a failure here, so one run reports every field that
        // differs in a row.
        EXPECT_EQ(options.error, "") << Describe(c.args);
        EXPECT_EQ(options.command, c.command) << Describe(c.args);
        EXPECT_EQ(options.charset, c.charset) << Describe(c.args);
        if (c.command == CliCommand::kDecode) {
            EXPECT_EQ(options.autoDetect, c.autoDetect) << Describe(c.args);
        }
        // Checked for decode and detect rows too, where the flags must stay at their default of 7.
        EscapeOptions escape = EscapeOptionsOf(options);
        EXPECT_EQ(escape.flags, c.escape.flags) << Describe(c.args);
        EXPECT_EQ(escape.hexLetter, c.escape.hexLetter) << Describe(c.args);
        EXPECT_EQ(options.tsv, c.tsv) << Describe(c.args);
        // Copied into strings so that the comparison goes by content and order.
        EXPECT_EQ(std::vector<std::string>(options.texts.begin(), options.texts.end()), c.texts)
            << Describe(c.args);
    }
}

struct ErrorCase {
    std::vector<const char*> args;
    const char* message;  // a part of the error
};

TEST(CliOptions, UsageErrorsSayWhatIsWrong) {
    const ErrorCase cases[] = {
        {{}, "no command given"},
        {{"--tsv"}, "no command given"},
        {{"convert", "x"}, "unknown command \"convert\""},
        {{"encode", "--frobnicate"}, "unknown option \"--frobnicate\""},
        {{"encode", "-x"}, "unknown option \"-x\""},
        {{"encode", "-c"}, "\"-c\" needs a charset"},
        {{"decode", "--charset"}, "\"--charset\" needs a charset"},
        {{"encode", "-c", "latin1"}, "unknown charset \"latin1\""},
        {{"decode", "--charset="}, "unknown charset \"\""},
        {{"encode", "--auto"}, "\"--auto\" belongs to decode, not encode"},
        {{"decode", "--upper"}, "\"--upper\" belongs to encode, not decode"},
        {{"detect", "--no-plus"}, "\"--no-plus\" belongs to encode, not detect"},
        {{"detect", "-c", "sjis"}, "\"-c\" belongs to encode and decode"},
        {{"decode", "--encoding"}, "\"--encoding\" needs an encoding"},
        {{"decode", "--encoding=latin1"}, "unknown encoding \"latin1\""},
        {{"encode", "--one-line"}, "\"--one-line\" belongs to decode, not encode"},
        {{"decode", "--one-line=utf8,latin1"}, "unknown charset \"latin1\" in \"--one-line\""},
        {{"decode", "--one-line="}, "unknown charset \"\" in \"--one-line\""},
        {{"decode", "--one-line=euc,euc"}, "charset \"euc\" given twice"},
        {{"encode", "--upper=yes"}, "option \"--upper\" takes no argument"},
        {{"decode", "--auto="}, "option \"--auto\" takes no argument"},
        {{"--version=2", "encode"}, "option \"--version\" takes no argument"},
        {{"encode", "--upperx=1"}, "unknown option \"--upperx=1\""},
    };
    for (const ErrorCase& c : cases) {
        CliOptions options = Parse(c.args);
        // An empty error fails as well, since a message that is not empty is never found in it.
        EXPECT_NE(options.error.find(c.message), std::string::npos)
            << Describe(c.args) << ": error \"" << options.error << "\"";
    }
}

TEST(CliOptions, TheEncodingIsGivenOrLeftToThePlatform) {
    // Without the option the flag alone is checked; which encoding then applies is left open here.
    EXPECT_FALSE(Parse({"decode"}).encodingGiven);
    // The option stands before the command, so its value "cp932" must not be taken for the
    // command.
    CliOptions cp932 = Parse({"--encoding", "cp932", "decode"});
    EXPECT_TRUE(cp932.encodingGiven);
    EXPECT_EQ(cp932.encoding, TerminalEncoding::kCp932);
    EXPECT_EQ(Parse({"decode", "--encoding=UTF-8"}).encoding, TerminalEncoding::kUtf8);
    EXPECT_EQ(Parse({"decode", "--encoding=windows-31j"}).encoding, TerminalEncoding::kCp932);
}

// The first detected charset of the order; those it leaves out come after
// it in the usual order, so a detection always has its line.
TEST(CliOptions, OneLineTakesTheFirstDetectedCharsetInItsOrder) {
    struct OrderCase {
        const char* option;
        // A set of bits, one for each charset that a detection found possible.
        CandidateMask candidates;
        CharsetIndex chosen;
    };
    // The bare option ranks UTF8 above SJIS, but once a list is given, the charsets it leaves out
    // rank SJIS above UTF8. So "--one-line=euc" with SJIS and UTF8 as candidates finds no EUC and
    // falls back to SJIS, where the bare option would choose UTF8.
    const OrderCase cases[] = {
        {"--one-line", kCandidateSjis | kCandidateEuc | kCandidateUtf8, kCharsetUtf8},
        {"--one-line", kCandidateSjis | kCandidateEuc, kCharsetSjis},
        {"--one-line", kCandidateUtf16, kCharsetUtf16},
        {"--one-line=euc", kCandidateSjis | kCandidateEuc | kCandidateUtf8, kCharsetEuc},
        {"--one-line=euc", kCandidateSjis | kCandidateUtf8, kCharsetSjis},
        {"--one-line=utf16,sjis,utf8", kCandidateSjis | kCandidateUtf8, kCharsetSjis},
        {"--one-line=UTF-8,EUC-JP", kCandidateSjis | kCandidateEuc, kCharsetEuc},
    };
    for (const OrderCase& c : cases) {
        CliOptions options = Parse({"decode", c.option});
        // Stops the test here, because a charset chosen from options that failed to parse would
        // mean nothing.
        ASSERT_EQ(options.error, "") << c.option;
        EXPECT_TRUE(options.oneLine);
        EXPECT_EQ(OneLineCharset(options, c.candidates), c.chosen)
            << c.option << ", candidates " << c.candidates;
    }
}

TEST(CliOptions, HelpAndVersionNeedNoCommand) {
    EXPECT_TRUE(Parse({"--help"}).showHelp);
    // Help is recognised after a command too, not just in place of one.
    EXPECT_TRUE(Parse({"decode", "-h"}).showHelp);
    // The missing command must not be reported when help is asked for, unlike with "--tsv" alone.
    EXPECT_EQ(Parse({"--help"}).error, "");
    EXPECT_TRUE(Parse({"--version"}).showVersion);
    EXPECT_EQ(Parse({"--version"}).error, "");
}

TEST(CliOptions, TheHelpShowsEveryOptionWithAnExample) {
    const std::string help = CliHelpText();
    const char* const options[] = {"encode",
                                   "decode",
                                   "detect",
                                   "-c, --charset",
                                   "--auto",
                                   "--no-plus",
                                   "--escape-slash-colon",
                                   "--escape-query",
                                   "--upper",
                                   "--one-line",
                                   "--encoding",
                                   "--tsv",
                                   "--help",
                                   "--version"};
    for (const char* option : options) {
        size_t at = help.find(option);
        // Must end the test: with npos, at + 1 below would wrap to 0 and the searches would say
        // nothing about this option.
        ASSERT_NE(at, std::string::npos) << option;
        if (std::string(option).rfind("--help", 0) == 0 || std::string(option) == "--version")
            continue;
        // Each is followed by a line that runs the program with it.
        size_t example = help.find("varnoke-cli ", at);
        // Option entries are taken to start on a new line with two spaces and a dash; a change to
        // that layout in the help text changes what this finds.
        size_t nextOption = help.find("\n  -", at + 1);
        // A missing example is npos, the largest size_t, so it fails even when no option follows.
        // For the last option nextOption is npos and an example anywhere after it passes.
        EXPECT_LT(example, nextOption) << option << " has no example";
    }
}

}  // namespace
