// The table of cases that varnoke-cli answers alike on Linux and on Windows
// in UTF-8 mode: the command, its standard input, what it writes (each "\n"
// is the platform's line break), a part of its standard error ("" for none
// at all) and its exit status. Run by the native end-to-end tests, and under
// Wine with pipes and with a console.
#pragma once

#include <string>
#include <vector>

struct UnicodeCase {
    std::vector<std::string> args;
    std::string input;
    std::string out;
    std::string err;
    int status;
};

// The arguments with "--rules window" behind the command decode: the cases
// written for the window's rules run by them, now that UTF-8 mode reads by
// standard rules unless told.
inline std::vector<std::string> WithWindowRules(std::vector<std::string> args) {
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--" || args[i] == "--rules" || args[i].rfind("--rules=", 0) == 0)
            return args;
        if (args[i] == "decode") {
            args.insert(args.begin() + static_cast<long>(i) + 1, {"--rules", "window"});
            return args;
        }
    }
    return args;
}

inline std::vector<UnicodeCase> WindowRuleCases();

inline std::vector<UnicodeCase> UnicodeCases() {
    std::vector<UnicodeCase> cases = WindowRuleCases();
    for (UnicodeCase& c : cases)
        c.args = WithWindowRules(c.args);
    return cases;
}

inline std::vector<UnicodeCase> WindowRuleCases() {
    auto fffd = [](int count) {
        return "written as U+FFFD (bytes that form no character): " + std::to_string(count);
    };
    return {
        // What the bytes say, whatever code page 932 holds.
        {{"decode", "%F0%9F%98%80"}, "", "😀\n", "", 0},
        {{"decode", "%E4%BD%A0%E5%A5%BD%E4%B8%96%E7%95%8C"}, "", "你好世界\n", "", 0},
        {{"decode", "%ED%95%9C%EA%B5%AD%EC%96%B4"}, "", "한국어\n", "", 0},
        {{"decode", "%C3%A9t%C3%A9"}, "", "SJIS: ﾃｩtﾃｩ\nEUC: 辿t辿\nUTF8: été\n", "", 0},
        {{"decode", "%uD83D%uDE00"}, "", "😀\n", "", 0},
        {{"encode", "café 😀 한국어"},
         "",
         "caf%c3%a9+%f0%9f%98%80+%ed%95%9c%ea%b5%ad%ec%96%b4\n",
         "",
         0},
        {{"encode", "-c", "utf16", "😀é"}, "", "%ud83d%ude00%e9\n", "", 0},
        // UTF-16: a pair is one character; a lone surrogate is U+FFFD.
        {{"decode", "-c", "utf16", "%uD83Dx"}, "", "\xEF\xBF\xBDx\n", fffd(1), 0},
        {{"decode", "-c", "utf16", "%uDE00%uD83D"}, "", "\xEF\xBF\xBD\xEF\xBF\xBD\n", fffd(2), 0},
        // Ill-formed UTF-8: one U+FFFD per maximal subpart.
        {{"decode", "-c", "utf8", "%E3%81x"}, "", "\xEF\xBF\xBDx\n", fffd(1), 0},
        {{"decode", "-c", "utf8", "%C0%80"}, "", "\xEF\xBF\xBD\xEF\xBF\xBD\n", fffd(2), 0},
        {{"decode", "-c", "utf8", "%E0%80%80"},
         "",
         "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\n",
         fffd(3),
         0},
        {{"decode", "-c", "utf8", "%ED%A0%80"},
         "",
         "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\n",
         fffd(3),
         0},
        {{"decode", "-c", "utf8", "%F4%90%80%80"},
         "",
         "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\n",
         fffd(4),
         0},
        {{"decode", "-c", "utf8", "%F5%80%FF"},
         "",
         "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\n",
         fffd(3),
         0},
        // Bytes that form no character of code page 932, and one it has.
        {{"decode", "-c", "sjis", "%85%40%82%A0"}, "", "\xEF\xBF\xBDあ\n", fffd(1), 0},
        // Single bytes that the platform maps to characters of their own.
        {{"decode", "-c", "sjis", "%80%A0%FD"}, "", "\u0080\uF8F0\uF8F1\n", "", 0},
        {{"decode", "-c", "sjis", "%81%45"}, "", "・\n", "", 0},
        // ... and back, in SJIS and EUC alike (no shift: they are no katakana).
        {{"encode", "-c", "sjis", "\u0080\uF8F0\uF8F3"}, "", "%80%a0%ff\n", "", 0},
        // EUC-JP has no form for them: told, as for the user-defined area.
        {{"encode", "-c", "euc", "\u0080\uF8F1\uF8F2"},
         "",
         "%80%fd%fe\n",
         "U+F8F2 is beyond EUC-JP",
         1},
        // Characters that Shift_JIS lacks: written as "?", named, exit status 1.
        {{"encode", "-c", "sjis", "a😀é"},
         "",
         "a??\n",
         "argument 1: U+1F600 has no form in code page 932",
         1},
        {{"encode", "-c", "euc", "x", "髙橋"},
         "",
         "x\n%fb%fc%b6%b6\n",
         "argument 2: U+9AD9 is beyond EUC-JP",
         1},
        {{"encode", "-c", "euc", "纊"}, "", "%fa%5c\n", "U+7E8A is beyond EUC-JP", 1},
        // A decoded zero ends the reading as the window shows it; it is counted.
        {{"decode", "/etc/passwd%00.jpg", "50% off"},
         "",
         "/etc/passwd\n50\n",
         "readings that a decoded zero byte ends (the desktop program shows them up to it): 2",
         0},
        {{"decode", "--tsv", "/etc/passwd%00.jpg"},
         "",
         "/etc/passwd%00.jpg\tUTF8\t\t\t/etc/passwd\\0.jpg\t\n",
         "",
         0},
        // A TSV column unescapes to its reading: the lead byte 0x81 stays alone.
        {{"decode", "-c", "sjis", "--tsv", "x%81%09y"},
         "",
         "x%81%09y\tSJIS\tx\xEF\xBF\xBD\\ty\t\t\t\n",
         fffd(1),
         0},
        {{"--encoding", "cp932", "decode", "-c", "sjis", "--tsv", "x%81%09y"},
         "",
         "x%81%09y\tSJIS\tx\\x81\\ty\t\t\t\n",
         "",
         0},
        // Input that is no UTF-8, and input that is no code page 932.
        {{"encode"},
         "\xFF\xE3\x81\nok\n",
         "%ef%bf%bd%ef%bf%bd\nok\n",
         "ill-formed parts of UTF-8 input, read as U+FFFD: 2",
         1},
        {{"--encoding", "cp932", "encode", "-c", "utf16"},
         "\x82\n",
         "%u30fb\n",
         "input bytes that form no character of code page 932: 1",
         1},
        // One line per text: the first detected charset in the order given.
        {{"decode", "--one-line", "%A4%A2", "%E6%97%A5", "%u3042"}, "", "､｢\n日\nあ\n", "", 0},
        {{"decode", "--one-line=euc,sjis", "%A4%A2", "%D0%AF", "%41"}, "", "あ\n亊\nA\n", "", 0},
    };
}

// Code page 932 mode, the text's bytes on standard input: the bytes that the
// platform converts are characters, counted as none of those that form no
// character (0x80, 0xA0 and 0xFD-0xFF among them, which iconv's CP932
// lacks); the same on Linux and on Windows.
inline std::vector<UnicodeCase> Cp932ByteCases() {
    return {
        {{"--encoding", "cp932", "encode", "-c", "utf16"},
         "\x80\xA0\xFD\n",
         "%80%uf8f0%uf8f1\n",
         "",
         0},
        {{"--encoding", "cp932", "encode", "-c", "utf8"},
         "\xFE\xFF\n",
         "%ef%a3%b2%ef%a3%b3\n",
         "",
         0},
        {{"--encoding", "cp932", "decode", "-c", "utf16", "%u0080%uF8F3"}, "", "\x80\xFF\n", "", 0},
        {{"--encoding", "cp932", "encode", "-c", "euc"},
         "\x80\xA4\xFD\n",
         "%80%8e%a4%fd\n",
         "U+F8F1 is beyond EUC-JP",
         1},
        {{"--encoding", "cp932", "encode", "-c", "utf16"},
         "\x85\x40\n",
         "%u30fb\n",
         "input bytes that form no character of code page 932: 1",
         1},
    };
}
