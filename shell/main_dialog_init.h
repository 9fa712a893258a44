// Builds the main window once, at WM_INITDIALOG.
#pragma once

#include <windows.h>
#include <commctrl.h>

// The toolbar in order: five toggles, a 12-pixel gap, six push buttons.
constexpr int kToolbarButtonCount = 12;
extern const TBBUTTON ToolbarButtons[kToolbarButtonCount];
// The eleven labels as one multi-string, for TB_ADDSTRINGA.
extern const char ToolbarLabels[];

// Posted to the main dialog by InitMainDialog; its procedure answers it with
// FinishMainDialog.
constexpr UINT WM_FINISH_MAIN_DIALOG = WM_APP;

// Builds what the window's first paint shows: creates the toolbar, applies the
// settings file, sizes and places the window, sets the icon and the radio
// buttons, renames the maximize item and subclasses the boxes. FALSE only when
// the toolbar could not be created.
BOOL InitMainDialog(HWND dialog);

// The rest of the start, before the first input is read: shows and paints
// the window, then creates the toolbar's tooltips and registers the drop
// target.
void FinishMainDialog(HWND dialog);

// The executable's full path in `buffer`, with its extension replaced when
// `extension` is given (appended to a name without one). Returns the buffer.
char* ModulePathWithExtension(char* buffer, DWORD size, const char* extension);
