#include "tsv_field.h"

#include <gtest/gtest.h>

#include <string>

#include "visible_bytes.h"

namespace {

struct FieldCase {
    std::string text;  // Shift_JIS bytes
    std::string field;
};

TEST(TsvField, TabsLineBreaksAndBackslashesAreEscapedButNotTrailBytes) {
    const FieldCase cases[] = {
        {"", ""},
        {"plain text", "plain text"},
        {"a\tb", "a\\tb"},
        {"line\r\nbreak\n", "line\\r\\nbreak\\n"},
        {"C:\\dir", "C:\\\\dir"},
        {"\\t", "\\\\t"},                               // undoing the escapes gives the text back
        {"\x95\x5C", "\x95\x5C"},                       // 表: its trail byte is 0x5C
        {"\x83\x5C\x5C", "\x83\x5C\\\\"},               // ソ and then a backslash
        {"\xE0\x5C", "\xE0\x5C"},                       // lead bytes from 0xE0 too
        {"\xB1\x5C", "\xB1\\\\"},                       // half-width katakana is one byte
        {"\x95\t", "\x95\\t"},                          // a tab is never a trail byte
        {"\x95", "\x95"},                               // a lead byte at the end
        {"\xFD\x5C", "\xFD\\\\"},                       // 0xFD is no lead byte
        {"\x82\xA0\t\x82\xA2", "\x82\xA0\\t\x82\xA2"},  // あ, tab, い
    };
    for (const FieldCase& c : cases) {
        TextBuilder row;
        row.Append("x");
        ASSERT_TRUE(AppendTsvField(c.text.data(), c.text.size(), row));
        EXPECT_EQ(Visible(std::string(row.text(), row.length())), Visible("x" + c.field))
            << "text " << Visible(c.text);
        EXPECT_EQ(row.text()[row.length()], '\0');
    }
}

}  // namespace
