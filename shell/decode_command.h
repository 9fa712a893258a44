// The Decode command: the percent-encoded text of the upper box, read in the
// selected or the detected encodings into the lower box.
#pragma once

#include <windows.h>

void DecodeCommand(HWND dialog);
