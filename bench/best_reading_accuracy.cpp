// How often the best reading of an escaped address is the address as it was
// written: addresses made from words of real Japanese text that the ranking
// table was not made from (bench/best_reading_accuracy.sh takes them from
// manpages-ja), escaped in Shift_JIS, EUC-JP and UTF-8, and mixed: a UTF-8
// path with a Shift_JIS or EUC-JP query. A figure, never a pass or a failure.
//   best_reading_accuracy WORDS-FILE
//   best_reading_accuracy WORDS-FILE --sample N   (N two-word addresses of each
//       group, as lines of group, address and what it reads as, for the
//       comparison with nkf in bench/best_reading_accuracy.sh)
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "best_reading.h"
#include "cp932_table.h"
#include "sjis_euc_pairs.h"
#include "utf8.h"

namespace {

// A word's Shift_JIS bytes, or false where a character is no JIS X 0208 pair
// (EUC-JP holds those alone, so each group has the same words).
bool ShiftJisOf(const std::string& word, std::string* sjis) {
    const uint8_t* p = reinterpret_cast<const uint8_t*>(word.data());
    sjis->clear();
    for (size_t i = 0; i < word.size();) {
        const Utf8Character c = NextUtf8Character(p + i, word.size() - i);
        i += c.length;
        if (!c.wellFormed || c.code > 0xFFFF)
            return false;
        const uint16_t bytes = Cp932BytesOf(static_cast<char16_t>(c.code));
        const uint8_t lead = bytes & 0xFF, trail = bytes >> 8;
        if (trail == 0 || lead == 0x87 || lead > 0xEA || !IsCp932LeadByte(lead) ||
            Cp932PairUnit(lead, trail) != c.code)
            return false;
        *sjis += static_cast<char>(lead);
        *sjis += static_cast<char>(trail);
    }
    return !sjis->empty();
}

// The JIS row and cell arithmetic from Shift_JIS to EUC-JP.
std::string EucOf(const std::string& sjis) {
    std::string euc;
    for (size_t i = 0; i + 1 < sjis.size(); i += 2) {
        uint8_t first, second;
        SjisPairToEuc(static_cast<uint8_t>(sjis[i]), static_cast<uint8_t>(sjis[i + 1]), &first,
                      &second);
        euc += static_cast<char>(first);
        euc += static_cast<char>(second);
    }
    return euc;
}

std::string Escaped(const std::string& bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : bytes) {
        out += '%';
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

size_t CharactersOf(const std::string& word) {
    size_t count = 0;
    for (unsigned char c : word)
        count += (c & 0xC0) != 0x80;
    return count;
}

struct Word {
    std::string text, sjis, euc;
};

struct Tally {
    size_t addresses = 0, right = 0;
};

enum Group { kSjis, kEuc, kUtf8, kUtf8Sjis, kUtf8Euc, kGroupCount };
const char* const kGroupNames[] = {"Shift_JIS", "EUC-JP", "UTF-8", "UTF-8 path, Shift_JIS query",
                                   "UTF-8 path, EUC-JP query"};

std::string In(Group group, const Word& word, bool query) {
    if (group == kSjis || (query && group == kUtf8Sjis))
        return Escaped(word.sjis);
    if (group == kEuc || (query && group == kUtf8Euc))
        return Escaped(word.euc);
    return Escaped(word.text);
}

}  // namespace

int main(int argc, char** argv) {
    const bool sample = argc == 4 && std::string(argv[2]) == "--sample";
    if (argc != 2 && !sample) {
        std::fprintf(stderr, "usage: best_reading_accuracy WORDS-FILE [--sample N]\n");
        return 2;
    }
    std::ifstream file(argv[1]);
    std::vector<Word> words;
    for (std::string line; std::getline(file, line);) {
        Word word{line, "", ""};
        if (ShiftJisOf(line, &word.sjis)) {
            word.euc = EucOf(word.sjis);
            words.push_back(word);
        }
    }
    if (words.size() < 2) {
        std::fprintf(stderr, "best_reading_accuracy: too few words in %s\n", argv[1]);
        return 1;
    }
    if (sample) {
        const size_t count = std::strtoul(argv[3], nullptr, 10);
        const size_t step = count ? std::max<size_t>(1, words.size() / count) : 1;
        for (int g = 0; g < kGroupCount; ++g) {
            const Group group = static_cast<Group>(g);
            for (size_t n = 0, taken = 0; n < words.size() && taken < count; n += step, ++taken) {
                const Word& first = words[n];
                const Word& second = words[(n * 7919 + 13) % words.size()];
                std::printf(
                    "%d\thttps://www.example.jp/wiki/%s?q=%s&lang=ja\t"
                    "https://www.example.jp/wiki/%s?q=%s&lang=ja\n",
                    g, In(group, first, false).c_str(), In(group, second, true).c_str(),
                    first.text.c_str(), second.text.c_str());
            }
        }
        return 0;
    }
    // [group][0]: addresses of one character in escapes; [1]: two or more.
    Tally tallies[kGroupCount][2];
    std::vector<char> out, scratch;
    double seconds = 0;
    for (size_t n = 0; n < words.size(); ++n) {
        const Word& first = words[n];
        const Word& second = words[(n * 7919 + 13) % words.size()];
        for (int g = 0; g < kGroupCount; ++g) {
            const Group group = static_cast<Group>(g);
            // One address with a word in its path and one in its query, one
            // with a single word in its query.
            const std::string addresses[2][2] = {
                {"https://www.example.jp/wiki/" + In(group, first, false) +
                     "?q=" + In(group, second, true) + "&lang=ja",
                 "https://www.example.jp/wiki/" + first.text + "?q=" + second.text + "&lang=ja"},
                {"https://www.example.jp/search?q=" + In(group, second, true) + "&page=2",
                 "https://www.example.jp/search?q=" + second.text + "&page=2"},
            };
            for (const auto& address : addresses) {
                const std::string& text = address[0];
                // A single query word of the UTF-8-path groups is only that query.
                if (&address == &addresses[1] && (group == kUtf8Sjis || group == kUtf8Euc))
                    continue;
                out.resize(BestReadingRoom(text.size()));
                scratch.resize(BestReadingScratchRoom(text.size()));
                const auto start = std::chrono::steady_clock::now();
                const BestReading best = ReadBest(text.data(), text.size(), StandardOptions{false},
                                                  out.data(), scratch.data(), nullptr);
                seconds +=
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                const size_t characters = &address == &addresses[1] ? CharactersOf(second.text)
                                                                    : CharactersOf(first.text) +
                                                                          CharactersOf(second.text);
                Tally& tally = tallies[g][characters >= 2];
                ++tally.addresses;
                if (std::string(out.data(), best.reading.length) == address[1])
                    ++tally.right;
                else if (std::getenv("VARNOKE_SHOW_WRONG"))
                    std::printf("wrong: %s -> %.*s\n", address[1].c_str(),
                                static_cast<int>(best.reading.length), out.data());
            }
        }
    }
    std::printf("%zu words; the best reading is the address as written:\n", words.size());
    std::printf("%-30s %22s %22s\n", "escaped in", "1 character", "2 or more characters");
    for (int g = 0; g < kGroupCount; ++g) {
        std::printf("%-30s", kGroupNames[g]);
        for (const Tally& t : tallies[g])
            std::printf(" %8zu/%-7zu %7.3f%%", t.right, t.addresses,
                        t.addresses ? 100.0 * t.right / t.addresses : 0.0);
        std::printf("\n");
    }
    std::printf("ReadBest: %.0f ns an address\n",
                1e9 * seconds / (words.size() * (kGroupCount * 2 - 2)));
    return 0;
}
