/*
 * Turns the dialog's radio button state into a charset, asking the controls afresh on each call.
 */
#include "charset_buttons.h"

CharsetIndex SelectedCharset(HWND dialog) {
    static const CharsetIndex kAsked[] = {kCharsetUtf16, kCharsetUtf8, kCharsetEuc};
    for (CharsetIndex charset : kAsked) {
        if (IsDlgButtonChecked(dialog, CharsetRadioId(charset)) == BST_CHECKED)
            return charset;
    }
    return kCharsetSjis;
}
