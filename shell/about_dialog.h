// The About box: icon, name in bold, version, copyright line and the home
// page as a link (blue, underlined, hand cursor) that opens in the browser.
#pragma once

#include <windows.h>

INT_PTR CALLBACK AboutDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Centres the window over its parent's client area when `overParent` is
// non-zero (and it has a parent), else over the desktop. Not clamped to the screen.
void CenterOverParent(HWND window, BOOL overParent);
