// The one error the commands report: their work area could not be had.
#pragma once

// "作業領域が確保できませんでした。　　" in code page 932; the two ideographic
// spaces at the end are part of the text.
constexpr char kWorkAreaFailedText[] =
    "\x8d\xec\x8b\xc6\x97\xcc\x88\xe6\x82\xaa\x8a\x6d\x95\xdb\x82\xc5\x82\xab\x82\xdc\x82\xb9"
    "\x82\xf1\x82\xc5\x82\xb5\x82\xbd\x81\x42\x81\x40\x81\x40";

// The error box: OK button, error icon.
constexpr unsigned kWorkAreaFailedKind = 0;
