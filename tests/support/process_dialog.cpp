#include "process_dialog.h"

#include <cstring>

HWND FindProcessWindow(DWORD processId, const char* className, const char* caption,
                       const std::function<bool(HWND)>& accept) {
    // FindWindowEx compares class and caption itself, so a probe that polls
    // for a starting program's window does little per look; it ignores the
    // caption's case, so the caption is compared again exactly.
    for (HWND window = nullptr; (window = FindWindowExA(nullptr, window, className, caption));) {
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner != processId || !accept(window))
            continue;
        if (!caption)
            return window;
        char text[128] = "";
        GetWindowTextA(window, text, sizeof text);
        if (std::strcmp(text, caption) == 0)
            return window;
    }
    return nullptr;
}

HWND FindProcessDialog(DWORD processId, const char* caption, HWND except) {
    return FindProcessWindow(processId, "#32770", caption, [except](HWND window) {
        return window != except && IsWindowVisible(window);
    });
}

std::string WindowTextOf(HWND window) {
    // The length may count double-byte characters twice, never too few bytes;
    // a buffer no longer than that keeps a long text within what Wine carries.
    LRESULT length = SendMessageA(window, WM_GETTEXTLENGTH, 0, 0);
    std::string text(length > 0 ? static_cast<size_t>(length) + 1 : 1, '\0');
    LRESULT copied =
        SendMessageA(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(&text[0]));
    text.resize(copied > 0 ? static_cast<size_t>(copied) : 0);
    return text;
}

void SetWindowTextOf(HWND window, const std::string& text) {
    SendMessageA(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

std::string DialogStaticText(HWND box) {
    // A message box's text is its static control, id 0xFFFF.
    return WindowTextOf(GetDlgItem(box, 0xFFFF));
}
