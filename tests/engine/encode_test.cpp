#include "encode.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "code_page_runs.h"
#include "sjis_euc_pairs.h"

namespace {

// A space becomes "+", no delimiter is kept, capital digits.
constexpr EscapeOptions kPlusOnly{kEscapeSpaceAsPlus, 'X'};

struct CharacterCase {
    const char* text;  // Shift_JIS bytes
    const char* expected[kCharsetCount];
};

TEST(Encode, OneCharacterInEachEncoding) {
    const CharacterCase cases[] = {
        {"\x82\xA0", {"%82%A0", "%A4%A2", "%E3%81%82", "%u3042"}},  // あ
        {"\xB1", {"%B1", "%8E%B1", "%EF%BD%B1", "%uFF71"}},         // ｱ
        {"\x81\x40", {"%81%40", "%A1%A1", "%E3%80%80", "%u3000"}},  // full-width space
        {"\x88\xEA", {"%88%EA", "%B0%EC", "%E4%B8%80", "%u4E00"}},  // 一
        {"A", {"A", "A", "A", "A"}},
        {" ", {"+", "+", "+", "+"}},
        {"~", {"%7E", "%7E", "%7E", "%7E"}},
        // A unit whose low byte is zero is escaped and the text after it is encoded too.
        {"\x81\x40"
         "a\x88\xEA"
         "b",
         {"%81%40a%88%EAb", "%A1%A1a%B0%ECb", "%E3%80%80a%E4%B8%80b", "%u3000a%u4E00b"}},
    };
    for (const CharacterCase& c : cases) {
        for (int charset = 0; charset < kCharsetCount; ++charset) {
            EXPECT_EQ(EncodeText(c.text, static_cast<CharsetIndex>(charset), kPlusOnly),
                      c.expected[charset])
                << "text " << Visible(c.text) << " in " << kCharsetNames[charset];
        }
    }
}

TEST(Encode, EucJpByArithmeticByteByByte) {
    const struct {
        const char* sjis;
        const char* euc;
    } cases[] = {
        {"\x88\x9F", "%B0%A1"},  // 亜
        {"\xE0\x40", "%DF%A1"},  // 漾
        {"\xEA\xA4", "%F4%A6"},  // 熙
        {"\xED\x40", "%F9%A1"},  // 纊
        {"\x9F\xFC", "%DE%FE"},  // 滌
        {"\xEF\xFC", "%FE%FE"},  // no character assigned
        {"\xDF", "%8E%DF"},
        {"\x82 ", "%82+"},  // a lead byte before a space is not converted
        {"\x82", "%82"},    // nor one at the very end
        {"\x81\x7F", "%81%7F"},
        {"\xF0\x40", "%F0%40"},
        {"\xF0\xA1", "%F0%8E%A1"},  // after 0xF0 the next byte is examined afresh
        {"\xA0", "%A0"},
        {"\x80", "%80"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EncodeText(c.sjis, kCharsetEuc, kPlusOnly), c.euc) << "bytes " << Visible(c.sjis);
}

TEST(Encode, EucKeepsItsEscapesWhateverTheFlags) {
    EXPECT_EQ(EncodeText("a/\x82\xA0\xB1", kCharsetEuc, EscapeOptions{7, 'x'}), "a/%a4%a2%8e%b1");
}

TEST(Encode, SjisPairToEucCoversTheWholeJisSquareOneToOne) {
    bool seen[94 * 94] = {};
    for (int lead = 0x81; lead <= 0xEF; ++lead) {
        if (lead > 0x9F && lead < 0xE0)
            continue;
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            if (trail == 0x7F)
                continue;
            uint8_t first, second;
            SjisPairToEuc(lead, trail, &first, &second);
            ASSERT_TRUE(first >= 0xA1 && first <= 0xFE && second >= 0xA1 && second <= 0xFE)
                << std::hex << lead << " " << trail;
            int code = (first - 0xA1) * 94 + (second - 0xA1);
            ASSERT_FALSE(seen[code]) << std::hex << lead << " " << trail;
            seen[code] = true;
        }
    }
}

TEST(Encode, DropsOnlyTheLineBreaksAtTheEnd) {
    EXPECT_EQ(EncodeText("\r\na\r\nb\r\n", kCharsetSjis, kPlusOnly), "%0D%0Aa%0D%0Ab");
    EXPECT_EQ(EncodeText("x\n\n\r\r", kCharsetUtf16, kPlusOnly), "x");
}

TEST(Encode, NothingToEncodeGivesNoResult) {
    for (int charset = 0; charset < kCharsetCount; ++charset) {
        EXPECT_EQ(EncodeText("", static_cast<CharsetIndex>(charset), kPlusOnly), "");
        EXPECT_EQ(EncodeText("\r\n\n\r", static_cast<CharsetIndex>(charset), kPlusOnly), "");
    }
}

TEST(Encode, FlagsAndCaseShapeEveryPath) {
    const std::string text = "a b/c?d=e\x82\xA0";
    EXPECT_EQ(EncodeText(text, kCharsetSjis, EscapeOptions{7, 'x'}), "a+b/c?d=e%82%a0");
    EXPECT_EQ(EncodeText(text, kCharsetUtf8, EscapeOptions{0, 'X'}), "a%20b%2Fc%3Fd%3De%E3%81%82");
    EXPECT_EQ(EncodeText(text, kCharsetUtf16, EscapeOptions{3, 'x'}), "a+b/c%3fd%3de%u3042");
}

// The work area is sized for each path's worst case, so a long text is never
// cut: every character of it is in the result.
TEST(Encode, EncodesTheWholeTextHoweverLong) {
    std::string hiragana;
    for (int i = 0; i < 150; ++i)
        hiragana += "\x82\xA0";
    const std::string katakana(1000, '\xB1');
    const struct {
        const std::string* text;
        size_t lengths[kCharsetCount];
        const char* unit[kCharsetCount];
    } cases[] = {
        {&hiragana, {900, 900, 1350, 900}, {"%82%A0", "%A4%A2", "%E3%81%82", "%u3042"}},
        {&katakana, {3000, 6000, 9000, 6000}, {"%B1", "%8E%B1", "%EF%BD%B1", "%uFF71"}},
    };
    for (const auto& c : cases) {
        for (int charset = 0; charset < kCharsetCount; ++charset) {
            std::string encoded =
                EncodeText(*c.text, static_cast<CharsetIndex>(charset), kPlusOnly);
            ASSERT_EQ(encoded.size(), c.lengths[charset]) << kCharsetNames[charset];
            std::string expected;
            while (expected.size() < encoded.size())
                expected += c.unit[charset];
            EXPECT_EQ(encoded, expected) << kCharsetNames[charset];
        }
    }
}

TEST(PlanEncode, RefusesNegativeAndOverlongLengths) {
    EncodeLayout layout;
    EXPECT_FALSE(PlanEncode(-1, kCharsetSjis, &layout));
    EXPECT_FALSE(PlanEncode(kMaxEncodeTextLength + 1, kCharsetSjis, &layout));
    EXPECT_TRUE(PlanEncode(kMaxEncodeTextLength, kCharsetEuc, &layout));
    EXPECT_TRUE(PlanEncode(0, kCharsetUtf8, &layout));
}

// Short worst-case texts find an area one byte too small (under AddressSanitizer),
// or escapes that overtake the bytes still to be escaped behind them.
TEST(Encode, WorstCaseTextsOfEveryShortLengthFitTheirArea) {
    const size_t perByte[kCharsetCount] = {3, 6, 9, 6};
    for (size_t length = 1; length <= 40; ++length) {
        const std::string katakana(length, '\xB1');
        for (int charset = 0; charset < kCharsetCount; ++charset) {
            const std::string encoded =
                EncodeText(katakana, static_cast<CharsetIndex>(charset), kPlusOnly);
            ASSERT_EQ(encoded.size(), perByte[charset] * length)
                << kCharsetNames[charset] << " length " << length;
            const std::string one = encoded.substr(0, perByte[charset]);
            std::string repeated;
            for (size_t i = 0; i < length; ++i)
                repeated += one;
            EXPECT_EQ(encoded, repeated) << kCharsetNames[charset] << " length " << length;
        }
    }
}

// The characters of a code page 932 text that the EUC path writes as their
// Shift_JIS bytes: pairs with a lead byte of 0xF0 or above, and only whole
// pairs (0xFB as a trail byte is no lead).
TEST(Encode, CharactersBeyondEucAreReported) {
    struct Seen : EncodeLackReport {
        std::vector<std::pair<size_t, uint32_t>> lacks;
        void Lacked(size_t offset, uint32_t code, EncodeLack lack) override {
            EXPECT_EQ(lack, EncodeLack::kUserDefinedInEuc);
            lacks.push_back({offset, code});
        }
    };
    // 髙橋a纊, a pair whose trail is 0xFB, a user-defined one, a lone lead.
    const std::string text =
        "\xFB\xFC\x8B\xB4"
        "a\xFA\x5C\x81\xFB\xF0\x40\xFB";
    Seen seen;
    ReportBeyondEuc(text.data(), text.size(), seen);
    const std::vector<std::pair<size_t, uint32_t>> expected = {
        {0, 0x9AD9}, {5, 0x7E8A}, {9, 0xE000}};
    EXPECT_EQ(seen.lacks, expected);
}

}  // namespace
