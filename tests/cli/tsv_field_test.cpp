#include "tsv_field.h"

#include <gtest/gtest.h>

#include <string>

#include "visible_bytes.h"

namespace {

struct FieldCase {
    std::string text;
    std::string field;
};

std::string Field(TerminalEncoding encoding, const std::string& text) {
    TextBuilder row;
    row.Append("x");
    EXPECT_TRUE(AppendTsvField(encoding, text.data(), text.size(), row));
    EXPECT_EQ(row.text()[row.length()], '\0');
    return std::string(row.text() + 1, row.length() - 1);
}

// What a reader of the column does: in code page 932 a double-byte character
// is taken whole, then \t, \r, \n, \0, \\ and \xHH are undone.
std::string Unescape(TerminalEncoding encoding, const std::string& field) {
    std::string text;
    for (size_t i = 0; i < field.size(); ++i) {
        uint8_t c = static_cast<uint8_t>(field[i]);
        bool lead = (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
        if (encoding == TerminalEncoding::kCp932 && lead && i + 1 < field.size()) {
            text += field.substr(i, 2);
            ++i;
            continue;
        }
        if (c != '\\' || i + 1 == field.size()) {
            text += field[i];
            continue;
        }
        char letter = field[++i];
        if (letter == 'x') {
            text += static_cast<char>(std::stoi(field.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            text += letter == 't'   ? '\t'
                    : letter == 'r' ? '\r'
                    : letter == 'n' ? '\n'
                    : letter == '0' ? '\0'
                                    : letter;
        }
    }
    return text;
}

TEST(TsvField, Cp932KeepsCharactersWholeAndNoLoneLeadByteJoinsAnEscape) {
    const FieldCase cases[] = {
        {"", ""},
        {"plain text", "plain text"},
        {"a\tb", "a\\tb"},
        {"line\r\nbreak\n", "line\\r\\nbreak\\n"},
        {"C:\\dir", "C:\\\\dir"},
        {"\\t", "\\\\t"},
        {std::string("a\0b", 3), "a\\0b"},
        {"\x95\x5C", "\x95\x5C"},                       // 表: its trail byte is 0x5C
        {"\x83\x5C\x5C", "\x83\x5C\\\\"},               // ソ and then a backslash
        {"\xE0\x5C", "\xE0\x5C"},                       // lead bytes from 0xE0 too
        {"\xB1\x5C", "\xB1\\\\"},                       // half-width katakana is one byte
        {"\x95\t", "\\x95\\t"},                         // a tab is never a trail byte
        {"x\x81\ty", "x\\x81\\ty"},                     // the lead byte would take the "\"
        {"\x95", "\\x95"},                              // a lead byte at the end
        {"\xFD\x5C", "\xFD\\\\"},                       // 0xFD is no lead byte
        {"\x82\xA0\t\x82\xA2", "\x82\xA0\\t\x82\xA2"},  // あ, tab, い
    };
    for (const FieldCase& c : cases) {
        std::string field = Field(TerminalEncoding::kCp932, c.text);
        EXPECT_EQ(Visible(field), Visible(c.field)) << "text " << Visible(c.text);
        EXPECT_EQ(Visible(Unescape(TerminalEncoding::kCp932, field)), Visible(c.text));
    }
}

// Every byte from 0x80 up before each of the bytes that are escaped: the
// column unescapes to the text itself, in both encodings.
TEST(TsvField, EveryHighByteBeforeAnEscapedByteUnescapesToItself) {
    for (TerminalEncoding encoding : {TerminalEncoding::kCp932, TerminalEncoding::kUtf8}) {
        for (int high = 0x80; high <= 0xFF; ++high) {
            for (char escaped : {'\t', '\n', '\r', '\\', '\0'}) {
                const std::string text = {'a', static_cast<char>(high), escaped, 'b'};
                EXPECT_EQ(Visible(Unescape(encoding, Field(encoding, text))), Visible(text))
                    << "encoding " << static_cast<int>(encoding);
            }
        }
    }
}

TEST(TsvField, Utf8WritesEveryByteButTheFiveAsItIs) {
    const FieldCase cases[] = {
        {"表\tソ\\", "表\\tソ\\\\"},
        {"\xE3\x81", "\xE3\x81"},  // no byte of a UTF-8 form is ASCII
        {std::string("a\0\r", 3), "a\\0\\r"},
    };
    for (const FieldCase& c : cases)
        EXPECT_EQ(Visible(Field(TerminalEncoding::kUtf8, c.text)), Visible(c.field));
}

}  // namespace
