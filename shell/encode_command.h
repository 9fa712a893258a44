// The Encode command: the plain text of the lower box, percent-encoded into
// the upper box in the selected encoding.
#pragma once

#include <windows.h>

#include "byte_escaping.h"

// The escape options of the toolbar's Spc, Ex1, Ex2 and Upr toggles.
EscapeOptions ReadEscapeOptions(HWND toolbar);

void EncodeCommand(HWND dialog);
