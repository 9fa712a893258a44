/*
 * Reads and changes a toolbar button's checked bit by messages, keeping no copy here.
 */
#include "toolbar_toggles.h"

#include <commctrl.h>

bool IsToggleChecked(HWND toolbar, int command) {
    return (SendMessageA(toolbar, TB_GETSTATE, command, 0) & TBSTATE_CHECKED) != 0;
}

void SetToggleChecked(HWND toolbar, int command, bool checked) {
    // TB_SETSTATE replaces the whole state, so the current bits are fetched first.
    LRESULT state = SendMessageA(toolbar, TB_GETSTATE, command, 0);
    if (checked)
        state |= TBSTATE_CHECKED;
    else
        state &= ~TBSTATE_CHECKED;
    SendMessageA(toolbar, TB_SETSTATE, command, MAKELPARAM(LOWORD(state), 0));
}
