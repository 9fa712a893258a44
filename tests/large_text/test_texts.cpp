/*
 * Builds a Shift_JIS text from a fixed list of pieces and the two escaped forms of it that tests
 * compare with. There is no random choice, so a given size gives the same text each time. Both
 * escaping functions go byte by byte; they differ in the digits' case and in whether line breaks
 * are escaped.
 */
#include "test_texts.h"

#include <vector>

#include "ansi_text.h"
#include "escape_by_hand.h"

namespace {

bool IsAlnum(unsigned char byte) {
    return (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') ||
           (byte >= 'a' && byte <= 'z');
}

// The pieces in code page 932, converted from the UTF-8 of this file.
std::vector<std::string> Pieces() {
    static const char* const utf8[] = {"あいうえお", "漢字", "Varnoke2026",    "日本語", "abc",
                                       "かきくけこ", "URL",  "平仮名と片仮名", "x9"};
    std::vector<std::string> pieces;
    for (const char* piece : utf8)
        pieces.push_back(Ansi(piece));
    return pieces;
}

}  // namespace

std::string JapaneseLines(size_t bytes) {
    const std::vector<std::string> pieces = Pieces();
    std::string text;
    text.reserve(bytes + 64);
    size_t lineStart = 0;
    // With nine pieces the step visits 0, 5, 4, 6, 2, 1, 3, 8, 7 and then 0 again, so each is
    // used; another number of pieces may leave some out.
    for (size_t i = 0; text.size() < bytes; i = (i * 7 + 5) % pieces.size()) {
        // Checked between pieces, so a break cannot split a double-byte character.
        if (text.size() - lineStart > 60) {
            text += "\r\n";
            lineStart = text.size();
        }
        text += pieces[i];
    }
    return text;
}

std::string EscapedLines(const std::string& plain) {
    std::string out;
    out.reserve(plain.size() * 3);
    for (size_t i = 0; i < plain.size(); ++i) {
        const unsigned char byte = static_cast<unsigned char>(plain[i]);
        if (IsAlnum(byte) || byte == '\r' || byte == '\n')
            out.push_back(static_cast<char>(byte));
        else
            AppendEscape(byte, "0123456789ABCDEF", &out);
    }
    return out;
}

std::string EncodedAsSjis(const std::string& plain) {
    std::string out;
    out.reserve(plain.size() * 3);
    for (char c : plain) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (IsAlnum(byte))
            out.push_back(c);
        else
            AppendEscape(byte, "0123456789abcdef", &out);
    }
    return out;
}
