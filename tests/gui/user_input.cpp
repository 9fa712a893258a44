#include "user_input.h"

#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "process_dialog.h"
#include "window_wait.h"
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

namespace {

// Wine takes the key state afresh from the X display when a window of its
// gains the X focus, which can happen after the first keys have been sent and
// so lose a held Shift or Ctrl. Shift+Q typed into an edit box of the window
// comes out as "Q" once that has happened.
bool SettleKeyState(HWND window) {
    HWND edit = FindWindowExA(window, nullptr, "Edit", nullptr);
    if (!edit)
        return true;
    const std::string saved = WindowTextOf(edit);
    SendMessageA(window, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(edit), TRUE);
    bool settled = WaitUntil(
        [&] {
            SetWindowTextOf(edit, "");
            HoldKeysUntil(
                {VK_SHIFT, 'Q'}, [&] { return !WindowTextOf(edit).empty(); }, 1000);
            return WindowTextOf(edit) == "Q";
        },
        10000);
    SetWindowTextOf(edit, saved);
    return settled;
}

}  // namespace

bool FocusControl(HWND window, HWND control) {
    static std::set<HWND> settled;
    bool changed = GetForegroundWindow() != window;
    SetForegroundWindow(window);
    if (!WaitUntil([&] { return GetForegroundWindow() == window; }))
        return false;
    if ((changed || settled.count(window) == 0) && !SettleKeyState(window))
        return false;
    settled.insert(window);
    // Sent, not posted: when it returns, the dialog has moved the focus and
    // selected an edit box's whole text, which is then undone.
    SendMessageA(window, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE);
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) ||
        info.hwndFocus != control)
        return false;
    char className[16] = "";
    GetClassNameA(control, className, sizeof className);
    if (lstrcmpiA(className, "Edit") == 0)
        SendMessageA(control, EM_SETSEL, 0, 0);
    return true;
}
