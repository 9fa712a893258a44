// Finds a dialog box of another process and reads it, as the tests see the
// program under test.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

// The first top-level window of the process of this class (and, when given,
// with exactly this caption) that `accept` takes; null when there is none yet.
HWND FindProcessWindow(DWORD processId, const char* className, const char* caption,
                       const std::function<bool(HWND)>& accept);

// The first visible dialog ("#32770") of the process with exactly this
// caption, other than `except`; null when there is none yet.
HWND FindProcessDialog(DWORD processId, const char* caption, HWND except = nullptr);

// A window's or control's text, of any length that Wine carries between
// processes (about 1 MB: a longer WM_SETTEXT or WM_GETTEXT never returns).
std::string WindowTextOf(HWND window);
void SetWindowTextOf(HWND window, const std::string& text);

// The text of a message box (its static control).
std::string DialogStaticText(HWND box);
