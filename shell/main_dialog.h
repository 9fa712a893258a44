// The main window: the dialog procedure that turns every user action into a
// command, and the key procedures of the two boxes.
#pragma once

#include <windows.h>

INT_PTR CALLBACK MainDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Ctrl+A selects the whole box; Ctrl+D in the upper box decodes. Escape is
// kept from both boxes, so that it never closes the window. A paste into
// either box inserts the whole clipboard text, past the typing limit.
LRESULT CALLBACK EncodedBoxKeyProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam);
// Ctrl+A selects the whole box; Ctrl+E in the lower box encodes.
LRESULT CALLBACK PlainBoxKeyProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam);
