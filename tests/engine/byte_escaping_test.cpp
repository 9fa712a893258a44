/*
 * Checks how one byte or one 16-bit unit is written as a percent escape. The tests turn flags and
 * a letter into a format, have the encoder fill a small buffer and compare the text. The option
 * test feeds flags and letter from the toggles back through the same helper, so both sides must
 * agree on the bits.
 */
#include "byte_escaping.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Escape(uint8_t byte, uint8_t flags, char letter) {
    char out[4] = {'#', '#', '#', '#'};
    // The count sets the string's length, so a "#" in a result shows a count beyond what was
    // written.
    int count = EncodeByte(byte, flags, MakeEscapeFormat(letter), out);
    return std::string(out, count);
}

struct ByteCase {
    uint8_t byte;
    uint8_t flags;
    char letter;
    const char* expected;
};

TEST(EncodeByte, FollowsTheEscapingRuleForEveryFlag) {
    // Bit 1 turns a space into "+", bit 2 keeps "/" and ":", bit 4 keeps ",", "?", "&" and "=":
    // "=" with flags 3 lacks bit 4 and gives "%3D".
    const ByteCase cases[] = {
        {'A', 0, 'X', "A"},    {'z', 7, 'X', "z"},    {'5', 0, 'x', "5"},    {'-', 0, 'X', "-"},
        {'.', 7, 'X', "."},    {'_', 0, 'X', "_"},    {' ', 1, 'X', "+"},    {' ', 6, 'X', "%20"},
        {'/', 2, 'X', "/"},    {'/', 0, 'X', "%2F"},  {'/', 0, 'x', "%2f"},  {'/', 4, 'X', "%2F"},
        {':', 2, 'X', ":"},    {':', 0, 'X', "%3A"},  {',', 4, 'X', ","},    {',', 2, 'X', "%2C"},
        {'?', 4, 'X', "?"},    {'&', 4, 'X', "&"},    {'=', 4, 'X', "="},    {'=', 3, 'X', "%3D"},
        {'+', 7, 'X', "%2B"},  {'~', 7, 'X', "%7E"},  {'~', 7, 'x', "%7e"},  {0xFF, 7, 'X', "%FF"},
        {0xFF, 7, 'x', "%ff"}, {0x00, 7, 'X', "%00"}, {0x0A, 0, 'x', "%0a"}, {0x7F, 7, 'X', "%7F"},
        {'*', 7, 'X', "%2A"},  {'%', 7, 'X', "%25"},  {0xE3, 7, 'x', "%e3"},
    };
    for (const ByteCase& c : cases) {
        EXPECT_EQ(Escape(c.byte, c.flags, c.letter), c.expected)
            << "byte 0x" << std::hex << int(c.byte) << " flags " << int(c.flags) << " letter "
            << c.letter;
    }
}

TEST(EncodeByte, KeepsExactlyTheUnreservedBytesLiteralWithoutFlags) {
    int literal = 0;
    // An int counter can reach 256 and end the loop, which a uint8_t would not.
    for (int byte = 0; byte < 256; ++byte)
        literal += Escape(byte, 0, 'X').size() == 1;
    EXPECT_EQ(literal, 65);  // 62 letters and digits and "-", "." and "_"
}

TEST(EncodeByte, OnlyFlagsBeyondTheThreeKnownBitsAreIgnored) {
    // 0xF8 has none of the low three bits; 0xFA adds bit 2, so "/" stays.
    EXPECT_EQ(Escape(' ', 0xF8, 'X'), "%20");
    EXPECT_EQ(Escape('/', 0xFA, 'X'), "/");
}

TEST(EscapeOptionsFromToggles, SpcClearsThePlusBitAndUprPicksTheCapital) {
    // The first toggle works inverted: false sets bit 1, hence 1 + 2 + 4 = 7.
    EscapeOptions initial = EscapeOptionsFromToggles(false, true, true, false);
    EXPECT_EQ(initial.flags, 7);
    EXPECT_EQ(initial.hexLetter, 'x');

    EscapeOptions reversed = EscapeOptionsFromToggles(true, false, false, true);
    EXPECT_EQ(reversed.flags, 0);
    EXPECT_EQ(reversed.hexLetter, 'X');
    EXPECT_EQ(Escape(' ', reversed.flags, reversed.hexLetter), "%20");
    EXPECT_EQ(Escape(':', reversed.flags, reversed.hexLetter), "%3A");
}

TEST(WriteUnitEscape, WritesALowerCaseUAndFourDigitsInTheRunsCase) {
    char out[7] = {};
    WriteUnitEscape(0xFF71, MakeUnitEscapeFormat('X'), out);
    EXPECT_STREQ(out, "%uFF71");
    WriteUnitEscape(0xFF71, MakeUnitEscapeFormat('x'), out);
    EXPECT_STREQ(out, "%uff71");
}

}  // namespace
