// Requests to the X display through tests/gui/x11-helper.sh: screenshots,
// pixels read from the screen, and a real pointer moved for drag and drop.
// Screen coordinates of Wine's windows are those of the X root window.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// Saves a screenshot of the whole screen, or of `area`, as a PNG in the output
// folder.
bool SaveScreenshot(const std::string& name, const RECT* area, std::string* error);

// The colours of the given screen points as the screen shows them now.
bool ReadPixels(const std::vector<POINT>& points, std::vector<COLORREF>* colours,
                std::string* error);

// A real drag with the left button from one screen point to another. This
// thread's messages keep flowing meanwhile, so a drag source of its own works.
bool DragPointer(POINT from, POINT to, std::string* error);

bool MovePointer(POINT to, std::string* error);

// Key presses and releases through the X display, to the window with the X
// focus: xdotool's own words, such as "keydown ctrl key e".
bool SendXKeys(const std::string& xdotoolWords, std::string* error);
