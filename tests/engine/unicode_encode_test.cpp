// Encode from UTF-8 text: the front ends whose text is Unicode lose no
// character in UTF8 and UTF16, and are told of every one that SJIS or EUC
// cannot write.
#include "unicode_encode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "unicode_runs.h"
#include "utf8.h"
#include "visible_bytes.h"

namespace {

// The toolbar as the desktop program starts without settings.
const EscapeOptions kDefaults = EscapeOptionsFromToggles(false, true, true, false);

struct EncodeCase {
    const char* text;
    CharsetIndex charset;
    EscapeOptions options;
    const char* encoded;
};

TEST(UnicodeEncode, EveryCharsetWritesTheWholeText) {
    const EscapeOptions upperNoPlus = EscapeOptionsFromToggles(true, false, false, true);
    const EncodeCase cases[] = {
        {"café 😀 한국어", kCharsetUtf8, kDefaults,
         "caf%c3%a9+%f0%9f%98%80+%ed%95%9c%ea%b5%ad%ec%96%b4"},
        {"café 😀 한국어", kCharsetUtf16, kDefaults, "caf%e9+%ud83d%ude00+%ud55c%uad6d%uc5b4"},
        {"あ/い?", kCharsetUtf8, upperNoPlus, "%E3%81%82%2F%E3%81%84%3F"},
        {"あ い", kCharsetUtf16, upperNoPlus, "%u3042%20%u3044"},
        {"日本 語", kCharsetSjis, upperNoPlus, "%93%FA%96%7B%20%8C%EA"},
        {"日本ｱ", kCharsetEuc, kDefaults, "%c6%fc%cb%dc%8e%b1"},
        {"a=b&c", kCharsetSjis, kDefaults, "a=b&c"},
        {"①ⅰ", kCharsetSjis, kDefaults, "%87%40%fa%40"},
        // Line breaks at the end go, as in the desktop program; inner ones stay.
        {"a\r\nb\r\n\n", kCharsetUtf8, kDefaults, "a%0d%0ab"},
        {"\r\n", kCharsetUtf16, kDefaults, ""},
    };
    for (const EncodeCase& c : cases) {
        const UnicodeEncodeOutcome outcome = UnicodeEncodeText(c.text, c.charset, c.options);
        EXPECT_EQ(outcome.encoded, c.encoded) << c.text << " in " << kCharsetNames[c.charset];
        EXPECT_TRUE(outcome.lacks.empty()) << c.text << " in " << kCharsetNames[c.charset];
    }
}

TEST(UnicodeEncode, CharactersThatSjisOrEucCannotWriteAreNamed) {
    const struct {
        const char* text;
        CharsetIndex charset;
        const char* encoded;
        std::vector<EncodeLackSeen> lacks;
    } cases[] = {
        {"café 😀",
         kCharsetSjis,
         "caf?+?",
         {{3, 0xE9, EncodeLack::kNotInCodePage}, {6, 0x1F600, EncodeLack::kNotInCodePage}}},
        {"한", kCharsetEuc, "?", {{0, 0xD55C, EncodeLack::kNotInCodePage}}},
        // The yen sign has a form that reads back as "\": the text would change.
        {"¥1", kCharsetSjis, "?1", {{0, 0xA5, EncodeLack::kNotInCodePage}}},
        // EUC-JP has no rows for Shift_JIS leads 0xF0 to 0xFC: their bytes
        // go as they are, as the desktop program writes them.
        {"髙橋", kCharsetEuc, "%fb%fc%b6%b6", {{0, 0x9AD9, EncodeLack::kUserDefinedInEuc}}},
        {"纊", kCharsetEuc, "%fa%5c", {{0, 0x7E8A, EncodeLack::kUserDefinedInEuc}}},
        {"髙", kCharsetSjis, "%fb%fc", {}},
        // An ill-formed part of the text is U+FFFD, which code page 932 lacks.
        {"a\xE3\x81z", kCharsetSjis, "a?z", {{1, 0xFFFD, EncodeLack::kNotInCodePage}}},
    };
    for (const auto& c : cases) {
        const UnicodeEncodeOutcome outcome = UnicodeEncodeText(c.text, c.charset, kDefaults);
        EXPECT_EQ(outcome.encoded, c.encoded) << Visible(c.text);
        ASSERT_EQ(outcome.lacks.size(), c.lacks.size()) << Visible(c.text);
        for (size_t i = 0; i < c.lacks.size(); ++i) {
            EXPECT_EQ(outcome.lacks[i].offset, c.lacks[i].offset) << Visible(c.text);
            EXPECT_EQ(outcome.lacks[i].code, c.lacks[i].code) << Visible(c.text);
            EXPECT_EQ(outcome.lacks[i].lack, c.lacks[i].lack) << Visible(c.text);
        }
    }
}

TEST(UnicodeEncode, IllFormedTextIsEscapedAsItsBytesInUtf8AndReplacedInUtf16) {
    EXPECT_EQ(UnicodeEncodeText("a\xC0\xAF", kCharsetUtf8, kDefaults).encoded, "a%c0%af");
    EXPECT_EQ(UnicodeEncodeText("a\xC0\xAF", kCharsetUtf16, kDefaults).encoded, "a%ufffd%ufffd");
}

// What Decode with the same charset selected reads back, for each path.
TEST(UnicodeEncode, DecodeReadsBackWhatEncodeWrote) {
    const char* const texts[] = {"日本語のテキスト ｱｲｳ", "é\U0001F600 한국어 + 100% /?&=,",
                                 "①ⅰ纊 ～－"};
    for (const char* text : texts) {
        for (int i = 0; i < kCharsetCount; ++i) {
            const CharsetIndex charset = static_cast<CharsetIndex>(i);
            const UnicodeEncodeOutcome encoded = UnicodeEncodeText(text, charset, kDefaults);
            if (!encoded.lacks.empty())
                continue;
            const UnicodeDecodeOutcome decoded = UnicodeDecodeText(encoded.encoded, false, charset);
            EXPECT_EQ(decoded.readings[charset], text) << text << " in " << kCharsetNames[i];
        }
    }
}

void ExpectTheCodePageRule(const std::string& text, CharsetIndex charset, EscapeOptions options) {
    const UnicodeEncodeOutcome expected = EncodeThroughCodePage(text, charset, options);
    const UnicodeEncodeOutcome outcome = UnicodeEncodeText(text, charset, options);
    ASSERT_EQ(outcome.encoded, expected.encoded)
        << Visible(text) << " in " << kCharsetNames[charset];
    ASSERT_EQ(outcome.lacks.size(), expected.lacks.size())
        << Visible(text) << " in " << kCharsetNames[charset];
    for (size_t i = 0; i < expected.lacks.size(); ++i) {
        ASSERT_EQ(outcome.lacks[i].offset, expected.lacks[i].offset) << Visible(text);
        ASSERT_EQ(outcome.lacks[i].code, expected.lacks[i].code) << Visible(text);
        ASSERT_EQ(outcome.lacks[i].lack, expected.lacks[i].lack) << Visible(text);
    }
}

std::string Utf8Of(uint32_t code) {
    char bytes[4];
    return std::string(bytes, WriteUtf8(code, bytes));
}

// Every code point alone between ASCII, and then all of them in runs, so that
// each follows and precedes the others: the characters beyond EUC-JP's rows
// (the user-defined area among them) are taken apart with those behind them.
TEST(UnicodeEncode, SjisAndEucWriteEveryCharacterAsTheCodePageRuleDoes) {
    const EscapeOptions upperNoPlus = EscapeOptionsFromToggles(true, false, false, true);
    std::vector<uint32_t> codes;
    for (uint32_t code = 1; code < 0x10000; ++code)
        if (!IsSurrogate(code))
            codes.push_back(code);
    for (uint32_t code = 0x10000; code <= 0x10FFFF; code += 0x3FF)
        codes.push_back(code);
    for (const CharsetIndex charset : {kCharsetSjis, kCharsetEuc}) {
        for (const EscapeOptions options : {kDefaults, upperNoPlus}) {
            std::string run;
            for (size_t i = 0; i < codes.size(); ++i) {
                ExpectTheCodePageRule("a" + Utf8Of(codes[i]) + " /", charset, options);
                run += Utf8Of(codes[i]);
                if (i % 7 == 3)
                    run += i % 3 ? " " : "a=";
                if (run.size() > 200) {
                    ExpectTheCodePageRule(run, charset, options);
                    run.clear();
                }
            }
            ExpectTheCodePageRule(run, charset, options);
        }
    }
}

// Texts of pieces drawn from those the paths take apart differently: ASCII,
// kana and kanji, half-width katakana, characters beyond EUC-JP's rows and
// those whose bytes (as EUC reads them) pair with what follows, characters
// the code page lacks or gives as another, ill-formed parts, zero bytes and
// line breaks.
TEST(UnicodeEncode, SjisAndEucKeepTheCodePageRuleOnMixedText) {
    const std::string pieces[] = {"a",
                                  " ",
                                  "/?",
                                  "日本",
                                  "ひらがな",
                                  "ｱｲｳ",
                                  "髙",
                                  "纊",
                                  "\xEE\x80\x80",  // U+E000, user-defined: F0 40
                                  "\xEF\xA8\x91",  // U+FA11, an IBM extension: FA B1
                                  "¥",
                                  "é",
                                  "～",
                                  "\xE0\x80\x80",
                                  "\xED\xA0\x80",
                                  "\xC0\xAF",
                                  "\xE3\x81",
                                  "\x81",
                                  "\xF0\x9F\x98\x80",
                                  std::string(1, '\0'),
                                  "\r\n"};
    const size_t pieceCount = sizeof pieces / sizeof pieces[0];
    uint32_t state = 12345;
    auto next = [&state](uint32_t below) {
        state = state * 1103515245 + 12345;
        return (state >> 16) % below;
    };
    // The other options escape the slash and the space behind a word too.
    const EscapeOptions upperNoPlus = EscapeOptionsFromToggles(true, false, false, true);
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        const uint32_t count = 1 + next(30);
        for (uint32_t i = 0; i < count; ++i)
            text += pieces[next(round % 2 ? pieceCount : pieceCount - 3)];
        for (const CharsetIndex charset : {kCharsetSjis, kCharsetEuc})
            ExpectTheCodePageRule(text, charset, round % 3 ? kDefaults : upperNoPlus);
    }
}

TEST(UnicodeEncode, TheAreaIsPlannedForTheLongestTextARunTakes) {
    EncodeLayout layout;
    for (int i = 0; i < kCharsetCount; ++i) {
        EXPECT_FALSE(PlanUnicodeEncode(-1, static_cast<CharsetIndex>(i), &layout));
        EXPECT_FALSE(
            PlanUnicodeEncode(kMaxEncodeTextLength + 1, static_cast<CharsetIndex>(i), &layout));
    }
    // A text of four-byte characters, each six escapes in UTF-16: the worst case.
    std::string emoji;
    for (int i = 0; i < 1000; ++i)
        emoji += "\U0001F600";
    EXPECT_EQ(UnicodeEncodeText(emoji, kCharsetUtf16, kDefaults).encoded.size(), 12000u);
    EXPECT_EQ(UnicodeEncodeText(std::string(1000, '\x01'), kCharsetUtf8, kDefaults).encoded.size(),
              3000u);
}

}  // namespace
