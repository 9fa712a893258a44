// The charset radio buttons of the main dialog.
#pragma once

#include <windows.h>

#include "charset.h"

// The selected encoding: the first checked of UTF16, UTF8 and EUC, asked in
// that order; SJIS when none of them is checked (its own button is never
// asked, so SJIS is also the answer when no button is checked at all).
CharsetIndex SelectedCharset(HWND dialog);

// The radio button of an encoding.
inline int CharsetRadioId(CharsetIndex charset) {
    return 2016 + charset;
}
