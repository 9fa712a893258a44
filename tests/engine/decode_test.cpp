/*
 * Checks the decoding of escaped text, first in whole runs and then step by step. DecodeText goes
 * from escapes to the Shift_JIS bytes shown, and its cases also compare the candidates chosen and
 * whether they were detected. PercentDecode and EucToSjis are then called directly on small
 * buffers with tables of expected bytes. EucToSjis is also compared with PlainEucToSjis on
 * generated texts. Bytes are compared through Visible, so that a failure prints readable text.
 */
#include "decode.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "code_page_runs.h"

namespace {

struct DecodeCase {
    const char* encoded;
    bool autoDetect;
    CharsetIndex selected;
    // An expected result, as are the two fields below it. With autoDetect false it is simply the
    // mask of the selected charset.
    CandidateMask candidates;
    bool detected;
    const char* shown;  // Shift_JIS bytes
};

TEST(Decode, ShowsTheReadingsOfTheChosenCandidates) {
    // A decoded zero byte ends what is shown: "%ZZabc" has no hexadecimal digit in its field,
    // gives a zero, and the "abc" behind it does not appear. With more than one candidate, each
    // reading gets its own label and line break.
    const DecodeCase cases[] = {
        {"", true, kCharsetUtf8, kCandidateSjis, true, ""},
        {"a+b%20c", true, kCharsetSjis, kCandidateSjis, false, "a b c"},
        {"%u3042abc", true, kCharsetSjis, kCandidateUtf16, true,
         "\x82\xA0"
         "abc"},
        {"%41%u3042", true, kCharsetEuc, kCandidateUtf16, true, "A\x82\xA0"},
        {"%E3%81%82", true, kCharsetSjis, kCandidateUtf8, true, "\x82\xA0"},
        {"%82%A0", true, kCharsetUtf8, kCandidateSjis, true, "\x82\xA0"},
        {"%A5%A2%A5%A4", true, kCharsetSjis, kCandidateEuc, true, "\x83\x41\x83\x43"},
        {"%C6%FC%CB%DC", true, kCharsetSjis, kCandidateEuc, true, "\x93\xFA\x96\x7B"},
        {"%A4%A2", true, kCharsetSjis, kCandidateSjis | kCandidateEuc, true,
         "SJIS: \xA4\xA2\r\nEUC: \x82\xA0\r\n"},
        {"%E6%97%A5%E6%9C%AC", true, kCharsetSjis, kCandidateSjis | kCandidateUtf8, true,
         "SJIS: \xE6\x97\xA5\xE6\x9C\xAC\r\nUTF8: \x93\xFA\x96\x7B\r\n"},
        {"%D0%AF", true, kCharsetSjis, kCandidateSjis | kCandidateEuc | kCandidateUtf8, true,
         "SJIS: \xD0\xAF\r\nEUC: \x98\xAD\r\nUTF8: \x84\x60\r\n"},
        {"%41", true, kCharsetEuc, kCandidateEuc, false, "A"},
        {"abc", false, kCharsetUtf16, kCandidateUtf16, false, "abc"},
        {"%41%42", false, kCharsetUtf16, kCandidateUtf16, false, "AB"},
        {"%u3042", false, kCharsetSjis, kCandidateSjis, false, "B0"},
        {"%A4%A2", false, kCharsetEuc, kCandidateEuc, false, "\x82\xA0"},
        {"%ZZabc", false, kCharsetSjis, kCandidateSjis, false, ""},
        {"%4", false, kCharsetSjis, kCandidateSjis, false, "\x04"},
        {"%u30", false, kCharsetUtf16, kCandidateUtf16, false, "\x81\x40"},
        {"%U3042", false, kCharsetSjis, kCandidateSjis, false, ""},
        {"%E3%81%82", false, kCharsetUtf8, kCandidateUtf8, false, "\x82\xA0"},
        // An address cut within a character: one "?" for what is left of it.
        {"%E3%81%82%E3%81", false, kCharsetUtf8, kCandidateUtf8, false, "\x82\xA0?"},
        // Auto finds nothing to decide on: the selection holds, nothing is highlighted.
        {"%80", true, kCharsetEuc, kCandidateEuc, false, "\x80"},
    };
    for (const DecodeCase& c : cases) {
        DecodeOutcome outcome = DecodeText(c.encoded, c.autoDetect, c.selected);
        EXPECT_EQ(outcome.choice.candidates, c.candidates) << "text \"" << c.encoded << "\"";
        EXPECT_EQ(outcome.choice.detected, c.detected) << "text \"" << c.encoded << "\"";
        EXPECT_EQ(Visible(outcome.shown), Visible(c.shown)) << "text \"" << c.encoded << "\"";
    }
}

// In UTF-16 mode each plain letter is widened to two bytes, so these 300 letters pass through 600
// bytes before they are letters again.
TEST(Decode, ThreeHundredLettersInUtf16ModeComeBackWhole) {
    const std::string letters(300, 'q');
    EXPECT_EQ(DecodeText(letters, false, kCharsetUtf16).shown, letters);
}

// Decoded bytes with the two zero bytes behind them, as \xNN text.
std::string Decoded(const std::string& text, bool utf16Mode) {
    // A character gives at most two bytes, so with the two zeros behind them 64 bytes hold texts
    // of up to 31 characters.
    uint8_t out[64] = {};
    size_t count = PercentDecode(text.c_str(), out, utf16Mode);
    EXPECT_EQ(out[count], 0) << text;
    EXPECT_EQ(out[count + 1], 0) << text;
    // Built with the count because the decoded bytes may hold zeros, at which a plain C string
    // would end.
    return Visible(std::string(reinterpret_cast<char*>(out), count));
}

TEST(PercentDecode, UnitsCutByTheEndOfTheTextStillAppendTheirBytes) {
    const struct {
        const char* text;
        const char* bytes;
        // In this mode a plain character or a "%XX" also takes two bytes, low byte first. A "%u"
        // unit has two in both modes: "%u30" has 0x30 as its high byte and an empty low field,
        // hence 0x00 and then "0".
        const char* utf16Bytes;
    } cases[] = {
        {"a+", "a ", "a\\x00 \\x00"},
        {"%41", "A", "A\\x00"},
        {"%4g", "\\x04", "\\x04\\x00"},
        {"%g4", "\\x00", "\\x00\\x00"},
        {"%", "\\x00", "\\x00\\x00"},
        {"%4", "\\x04", "\\x04\\x00"},
        {"%u", "\\x00\\x00", "\\x00\\x00"},
        {"%u3", "\\x00\\x03", "\\x00\\x03"},
        {"%u30", "\\x000", "\\x000"},
        {"%u304", "\\x040", "\\x040"},
        {"%u3042", "B0", "B0"},
        {"%u3042x", "B0x", "B0x\\x00"},
        {"%U3042", "\\x00042", "\\x00\\x000\\x004\\x002\\x00"},
        {"%u%41", "\\x01\\x00", "\\x01\\x00"},  // the fields are "%4" and "1"
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Decoded(c.text, false), c.bytes) << "text \"" << c.text << "\"";
        EXPECT_EQ(Decoded(c.text, true), c.utf16Bytes) << "text \"" << c.text << "\" (UTF-16)";
    }
}

// Besides pairs, the cases fix what happens to other bytes. The single shift 0x8E is dropped and
// the byte behind it kept, 0x8F is copied and the pair behind it converted as usual, and a high
// byte without a partner stays as it is.
TEST(EucToSjis, ConvertsByTheRowAndCellArithmetic) {
    const struct {
        const char* euc;
        const char* sjis;
    } cases[] = {
        {"\xA4\xA2", "\x82\xA0"},
        {"\xA1\xA1", "\x81\x40"},
        {"\xB0\xA1", "\x88\x9F"},
        {"\xA5\xA2", "\x83\x41"},
        {"\xC6\xFC\xCB\xDC", "\x93\xFA\x96\x7B"},
        {"\xF4\xA6", "\xEA\xA4"},
        {"\xFE\xFE", "\xEF\xFC"},
        {"\x8E\xB1", "\xB1"},
        {"\x8E", ""},  // a single shift at the end adds nothing
        {"\x8F\xB0\xA1", "\x8F\x88\x9F"},
        {"\x41\xA4\xA2\x42", "\x41\x82\xA0\x42"},
        {"\xA4\x41", "\xA4\x41"},
        {"\xA4\xFF", "\xA4\xFF"},
    };
    for (const auto& c : cases) {
        char out[16] = {};
        EucToSjis(reinterpret_cast<const uint8_t*>(c.euc), out, sizeof out);
        EXPECT_EQ(Visible(out), Visible(c.sjis)) << "bytes " << Visible(c.euc);
    }
}

// The conversion one character at a time by the textbook JIS to Shift_JIS
// formula, written apart from the engine's, with the same room rule: a
// character is written only if it fits beside the terminator.
std::string PlainEucToSjis(const std::string& euc, size_t room) {
    auto pairByte = [](unsigned char c) { return c >= 0xA1 && c <= 0xFE; };
    std::string sjis;
    for (size_t i = 0; i < euc.size();) {
        const unsigned char b = static_cast<unsigned char>(euc[i]);
        // Zero stands for the end of the text. It is no pair byte, so a lone lead byte at the end
        // is copied by itself.
        const unsigned char next = i + 1 < euc.size() ? static_cast<unsigned char>(euc[i + 1]) : 0;
        std::string character;
        if (b == 0x8E) {
            if (next == 0)
                break;
            character = std::string(1, static_cast<char>(next));
        } else if (pairByte(b) && pairByte(next)) {
            const unsigned j1 = b & 0x7F, j2 = next & 0x7F;
            const unsigned s1 = ((j1 + 1) >> 1) + (j1 <= 0x5E ? 0x70 : 0xB0);
            // An odd row takes the lower half of the trail bytes and skips 0x7F, an even row the
            // upper half. A5 A2 gives j1 = 0x25 and j2 = 0x22, so s1 = 0x13 + 0x70 = 0x83 and s2 =
            // 0x22 + 0x1F = 0x41.
            const unsigned s2 = j2 + (j1 & 1 ? (j2 < 0x60 ? 0x1F : 0x20) : 0x7E);
            character = {static_cast<char>(s1), static_cast<char>(s2)};
        } else {
            character = std::string(1, static_cast<char>(b));
        }
        // Stops at the first character that does not fit, even if a shorter one follows. With room
        // 4, two pairs give only the first: 2 + 2 + 1 is more than 4, and one byte stays unused.
        if (sjis.size() + character.size() + 1 > room)
            break;
        sjis += character;
        // Counts the bytes read, not those written: a single shift takes two and gives one.
        i += b == 0x8E || character.size() == 2 ? 2 : 1;
    }
    return sjis;
}

// Texts of pairs, odd runs of pair bytes, single shifts, other high bytes and
// ASCII, at every offset from the start, so that runs cross blocks anywhere.
TEST(EucToSjis, MatchesAPlainConversionAtEveryOffsetAndRoom) {
    const char* const pieces[] = {"\xA4\xA2", "\xC6\xFC", "\xFE\xFE", "\xA1\xA1", "\xDF\xE0",
                                  "\xB0",     "a",        "Web ",     "\x8E\xB1", "\x8E\xA4",
                                  "\x8F",     "\x80",     "\xA0",     "\xFF",     "\x8Ez"};
    std::mt19937 random(2024);
    for (int n = 0; n < 3000; ++n) {
        std::string euc(n % 18, 'x');
        const int count = 1 + static_cast<int>(random() % 40);
        for (int i = 0; i < count; ++i) {
            // Mostly pairs, in runs of any length.
            const unsigned pick = random() % 25;
            // Picks 10 to 24 reach the fifteen pieces by index, so a change to the list needs the
            // 25 above changed too.
            euc += pieces[pick < 10 ? pick % 4 : pick - 10];
        }
        // The first room holds the whole result, as no character grows in conversion. The second
        // usually cuts it. The last two differ by one byte, so that a run of pairs once fills the
        // room exactly and once leaves a byte over.
        for (size_t room : {euc.size() + 1, euc.size() / 2 + 1, size_t{17}, size_t{18}}) {
            // The filler is not zero, so the terminator found below must have been written by
            // EucToSjis. The 32 spare bytes keep room 18 inside the buffer even for a text of one
            // byte.
            std::string out(euc.size() + 32, '\x55');
            const size_t written =
                EucToSjis(reinterpret_cast<const uint8_t*>(euc.c_str()), &out[0], room);
            const std::string expected = PlainEucToSjis(euc, room);
            ASSERT_EQ(Visible(out.substr(0, written)), Visible(expected))
                << "bytes " << Visible(euc) << ", room " << room;
            ASSERT_EQ(out[written], '\0') << "bytes " << Visible(euc) << ", room " << room;
        }
    }
}

TEST(PlanDecode, RefusesLengthsWhoseAreaDoesNotFit32Bits) {
    DecodeLayout layout;
    EXPECT_FALSE(PlanDecode(-1, &layout));
    EXPECT_FALSE(PlanDecode(INT32_MAX, &layout));
    // An empty text is no error: it still gets a whole area, with its place inside it.
    EXPECT_TRUE(PlanDecode(0, &layout));
    EXPECT_EQ(layout.size, 512u);
    EXPECT_EQ(layout.textOffset, 128u);
}

}  // namespace
