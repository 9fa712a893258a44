// A window of the test's own from which a real OLE drag starts: pressing the
// left button on it calls DoDragDrop with the data given for the next drag.
// The pointer itself is moved by the X display (x_display.h), since Wine's
// drag loop follows the real pointer.
#pragma once

#include <windows.h>

#include <string>

struct DragData {
    bool hasText = false;
    std::string text;  // CF_TEXT, Shift_JIS bytes
    bool hasFile = false;
    std::string file;         // the one name of a CF_HDROP list
    bool hasPrivate = false;  // a format of the test's own, which no one takes
};

struct DragResult {
    bool started = false;
    HRESULT result = E_FAIL;
    DWORD effect = DROPEFFECT_NONE;
};

class DragSourceWindow {
public:
    // A small topmost window at `area` (screen coordinates).
    explicit DragSourceWindow(const RECT& area);
    ~DragSourceWindow();
    DragSourceWindow(const DragSourceWindow&) = delete;
    DragSourceWindow& operator=(const DragSourceWindow&) = delete;

    bool ok() const { return window_ != nullptr; }
    POINT Center() const;
    // Drags `data` to `target` with the real pointer and reports how the drag
    // ended.
    bool DragTo(const DragData& data, POINT target, DragResult* result, std::string* error);

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HWND window_ = nullptr;
    RECT area_;
};
