// The toolbar's toggles (TOP, Spc, Ex1, Ex2, Upr): their check states are the
// live settings, read by the commands and set from the settings file.
#pragma once

#include <windows.h>

// Whether the toggle with this command id is pressed.
bool IsToggleChecked(HWND toolbar, int command);

// Presses the toggle or lets it go, keeping the rest of its state.
void SetToggleChecked(HWND toolbar, int command, bool checked);
