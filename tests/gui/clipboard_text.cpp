/*
 * Puts CF_TEXT on the clipboard and reads it back. Both functions hold the clipboard through a
 * scope object that tries for up to three seconds to open it and closes it on every way out.
 */
#include "clipboard_text.h"

#include <windows.h>

#include <cstring>

#include "gui_wait.h"

namespace {

// Opens the clipboard, retrying while another program holds it.
class OpenedClipboard {
public:
    OpenedClipboard() {
        open_ = WaitUntil([] { return OpenClipboard(nullptr) != FALSE; }, 3000);
    }
    ~OpenedClipboard() {
        if (open_)
            CloseClipboard();
    }
    bool open() const { return open_; }

private:
    bool open_;
};

}  // namespace

bool PutClipboardText(const std::string& text) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    if (!block)
        return false;
    std::memcpy(GlobalLock(block), text.c_str(), text.size() + 1);
    GlobalUnlock(block);
    OpenedClipboard clipboard;
    // After SetClipboardData succeeds the system owns the block, so it is freed here only on
    // failure.
    if (!clipboard.open() || !EmptyClipboard() || !SetClipboardData(CF_TEXT, block)) {
        GlobalFree(block);
        return false;
    }
    return true;
}

bool GetClipboardText(std::string* text) {
    OpenedClipboard clipboard;
    if (!clipboard.open())
        return false;
    HANDLE block = GetClipboardData(CF_TEXT);
    if (!block)
        return false;
    // The text is copied out before the unlock, its length capped at the block's size in case no
    // zero ends it.
    const char* data = static_cast<const char*>(GlobalLock(block));
    if (!data)
        return false;
    *text = std::string(data, strnlen(data, GlobalSize(block)));
    GlobalUnlock(block);
    return true;
}
