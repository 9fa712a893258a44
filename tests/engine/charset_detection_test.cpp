/*
 * Pins what charset detection answers for short escaped texts. Each row pairs a text with the
 * exact number expected, and a single loop runs them all. The rows go from texts without a
 * complete escape, through ASCII and 16-bit escapes, to bytes that fit one, several or none of the
 * multibyte charsets.
 */
#include "charset_detection.h"

#include <gtest/gtest.h>

namespace {

struct DetectionCase {
    const char* text;
    // A sum of the charsets still possible: 1 Shift_JIS, 2 EUC-JP, 4 UTF-8; 8 stands for 16-bit
    // escapes, 0 for none left and -1 for a scan that met only ASCII escapes.
    int expected;
    const char* reading;
};

TEST(DetectCharset, DecidesFromTheEscapedBytes) {
    // "%E6%97%A5%E6%9C%AC" fits UTF-8 and Shift_JIS, so 4 + 1 = 5, while "%E3%81" ends inside a
    // UTF-8 form and keeps only 1. A 16-bit escape gives 8 even behind other bytes, as in
    // "%82%A0%u3042". A pair led by 0xA5 drops Shift_JIS, yet a clear Shift_JIS character before
    // or after such pairs brings the answer to 1.
    const DetectionCase cases[] = {
        {"", 1, "no escape"},
        {"abc", 1, "no escape"},
        {"a+b", 1, "no escape"},
        {"%", 1, "stops at the % before any escape"},
        {"%4", 1, "stops at the %"},
        {"abc%", 1, "stops at the %"},
        {"%u", 1, "stops at the %"},
        {"%41%42", -1, "ASCII escapes only"},
        {"%20", -1, "ASCII escapes only"},
        {"%ZZ", -1, "a field without digits is 0"},
        {"%41%u", -1, "%u with nothing after it stops the scan"},
        {"%41%4", -1, "the cut escape stops the scan"},
        {"%U3042", -1, "an upper-case U is no 16-bit escape"},
        {"%u3042", 8, "16-bit escape"},
        {"%u3", 8, "16-bit escape"},
        {"%uZZ", 8, "16-bit escape"},
        {"%41%u3042", 8, "16-bit escape"},
        {"%82%A0%u3042", 8, "16-bit escape"},
        {"%E3%u30", 8, "16-bit escape"},
        {"%E3%81%82", 4, "UTF-8 あ"},
        {"%e3%81%82", 4, "lower-case digits"},
        {"%F0%9F%98%80", 4, "four-byte UTF-8"},
        {"%C0%80", 4, "overlong form passes"},
        {"%82%A0", 1, "Shift_JIS あ"},
        {"%93%FA%96%7B", 1, "Shift_JIS 日本"},
        {"%95%5C", 1, "Shift_JIS 表, second byte escaped"},
        {"%95\\", 1, "Shift_JIS 表, second byte plain"},
        {"%E0%40", 1, "first code of a range"},
        {"%ED%40", 1, "first code of a range"},
        {"%A4%A2", 3, "EUC-JP あ or two half-width katakana"},
        {"%B1", 3, "one half-width katakana"},
        {"%DF", 3, "one half-width katakana"},
        {"%8E%B1", 3, "EUC-JP ｱ, also Shift_JIS 8E B1"},
        {"%8F%B0%A1", 3, "EUC-JP three-byte code"},
        {"%A4a", 3, "EUC-JP survives a plain character"},
        {"x%A4%A2y", 3, "EUC-JP survives a plain character"},
        {"%E3a", 3, "the plain a ends the UTF-8 sequence"},
        {"%A5%A2%A5%A4", 2, "EUC-JP アイ"},
        {"%A5%A5", 2, "one 0xA5 pair is enough"},
        {"%A5%A2%A5", 2, "one 0xA5 pair is enough"},
        {"%C6%FC%CB%DC", 2, "EUC-JP 日本"},
        {"%FB%FC", 2, "0xFB is no Shift_JIS first byte"},
        {"%EF%FC", 2, "EF FC lies in no range"},
        {"%A5%A2%82%A0", 1, "a Shift_JIS character after the pairs"},
        {"%82%A0%A5%A2%A5%A4", 1, "a Shift_JIS character before the pairs"},
        {"%E6%97%A5%E6%9C%AC", 5, "UTF-8 日本, also Shift_JIS"},
        {"%C2%A9", 7, "valid in all three"},
        {"%D0%AF", 7, "valid in all three"},
        {"%E3%81", 1, "E3 81 is Shift_JIS; UTF-8 unfinished"},
        {"%A5%41", 0, "the 0xA5 pair removes Shift_JIS, EUC-JP gone too"},
        {"%80", 0, "no encoding survives"},
        {"%A0", 0, "no encoding survives"},
        {"%82", 0, "no encoding survives"},
        {"%8E", 0, "no encoding survives"},
        {"%EE%FF", 0, "no encoding survives"},
        {"%E3%81%82%82%A0", 0, "no encoding survives"},
    };
    // A failed row does not stop the loop, so one run reports every row that differs, with its
    // reading.
    for (const DetectionCase& c : cases)
        EXPECT_EQ(DetectCharset(c.text), c.expected) << "text \"" << c.text << "\": " << c.reading;
}

}  // namespace
