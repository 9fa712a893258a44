// Keyboard and mouse input as a user makes it: through the system's input
// queue (SendInput), to the foreground window and the control with the focus.
#pragma once

#include <windows.h>

#include <initializer_list>

// Presses the keys in order and releases them in reverse: {VK_CONTROL, 'E'}.
void PressKeys(std::initializer_list<WORD> keys);

// Moves the pointer to a screen point and clicks the left button there.
void ClickAt(POINT point);
POINT CenterOf(const RECT& rect);
