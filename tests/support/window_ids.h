// The program's main window as the tests name it: its controls and commands
// by the program's own identifiers, and its charsets in the order of their
// radio buttons.
#pragma once

#include "resource_ids.h"

enum Charset : int { kSjis = 0, kEuc = 1, kUtf8 = 2, kUtf16 = 3 };
constexpr int kCharsetCount = 4;

// The radio button of a charset: SJIS, EUC, UTF8 and UTF16 in a row.
inline int RadioOf(int charset) {
    return IDC_SJIS_RADIO + charset;
}
