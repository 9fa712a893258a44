/*
 * Puts text on the clipboard and reads it back as CF_TEXT. Both directions hold the clipboard
 * through OpenedClipboard, whose destructor closes it only if the opening succeeded, so early
 * returns need no cleanup of their own.
 */
#include "clipboard_text.h"

#include <cstring>

#include "window_wait.h"

namespace {

// The clipboard opened for this thread, closed again on every path.
class OpenedClipboard {
public:
    OpenedClipboard() : open_(OpenClipboardWithRetry(nullptr)) {}
    ~OpenedClipboard() {
        if (open_)
            CloseClipboard();
    }
    OpenedClipboard(const OpenedClipboard&) = delete;
    OpenedClipboard& operator=(const OpenedClipboard&) = delete;
    bool open() const { return open_; }

private:
    bool open_;
};

}  // namespace

bool OpenClipboardWithRetry(HWND owner) {
    return WaitUntil([owner] { return OpenClipboard(owner) != FALSE; }, 3000);
}

bool PutClipboardText(const std::string& text) {
    // SetClipboardData needs a movable block. It is filled before the clipboard is opened, which
    // keeps the time it is held short.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    if (!block)
        return false;
    std::memcpy(GlobalLock(block), text.c_str(), text.size() + 1);
    GlobalUnlock(block);
    // The clipboard owns the block once SetClipboardData has taken it.
    OpenedClipboard clipboard;
    // On any failure here the block still belongs to this function and has to be freed.
    if (!clipboard.open() || !EmptyClipboard() || !SetClipboardData(CF_TEXT, block)) {
        GlobalFree(block);
        return false;
    }
    return true;
}

bool GetClipboardText(std::string* text, SIZE_T* blockSize) {
    OpenedClipboard clipboard;
    if (!clipboard.open())
        return false;
    HANDLE block = GetClipboardData(CF_TEXT);
    if (!block)
        return false;
    const char* data = static_cast<const char*>(GlobalLock(block));
    if (!data)
        return false;
    // The block's size bounds the search for the zero byte, so text without a terminator is read
    // only to the end of the block.
    const SIZE_T size = GlobalSize(block);
    *text = std::string(data, strnlen(data, size));
    if (blockSize)
        *blockSize = size;
    GlobalUnlock(block);
    return true;
}
