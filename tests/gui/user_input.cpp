#include "user_input.h"

#include <vector>

#include "gui_wait.h"

namespace {

INPUT Key(WORD key, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return input;
}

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

void PressKeys(std::initializer_list<WORD> keys) {
    std::vector<INPUT> inputs;
    for (WORD key : keys)
        inputs.push_back(Key(key, false));
    for (auto key = keys.end(); key != keys.begin();)
        inputs.push_back(Key(*--key, true));
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

void KeyDown(WORD key) {
    INPUT input = Key(key, false);
    SendInput(1, &input, sizeof input);
}

void KeyUp(WORD key) {
    INPUT input = Key(key, true);
    SendInput(1, &input, sizeof input);
}

bool HoldKeysUntil(std::initializer_list<WORD> keys, const std::function<bool()>& done,
                   unsigned timeoutMs) {
    for (WORD key : keys)
        KeyDown(key);
    bool happened = WaitUntil(done, timeoutMs);
    for (auto key = keys.end(); key != keys.begin();)
        KeyUp(*--key);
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
