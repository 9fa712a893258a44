/*
 * Turns the command line into one CliOptions and derives a few settings from it. A single pass
 * takes words and options in whatever order they stand, storing values at once and remembering
 * which options were seen. Whether those options fit the command and each other is checked only
 * after the pass, because the command may come last. The first failure is kept as the error text
 * and ends the pass.
 */
#include "cli_options.h"

#include <cstring>

namespace {

struct CharsetSpelling {
    const char* name;
    CharsetIndex charset;
};

// The radio buttons' names and the usual names of the same encodings.
const CharsetSpelling kCharsetSpellings[] = {
    {"sjis", kCharsetSjis},  {"shift_jis", kCharsetSjis}, {"cp932", kCharsetSjis},
    {"euc", kCharsetEuc},    {"euc-jp", kCharsetEuc},     {"utf8", kCharsetUtf8},
    {"utf-8", kCharsetUtf8}, {"utf16", kCharsetUtf16},    {"utf-16", kCharsetUtf16},
};

// ASCII letters only: charset names are ASCII, and no locale is consulted.
bool SameIgnoringCase(const char* a, const char* b) {
    // In ASCII a small letter lies 32 above its capital: 'A' is 65 and 'a' is 97.
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    for (; *a && *b; ++a, ++b)
        if (lower(*a) != lower(*b))
            return false;
    // The loop ends when either name runs out, so this holds only if both did: "utf" does not
    // match "utf8".
    return *a == *b;
}

// On failure *charset is left as it was, so a caller must test the result before reading a
// variable it did not set.
bool FindCharset(const char* name, CharsetIndex* charset) {
    for (const CharsetSpelling& spelling : kCharsetSpellings) {
        if (SameIgnoringCase(spelling.name, name)) {
            *charset = spelling.charset;
            return true;
        }
    }
    return false;
}

// TakeWord matches the command word against these names and the error messages print them, so a
// changed spelling changes both.
const char* CommandName(CliCommand command) {
    switch (command) {
        case CliCommand::kEncode:
            return "encode";
        case CliCommand::kDecode:
            return "decode";
        case CliCommand::kDetect:
            return "detect";
        case CliCommand::kNone:
            break;
    }
    // Reached for kNone, whose message Fail drops because the missing command was reported first.
    return "";
}

struct EncodingSpelling {
    const char* name;
    TerminalEncoding encoding;
};

const EncodingSpelling kEncodingSpellings[] = {
    {"utf-8", TerminalEncoding::kUtf8},        {"utf8", TerminalEncoding::kUtf8},
    {"cp932", TerminalEncoding::kCp932},       {"shift_jis", TerminalEncoding::kCp932},
    {"windows-31j", TerminalEncoding::kCp932},
};

// As with FindCharset, an unknown name leaves the output untouched.
bool FindEncoding(const char* name, TerminalEncoding* encoding) {
    for (const EncodingSpelling& spelling : kEncodingSpellings) {
        if (SameIgnoringCase(spelling.name, name)) {
            *encoding = spelling.encoding;
            return true;
        }
    }
    return false;
}

bool Is(const char* arg, const char* option) {
    return std::strcmp(arg, option) == 0;
}

// Works in two stages, the pass over the arguments and then the checks. The position is a member
// because an option with a separate value moves it past that value.
class Parser {
public:
    Parser(int argc, const char* const* argv) : argc_(argc), argv_(argv) {}

    // Options may stand before or after the command and among the texts;
    // "--" ends them, so that a text may begin with "-".
    CliOptions Run() {
        bool optionsEnded = false;
        for (index_ = 1; index_ < argc_ && options_.error.empty(); ++index_) {
            const char* arg = argv_[index_];
            // A lone "-" and an empty argument count as words. Once "--" has been seen, a second
            // "--" is a word as well.
            if (optionsEnded || arg[0] != '-' || arg[1] == '\0')
                TakeWord(arg);
            else if (Is(arg, "--"))
                optionsEnded = true;
            else
                TakeOption(arg);
        }
        // Help and version need no command, so they leave before the checks; a parse error leaves
        // here too.
        if (!options_.error.empty() || options_.showHelp || options_.showVersion)
            return options_;
        if (options_.command == CliCommand::kNone)
            Fail("no command given: encode, decode or detect");
        // Fail keeps the first message, so the order of these checks decides which of several
        // mistakes is reported.
        CheckBelongs(encodeOption_, CliCommand::kEncode);
        CheckBelongs(autoOption_, CliCommand::kDecode);
        CheckBelongs(oneLineOption_, CliCommand::kDecode);
        CheckBelongs(rulesOption_, CliCommand::kDecode);
        CheckBelongs(keepPlusOption_, CliCommand::kDecode);
        CheckBelongs(allOption_, CliCommand::kDecode);
        // Both settings must have been given explicitly. With cp932 alone, RulesOf settles on the
        // window's rules without an error.
        if (options_.rulesGiven && options_.rules == DecodeRules::kStandard &&
            options_.encodingGiven && options_.encoding == TerminalEncoding::kCp932)
            Fail(
                "standard rules read UTF-8 text: \"--rules standard\" goes with --encoding "
                "utf-8, not cp932");
        if (allOption_ && oneLineOption_)
            Fail("options \"--all\" and \"--one-line\" ask for different answers: give one");
        // Giving cp932 has the same effect as asking for the window's rules, so either one rules
        // this option out.
        if (keepPlusOption_ &&
            ((options_.rulesGiven && options_.rules == DecodeRules::kWindow) ||
             (options_.encodingGiven && options_.encoding == TerminalEncoding::kCp932)))
            Fail("option \"--keep-plus\" belongs to the standard rules, not the window's");
        // The message repeats the option in the form kept by TakeCharset, "-c" or "--charset".
        if (charsetOption_ && options_.command == CliCommand::kDetect)
            Fail(std::string("option \"") + charsetOption_ +
                 "\" belongs to encode and decode: detect tells which charsets fit");
        // A charset alone names the encoding to read; with --auto it is only
        // the fallback, as the selected radio button is beside the Auto box.
        options_.autoDetect = !charsetOption_ || autoOption_;
        return options_;
    }

private:
    void Fail(const std::string& message) {
        if (options_.error.empty())
            options_.error = message;
    }

    // A null option was not given and passes.
    void CheckBelongs(const char* option, CliCommand command) {
        if (option && options_.command != command)
            Fail(std::string("option \"") + option + "\" belongs to " + CommandName(command) +
                 ", not " + CommandName(options_.command));
    }

    // The first word is the command; every later one is a text.
    void TakeWord(const char* arg) {
        // Once the command is known, its names are ordinary text: "encode decode" encodes the word
        // "decode".
        if (options_.command != CliCommand::kNone) {
            options_.texts.push_back(arg);
            return;
        }
        for (CliCommand command : {CliCommand::kEncode, CliCommand::kDecode, CliCommand::kDetect}) {
            if (Is(arg, CommandName(command))) {
                options_.command = command;
                return;
            }
        }
        Fail(std::string("unknown command \"") + arg + "\": encode, decode or detect");
    }

    // Exact spellings and the "=" forms of options with values are tested before the general cases
    // at the end, which would otherwise claim them.
    void TakeOption(const char* arg) {
        if (Is(arg, "-h") || Is(arg, "--help")) {
            options_.showHelp = true;
        } else if (Is(arg, "--version")) {
            options_.showVersion = true;
        } else if (Is(arg, "--tsv")) {
            options_.tsv = true;
        } else if (Is(arg, "--auto")) {
            autoOption_ = arg;
        } else if (Is(arg, "--keep-plus")) {
            options_.keepPlus = true;
            keepPlusOption_ = arg;
        } else if (Is(arg, "--all")) {
            options_.all = true;
            allOption_ = arg;
        } else if (Is(arg, "--rules")) {
            // The next argument is the value even if it begins with "-": "--rules --tsv" fails
            // with unknown rules "--tsv". Advancing the index keeps Run from reading the value
            // again as an argument.
            if (index_ + 1 < argc_)
                TakeRules(argv_[++index_]);
            else
                Fail("option \"--rules\" needs rules: standard or window");
        } else if (std::strncmp(arg, "--rules=", 8) == 0) {
            TakeRules(arg + 8);
        } else if (Is(arg, "--no-plus")) {
            options_.spaceToggle = true;
            encodeOption_ = arg;
        } else if (Is(arg, "--escape-slash-colon")) {
            options_.ex1Toggle = false;
            encodeOption_ = arg;
        } else if (Is(arg, "--escape-query")) {
            options_.ex2Toggle = false;
            encodeOption_ = arg;
        } else if (Is(arg, "--upper")) {
            options_.upperToggle = true;
            encodeOption_ = arg;
        } else if (Is(arg, "--one-line")) {
            options_.oneLine = true;
            oneLineOption_ = arg;
        } else if (std::strncmp(arg, "--one-line=", 11) == 0) {
            options_.oneLine = true;
            options_.oneLineOrderGiven = true;
            // Kept without its list, so that a later message names just the option.
            oneLineOption_ = "--one-line";
            TakeOrder(arg + 11);
        } else if (Is(arg, "--encoding")) {
            if (index_ + 1 < argc_)
                TakeEncoding(argv_[++index_]);
            else
                Fail("option \"--encoding\" needs an encoding: utf-8 or cp932");
        } else if (std::strncmp(arg, "--encoding=", 11) == 0) {
            TakeEncoding(arg + 11);
        } else if (Is(arg, "-c") || Is(arg, "--charset")) {
            if (index_ + 1 < argc_)
                TakeCharset(arg, argv_[++index_]);
            else
                Fail(std::string("option \"") + arg +
                     "\" needs a charset: sjis, euc, utf8 or utf16");
        } else if (std::strncmp(arg, "--charset=", 10) == 0) {
            TakeCharset("--charset", arg + 10);
        } else if (arg[1] == 'c') {
            // Takes the attached form, as in "-csjis". A bare "-c" was matched above, and long
            // options have "-" in this position.
            TakeCharset("-c", arg + 2);
        } else if (TakesNoValue(arg)) {
            // Only the part before "=" is quoted.
            Fail("option \"" + std::string(arg, std::strcspn(arg, "=")) + "\" takes no argument");
        } else {
            Fail(std::string("unknown option \"") + arg + "\"");
        }
    }

    // "--upper=yes": an option that takes no value, given one.
    static bool TakesNoValue(const char* arg) {
        // "--one-line" is not listed because it may take a value. A new switch without a value
        // belongs here, or "--name=x" is reported as unknown.
        static const char* const kSwitches[] = {"--help",         "--version",
                                                "--tsv",          "--auto",
                                                "--no-plus",      "--escape-slash-colon",
                                                "--escape-query", "--upper",
                                                "--keep-plus",    "--all"};
        const char* equals = std::strchr(arg, '=');
        if (!equals)
            return false;
        const std::string name(arg, equals);
        for (const char* option : kSwitches)
            if (name == option)
                return true;
        return false;
    }

    void TakeCharset(const char* option, const char* value) {
        // A non-null option here makes Run turn detection off unless "--auto" was given too: "-c
        // euc" reads EUC, and "-c euc --auto" detects with EUC as the fallback.
        charsetOption_ = option;
        if (!FindCharset(value, &options_.charset))
            Fail(std::string("unknown charset \"") + value + "\": sjis, euc, utf8 or utf16");
    }

    void TakeRules(const char* value) {
        rulesOption_ = "--rules";
        options_.rulesGiven = true;
        if (Is(value, "standard"))
            options_.rules = DecodeRules::kStandard;
        else if (Is(value, "window"))
            options_.rules = DecodeRules::kWindow;
        else
            Fail(std::string("unknown rules \"") + value + "\": standard or window");
    }

    void TakeEncoding(const char* value) {
        // Set apart from the value, so that Run can tell an explicit choice from the default.
        options_.encodingGiven = true;
        if (!FindEncoding(value, &options_.encoding))
            Fail(std::string("unknown encoding \"") + value + "\": utf-8 or cp932");
    }

    // A comma-separated list of charsets, each at most once, at least one.
    void TakeOrder(const char* value) {
        // Repeats are refused before they are stored, which keeps the count within the array.
        CharsetIndex order[kCharsetCount];
        int count = 0;
        std::string list(value);
        size_t start = 0;
        // Each round takes the name up to the next comma, and the last one runs to the end of the
        // list. An empty name, from "sjis,,euc" or a trailing comma, matches no spelling and is
        // refused.
        for (;;) {
            size_t comma = list.find(',', start);
            std::string name =
                list.substr(start, comma == std::string::npos ? comma : comma - start);
            // Left unset until FindCharset succeeds; the failing branch returns without reading
            // it.
            CharsetIndex charset;
            if (!FindCharset(name.c_str(), &charset)) {
                Fail("unknown charset \"" + name +
                     "\" in \"--one-line\": sjis, euc, utf8 or utf16");
                return;
            }
            for (int i = 0; i < count; ++i) {
                if (order[i] == charset) {
                    Fail("charset \"" + name + "\" given twice in \"--one-line\"");
                    return;
                }
            }
            order[count++] = charset;
            if (comma == std::string::npos)
                break;
            start = comma + 1;
        }
        // The charsets left out follow in the usual order: a detection always answers.
        for (int i = 0; i < kCharsetCount; ++i) {
            // With "euc" alone, EUC stays first and the others follow by rising index.
            CharsetIndex charset = static_cast<CharsetIndex>(i);
            bool named = false;
            for (int k = 0; k < count && !named; ++k)
                named = order[k] == charset;
            if (!named)
                order[count++] = charset;
        }
        // Copied only when complete, so a refused list leaves the previous order in place.
        for (int i = 0; i < kCharsetCount; ++i)
            options_.oneLineOrder[i] = order[i];
    }

    int argc_;
    const char* const* argv_;
    int index_ = 0;
    CliOptions options_;
    const char* charsetOption_ = nullptr;  // the options seen, for the checks at the end
    const char* autoOption_ = nullptr;
    // Holds the last encode option seen: "decode --upper --no-plus" complains of "--no-plus".
    const char* encodeOption_ = nullptr;
    const char* oneLineOption_ = nullptr;
    const char* rulesOption_ = nullptr;
    const char* keepPlusOption_ = nullptr;
    const char* allOption_ = nullptr;
};

}  // namespace

// Check the error before using other fields: after a parse error they reflect only the arguments
// read so far, and detection has not been settled.
CliOptions ParseCliArguments(int argc, const char* const* argv) {
    return Parser(argc, argv).Run();
}

// Use this rather than the rules field, which may still say standard when the encoding is cp932.
DecodeRules RulesOf(const CliOptions& options) {
    return options.encoding == TerminalEncoding::kCp932 ? DecodeRules::kWindow : options.rules;
}

EscapeOptions EscapeOptionsOf(const CliOptions& options) {
    return EscapeOptionsFromToggles(options.spaceToggle, options.ex1Toggle, options.ex2Toggle,
                                    options.upperToggle);
}

// The first charset of the order that is also a candidate wins: with the order euc, utf8, sjis,
// utf16 and candidates sjis and utf8, the answer is utf8.
CharsetIndex OneLineCharset(const CliOptions& options, CandidateMask candidates) {
    for (CharsetIndex charset : options.oneLineOrder)
        if (candidates & CandidateOf(charset))
            return charset;
    // Reached when no charset in the order is a candidate, as with an empty mask.
    return options.charset;
}
