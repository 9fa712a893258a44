// Keyboard and mouse input as a user makes it. Keys go through the X display
// (as from a keyboard) to the window with the focus: Wine takes the state of
// Shift, Ctrl and Alt from the X display too, so keys put straight into
// Wine's input queue could lose a held Ctrl. The mouse clicks go through the
// system's input queue (SendInput) at a screen point.
#pragma once

#include <windows.h>

#include <initializer_list>

#include <functional>

// Presses the keys in order and releases them in reverse at once: for keys
// whose handling reads the message alone (Alt+F4, Escape, Enter, letters).
void PressKeys(std::initializer_list<WORD> keys);

// Holds the keys down, in order, until `done` is true (or `timeoutMs` pass),
// then releases them: for a chord whose handler asks for the key state at the
// moment it runs (the program's Ctrl keys), as a person's fingers would hold it.
bool HoldKeysUntil(std::initializer_list<WORD> keys, const std::function<bool()>& done,
                   unsigned timeoutMs = 5000);
void KeyDown(WORD key);
void KeyUp(WORD key);

// The xdotool name of a virtual key: "ctrl", "Escape", "e".
const char* XKeyName(WORD key);

// Moves the pointer to a screen point and clicks the left button there.
void ClickAt(POINT point);
POINT CenterOf(const RECT& rect);

// Makes the window the foreground window and gives `control` the keyboard
// focus with its selection at the start, as a click into it would.
bool FocusControl(HWND window, HWND control);
