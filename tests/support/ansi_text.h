// Japanese test texts are written in UTF-8 in the sources; the program's
// boxes hold them in the system code page (932).
#pragma once

#include <windows.h>

#include <string>

// The UTF-8 text in the system code page.
inline std::string Ansi(const char* utf8) {
    int units = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
    std::wstring wide(units, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8, -1, &wide[0], units);
    int bytes = WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string ansi(bytes, '\0');
    WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, &ansi[0], bytes, nullptr, nullptr);
    ansi.resize(bytes - 1);
    return ansi;
}
