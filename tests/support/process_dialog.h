// Finds a dialog box of another process, as the window tests see the program.
#pragma once

#include <windows.h>

// The first visible dialog ("#32770") of the process with exactly this
// caption, other than `except`; null when there is none yet.
HWND FindProcessDialog(DWORD processId, const char* caption, HWND except = nullptr);
