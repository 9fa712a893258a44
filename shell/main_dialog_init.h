// Builds the main window once, at WM_INITDIALOG.
#pragma once

#include <windows.h>
#include <commctrl.h>

// The toolbar in order: five toggles, a 12-pixel gap, six push buttons.
constexpr int kToolbarButtonCount = 12;
extern const TBBUTTON ToolbarButtons[kToolbarButtonCount];
// The eleven labels as one multi-string, for TB_ADDSTRINGA.
extern const char ToolbarLabels[];

// Creates the toolbar and its tooltips, applies the settings file, sizes and
// places the window, registers the drop target, renames the maximize item and
// subclasses the boxes. FALSE only when the toolbar could not be created.
BOOL InitMainDialog(HWND dialog);

// The executable's full path in `buffer`, with its extension replaced when
// `extension` is given (appended to a name without one). Returns the buffer.
char* ModulePathWithExtension(char* buffer, DWORD size, const char* extension);
