// Encode and Decode from the window's buttons: the text goes into one box, the
// button is pressed, the other box is read back.
#include <gtest/gtest.h>

#include <string>

#include "gui_fixture.h"
#include "gui_text.h"
#include "window_ids.h"

namespace {

// Indexed by charset number. OneCharacter::encoded and the bits of the radio button masks follow
// the same order.
const char* const kCharsetNames[] = {"SJIS", "EUC", "UTF8", "UTF16"};

// Sets every input, presses Encode and returns what the encoded box then holds. The "(before)"
// text exposes a press that writes nothing: without it, a result left by an earlier call could
// equal the expected one.
std::string EncodeWith(VarnokeWindow& app, const std::string& plain, int charset,
                       EscapeToggles toggles) {
    app.SelectCharset(charset);
    SetToggles(app, toggles);
    app.SetText(IDC_PLAIN_BOX, plain);
    app.SetText(IDC_ENCODED_BOX, "(before)");
    app.Press(IDC_ENCODE_BUTTON);
    return app.Text(IDC_ENCODED_BOX);
}

// One plain text and its expected escapes, one for each charset in the order of kCharsetNames.
struct OneCharacter {
    const char* name;
    const char* plain;  // Shift_JIS bytes
    const char* encoded[4];
};

// In UTF16 a character outside ASCII becomes one %u with four digits, in the other charsets one
// %XX for each byte: hiragana a is %82%A0 in SJIS but three escapes in UTF8. ASCII keeps its short
// form in UTF16 too, so the tilde is %7E there as well.
TEST(Conversion, EncodeButtonWritesEachCharsetsEscapes) {
    VarnokeWindow* app = SharedApp();
    ASSERT_TRUE(app);
    const OneCharacter cases[] = {
        {"hiragana a", "\x82\xA0", {"%82%A0", "%A4%A2", "%E3%81%82", "%u3042"}},
        {"half-width katakana a", "\xB1", {"%B1", "%8E%B1", "%EF%BD%B1", "%uFF71"}},
        {"ideographic space", "\x81\x40", {"%81%40", "%A1%A1", "%E3%80%80", "%u3000"}},
        {"kanji one", "\x88\xEA", {"%88%EA", "%B0%EC", "%E4%B8%80", "%u4E00"}},
        {"A", "A", {"A", "A", "A", "A"}},
        {"space", " ", {"+", "+", "+", "+"}},
        {"tilde", "~", {"%7E", "%7E", "%7E", "%7E"}},
        // A unit whose low byte is zero does not end the UTF-16 path.
        {"ideographic space inside",
         "a\x81\x40"
         "b",
         {"a%81%40b", "a%A1%A1b", "a%E3%80%80b", "a%u3000b"}},
    };
    for (const OneCharacter& c : cases) {
        for (int charset = 0; charset < 4; ++charset) {
            std::string encoded = EncodeWith(*app, c.plain, charset, kPlainToggles);
            EXPECT_EQ(encoded, c.encoded[charset])
                << c.name << " (" << Legible(c.plain) << ") in " << kCharsetNames[charset];
        }
    }
}

// The rows sit on the edges of the conversion. 88 9F is row (0x88 - 0x81) * 2 + 2 = 16, cell 0x9F
// - 0x9E = 1, and adding 0xA0 to each gives B0 A1. 9F FC (row 62, cell 94) and E0 40 (row 63, cell
// 1) are neighbours on the two sides of the gap in the Shift_JIS lead bytes, where the offset
// changes. DF is a single-byte katakana and only gets the prefix 8E.
TEST(Conversion, EncodeComputesEucFromShiftJis) {
    VarnokeWindow* app = SharedApp();
    ASSERT_TRUE(app);
    const struct {
        const char* plain;
        const char* euc;
    } cases[] = {
        {"\x88\x9F", "%B0%A1"},                // 亜
        {"\xE0\x40", "%DF%A1"},                // 漾
        {"\xEA\xA4", "%F4%A6"},                // 熙
        {"\x9F\xFC", "%DE%FE"},                // 滌
        {"\xDF", "%8E%DF"},                    // ﾟ
        {"\x93\xFA\x96\x7B", "%C6%FC%CB%DC"},  // 日本
    };
    for (const auto& c : cases)
        EXPECT_EQ(EncodeWith(*app, c.plain, kEuc, kPlainToggles), c.euc) << Legible(c.plain);
}

// The four toggle values stand in the order Spc, Ex1, Ex2, Upr. The Ex1 and Ex2 rows also carry a
// character of the other group, which must stay as it is: the question mark with Ex1 off, the
// slash with Ex2 off. Upr changes the hex digits only, so the u of %uff71 is small either way.
TEST(Conversion, ToolbarTogglesShapeTheEscapes) {
    VarnokeWindow* app = SharedApp();
    ASSERT_TRUE(app);
    const struct {
        const char* name;
        EscapeToggles toggles;
        int charset;
        const char* plain;
        const char* encoded;
    } cases[] = {
        {"built-in toggles", kBuiltInToggles, kSjis, "a b/c?d=e,f:g&h", "a+b/c?d=e,f:g&h"},
        {"Spc on: space escaped", {true, true, true, false}, kSjis, "a b", "a%20b"},
        {"Ex1 off: slash and colon escaped",
         {false, false, true, false},
         kSjis,
         "a/b:c?d",
         "a%2fb%3ac?d"},
        {"Ex2 off: ?&=, escaped",
         {false, true, false, false},
         kSjis,
         "a?b&c=d,e/",
         "a%3fb%26c%3dd%2ce/"},
        {"Upr off: small digits", kBuiltInToggles, kUtf8, "~\x82\xA0", "%7e%e3%81%82"},
        {"Upr on: capital digits", {false, true, true, true}, kUtf8, "~\x82\xA0", "%7E%E3%81%82"},
        {"Upr off in UTF16", kBuiltInToggles, kUtf16, "\xB1", "%uff71"},
        {"plus sign always escaped", kBuiltInToggles, kSjis, "1+1", "1%2b1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EncodeWith(*app, c.plain, c.charset, c.toggles), c.encoded) << c.name;
}

// The whole run of line breaks at the end goes, not just the last pair, so a text of nothing else
// encodes to an empty one. Breaks at the start and in the middle are kept as %0D%0A.
TEST(Conversion, EncodeDropsOnlyTrailingLineBreaks) {
    VarnokeWindow* app = SharedApp();
    ASSERT_TRUE(app);
    EXPECT_EQ(EncodeWith(*app, "\r\na\r\nb\r\n", kSjis, kPlainToggles), "%0D%0Aa%0D%0Ab");
    EXPECT_EQ(EncodeWith(*app, "", kUtf8, kPlainToggles), "") << "empty box";
    EXPECT_EQ(EncodeWith(*app, "\r\n\r\n", kUtf8, kPlainToggles), "") << "only line breaks";
}

TEST(Conversion, EncodeTakesTheHighestCheckedCharset) {
    VarnokeWindow* app = SharedApp();
    ASSERT_TRUE(app);
    SetToggles(*app, kPlainToggles);
    app->SetText(IDC_PLAIN_BOX, "\x82\xA0");
    // Bit i of checkedMask checks the button of charset i: EUC with UTF8 is binary 0110, and UTF8,
    // the higher bit, must win. Each row expects a different text from the row before, so a result
    // left over from that row cannot pass.
    const struct {
        int checkedMask;
        const char* encoded;
    } cases[] = {
        {0, "%82%A0"},  // none checked: SJIS
        {1 << kEuc | 1 << kUtf8, "%E3%81%82"},
        {1 << kSjis | 1 << kUtf16, "%u3042"},
        {1 << kSjis | 1 << kEuc, "%A4%A2"},
    };
    for (const auto& c : cases) {
        // Every button is set, the unchecked ones too. EncodeWith cannot be used here, as it
        // selects a single charset.
        for (int charset = 0; charset < 4; ++charset)
            app->SetCheck(RadioOf(charset), (c.checkedMask >> charset) & 1);
        app->Press(IDC_ENCODE_BUTTON);
        EXPECT_EQ(app->Text(IDC_ENCODED_BOX), c.encoded)
            << "radio buttons checked: " << c.checkedMask;
    }
}

// The whole text is encoded, however long: the result may exceed the box's
// typing limit, and the program shows it whole.
TEST(Conversion, EncodeWritesTheWholeOfALongText) {
    VarnokeWindow* app = SharedApp();
    ASSERT_TRUE(app);
    const std::string hiragana = Repeat("\x82\xA0", 150);
    const char* pieces[] = {"%82%A0", "%A4%A2", "%E3%81%82", "%u3042"};
    for (int charset = 0; charset < 4; ++charset) {
        std::string encoded = EncodeWith(*app, hiragana, charset, kPlainToggles);
        // UTF8 takes three bytes for the character, so 150 * 9 = 1350 characters. The others take
        // either two %XX or one %uXXXX, so 150 * 6 = 900.
        EXPECT_EQ(encoded.size(), charset == kUtf8 ? 1350u : 900u) << kCharsetNames[charset];
        EXPECT_EQ(encoded, Repeat(pieces[charset], 150)) << kCharsetNames[charset];
    }
    // The prefix 8E makes six characters out of one input byte.
    std::string katakana = EncodeWith(*app, Repeat("\xB1", 1000), kEuc, kPlainToggles);
    EXPECT_EQ(katakana.size(), 6000u) << "1000 half-width katakana in EUC";
    EXPECT_EQ(katakana, Repeat("%8E%B1", 1000));
}

// One press of Decode: the encoded text, the state of the Auto box and the checked charset go in,
// the highlight mask and the shown text come out.
struct DecodeCase {
    const char* encoded;
    bool autoDetect;
    int selected;
    int highlighted;    // radio buttons shown highlighted afterwards (bit i: RadioOf(i))
    const char* shown;  // Shift_JIS bytes
};

// Bits of the highlight mask.
constexpr int S = 1, E = 2, U8 = 4, U16 = 8;

// With Auto on, a single possible reading is shown bare, while several are shown one to a line
// with their labels. %A4%A2 is two half-width katakana in SJIS and one hiragana in EUC, hence both
// lines. With Auto off the selected charset decides: %u3042 read as SJIS gives its bytes low
// first, 42 30, which is "B0". Cut escapes differ: %4 is the value 4, but %u30 is filled up on the
// right to 3000, the ideographic space.
TEST(Conversion, DecodeButtonShowsTheReadingsAndHighlightsTheDetected) {
    VarnokeWindow* app = SharedApp();
    ASSERT_TRUE(app);
    const DecodeCase cases[] = {
        {"", true, kUtf8, S, ""},
        {"a+b%20c", true, kSjis, 0, "a b c"},
        {"%u3042abc", true, kSjis, U16,
         "\x82\xA0"
         "abc"},
        {"%41%u3042", true, kEuc, U16, "A\x82\xA0"},
        {"%E3%81%82", true, kSjis, U8, "\x82\xA0"},
        {"%82%A0", true, kUtf8, S, "\x82\xA0"},
        {"%A5%A2%A5%A4", true, kSjis, E, "\x83\x41\x83\x43"},
        {"%C6%FC%CB%DC", true, kUtf16, E, "\x93\xFA\x96\x7B"},
        {"%A4%A2", true, kSjis, S | E, "SJIS: \xA4\xA2\r\nEUC: \x82\xA0\r\n"},
        {"%E6%97%A5%E6%9C%AC", true, kSjis, S | U8,
         "SJIS: \xE6\x97\xA5\xE6\x9C\xAC\r\nUTF8: \x93\xFA\x96\x7B\r\n"},
        {"%D0%AF", true, kSjis, S | E | U8,
         "SJIS: \xD0\xAF\r\nEUC: \x98\xAD\r\nUTF8: \x84\x60\r\n"},
        // Auto off after a detection: the highlight goes.
        {"abc", false, kUtf16, 0, "abc"},
        {"%41%42", false, kUtf16, 0, "AB"},
        {"%u3042", false, kSjis, 0, "B0"},
        {"%A4%A2", false, kEuc, 0, "\x82\xA0"},
        {"%ZZabc", false, kSjis, 0, ""},
        {"%4", false, kSjis, 0, "\x04"},
        {"%u30", false, kUtf16, 0, "\x81\x40"},
        {"%U3042", false, kSjis, 0, ""},
        {"%E3%81%82", false, kUtf8, 0, "\x82\xA0"},
        {"%E3%81%82", true, kEuc, U8, "\x82\xA0"},
        // Auto on, but every escape is ASCII: the selection decides, nothing is highlighted.
        {"%41", true, kEuc, 0, "A"},
        // Auto on and no encoding can be told: the selection decides likewise.
        {"%A5%41", true, kEuc, 0,
         "\xA5"
         "A"},
        // A decoded zero ends every reading; an empty one keeps its label.
        {"%00%A4%A2", true, kUtf8, S | E, "SJIS: \r\nEUC: \r\n"},
    };
    // No mask equals -1, so the first row's highlight is read from the screen in any case.
    int previous = -1;
    for (const DecodeCase& c : cases) {
        std::string label = std::string("\"") + c.encoded + "\" Auto " +
                            (c.autoDetect ? "on" : "off") + ", " + kCharsetNames[c.selected];
        app->SelectCharset(c.selected);
        app->SetCheck(IDC_AUTO_CHECK, c.autoDetect);
        app->SetText(IDC_ENCODED_BOX, c.encoded);
        // Several rows expect an empty box, which only a press that really wrote to it can leave.
        app->SetText(IDC_PLAIN_BOX, "(before)");
        app->Press(IDC_DECODE_BUTTON);
        std::string shown = app->Text(IDC_PLAIN_BOX);
        EXPECT_EQ(shown, c.shown) << label << ": shows \"" << Legible(shown) << "\", not \""
                                  << Legible(c.shown) << "\"";
        EXPECT_EQ(app->CheckedCharsets(), 1 << c.selected)
            << label << ": the detection must not change the checked button";
        // The screen is read where the highlight changes: a screen left as the
        // previous run painted it would pass a run that repeats its highlight.
        if (c.highlighted != previous) {
            std::string error;
            int highlighted = -1;
            EXPECT_TRUE(WaitForHighlights(*app, c.highlighted, &highlighted, &error))
                << label << ": highlighted " << highlighted << ", expected " << c.highlighted << " "
                << error;
        }
        previous = c.highlighted;
    }
}

TEST(Conversion, DecodeShowsALongReadingWhole) {
    VarnokeWindow* app = SharedApp();
    ASSERT_TRUE(app);
    app->SetCheck(IDC_AUTO_CHECK, false);
    app->SelectCharset(kUtf16);
    app->SetText(IDC_ENCODED_BOX, Repeat("x", 300));
    app->Press(IDC_DECODE_BUTTON);
    EXPECT_EQ(app->Text(IDC_PLAIN_BOX), Repeat("x", 300)) << "300 letters in UTF16";
    // Longer than the lower box's typing limit of 1000: set by the program, shown whole.
    app->SelectCharset(kSjis);
    // 700 pieces of four characters decode to two letters each, 1400 in all.
    app->SetText(IDC_ENCODED_BOX, Repeat("%41b", 700));
    app->Press(IDC_DECODE_BUTTON);
    EXPECT_EQ(app->Text(IDC_PLAIN_BOX), Repeat("Ab", 700));
}

}  // namespace
