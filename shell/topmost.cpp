#include "topmost.h"

namespace {

// The popups that the dialog owns: the tooltip windows of the toolbar, and
// whatever else the system gives it. A handful at most.
struct OwnedPopups {
    HWND owner;
    HWND popups[16];
    int count;
};

BOOL CALLBACK CollectOwnedPopup(HWND window, LPARAM context) {
    OwnedPopups* owned = reinterpret_cast<OwnedPopups*>(context);
    if (GetWindow(window, GW_OWNER) == owned->owner && owned->count < 16)
        owned->popups[owned->count++] = window;
    return TRUE;
}

void SetOwner(const OwnedPopups& owned, HWND owner) {
    for (int i = 0; i < owned.count; ++i)
        SetWindowLongPtrA(owned.popups[i], GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));
}

}  // namespace

// Wine answers HWND_TOPMOST for a window that owns popups by moving the
// popups to the top and leaving the window itself just below them, not
// topmost. The owned popups are therefore let go of their owner for the call
// and given back right after; on Windows this changes nothing that shows.
void PlaceTopmostOrNot(HWND dialog, bool topmost, int x, int y, int width, int height, UINT flags) {
    if (!topmost) {
        SetWindowPos(dialog, HWND_NOTOPMOST, x, y, width, height, flags);
        return;
    }
    OwnedPopups owned = {dialog, {}, 0};
    EnumThreadWindows(GetCurrentThreadId(), CollectOwnedPopup, reinterpret_cast<LPARAM>(&owned));
    SetOwner(owned, nullptr);
    SetWindowPos(dialog, HWND_TOPMOST, x, y, width, height, flags);
    SetOwner(owned, dialog);
}
