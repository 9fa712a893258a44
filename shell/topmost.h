// The window's place in the z-order, as the TOP toggle asks for it.
#pragma once

#include <windows.h>

// SetWindowPos on the main dialog with HWND_TOPMOST or HWND_NOTOPMOST as the
// insert-after handle and the given position, size and flags.
void PlaceTopmostOrNot(HWND dialog, bool topmost, int x, int y, int width, int height, UINT flags);
