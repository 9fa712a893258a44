// The best reading under the standard rules: the likeliest charset first,
// and a text that no charset reads whole read part by part.
#include "best_reading.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reading_rank.h"
#include "visible_bytes.h"

namespace {

const char* const kCharsetNames[] = {"SJIS", "EUC", "UTF8", "UTF16"};

struct Best {
    std::string text;
    BestReading best;
    std::vector<PartCharset> parts;
    std::vector<std::string> wholes;  // the whole readings' texts, as best.wholes
};

Best ReadBestOf(const std::string& text) {
    std::vector<char> out(BestReadingRoom(text.size()));
    std::vector<char> scratch(BestReadingScratchRoom(text.size()));
    std::vector<PartCharset> parts(PartListRoom(text.size()));
    const BestReading best = ReadBest(text.data(), text.size(), StandardOptions{false}, out.data(),
                                      scratch.data(), parts.data());
    parts.resize(best.parts);
    std::vector<std::string> wholes;
    for (int i = 0; i < best.wholeCount; ++i)
        wholes.emplace_back(best.wholes[i].text, best.wholes[i].counts.length);
    return Best{std::string(out.data(), best.reading.length), best, parts, wholes};
}

TEST(BestReading, TheLikeliestCharsetComesFirst) {
    const struct {
        const char* text;
        CharsetIndex charset;
        const char* reading;
    } cases[] = {
        {"%E6%97%A5%E6%9C%AC", kCharsetUtf8, "日本"},  // SJIS reads it too, as 譌･譛ｬ
        {"%93%FA%96%7B%8C%EA", kCharsetSjis, "日本語"},
        {"%C6%FC%CB%DC%B8%EC", kCharsetEuc, "日本語"},  // SJIS reads it too
        {"%A4%A2%A4%A4%A4%A6", kCharsetEuc, "あいう"},  // SJIS reads half-width katakana
        {"%E3%81%82%E3%81%84", kCharsetUtf8, "あい"},
        {"%82%A0%82%A2", kCharsetSjis, "あい"},
        {"caf%C3%A9", kCharsetUtf8, "café"},
        {"%u3042%u3044", kCharsetUtf16, "あい"},
        {"\xC6\xFC\xCB\xDC\xB8\xEC", kCharsetEuc, "日本語"},  // raw EUC-JP bytes
        {"日本%93%FA", kCharsetSjis, "日本日"},
        {"plain", kCharsetUtf8, "plain"},
    };
    for (const auto& c : cases) {
        const Best best = ReadBestOf(c.text);
        EXPECT_EQ(Visible(best.text), Visible(c.reading)) << Visible(c.text);
        EXPECT_EQ(best.best.charset, c.charset)
            << Visible(c.text) << ": " << kCharsetNames[best.best.charset];
        EXPECT_FALSE(best.best.byParts) << Visible(c.text);
    }
}

// Every charset's whole reading comes too, best first: the candidates by
// how likely they are, then the rest by fewest U+FFFD.
TEST(BestReading, EveryWholeReadingComesBestFirst) {
    const Best best = ReadBestOf("%E6%97%A5%E6%9C%AC");
    ASSERT_EQ(best.best.wholeCount, 3);
    EXPECT_EQ(best.best.wholes[0].charset, kCharsetUtf8);
    EXPECT_EQ(best.wholes[0], "日本");
    EXPECT_EQ(best.best.wholes[1].charset, kCharsetSjis);
    EXPECT_EQ(best.wholes[1], "譌･譛ｬ");
    EXPECT_EQ(best.best.wholes[2].charset, kCharsetEuc);
    EXPECT_GT(best.best.wholes[2].counts.replacements, 0u);

    const Best mixed = ReadBestOf("x=%E3%81%82&y=%82%A0");
    ASSERT_EQ(mixed.best.wholeCount, 3);
    EXPECT_EQ(mixed.wholes[0], "x=縺\uFFFD&y=あ");      // SJIS: one U+FFFD
    EXPECT_EQ(mixed.wholes[1], "x=あ&y=\uFFFD\uFFFD");  // UTF8: two
    EXPECT_EQ(mixed.best.wholes[1].counts.replacements, 2u);

    const Best unescaped = ReadBestOf("%u3042%u3044+%u3046");
    ASSERT_EQ(unescaped.best.wholeCount, 4);
    EXPECT_EQ(unescaped.best.wholes[0].charset, kCharsetUtf16);
}

TEST(BestReading, MixedTextIsReadPartByPart) {
    const Best best = ReadBestOf("x=%E3%81%82&y=%82%A0");
    EXPECT_EQ(best.text, "x=あ&y=あ");
    EXPECT_TRUE(best.best.byParts);
    EXPECT_EQ(best.best.partCharsets, kCandidateUtf8 | kCandidateSjis);
    ASSERT_EQ(best.parts.size(), 2u);
    EXPECT_EQ(best.parts[0].start, 2u);
    EXPECT_EQ(best.parts[0].length, 9u);
    EXPECT_EQ(best.parts[0].charset(), kCharsetUtf8);
    EXPECT_EQ(best.parts[1].start, 14u);
    EXPECT_EQ(best.parts[1].charset(), kCharsetSjis);
    EXPECT_EQ(best.best.reading.replacements, 0u);

    const Best path = ReadBestOf("/wiki/%E6%97%A5%E6%9C%AC?q=%C6%FC%CB%DC+%B8%EC");
    EXPECT_EQ(path.text, "/wiki/日本?q=日本 語");
    EXPECT_EQ(path.best.partCharsets, kCandidateUtf8 | kCandidateEuc);
}

// A part that no charset reads is read with the fewest U+FFFD, and they are counted.
TEST(BestReading, PartsThatNoCharsetReadsAreCounted) {
    const Best best = ReadBestOf("a=%E3%81%82&b=%FF%FF");
    EXPECT_TRUE(best.best.byParts);
    EXPECT_EQ(best.best.reading.replacements, 2u);
    EXPECT_EQ(best.text.substr(0, 8), "a=あ&b=");
}

TEST(BestReading, PlusAndZerosInParts) {
    std::vector<char> out(BestReadingRoom(20)), scratch(BestReadingScratchRoom(20));
    const std::string text = "a+%00&%E3%81%82&%82%A0";
    const BestReading best = ReadBest(text.data(), text.size(), StandardOptions{true}, out.data(),
                                      scratch.data(), nullptr);
    EXPECT_EQ(std::string(out.data(), best.reading.length), std::string("a+\0&あ&あ", 11));
    EXPECT_EQ(best.reading.zeros, 1u);
}

// A text without plain text is decoded once and read whole by each charset,
// its parts then found in those readings: escaped delimiters ("%2F", "%20",
// "%2B") stay within their part, a character that a part's end cuts is one
// U+FFFD there, a raw U+FFFD is no replacement, and zeros count where they
// are; for a caller of the candidates alone as for any other. Each text
// follows a part of Shift_JIS, which makes it as long as an address of a log
// and unlike UTF-8 from its start.
TEST(BestReading, PartsAreFoundInTheWholeReadings) {
    const std::string first = "%82%A0%82%A0%82%A0%82%A0%82%A0%82%A0%82%A0%82%A0/";
    const std::string firstReading = "ああああああああ/";
    struct Part {
        uint32_t start, length;
        CharsetIndex charset;
    };
    const struct {
        std::string text;
        std::string reading;
        size_t replacements, zeros;
        std::vector<Part> parts;
    } cases[] = {
        {"x=%E3%81%82%2F%E3%81%84&y=%82%A0",
         "x=あ/い&y=あ",
         0,
         0,
         {{2, 21, kCharsetUtf8}, {26, 6, kCharsetSjis}}},
        {"/%E3%81/%82%A0%20%82%A2?q=%82",
         "/縺/あ い?q=\uFFFD",
         1,
         0,
         {{1, 6, kCharsetSjis}, {8, 15, kCharsetSjis}, {26, 3, kCharsetUtf8}}},
        {"a=%82%A0%2B%82%A2&b=%E3%81%82",
         "a=あ+い&b=あ",
         0,
         0,
         {{2, 15, kCharsetSjis}, {20, 9, kCharsetUtf8}}},
        {"%A4%A2%8E/%82%A0", "あ\uFFFD/あ", 1, 0, {{0, 9, kCharsetEuc}, {10, 6, kCharsetSjis}}},
        {"\xEF\xBF\xBD\x82\xA0/%E3%81%82",
         "\uFFFDｽあ/あ",
         1,
         0,
         {{0, 5, kCharsetSjis}, {6, 9, kCharsetUtf8}}},
        {"k=%00%82%A0&v=%E3%81%82%00",
         std::string("k=\0あ&v=あ\0", 13),
         0,
         2,
         {{2, 9, kCharsetSjis}, {14, 12, kCharsetUtf8}}},
    };
    for (const auto& c : cases) {
        const std::string text = first + c.text;
        std::vector<Part> expected = {{0, 48, kCharsetSjis}};
        for (const Part& part : c.parts)
            expected.push_back(
                Part{static_cast<uint32_t>(part.start + first.size()), part.length, part.charset});
        const size_t n = text.size();
        for (const auto read : {ReadBest, ReadBestCandidates}) {
            std::vector<char> out(BestReadingRoom(n)), scratch(BestReadingScratchRoom(n));
            std::vector<PartCharset> parts(PartListRoom(n));
            const BestReading best = read(text.data(), n, StandardOptions{false}, out.data(),
                                          scratch.data(), parts.data());
            EXPECT_EQ(Visible(std::string(out.data(), best.reading.length)),
                      Visible(firstReading + c.reading))
                << Visible(text);
            EXPECT_TRUE(best.byParts) << Visible(text);
            EXPECT_EQ(best.reading.replacements, c.replacements) << Visible(text);
            EXPECT_EQ(best.reading.zeros, c.zeros) << Visible(text);
            ASSERT_EQ(best.parts, expected.size()) << Visible(text);
            for (size_t i = 0; i < best.parts; ++i) {
                EXPECT_EQ(parts[i].start, expected[i].start) << Visible(text);
                EXPECT_EQ(parts[i].length, expected[i].length) << Visible(text);
                EXPECT_EQ(parts[i].charset(), expected[i].charset) << Visible(text);
            }
        }
    }
}

// Where one charset alone reads a text without plain text whole without
// U+FFFD and UTF8 fails in every stretch of it, that reading is the best, its
// zeros counted wherever they lie (Shift_JIS fails early in this EUC-JP).
TEST(BestReading, OneCharsetAloneReadsTheWhole) {
    const std::string text =
        "%BD%B6%E7%D0%C3%A8%E5%C6%C2%DB%C5%E3%EA%DF%D8%DE%D3%C6%EC%D4%C2%AF%E0%E5%C6%F1%EF%CC%"
        "C7%AC%EE%C3%F1%E7%F0%CF%B8%CE%B4%C8%DE%E8%D3%DF%D1%F9%00%A4%A2%00";
    const std::string reading("酋與竪綟胎塔袿憔啼贅俗璢難鑢葱鄰驥靉故竿滓嘸劔\0あ\0", 74);
    for (const auto read : {ReadBest, ReadBestCandidates}) {
        std::vector<char> out(BestReadingRoom(text.size()));
        std::vector<char> scratch(BestReadingScratchRoom(text.size()));
        const BestReading best = read(text.data(), text.size(), StandardOptions{false}, out.data(),
                                      scratch.data(), nullptr);
        EXPECT_EQ(Visible(std::string(out.data(), best.reading.length)), Visible(reading));
        EXPECT_FALSE(best.byParts);
        EXPECT_EQ(best.charset, kCharsetEuc);
        EXPECT_EQ(best.reading.zeros, 2u);
        EXPECT_EQ(best.reading.replacements, 0u);
        EXPECT_EQ(best.wholes[0].charset, kCharsetEuc);
        EXPECT_GT(best.wholes[1].counts.replacements, 0u);
    }
}

// A text longer than what is ranked reads as a short one does: whole when a
// charset reads it so, though another charset fails only at its very end;
// part by part when none does.
TEST(BestReading, LongTextsReadAsShortOnesDo) {
    std::string euc;
    for (int i = 0; i < 3000; ++i)
        euc += "%C6%FC%CB%DC/";  // 日本/ in EUC-JP
    const Best whole = ReadBestOf(euc + "%A4%A2");
    EXPECT_FALSE(whole.best.byParts);
    EXPECT_EQ(whole.best.charset, kCharsetEuc);
    EXPECT_EQ(whole.text.size(), 3000 * 7 + 3u);
    EXPECT_EQ(whole.text.substr(0, 7), "日本/");
    EXPECT_EQ(whole.text.substr(whole.text.size() - 3), "あ");
    // The others fail on the beginning already: no candidates, behind it.
    ASSERT_EQ(whole.best.wholeCount, 3);
    EXPECT_GT(whole.best.wholes[1].counts.replacements, 0u);
    EXPECT_GT(whole.best.wholes[2].counts.replacements, 0u);
    // A last part that only UTF-8 reads: no charset reads the whole.
    const Best mixed = ReadBestOf(euc + "%E3%81%82");
    EXPECT_TRUE(mixed.best.byParts);
    EXPECT_EQ(mixed.best.reading.replacements, 0u);
    EXPECT_EQ(mixed.text.substr(mixed.text.size() - 10), "日本/あ");
    EXPECT_EQ(mixed.parts.back().charset(), kCharsetUtf8);
}

// A long line holds only the readings that can be shown: its best whole
// reading is made in the best reading's room, and when no charset reads it
// whole, every whole reading is left empty (each charset read only part by
// part, as the best reading needs).
TEST(BestReading, LongTextsKeepOnlyTheReadingsThatCanBeShown) {
    std::string euc;
    for (int i = 0; i < 3000; ++i)
        euc += "%C6%FC%CB%DC/";
    const struct {
        std::string text;
        bool byParts;
    } cases[] = {{euc + "%A4%A2", false}, {euc + "%E3%81%82", true}};
    for (const auto& c : cases) {
        const std::string& text = c.text;
        std::vector<char> out(BestReadingRoom(text.size()));
        std::vector<char> scratch(BestReadingScratchRoom(text.size()));
        std::vector<PartCharset> parts(PartListRoom(text.size()));
        const BestReading best = ReadBest(text.data(), text.size(), StandardOptions{false},
                                          out.data(), scratch.data(), parts.data());
        ASSERT_EQ(best.wholeCount, 3);
        ASSERT_EQ(best.byParts, c.byParts);
        if (!best.byParts) {
            EXPECT_EQ(best.wholes[0].text, out.data());
            continue;
        }
        EXPECT_EQ(std::string(out.data(), best.reading.length).substr(best.reading.length - 10),
                  "日本/あ");
        for (int i = 0; i < best.wholeCount; ++i) {
            EXPECT_EQ(best.wholes[i].counts.length, 0u);
            EXPECT_EQ(best.wholes[i].counts.replacements, 1u);
            EXPECT_STREQ(best.wholes[i].text, "");
        }
    }
}

TEST(ReadingRank, JapaneseCostsLessThanMojibake) {
    const struct {
        const char* likelier;
        const char* unlikelier;
    } cases[] = {
        {"日本", "譌･譛ｬ"},
        {"日本語", "ﾆ�ﾋﾜｸ�"},
        {"あいう", "､｢､､､ｦ"},
        {"東京都", "譚ｱ莠ｬ驛ｽ"},
    };
    for (const auto& c : cases)
        EXPECT_LT(ReadingCost(c.likelier, std::string(c.likelier).size()),
                  ReadingCost(c.unlikelier, std::string(c.unlikelier).size()))
            << c.likelier << " against " << c.unlikelier;
}

}  // namespace
