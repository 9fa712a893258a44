#include "user_input.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "gui_wait.h"
#include "x_display.h"

namespace {

INPUT Mouse(DWORD flags, POINT point) {
    // Absolute coordinates run from 0 to 65535 over the primary screen.
    int width = GetSystemMetrics(SM_CXSCREEN);
    int height = GetSystemMetrics(SM_CYSCREEN);
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = MulDiv(point.x, 65535, width - 1);
    input.mi.dy = MulDiv(point.y, 65535, height - 1);
    input.mi.dwFlags = flags | MOUSEEVENTF_ABSOLUTE;
    return input;
}

}  // namespace

const char* XKeyName(WORD key) {
    static char letter[2];
    switch (key) {
        case VK_CONTROL:
            return "ctrl";
        case VK_SHIFT:
            return "shift";
        case VK_MENU:
            return "alt";
        case VK_ESCAPE:
            return "Escape";
        case VK_RETURN:
            return "Return";
        case VK_SPACE:
            return "space";
        case VK_F4:
            return "F4";
        case VK_F10:
            return "F10";
        case VK_INSERT:
            return "Insert";
        case VK_BACK:
            return "BackSpace";
        default:
            letter[0] = static_cast<char>(key >= 'A' && key <= 'Z' ? key - 'A' + 'a' : key);
            letter[1] = '\0';
            return letter;
    }
}

namespace {

void SendKeyWords(const std::string& words) {
    std::string error;
    if (!SendXKeys(words, &error))
        ADD_FAILURE() << error;
}

std::string Words(const char* verb, std::initializer_list<WORD> keys, bool reverse) {
    std::string words;
    std::vector<WORD> order(keys);
    if (reverse)
        order.assign(std::rbegin(keys), std::rend(keys));
    for (WORD key : order)
        words += std::string(" ") + verb + " " + XKeyName(key);
    return words;
}

}  // namespace

void PressKeys(std::initializer_list<WORD> keys) {
    SendKeyWords(Words("keydown", keys, false) + Words("keyup", keys, true));
}

void KeyDown(WORD key) {
    SendKeyWords(std::string("keydown ") + XKeyName(key));
}

void KeyUp(WORD key) {
    SendKeyWords(std::string("keyup ") + XKeyName(key));
}

bool HoldKeysUntil(std::initializer_list<WORD> keys, const std::function<bool()>& done,
                   unsigned timeoutMs) {
    SendKeyWords(Words("keydown", keys, false));
    bool happened = WaitUntil(done, timeoutMs);
    SendKeyWords(Words("keyup", keys, true));
    return happened;
}

void ClickAt(POINT point) {
    INPUT inputs[] = {Mouse(MOUSEEVENTF_MOVE, point), Mouse(MOUSEEVENTF_LEFTDOWN, point),
                      Mouse(MOUSEEVENTF_LEFTUP, point)};
    SendInput(3, inputs, sizeof(INPUT));
}

POINT CenterOf(const RECT& rect) {
    return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}
