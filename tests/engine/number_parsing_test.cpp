/*
 * Checks how numbers are read from text. ParseInteger takes a number of any length from the start
 * of a text, and ParseHexField takes a field of a given width. HexFieldByte must give the same
 * value as ParseHexField for a field of two characters, which is tested on every possible pair of
 * bytes.
 */
#include "number_parsing.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct IntegerCase {
    const char* text;
    int64_t expected;
};

// Spaces are skipped, then one sign and one "0x" or "&h" prefix are accepted, and digits are read
// up to the first character that is none. Without a digit the result is 0.
TEST(ParseInteger, ReadsTheNumberAtTheStartOfTheText) {
    const IntegerCase cases[] = {
        {"", 0},
        {"12", 12},
        {"  42", 42},
        {"\t5", 0},  // only the space is skipped
        {"-5", -5},
        {"+7", 7},
        {"- 5", 0},
        {"--5", 0},
        {"+-5", 0},
        {"0x1F", 31},
        {"0X1f", 31},
        {"&hff", 255},
        {"&HFF", 255},
        {"&x1", 0},
        {"0h1", 0},
        {"-0x10", -16},
        {"12abc", 12},
        {"1e3", 1},
        {"007", 7},
        {"0x", 0},
        {"0xg", 0},
        {"&h", 0},
        {"0x0010", 16},
        {"18446744073709551615", -1},  // 2^64 - 1 wraps to all ones
        {"0x10000000000000000", 0},    // the first digit is shifted out
        {"  +0x7f", 127},
        {"\xB1"
         "1",
         0},  // bytes from 0x80 are never digits
    };
    for (const IntegerCase& c : cases)
        EXPECT_EQ(ParseInteger(c.text), c.expected) << "text \"" << c.text << "\"";
}

struct FieldCase {
    const char* text;
    int32_t count;
    // When true, the field is read as a plain number, so "12" is 12 and only a prefix of its own
    // makes it hexadecimal.
    bool raw;
    int64_t expected;
};

TEST(ParseHexField, ReadsAFixedFieldAsHexadecimalDigits) {
    // Must outlive the cases, which keep pointers into it.
    const std::string thirtyOnes(30, '1');
    const FieldCase cases[] = {
        {"41", 2, false, 0x41},
        {"ff", 2, false, 0xFF},
        {"4", 2, false, 4},
        {"4G", 2, false, 4},
        {"Zz", 2, false, 0},
        {"", 2, false, 0},
        {" 4", 2, false, 0},
        {"12", 2, true, 12},
        {"ff", 2, true, 0},
        {"0x12", 4, true, 0x12},
        {"12345", 3, false, 0x123},
        {"0x12", 2, false, 0},  // the field's "0x" ends the digits after the 0
        {thirtyOnes.c_str(), 30, false, 0x1111111111111111},  // 29 digits; 16 survive
        {thirtyOnes.c_str(), 29, false, 0x1111111111111111},
        {"41", 0, false, 0},
    };
    for (const FieldCase& c : cases) {
        EXPECT_EQ(ParseHexField(c.text, c.count, c.raw), c.expected)
            << "field \"" << c.text << "\" count " << c.count << " raw " << c.raw;
    }
}

TEST(HexFieldByte, AgreesWithParseHexFieldOnEveryTwoCharacterField) {
    // Every pair of bytes, and every single byte followed by the end.
    for (int first = 0; first < 256; ++first) {
        for (int second = 0; second < 256; ++second) {
            // A second byte of zero makes a field of one character, and a first byte of zero an
            // empty one. Where char is signed, bytes from 0x80 arrive as negative values.
            const char field[3] = {static_cast<char>(first), static_cast<char>(second), '\0'};
            ASSERT_EQ(HexFieldByte(field), static_cast<uint8_t>(ParseHexField(field, 2, false)))
                << "bytes " << first << " " << second;
        }
    }
}

}  // namespace
