// Which texts the Web command opens, and the address as the shell gets it:
// byte logic, tested in the native builds and under Wine.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "web_address.h"

namespace {

TEST(WebAddressTest, OnlyHttpAndHttpsAddressesOpen) {
    struct Case {
        const char* text;
        bool opens;
    };
    const Case cases[] = {
        {"http://example.test/", true},
        {"https://example.test/", true},
        {"http://", true},
        {"https://", true},
        {"HTTP://example.test/", false},
        {"Https://example.test/", false},
        {" http://example.test/", false},
        {"\thttps://example.test/", false},
        {"http:/example.test/", false},
        {"https:/example.test/", false},
        {"ftp://example.test/", false},
        {"httpx://example.test/", false},
        {"", false},
        {"http:", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsWebAddress(c.text), c.opens) << '"' << c.text << '"';
}

std::string ShellSafe(const std::string& address) {
    std::unique_ptr<char[]> safe = ShellSafeWebAddress(address.c_str());
    return safe ? std::string(safe.get()) : std::string("(no memory)");
}

// Every byte below 0x21, 0x7F and '"' become %XX, but tabs and line breaks,
// which a browser leaves out, and the control bytes and blanks at the end,
// which it strips; nothing else changes, the escapes already in the address,
// the backslash and the bytes of Japanese text included.
TEST(WebAddressTest, BytesThatWouldSplitTheCommandLineAreEscaped) {
    struct Case {
        const char* name;
        std::string address;
        std::string safe;
    };
    const Case cases[] = {
        {"an address that opens today", "https://example.test/a/b?q=1&r=%E3%81%82#top",
         "https://example.test/a/b?q=1&r=%E3%81%82#top"},
        {"a quote and blanks that would add options", "http://127.0.0.1/\" --evil-flag=1 \"x",
         "http://127.0.0.1/%22%20--evil-flag=1%20%22x"},
        {"a line break, left out", "http://example.test/a\r\nb", "http://example.test/ab"},
        {"a tab, left out", "http://example.test/a\tb", "http://example.test/ab"},
        {"a line break at the end, as a copied line has", "http://x/a\r\n", "http://x/a"},
        {"blanks and control bytes at the end", "http://x/a b \x01\t\x1F ", "http://x/a%20b"},
        {"the first and last control bytes", "http://x/\x01!\x1F!", "http://x/%01!%1F!"},
        {"a line break then a quote", "http://x/a\n\"", "http://x/a%22"},
        {"space and the first byte kept", "http://x/ !", "http://x/%20!"},
        {"DEL, and the bytes beside it kept", "http://x/~\x7F\x80", "http://x/~%7F\x80"},
        {"bytes of the high half", "http://x/\xFF\xA0\x81", "http://x/\xFF\xA0\x81"},
        {"Japanese text whose second byte is a backslash", "http://x/\x95\x5C\x83\x5C",
         "http://x/\x95\x5C\x83\x5C"},
        {"the characters a command shell would read", "http://x/a'b<c>d|e^f&g\\h%",
         "http://x/a'b<c>d|e^f&g\\h%"},
        {"only escaped bytes", "\" \"", "%22%20%22"},
        {"empty", "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShellSafe(c.address), c.safe) << c.name;
}

// The browser gets the address quoted ("%1"), and its command-line parser
// reads 2n backslashes before a quote as n: a run at the end is doubled, so
// that the browser reads it back as it was. Backslashes elsewhere, and a
// Shift_JIS character's second byte 0x5C, stay as they are.
TEST(WebAddressTest, BackslashesAtTheEndAreDoubledForTheClosingQuote) {
    struct Case {
        const char* name;
        std::string address;
        std::string safe;
    };
    const Case cases[] = {
        {"one", "http://x/a\\", "http://x/a\\\\"},
        {"a run of three", "http://x/a\\\\\\", "http://x/a\\\\\\\\\\\\"},
        {"inside the address", "http://x/a\\b\\\\c", "http://x/a\\b\\\\c"},
        {"before an escaped quote", "http://x/a\\\"", "http://x/a\\%22"},
        {"the second byte of ソ at the end", "http://x/\x83\x5C", "http://x/\x83\x5C"},
        {"a backslash after ソ", "http://x/\x83\x5C\\", "http://x/\x83\x5C\\\\"},
        {"a lead byte at the very end", "http://x/\x83", "http://x/\x83"},
        {"before a line break at the end", "http://x/a\\\r\n", "http://x/a\\\\"},
        {"around a line break", "http://x/a\\\r\n\\", "http://x/a\\\\\\\\"},
        {"a half-width katakana, then a backslash", "http://x/\xB1\\", "http://x/\xB1\\\\"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShellSafe(c.address), c.safe) << c.name;
}

}  // namespace
