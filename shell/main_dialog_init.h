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
// buttons. FALSE only when the toolbar could not be created.
BOOL InitMainDialog(HWND dialog);

// The rest of the start, before the first input is read: shows and paints
// the window, then limits and subclasses the boxes, renames the maximize
// item, creates the toolbar's tooltips, initializes OLE and registers the
// drop target. Once for a dialog: a later call does nothing.
void FinishMainDialog(HWND dialog);

// The executable's full path in `buffer`, with its extension replaced when
// `extension` is given (appended to a name without one; the path is left as
// it is when the result would not fit). Returns the buffer.
char* ModulePathWithExtension(char* buffer, DWORD size, const char* extension);
