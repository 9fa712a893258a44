// The readings as browsers read an escaped text: the URL Standard's
// percent-decoding, the Encoding Standard's decoders, plain text kept.
#include "standard_readings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "visible_bytes.h"

namespace {

const char* const kCharsetNames[] = {"SJIS", "EUC", "UTF8", "UTF16"};

StandardReading Read(CharsetIndex charset, const std::string& text, bool keepPlus,
                     std::string* reading) {
    std::vector<char> room(StandardReadingRoom(text.size()));
    const StandardReading counts =
        ReadStandard(charset, text.data(), text.size(), StandardOptions{keepPlus}, room.data());
    *reading = std::string(room.data(), counts.length);
    return counts;
}

struct StandardCase {
    const char* text;
    CharsetIndex charset;
    const char* reading;
    size_t replacements;
};

TEST(StandardReadings, DecodersReadAsTheEncodingStandardSays) {
    const StandardCase cases[] = {
        {"%8F%B0%A1", kCharsetEuc, "丂", 0},  // JIS X 0212
        {"%8F%A2%AF", kCharsetEuc, "˘", 0},
        {"%B0%31", kCharsetEuc, "\uFFFD1", 1},  // the ASCII byte is read again
        {"%81%40", kCharsetEuc, "\uFFFD@", 1},  // 0x81 is no byte of EUC-JP
        {"%A4%A2%8E", kCharsetEuc, "あ\uFFFD", 1},
        {"%8E%B1%8E%E0", kCharsetEuc, "ｱ\uFFFD", 1},  // 0xE0 is no half-width katakana
        {"%8F%B0%31", kCharsetEuc, "\uFFFD1", 1},
        {"%8F%A1%A1", kCharsetEuc, "\uFFFD", 1},  // a JIS X 0212 cell that holds none
        {"%A4%80", kCharsetEuc, "\uFFFD", 1},     // a non-ASCII byte goes with the lead
        {"%AD%A1%F9%A1", kCharsetEuc, "①纊", 0},  // NEC's row 13 and its IBM selection
        {"%C6%FC%CB%DC%B8%EC", kCharsetEuc, "日本語", 0},
        {"%82%41bc", kCharsetSjis, "\uFFFDAbc", 1},
        {"%82%41", kCharsetSjis, "\uFFFDA", 1},
        {"%80", kCharsetSjis, "\u0080", 0},
        {"%A0%FD%FE%FF", kCharsetSjis, "\uFFFD\uFFFD\uFFFD\uFFFD", 4},
        {"%B1%DF", kCharsetSjis, "ｱﾟ", 0},
        {"%87%40%FA%40%F0%40", kCharsetSjis, "①ⅰ\uE000", 0},  // NEC, IBM, user-defined
        {"%81%7F", kCharsetSjis, "\uFFFD\x7F", 1},
        {"%81%FD", kCharsetSjis, "\uFFFD", 1},
        {"%93%FA", kCharsetSjis, "日", 0},
        {"%82", kCharsetSjis, "\uFFFD", 1},  // a lead byte at the end
        {"%E6%97%A5%E6%9C%AC", kCharsetUtf8, "日本", 0},
        {"%E3%81a", kCharsetUtf8, "\uFFFDa", 1},
        {"%C0%AF", kCharsetUtf8, "\uFFFD\uFFFD", 2},
        {"%ED%A0%80", kCharsetUtf8, "\uFFFD\uFFFD\uFFFD", 3},  // a surrogate
        {"%F0%9F%98%80", kCharsetUtf8, "\U0001F600", 0},
        {"%E3%81%E3%81%82", kCharsetUtf8, "\uFFFDあ", 1},  // a cut form, then a lead
    };
    for (const StandardCase& c : cases) {
        std::string reading;
        const StandardReading counts = Read(c.charset, c.text, false, &reading);
        EXPECT_EQ(Visible(reading), Visible(c.reading))
            << c.text << " in " << kCharsetNames[c.charset];
        EXPECT_EQ(counts.replacements, c.replacements)
            << c.text << " in " << kCharsetNames[c.charset];
    }
}

// Percent-decoding as the URL Standard does it, and plain text the same in
// every reading.
TEST(StandardReadings, MalformedEscapesAndPlainTextStayAsTheyAre) {
    const struct {
        const char* text;
        const char* reading;  // in SJIS, EUC and UTF8 alike
    } cases[] = {
        {"%G1", "%G1"},       {"%", "%"},
        {"%4", "%4"},         {"a%4", "a%4"},
        {"%%41", "%A"},       {"\"GET /50% off HTTP/1.1\" 200", "\"GET /50% off HTTP/1.1\" 200"},
        {"+0900", " 0900"},   {"a+b%2Bc", "a b+c"},
        {"あ", "あ"},         {"café", "café"},
        {"日本%41", "日本A"}, {"%u3042", "%u3042"},  // text but in the UTF16 reading
        {"%u30", "%u30"},
    };
    for (const auto& c : cases) {
        for (CharsetIndex charset : {kCharsetSjis, kCharsetEuc, kCharsetUtf8}) {
            std::string reading;
            const StandardReading counts = Read(charset, c.text, false, &reading);
            EXPECT_EQ(Visible(reading), Visible(c.reading))
                << c.text << " in " << kCharsetNames[charset];
            EXPECT_EQ(counts.replacements, 0u) << c.text << " in " << kCharsetNames[charset];
        }
    }
}

TEST(StandardReadings, PlusIsKeptWhenAsked) {
    for (CharsetIndex charset : {kCharsetSjis, kCharsetEuc, kCharsetUtf8, kCharsetUtf16}) {
        std::string reading;
        Read(charset, "+0900+%2B", true, &reading);
        EXPECT_EQ(reading, "+0900++") << kCharsetNames[charset];
        Read(charset, "+0900+%2B", false, &reading);
        EXPECT_EQ(reading, " 0900 +") << kCharsetNames[charset];
    }
}

// Escaped bytes are read in the charset; plain characters are themselves,
// and raw bytes that are not UTF-8 are bytes read with the escapes around them.
TEST(StandardReadings, OnlyBytesAreReadInTheCharset) {
    const StandardCase cases[] = {
        {"日本%93%FA", kCharsetSjis, "日本日", 0},
        {"日本%C6%FC", kCharsetEuc, "日本日", 0},
        {"あ%82", kCharsetSjis, "あ\uFFFD", 1},
        {"%82@", kCharsetSjis, "\uFFFD@", 1},  // an ASCII byte that makes no pair is read again
        // An ASCII character is a byte: behind a lead byte, its trail, as
        // browsers write katakana in a Shift_JIS form.
        {"%83A%83C", kCharsetSjis, "アイ", 0},
        {"q=%83_%83%5C", kCharsetSjis, "q=ダソ", 0},
        {"%82%A0A", kCharsetSjis, "あA", 0},
        {"%A4A", kCharsetEuc, "\uFFFDA", 1},
        {"\xC6\xFC\xCB\xDC\xB8\xEC", kCharsetEuc, "日本語", 0},  // raw EUC-JP
        {"\x93\xFA\x96\x7B", kCharsetSjis, "日本", 0},           // raw Shift_JIS
        {"\xC6%FC\xCB%DC", kCharsetEuc, "日本", 0},              // raw and escaped together
        // In a text that is not UTF-8, bytes that would be UTF-8 are bytes
        // too: 0xC3 0xA4 alone would read as "ä".
        {"\xC6\xFC\xC3\xA4", kCharsetEuc, "日辰", 0},
        {"\x93\xFA+\x96{", kCharsetSjis, "日 本", 0},  // an ASCII trail byte
        {"\x82%41", kCharsetSjis, "\uFFFDA", 1},       // an escape is no raw trail
        {"\xE6\x97%A5", kCharsetUtf8, "日", 0},
        {"\xFF", kCharsetUtf8, "\uFFFD", 1},
    };
    for (const StandardCase& c : cases) {
        std::string reading;
        const StandardReading counts = Read(c.charset, c.text, false, &reading);
        EXPECT_EQ(Visible(reading), Visible(c.reading))
            << Visible(c.text) << " in " << kCharsetNames[c.charset];
        EXPECT_EQ(counts.replacements, c.replacements) << Visible(c.text);
    }
}

// The UTF16 reading is JavaScript's unescape: "%uXXXX" a unit, "%XX" the
// unit of its value.
TEST(StandardReadings, Utf16ReadsAsUnescape) {
    const StandardCase cases[] = {
        {"%u3042%41", kCharsetUtf16, "あA", 0},   {"%uD83D%uDE00", kCharsetUtf16, "\U0001F600", 0},
        {"%uD83Dx", kCharsetUtf16, "\uFFFDx", 1}, {"%uDE00", kCharsetUtf16, "\uFFFD", 1},
        {"%E9t%u00e9", kCharsetUtf16, "été", 0},  {"%u30", kCharsetUtf16, "%u30", 0},
        {"あ%u3044", kCharsetUtf16, "あい", 0},
    };
    for (const StandardCase& c : cases) {
        std::string reading;
        const StandardReading counts = Read(c.charset, c.text, false, &reading);
        EXPECT_EQ(Visible(reading), Visible(c.reading)) << c.text;
        EXPECT_EQ(counts.replacements, c.replacements) << c.text;
    }
    EXPECT_TRUE(HasUnitEscape("a%u3042", 7));
    EXPECT_FALSE(HasUnitEscape("a%u304", 6));
    EXPECT_FALSE(HasUnitEscape("%E3%81%82", 9));
}

// A decoded zero is U+0000, counted, and the reading goes on behind it.
TEST(StandardReadings, ZeroIsACharacterThatEndsNothing) {
    for (CharsetIndex charset : {kCharsetSjis, kCharsetEuc, kCharsetUtf8, kCharsetUtf16}) {
        std::string reading;
        const std::string text("a%00b\0c", 7);
        const StandardReading counts = Read(charset, text, false, &reading);
        EXPECT_EQ(reading, std::string("a\0b\0c", 5)) << kCharsetNames[charset];
        EXPECT_EQ(counts.zeros, 2u) << kCharsetNames[charset];
    }
}

// A reading may take three times the bytes of its text, each byte read as
// U+FFFD or a half-width katakana: at every length, what it has read is
// never overwritten by what it writes.
TEST(StandardReadings, ReadingsThreeTimesTheirTextAreWhole) {
    const struct {
        CharsetIndex charset;
        const char* unit;  // the text is this again and again
        const char* reading;
        size_t replacements;
    } cases[] = {
        {kCharsetUtf8, "\xFF", "\uFFFD", 1}, {kCharsetUtf8, "%FF", "\uFFFD", 1},
        {kCharsetSjis, "\xB1", "ｱ", 0},      {kCharsetSjis, "%B1", "ｱ", 0},
        {kCharsetEuc, "\x80", "\uFFFD", 1},  {kCharsetEuc, "%8E%B1", "ｱ", 0},
    };
    for (const auto& c : cases) {
        for (size_t count : {1, 7, 33, 100, 1000, 100000}) {
            std::string text, expected;
            for (size_t i = 0; i < count; ++i) {
                text += c.unit;
                expected += c.reading;
            }
            std::string reading;
            const StandardReading counts = Read(c.charset, text, false, &reading);
            EXPECT_EQ(reading, expected) << Visible(c.unit) << " " << count;
            EXPECT_EQ(counts.replacements, count * c.replacements)
                << Visible(c.unit) << " " << count;
        }
    }
}

// A part of a UTF-8 text that ends within a plain character reads as the
// whole text reads its start: the character's bytes are plain text, not
// bytes that the charset reads.
// A long stretch of bytes is decoded in pieces of 64 KiB: an escape that
// the end of a piece would cut reads as one anyway.
TEST(StandardReadings, LongTextsReadAsTheirPieces) {
    const struct {
        CharsetIndex charset;
        const char* escapes;
        const char* reading;
    } cases[] = {
        {kCharsetUtf8, "%E3%81%82", "あ"},
        {kCharsetSjis, "%82%A0", "あ"},
        {kCharsetEuc, "%A4%A2", "あ"},
    };
    for (const auto& c : cases) {
        for (size_t before = 65530; before <= 65540; ++before) {
            const std::string text = std::string(before, 'a') + c.escapes + "+b";
            std::string reading;
            const StandardReading counts = Read(c.charset, text, false, &reading);
            EXPECT_EQ(reading, std::string(before, 'a') + c.reading + " b") << before;
            EXPECT_EQ(counts.replacements, 0u) << before;
        }
    }
}

TEST(StandardReadings, APartCutWithinAPlainCharacter) {
    const std::string text = "%E3\xE3\x81\x82";  // an escaped byte, then あ
    for (CharsetIndex charset : {kCharsetSjis, kCharsetEuc, kCharsetUtf8}) {
        for (size_t cut : {4, 5}) {
            std::vector<char> room(StandardReadingRoom(cut));
            const StandardReading counts = ReadStandardPart(
                charset, text.data(), cut, StandardOptions{false}, false, room.data());
            EXPECT_EQ(Visible(std::string(room.data(), counts.length)),
                      Visible("\uFFFD" + text.substr(3, cut - 3)))
                << kCharsetNames[charset] << " " << cut;
            EXPECT_EQ(counts.replacements, 1u) << kCharsetNames[charset] << " " << cut;
        }
    }
}

TEST(StandardReadings, DecoderAloneReadsBytes) {
    const struct {
        CharsetIndex charset;
        const char* bytes;
        const char* reading;
        size_t replacements;
    } cases[] = {
        {kCharsetSjis, "\x82\xA0\x82", "あ\uFFFD", 1},
        {kCharsetEuc, "\x8F\xB0\xA1\xA4", "丂\uFFFD", 1},
        {kCharsetUtf8, "\xE3\x81\x82\xE3", "あ\uFFFD", 1},
        {kCharsetUtf16, "ab", "", 0},
    };
    for (const auto& c : cases) {
        const std::string bytes = c.bytes;
        std::vector<char> room(StandardReadingRoom(bytes.size()));
        const StandardReading counts = DecodeStandardBytes(
            c.charset, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), room.data());
        EXPECT_EQ(Visible(std::string(room.data(), counts.length)), Visible(c.reading))
            << Visible(c.bytes);
        EXPECT_EQ(counts.replacements, c.replacements) << Visible(c.bytes);
    }
}

// The decoders read runs of characters many at a time, in blocks of 64
// bytes with a vector kernel: every character of Shift_JIS and EUC-JP, in a
// run of them at every offset from a block's start, reads as it reads on its
// own; so do a byte that forms no character and a zero among them.
std::string DecodedAlone(CharsetIndex charset, const std::string& bytes, StandardReading* counts) {
    std::vector<char> room(StandardReadingRoom(bytes.size()));
    *counts = DecodeStandardBytes(charset, reinterpret_cast<const uint8_t*>(bytes.data()),
                                  bytes.size(), room.data());
    return std::string(room.data(), counts->length);
}

TEST(StandardReadings, CharactersInRunsReadAsOnTheirOwn) {
    for (CharsetIndex charset : {kCharsetSjis, kCharsetEuc}) {
        // Every byte that reads as a character of its own, and every pair of
        // a byte that does not and one behind it that reads as one.
        std::vector<std::string> characters;
        for (int first = 1; first < 256; ++first) {
            const std::string lead(1, static_cast<char>(first));
            StandardReading counts;
            DecodedAlone(charset, lead, &counts);
            if (counts.replacements == 0) {
                characters.push_back(lead);
                continue;
            }
            for (int second = 0; second < 256; ++second) {
                const std::string pair = lead + static_cast<char>(second);
                DecodedAlone(charset, pair, &counts);
                if (counts.replacements == 0)
                    characters.push_back(pair);
            }
        }
        characters.push_back("\xFF");  // forms no character in either
        characters.push_back(std::string(1, '\0'));
        if (charset == kCharsetEuc)
            characters.push_back("\x8F\xB0\xA1");  // JIS X 0212
        ASSERT_GT(characters.size(), 7000u) << kCharsetNames[charset];
        // A mixed order, so that pairs, single bytes and ASCII trail bytes
        // meet the ends of blocks.
        std::string run, expected;
        size_t replacements = 0, zeros = 0;
        for (size_t i = 0, at = 0; i < characters.size();
             ++i, at = (at + 7919) % characters.size()) {
            StandardReading counts;
            expected += DecodedAlone(charset, characters[at], &counts);
            replacements += counts.replacements;
            zeros += counts.zeros;
            run += characters[at];
        }
        for (size_t offset = 0; offset <= 64; ++offset) {
            StandardReading counts;
            const std::string reading =
                DecodedAlone(charset, std::string(offset, 'a') + run, &counts);
            EXPECT_TRUE(reading == std::string(offset, 'a') + expected)
                << kCharsetNames[charset] << " at " << offset;
            EXPECT_EQ(counts.replacements, replacements)
                << kCharsetNames[charset] << " at " << offset;
            EXPECT_EQ(counts.zeros, zeros) << kCharsetNames[charset] << " at " << offset;
        }
    }
}

}  // namespace
