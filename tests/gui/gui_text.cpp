/*
 * Makes test texts and renders code page 932 bytes as UTF-8 by way of UTF-16.
 */
#include "gui_text.h"

#include <windows.h>

#include <cstdio>

std::string Legible(const std::string& sjis) {
    // This call only measures; empty input gives 0 and so an empty result.
    int units = MultiByteToWideChar(932, 0, sjis.data(), static_cast<int>(sjis.size()), nullptr, 0);
    std::wstring wide(units, L'\0');
    if (units > 0)
        MultiByteToWideChar(932, 0, sjis.data(), static_cast<int>(sjis.size()), &wide[0], units);
    std::string out;
    for (wchar_t unit : wide) {
        // Line breaks are escaped too: CR LF prints as \x0D\x0A.
        if (unit < 0x20 || unit == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned>(unit));
            out += escaped;
            continue;
        }
        // A single UTF-16 unit needs at most three UTF-8 bytes.
        char utf8[4];
        int size = WideCharToMultiByte(CP_UTF8, 0, &unit, 1, utf8, sizeof utf8, nullptr, nullptr);
        out.append(utf8, size);
    }
    return out;
}

std::string Repeat(const std::string& piece, int times) {
    std::string out;
    out.reserve(piece.size() * times);
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

std::string NumberedText(size_t length) {
    std::string text;
    for (int i = 0; text.size() < length; ++i)
        text += std::to_string(i) + (i % 10 == 9 ? "/" : ".");
    // The loop may overshoot, so the last number can be cut: length 22 ends "9/1".
    text.resize(length);
    return text;
}
