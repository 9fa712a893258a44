/*
 * Makes a log of web addresses in two matching forms, and the escaped text and excerpts that go
 * with it. The word table is converted once; a generator object then draws words from it and
 * appends each piece to the plain and the escaped line together, so the two stay in step.
 * Utf8EscapedLog and PlainLog each start a new generator with the same seed and add lines until a
 * byte count is reached. SjisEscaped works on finished plain text, byte by byte.
 */
#include "log_lines.h"

#include <cstdint>
#include <vector>

#include "ansi_text.h"
#include "escape_by_hand.h"

namespace {

// Words in UTF-8 (this file) for the paths and queries. 表, ソ, 能 and 十 end
// in the byte 0x5C or other ASCII bytes in code page 932; ｶﾀｶﾅ is half-width.
const char* const kWords[] = {
    "東京",     "大阪",   "京都",         "観光地", "日本語", "検索",   "天気予報",
    "ラーメン", "新幹線", "時刻表",       "桜",     "紅葉",   "温泉",   "旅館",
    "ソフト",   "表示",   "能力",         "十月",   "データ", "文字",   "ｶﾀｶﾅ",
    "ひらがな", "漢字",   "ポケモン",     "一覧",   "地図",   "予約",   "価格",
    "北海道",   "沖縄",   "乗り換え案内", "駅",     "図書館", "美術館", "カレー",
};

const char* const kSites[] = {"https://ja.example.test/wiki/", "http://search.example.test/",
                              "https://shop.example.test/item/", "https://map.example.test/place/"};

// A word in both forms: its code-page-932 bytes and its UTF-8 escapes.
struct Word {
    std::string plain;
    std::string escaped;
};

std::vector<Word> Words() {
    std::vector<Word> words;
    for (const char* utf8 : kWords) {
        Word word{Ansi(utf8), ""};
        // The escapes are taken from the UTF-8 bytes, not from the converted ones: 桜 gives
        // "%E6%A1%9C".
        for (const char* c = utf8; *c; ++c)
            AppendEscape(static_cast<unsigned char>(*c), "0123456789ABCDEF", &word.escaped);
        words.push_back(word);
    }
    return words;
}

// A little generator of its own, so that every run makes the same lines.
class Lines {
public:
    Lines() : words_(Words()) {}

    // The next line of the log in both forms.
    void Next(std::string* plain, std::string* escaped) {
        // Pick's argument has to match the number of entries in kSites.
        const std::string site = kSites[Pick(4)];
        *plain = site;
        *escaped = site;
        AddWords(2 + Pick(3), "/", plain, escaped);
        Add("?q=", plain, escaped);
        AddWords(1 + Pick(3), nullptr, plain, escaped);
        // A space in the query, as a user types one: "%20" in the address.
        const Word& last = words_[Pick(words_.size())];
        plain->append(" ").append(last.plain);
        escaped->append("%20").append(last.escaped);
        Add("&page=" + std::to_string(Pick(1000)) + "&id=" + std::to_string(++count_), plain,
            escaped);
    }

private:
    // A linear congruential step that relies on unsigned 64-bit wrap-around. Its low bits repeat
    // after short periods, so the shift drops 33 of them before the remainder is taken. The range
    // must not be 0.
    size_t Pick(size_t range) {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<size_t>((state_ >> 33) % range);
    }
    static void Add(const std::string& ascii, std::string* plain, std::string* escaped) {
        plain->append(ascii);
        escaped->append(ascii);
    }
    void AddWords(size_t count, const char* separator, std::string* plain, std::string* escaped) {
        for (size_t i = 0; i < count; ++i) {
            const Word& word = words_[Pick(words_.size())];
            plain->append(word.plain);
            escaped->append(word.escaped);
            if (separator && i + 1 < count)
                Add(separator, plain, escaped);
        }
    }

    std::vector<Word> words_;
    uint64_t state_ = 20260101;
    // Raised before use, so the ids start at 1 and no two lines of one generator are equal.
    size_t count_ = 0;
};

bool IsLiteralForEncode(unsigned char byte) {
    if ((byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') ||
        (byte >= 'a' && byte <= 'z'))
        return true;
    for (const char* c = ".-_/:?&=,"; *c; ++c) {
        if (byte == static_cast<unsigned char>(*c))
            return true;
    }
    return false;
}

}  // namespace

LogText Utf8EscapedLog(size_t escapedBytes) {
    LogText log;
    // Half is a first guess; the string grows past it if it has to.
    log.plain.reserve(escapedBytes / 2);
    log.escaped.reserve(escapedBytes + 256);
    Lines lines;
    std::string plain, escaped;
    while (log.escaped.size() < escapedBytes) {
        if (!log.escaped.empty()) {
            log.plain += "\r\n";
            log.escaped += "\r\n";
        }
        lines.Next(&plain, &escaped);
        log.plain += plain;
        log.escaped += escaped;
    }
    return log;
}

std::string PlainLog(size_t bytes) {
    std::string text;
    text.reserve(bytes + 256);
    // The same seed as in Utf8EscapedLog, so both logs begin with the same lines.
    Lines lines;
    std::string plain, escaped;
    while (text.size() < bytes) {
        if (!text.empty())
            text += "\r\n";
        lines.Next(&plain, &escaped);
        text += plain;
    }
    return text;
}

// A trail byte that is itself a letter stays as it is: カ, 0x83 0x4A, becomes "%83J", while ー, 0x81
// 0x5B, becomes "%81%5b".
std::string SjisEscaped(const std::string& plain) {
    std::string out;
    out.reserve(plain.size() * 3);
    for (char c : plain) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte == ' ')
            out.push_back('+');
        else if (IsLiteralForEncode(byte))
            out.push_back(c);
        else
            AppendEscape(byte, "0123456789abcdef", &out);
    }
    return out;
}

// Up to 16 bytes before the offset and 40 in all: offset 100 gives bytes 84 to 123, offset 5 gives
// 0 to 39. An offset more than 16 past the end makes substr throw.
std::string Around(const std::string& text, size_t offset) {
    const size_t from = offset < 16 ? 0 : offset - 16;
    return text.substr(from, 40);
}
