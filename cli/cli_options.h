// What a command line asks varnoke-cli to do: a pure function of the
// arguments, so that every option can be tested without running anything.
#pragma once

#include <string>
#include <vector>

#include "byte_escaping.h"
#include "charset.h"
#include "convert.h"

enum class CliCommand { kNone, kEncode, kDecode, kDetect };

// The encoding of the terminal's text: the arguments, standard input and
// standard output. UTF-8 keeps every character; code page 932 is the desktop
// program's own text, passed to and from its conversions byte for byte.
enum class TerminalEncoding { kUtf8, kCp932 };

struct CliOptions {
    CliCommand command = CliCommand::kNone;
    bool showHelp = false;
    bool showVersion = false;

    // encode: the encoding written; decode: the selected encoding, read when
    // Auto is off or decides nothing. The program's built-in choice is UTF8.
    CharsetIndex charset = kCharsetUtf8;
    bool autoDetect = true;  // decode
    // encode: the four toolbar toggles as the program starts without settings.
    bool spaceToggle = false;  // "Spc": spaces are not turned into "+"
    bool ex1Toggle = true;     // "Ex1": "/" and ":" stay literal
    bool ex2Toggle = true;     // "Ex2": "?", "&", "=" and "," stay literal
    bool upperToggle = false;  // "Upr": upper-case hexadecimal digits
    bool tsv = false;
    // Chosen by --encoding, or else the platform's default (DefaultTerminalEncoding).
    bool encodingGiven = false;
    TerminalEncoding encoding = TerminalEncoding::kUtf8;
    // decode --rules: standard rules read as browsers do, the default in UTF-8
    // mode; code page 932 mode always reads by the window's rules.
    bool rulesGiven = false;
    DecodeRules rules = DecodeRules::kStandard;
    bool keepPlus = false;  // decode --keep-plus, standard rules: "+" stays "+"
    bool all = false;       // decode --all: every reading of a line of standard input
    // decode --one-line: one reading per text; by standard rules the best,
    // by the window's rules (or with an ORDER given) the first detected
    // charset in this order; detected charsets that it leaves out come after it.
    bool oneLine = false;
    bool oneLineOrderGiven = false;
    CharsetIndex oneLineOrder[kCharsetCount] = {kCharsetUtf8, kCharsetSjis, kCharsetEuc,
                                                kCharsetUtf16};

    std::vector<const char*> texts;  // each argument is one text; none: standard input
    std::string error;               // a usage error, when not empty
};

CliOptions ParseCliArguments(int argc, const char* const* argv);

// The rules decode reads by, once the terminal's encoding is known: code
// page 932 mode reads by the window's.
DecodeRules RulesOf(const CliOptions& options);

EscapeOptions EscapeOptionsOf(const CliOptions& options);

// With --one-line, the one charset of `candidates` whose reading answers a text.
CharsetIndex OneLineCharset(const CliOptions& options, CandidateMask candidates);

// The help text, in UTF-8.
const char* CliHelpText();

// "varnoke-cli 1.03": the name and the version, the one the About box shows.
const char* CliVersionText();
