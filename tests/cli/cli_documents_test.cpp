// varnoke-cli's manual page and its bash completion against the program's own
// --help: every long option that the help prints is in both, and neither has
// one that the help lacks, so that the three cannot drift apart; the manual
// page has the help's TSV escapes and exit statuses too. The completion is
// also run, as bash runs it, on a few command lines.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace {

std::string ReadFile(const char* path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// What a shell command prints on standard output.
std::string Output(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return out;
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, got);
    pclose(pipe);
    return out;
}

// The manual page writes a minus that is to be typed as "\-".
std::string Unescaped(std::string page) {
    for (size_t at = 0; (at = page.find("\\-", at)) != std::string::npos;)
        page.erase(at, 1);
    return page;
}

bool IsOptionCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
}

// Every "--name" in the text: two minus signs and a letter, then letters,
// digits and minus signs ("--" alone, the end of the options, is none).
std::set<std::string> LongOptions(const std::string& text) {
    std::set<std::string> options;
    for (size_t at = text.find("--"); at != std::string::npos; at = text.find("--", at + 2)) {
        if (at > 0 && text[at - 1] == '-')
            continue;
        size_t end = at + 2;
        if (end >= text.size() || text[end] < 'a' || text[end] > 'z')
            continue;
        while (end < text.size() && IsOptionCharacter(text[end]))
            ++end;
        options.insert(text.substr(at, end - at));
        at = end - 2;
    }
    return options;
}

std::string Join(const std::set<std::string>& words) {
    std::string text;
    for (const std::string& word : words)
        text += (text.empty() ? "" : " ") + word;
    return text;
}

// The options of `documented` that the help lacks, and those of the help
// that `documented` lacks.
void ExpectSameOptions(const std::set<std::string>& help, const std::set<std::string>& documented,
                       const char* document) {
    std::set<std::string> missing, extra;
    for (const std::string& option : help)
        if (!documented.count(option))
            missing.insert(option);
    for (const std::string& option : documented)
        if (!help.count(option))
            extra.insert(option);
    EXPECT_TRUE(missing.empty()) << document << " lacks " << Join(missing);
    EXPECT_TRUE(extra.empty()) << document
                               << " has options that --help does not print: " << Join(extra);
}

std::set<std::string> HelpOptions() {
    return LongOptions(Output(std::string("'") + VARNOKE_CLI_PATH + "' --help"));
}

TEST(CliDocuments, ManualPageHasEveryOptionOfTheHelpAndNoOther) {
    ASSERT_TRUE(HelpOptions().count("--help")) << "no --help in the help: did the program run?";
    std::string page = ReadFile(VARNOKE_CLI_MANUAL_PAGE);
    ASSERT_FALSE(page.empty()) << VARNOKE_CLI_MANUAL_PAGE;
    ExpectSameOptions(HelpOptions(), LongOptions(Unescaped(page)), "the manual page");
}

TEST(CliDocuments, CompletionHasEveryOptionOfTheHelpAndNoOther) {
    std::string completion = ReadFile(VARNOKE_CLI_COMPLETION);
    ASSERT_FALSE(completion.empty()) << VARNOKE_CLI_COMPLETION;
    ExpectSameOptions(HelpOptions(), LongOptions(completion), "the bash completion");
}

// The words bash offers for the last word of a command line, whose words
// are given apart by spaces ("=" a word of its own, as bash splits it; "_"
// an empty word). No word holds a quote.
std::string Completions(const std::string& line) {
    std::string words;
    std::istringstream split(line);
    for (std::string word; split >> word;)
        words += " '" + (word == "_" ? "" : word) + "'";
    return Output(std::string("bash -c 'source \"$0\"; COMP_WORDS=(\"$@\"); "
                              "COMP_CWORD=$(($# - 1)); _varnoke_cli; echo \"${COMPREPLY[*]}\"' '") +
                  VARNOKE_CLI_COMPLETION + "' varnoke-cli" + words);
}

TEST(CliDocuments, CompletionOffersTheCommandsOptionsAndValues) {
    struct Case {
        const char* words;  // after "varnoke-cli"
        const char* offered;
    };
    const Case cases[] = {
        {"_", "encode decode detect\n"},
        {"--tsv de", "decode detect\n"},
        {"encode --e", "--escape-slash-colon --escape-query --encoding\n"},
        {"decode --",
         "--charset --auto --one-line --rules --keep-plus --all --tsv --encoding --help "
         "--version\n"},
        {"detect --", "--tsv --encoding --help --version\n"},
        {"-c sjis en", "encode\n"},
        {"encode -c utf", "utf8 utf16 utf-8 utf-16\n"},
        {"encode --charset = e", "euc euc-jp\n"},
        {"--encoding _", "utf-8 cp932\n"},
        {"decode --rules _", "standard window\n"},
        {"decode --rules = w", "window\n"},
        {"decode --one-line = euc,s", "euc,sjis\n"},
        {"decode --one-line _", "\n"},  // without "=", the next word is a text
        {"decode a%20b _", "\n"},       // texts are not completed
        {"decode --one-line = euc,", "euc,utf8 euc,sjis euc,utf16\n"},
        {"decode --one-line = utf16,sjis,", "utf16,sjis,utf8 utf16,sjis,euc\n"},
        {"decode -- --", "\n"},  // after "--" a word is a text
        {"encode -- x --u", "\n"},
        {"-- de", "decode detect\n"},
        {"< in.log de", "decode detect\n"},
        {"decode < in.log --t", "--tsv\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Completions(c.words), c.offered) << "varnoke-cli " << c.words;
}

// The words of a line, sorted: the order in which bash finds file names.
std::string Sorted(const std::string& line) {
    std::set<std::string> words;
    std::istringstream split(line);
    for (std::string word; split >> word;)
        words.insert(word);
    return Join(words);
}

// After "<" and ">" the shell wants a file: the completion offers file names.
TEST(CliDocuments, CompletionOffersFileNamesAfterRedirections) {
    std::string completion = VARNOKE_CLI_COMPLETION;
    const std::string folder = completion.substr(0, completion.rfind('/') + 1);
    for (const char* redirection : {"<", ">", ">>"}) {
        EXPECT_EQ(Sorted(Completions(std::string("decode ") + redirection + " " + folder +
                                     "varnoke-cli.")),
                  folder + "varnoke-cli.1 " + folder + "varnoke-cli.bash")
            << redirection;
    }
    EXPECT_EQ(Completions("encode > " + folder + "varnoke-cli.b"), folder + "varnoke-cli.bash\n");
}

// The help's TSV escapes ("\\t", "\\xHH") as a list of words.
std::set<std::string> TsvEscapes(const std::string& text) {
    std::set<std::string> escapes;
    for (size_t at = text.find('\\'); at != std::string::npos; at = text.find('\\', at + 2)) {
        if (text.compare(at, 4, "\\xHH") == 0)
            escapes.insert("\\xHH");
        else if (at + 1 < text.size() &&
                 std::string("trn0\\").find(text[at + 1]) != std::string::npos)
            escapes.insert(text.substr(at, 2));
    }
    return escapes;
}

// The manual page as text: its backslash escapes "\\(rs" and "\\e" a backslash.
std::string PageText(std::string page) {
    for (const char* backslash : {"\\(rs", "\\e"})
        for (size_t at = 0; (at = page.find(backslash, at)) != std::string::npos; ++at)
            page.replace(at, std::strlen(backslash), "\\");
    return Unescaped(page);
}

// The exit statuses of a list: the numbers that open its entries.
std::set<std::string> Statuses(const std::string& text, const std::string& entryStart) {
    std::set<std::string> statuses;
    for (size_t at = text.find(entryStart); at != std::string::npos;
         at = text.find(entryStart, at + 1)) {
        size_t digits = at + entryStart.size(), end = digits;
        while (end < text.size() && text[end] >= '0' && text[end] <= '9')
            ++end;
        if (end > digits && (end == text.size() || text[end] == ' ' || text[end] == '\n'))
            statuses.insert(text.substr(digits, end - digits));
    }
    return statuses;
}

std::string Between(const std::string& text, const std::string& from, const std::string& to) {
    size_t start = text.find(from);
    if (start == std::string::npos)
        return "";
    size_t end = text.find(to, start + from.size());
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

TEST(CliDocuments, ManualPageHasTheHelpsTsvEscapesAndExitStatuses) {
    const std::string help = Output(std::string("'") + VARNOKE_CLI_PATH + "' --help");
    const std::string page = PageText(ReadFile(VARNOKE_CLI_MANUAL_PAGE));
    const std::set<std::string> escapes = TsvEscapes(help);
    EXPECT_EQ(Join(escapes), "\\0 \\\\ \\n \\r \\t \\xHH") << "the help's TSV escapes";
    for (const std::string& escape : escapes)
        EXPECT_NE(page.find(escape), std::string::npos) << "the manual page lacks " << escape;

    const std::set<std::string> helpStatuses =
        Statuses(Between(help, "Exit status:", "\n\n"), "\n  ");
    EXPECT_EQ(Join(helpStatuses), "0 1 2") << "the help's exit statuses";
    const std::string section = Between(page, ".SH \"EXIT STATUS\"", "\n.SH ");
    EXPECT_EQ(Statuses(section, ".TP\n.B "), helpStatuses) << section;
}

}  // namespace
