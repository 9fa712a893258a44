// The code-page conversions that the UTF8 and UTF16 paths meet: the platform's
// own in the Windows build, the iconv stand-in in the native build. The same
// cases must hold for both.
#include "code_page.h"

#include <gtest/gtest.h>

#include <string>

#include "engine_test_support.h"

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
        {"\x87\x40", u"\u2460"},  // NEC row 13: circled one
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

}  // namespace
