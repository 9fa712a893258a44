// The platform's code-page conversions, used by the product.
#include <windows.h>

#include "code_page.h"

namespace {

// The API takes its room as an int: a plain cast would turn 0x100000000 into 0, which asks for a
// size.
int RoomAsInt(size_t room) {
    return room > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(room);
}

// wchar_t has 16 bits on Windows, so only the pointer's type changes.
const wchar_t* AsWide(const char16_t* units) {
    return reinterpret_cast<const wchar_t*>(units);
}
wchar_t* AsWide(char16_t* units) {
    return reinterpret_cast<wchar_t*>(units);
}

}  // namespace

size_t AnsiToUtf16(const char* text, char16_t* out, size_t room) {
    // Given no room, the API would return the size needed and write nothing.
    if (room == 0)
        return 0;
    // With -1 the terminator is converted and counted: "A" returns 2.
    return MultiByteToWideChar(CP_ACP, 0, text, -1, AsWide(out), RoomAsInt(room));
}

size_t Utf16ToUtf8(const char16_t* units, char* out, size_t room) {
    if (room == 0)
        return 0;
    // CP_UTF8 requires both last arguments null, or the call fails.
    return WideCharToMultiByte(CP_UTF8, 0, AsWide(units), -1, out, RoomAsInt(room), nullptr,
                               nullptr);
}

size_t Utf8ToUtf16(const char* text, char16_t* out, size_t room) {
    if (room == 0)
        return 0;
    return MultiByteToWideChar(CP_UTF8, 0, text, -1, AsWide(out), RoomAsInt(room));
}

size_t Utf16ToAnsi(const char16_t* units, char* out, size_t room) {
    if (room == 0)
        return 0;
    // The first null selects the system's default character for unmapped units.
    return WideCharToMultiByte(CP_ACP, 0, AsWide(units), -1, out, RoomAsInt(room), nullptr,
                               nullptr);
}
