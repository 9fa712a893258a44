// The code-page conversions that the UTF8 and UTF16 paths meet: the platform's
// own in the Windows build, the iconv stand-in in the native build. The same
// cases must hold for both.
#include "code_page.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "code_page_runs.h"

namespace {

std::u16string ToUtf16(const char* ansi) {
    char16_t units[64] = {};
    size_t count = AnsiToUtf16(ansi, units, 64);
    return count ? std::u16string(units, count - 1) : std::u16string();
}

std::string ToAnsi(const std::u16string& units) {
    char out[64] = {};
    Utf16ToAnsi(units.c_str(), out, sizeof out);
    return out;
}

TEST(CodePage, Cp932CharactersMapToTheirUnicodeUnits) {
    const struct {
        const char* ansi;
        std::u16string units;
    } cases[] = {
        {"A\\~", u"A\\~"},  // the ASCII bytes stay themselves in code page 932
        {"\x82\xA0", u"\u3042"},
        {"\xB1\xDF", u"\uFF71\uFF9F"},
        {"\x81\x40", u"\u3000"},
        {"\x88\xEA", u"\u4E00"},
        {"\x87\x40", u"\u2460"},                                      // NEC row 13: circled one
        {"\x80\xA0\xFD\xFE\xFF", u"\u0080\uF8F0\uF8F1\uF8F2\uF8F3"},  // single bytes of their own
        {"\x93\xFA\x96\x7B", u"\u65E5\u672C"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ToUtf16(c.ansi), c.units) << Visible(c.ansi);
        EXPECT_EQ(Visible(ToAnsi(c.units)), Visible(c.ansi)) << Visible(c.ansi);
    }
}

TEST(CodePage, CharactersTheCodePageLacksBecomeItsDefaultCharacter) {
    EXPECT_EQ(ToAnsi(u"a\u0E01b"), "a?b");  // Thai ko kai: no form and no look-alike
}

TEST(CodePage, Utf8RoundTripsThroughUtf16) {
    const char* text = "a\xE3\x81\x82\xF0\x9F\x98\x80z";  // a, あ, an emoji (a surrogate pair), z
    char16_t units[16] = {};
    size_t unitCount = Utf8ToUtf16(text, units, 16);
    EXPECT_EQ(unitCount, 6u);  // five units and the terminator
    char back[16] = {};
    Utf16ToUtf8(units, back, sizeof back);
    EXPECT_STREQ(back, text);
}

TEST(CodePage, InvalidUtf8BecomesReplacementCharacters) {
    char16_t units[8] = {};
    Utf8ToUtf16("a\x80z", units, 8);
    EXPECT_EQ(std::u16string(units), u"a\uFFFDz");
}

struct Utf8Case {
    const char* utf8;
    std::u16string units;
};

// A form that stops short is one U+FFFD for its lead and the continuation
// bytes that fit it, and a byte that begins no form is one of its own.
TEST(CodePage, Utf8FormCutShortIsOneReplacementCharacter) {
    const Utf8Case cases[] = {
        {"\xE3\x81z", u"\uFFFDz"},
        {"\xE3\x81", u"\uFFFD"},
        {"\xF0\x9F\x98z", u"\uFFFDz"},
        {"\xF0\x9F\x98", u"\uFFFD"},
        {"\xE0\xA0z", u"\uFFFDz"},
        {"\xC3", u"\uFFFD"},
        {"\xE4\xE4\xEC\x8Bz", u"\uFFFD\uFFFD\uFFFDz"},
        {"\xE3\x81\x82\x80z", u"\u3042\uFFFDz"},
        {"\xC0\x80z", u"\uFFFD\uFFFDz"},
        {"\xF5\x80\x80\x80z", u"\uFFFD\uFFFD\uFFFD\uFFFDz"},
    };
    for (const auto& c : cases) {
        char16_t units[16] = {};
        const size_t written = Utf8ToUtf16(c.utf8, units, 16);
        EXPECT_EQ(std::u16string(units, written - 1), c.units) << Visible(c.utf8);
    }
}

// Decodes a text shorter than a block, which goes byte by byte.
std::u16string Utf16OfShortText(const char* utf8) {
    char16_t units[16] = {};
    const size_t written = Utf8ToUtf16(utf8, units, 16);
    return std::u16string(units, written - 1);
}

// Characters of every length, the edges of the three-byte forms (0xE0 and 0xED
// leads) and invalid forms, mixed at random and shifted to every offset, so
// that each kind meets the start and the end of a block. An invalid form ends
// in ASCII, so that it decodes the same within a text as on its own.
TEST(CodePage, Utf8DecodesTheSameAtEveryOffset) {
    const Utf8Case valid[] = {
        {"a", u"a"},
        {" ", u" "},
        {"\xC3\xA9", u"\u00E9"},
        {"\xE3\x81\x82", u"\u3042"},
        {"\xE6\x97\xA5", u"\u65E5"},
        {"\xEF\xBD\xB1", u"\uFF71"},
        {"\xE0\xA0\x80", u"\u0800"},
        {"\xED\x9F\xBF", u"\uD7FF"},
        {"\xEE\x80\x80", u"\uE000"},
        {"\xF0\x9F\x98\x80", u"\U0001F600"},
    };
    const char* const invalid[] = {"\x80",          "\xE3\x81z",     "\xE4\xE4\xEC\x8Bz",
                                   "\xE0\x80\x80z", "\xED\xA0\x80z", "\xF0\x9Fz",
                                   "\xFFz"};
    std::mt19937 random(932);
    for (int n = 0; n < 3000; ++n) {
        std::string utf8(n % 18, 'x');
        std::u16string expected(n % 18, u'x');
        const int count = 1 + static_cast<int>(random() % 30);
        for (int i = 0; i < count; ++i) {
            // Mostly kana and kanji, as in Japanese text.
            const unsigned pick = random() % 20;
            if (pick >= 17) {
                const char* form = invalid[random() % (sizeof invalid / sizeof *invalid)];
                utf8 += form;
                expected += Utf16OfShortText(form);
                continue;
            }
            const auto& piece = valid[pick < 10 ? pick : 3 + pick % 3];
            utf8 += piece.utf8;
            expected += piece.units;
        }
        std::u16string units(utf8.size() + 1, u'\0');
        const size_t written = Utf8ToUtf16(utf8.c_str(), &units[0], units.size());
        ASSERT_EQ(units.substr(0, written - 1), expected) << "bytes " << Visible(utf8);
    }
}

}  // namespace
