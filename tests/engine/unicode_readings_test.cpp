// The readings as UTF-8 that the front ends whose text is Unicode show: no
// character lost where code page 932 has none, and U+FFFD only where the
// bytes form no character.
#include "unicode_readings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "code_page.h"
#include "cp932_table.h"
#include "decode.h"
#include "unicode_runs.h"
#include "visible_bytes.h"

namespace {

struct ReadingCase {
    const char* encoded;
    CharsetIndex charset;  // read with Auto off
    const char* reading;   // UTF-8
    size_t replacements;
};

TEST(UnicodeReadings, EachEncodingReadsItsBytesWhole) {
    const ReadingCase cases[] = {
        {"%F0%9F%98%80", kCharsetUtf8, "\U0001F600", 0},
        {"%E4%BD%A0%E5%A5%BD%E4%B8%96%E7%95%8C", kCharsetUtf8, "你好世界", 0},
        {"%ED%95%9C%EA%B5%AD%EC%96%B4", kCharsetUtf8, "한국어", 0},
        {"%C3%A9t%C3%A9", kCharsetUtf8, "été", 0},
        {"caf%C3%A9+%E2%82%AC", kCharsetUtf8, "café €", 0},
        {"%uD83D%uDE00", kCharsetUtf16, "\U0001F600", 0},
        {"%u3042%u00e9a", kCharsetUtf16, "あéa", 0},
        {"%93%FA%96%7B%82%A0%B1", kCharsetSjis, "日本あｱ", 0},
        {"%87%40%FA%40%F0%40", kCharsetSjis, "①ⅰ\uE000", 0},  // NEC, IBM, user-defined
        {"%C6%FC%CB%DC%A4%A2%8E%B1", kCharsetEuc, "日本あｱ", 0},
        {"100%25+%2B", kCharsetUtf8, "100% +", 0},
        // Half an EUC-JP pair goes to Shift_JIS as the byte it is, as in the
        // desktop program, and reads as a half-width katakana there.
        {"%A4%A2%A4", kCharsetEuc, "あ､", 0},
    };
    for (const ReadingCase& c : cases) {
        const UnicodeDecodeOutcome outcome = UnicodeDecodeText(c.encoded, false, c.charset);
        EXPECT_EQ(Visible(outcome.readings[c.charset]), Visible(c.reading))
            << c.encoded << " in " << kCharsetNames[c.charset];
        EXPECT_EQ(outcome.replacements[c.charset], c.replacements) << c.encoded;
    }
}

// One U+FFFD for each maximal subpart, the count that Python's and the
// WHATWG decoder's "replace" give.
TEST(UnicodeReadings, IllFormedUtf8IsOneReplacementPerMaximalSubpart) {
    const ReadingCase cases[] = {
        {"a%E3%81", kCharsetUtf8, "a\uFFFD", 1},               // cut by the end
        {"%E3%81a", kCharsetUtf8, "\uFFFDa", 1},               // cut by a character
        {"%F0%9F%98", kCharsetUtf8, "\uFFFD", 1},              // four-byte form cut
        {"%C0%AF", kCharsetUtf8, "\uFFFD\uFFFD", 2},           // overlong "/"
        {"%E0%80%AF", kCharsetUtf8, "\uFFFD\uFFFD\uFFFD", 3},  // overlong, three bytes
        {"%F0%80%80%AF", kCharsetUtf8, "\uFFFD\uFFFD\uFFFD\uFFFD", 4},
        {"%ED%A0%80", kCharsetUtf8, "\uFFFD\uFFFD\uFFFD", 3},  // a surrogate's form
        {"%ED%BF%BF", kCharsetUtf8, "\uFFFD\uFFFD\uFFFD", 3},
        {"%F4%90%80%80", kCharsetUtf8, "\uFFFD\uFFFD\uFFFD\uFFFD", 4},  // above U+10FFFF
        {"%F5%F8%FC%FE%FF", kCharsetUtf8, "\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD", 5},
        {"%80%BFx", kCharsetUtf8, "\uFFFD\uFFFDx", 2},     // lone continuation bytes
        {"%E3%81%82%E3%81", kCharsetUtf8, "あ\uFFFD", 1},  // an address cut short
    };
    for (const ReadingCase& c : cases) {
        const UnicodeDecodeOutcome outcome = UnicodeDecodeText(c.encoded, false, c.charset);
        EXPECT_EQ(Visible(outcome.readings[c.charset]), Visible(c.reading)) << c.encoded;
        EXPECT_EQ(outcome.replacements[c.charset], c.replacements) << c.encoded;
    }
}

TEST(UnicodeReadings, BytesAndUnitsThatFormNoCharacterAreReplacements) {
    const ReadingCase cases[] = {
        {"%uD83Dx", kCharsetUtf16, "\uFFFDx", 1},            // a high surrogate alone
        {"%uDE00%uD83D", kCharsetUtf16, "\uFFFD\uFFFD", 2},  // the pair the wrong way round
        // Every single byte is a character, as the platform reads it: these
        // five too, which iconv's CP932 lacks.
        {"%80%A0%FD%FE%FF", kCharsetSjis, "\u0080\uF8F0\uF8F1\uF8F2\uF8F3", 0},
        {"%85%40", kCharsetSjis, "\uFFFD", 1},  // an unassigned pair is one
        {"%82!", kCharsetSjis, "\uFFFD!", 1},   // a lead byte without its trail
        {"%82", kCharsetSjis, "\uFFFD", 1},     // ... and at the very end
    };
    for (const ReadingCase& c : cases) {
        const UnicodeDecodeOutcome outcome = UnicodeDecodeText(c.encoded, false, c.charset);
        EXPECT_EQ(Visible(outcome.readings[c.charset]), Visible(c.reading))
            << c.encoded << " in " << kCharsetNames[c.charset];
        EXPECT_EQ(outcome.replacements[c.charset], c.replacements) << c.encoded;
    }
}

// A decoded zero is the character U+0000 and the reading goes on behind it:
// the front end decides what to show.
TEST(UnicodeReadings, ADecodedZeroDoesNotEndTheReading) {
    for (CharsetIndex charset : {kCharsetSjis, kCharsetEuc, kCharsetUtf8}) {
        const UnicodeDecodeOutcome outcome =
            UnicodeDecodeText("/etc/passwd%00.jpg", false, charset);
        EXPECT_EQ(outcome.readings[charset], std::string("/etc/passwd\0.jpg", 16))
            << kCharsetNames[charset];
    }
    const UnicodeDecodeOutcome euc = UnicodeDecodeText("%A4%A2%00%A4%A4", false, kCharsetEuc);
    EXPECT_EQ(euc.readings[kCharsetEuc], std::string("あ\0い", 7));
}

TEST(UnicodeReadings, AutoShowsEveryFittingReadingInTheDesktopProgramsOrder) {
    const UnicodeDecodeOutcome outcome = UnicodeDecodeText("%C3%A9t%C3%A9", true, kCharsetUtf8);
    EXPECT_TRUE(outcome.choice.detected);
    EXPECT_EQ(outcome.choice.candidates, kCandidateSjis | kCandidateEuc | kCandidateUtf8);
    EXPECT_EQ(outcome.readings[kCharsetSjis], "ﾃｩtﾃｩ");
    EXPECT_EQ(outcome.readings[kCharsetEuc], "辿t辿");
    EXPECT_EQ(outcome.readings[kCharsetUtf8], "été");
    EXPECT_TRUE(outcome.readings[kCharsetUtf16].empty());

    const UnicodeDecodeOutcome emoji = UnicodeDecodeText("%uD83D%uDE00", true, kCharsetUtf8);
    EXPECT_EQ(emoji.choice.candidates, kCandidateUtf16);
    EXPECT_EQ(emoji.readings[kCharsetUtf16], "\U0001F600");
}

// One pass from the escapes reads as the decoded bytes read, the forms that
// hold a byte back for the next one above all: a lead byte, a single shift,
// half an EUC-JP pair, a byte that EUC-JP copies before a lead byte it makes.
TEST(UnicodeReadings, ReadingStraightFromTheEscapesIsTheReadingOfTheDecodedBytes) {
    const char* const texts[] = {
        "%93%FA%96%7B%82%A0%B1 abc+d",
        "%C6%FC%CB%DC%A4%A2%8E%B1",
        "%82",
        "%82!",
        "%82%00%A0",
        "%8E",
        "%8E%00x",
        "%8E%8E%B1",
        "%A4%A2%A4",
        "%A4%00%A2",
        "%81%A4%A2",
        "%A1%8E%B1",
        "%u3042%uD83D",
        "%u30",
        "%",
        "%4",
        "%4g%zz",
        "%FF%FE%FD%80%A0",
        "%85%40%F0%40",
        "/etc/passwd%00.jpg",
        "",
    };
    for (const char* text : texts) {
        for (CharsetIndex charset : {kCharsetSjis, kCharsetEuc}) {
            const size_t length = std::strlen(text);
            std::vector<uint8_t> decoded(2 * length + 8);
            const size_t bytes = PercentDecode(text, decoded.data(), false);
            std::string twoPasses(UnicodeReadingRoom(bytes), '\x7F');
            twoPasses.resize(ReadUnicode(charset, decoded.data(), bytes, &twoPasses[0]).length);
            std::string straight(UnicodeReadingRoom(length), '\x7F');
            const UnicodeReading reading = ReadEscapedUnicode(charset, text, length, &straight[0]);
            straight.resize(reading.length);
            EXPECT_EQ(Visible(straight), Visible(twoPasses))
                << text << " in " << kCharsetNames[charset];
        }
    }
}

TEST(UnicodeReadings, WellFormedUtf8LengthStopsAtTheFirstIllFormedPart) {
    const struct {
        std::string text;
        size_t length;
    } cases[] = {
        {"", 0},
        {"plain ASCII, longer than eight bytes", 36},
        {"日本語", 9},
        {"ab\xE3\x81", 2},
        {"abcdefgh\xC0\xAF", 8},
        {"\xED\xA0\x80", 0},
        {"\xF0\x9F\x98\x80!", 5},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(
            WellFormedUtf8Length(reinterpret_cast<const uint8_t*>(c.text.data()), c.text.size()),
            c.length)
            << Visible(c.text);
    }
}

// The engine's own code page 932 against the one that the desktop program
// meets: the platform's conversion in the Windows build. Every byte and pair
// that the engine reads as a character, the platform reads as the same one.
TEST(UnicodeReadings, Cp932ReadingsAreThePlatformsWhereThereIsACharacter) {
    int compared = 0;
    for (int lead = 0x01; lead < 0x100; ++lead) {
        for (int trail = 0; trail < (IsCp932LeadByte(static_cast<uint8_t>(lead)) ? 0x100 : 1);
             ++trail) {
            const char bytes[3] = {static_cast<char>(lead), static_cast<char>(trail), 0};
            if (trail && !IsCp932TrailByte(static_cast<uint8_t>(trail)))
                continue;
            char reading[8] = {};
            const size_t length = trail ? 2 : 1;
            const UnicodeReading unicode =
                ReadUnicode(kCharsetSjis, reinterpret_cast<const uint8_t*>(bytes), length, reading);
            if (unicode.replacements)
                continue;
            char16_t units[4] = {};
            char platform[8] = {};
            AnsiToUtf16(bytes, units, 4);
            Utf16ToUtf8(units, platform, sizeof platform);
            ASSERT_EQ(Visible(reading), Visible(platform)) << Visible(bytes);
            ++compared;
        }
    }
    EXPECT_GT(compared, 7000);
}

}  // namespace
