// Shows control bytes, backslashes and bytes from 0x80 as \xNN, so that a
// failing case of Shift_JIS or escaped text is legible in a test's message.
#pragma once

#include <string>

inline std::string Visible(const std::string& bytes) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : bytes) {
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            out += static_cast<char>(c);
        } else {
            out += "\\x";
            out += kDigits[c >> 4];
            out += kDigits[c & 15];
        }
    }
    return out;
}
