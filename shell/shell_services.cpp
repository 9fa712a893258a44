#include "shell_services.h"

#include <shellapi.h>

#include <cstring>
#include <new>

#include "identity.h"

namespace {

// A global block that is freed unless it was handed to the clipboard.
class OwnedGlobalBlock {
public:
    explicit OwnedGlobalBlock(SIZE_T size) : block_(GlobalAlloc(GMEM_MOVEABLE, size)) {}
    ~OwnedGlobalBlock() {
        if (block_)
            GlobalFree(block_);
    }
    OwnedGlobalBlock(const OwnedGlobalBlock&) = delete;
    OwnedGlobalBlock& operator=(const OwnedGlobalBlock&) = delete;

    HGLOBAL get() const { return block_; }
    // From here on the block belongs to someone else.
    void Release() { block_ = nullptr; }

private:
    HGLOBAL block_;
};

// Closes the clipboard on every path once it is open.
class OpenClipboardScope {
public:
    OpenClipboardScope() : open_(OpenClipboard(nullptr) != FALSE) {}
    ~OpenClipboardScope() {
        if (open_)
            CloseClipboard();
    }
    OpenClipboardScope(const OpenClipboardScope&) = delete;
    OpenClipboardScope& operator=(const OpenClipboardScope&) = delete;

    bool is_open() const { return open_; }

private:
    bool open_;
};

}  // namespace

UINT MessageBoxTypeForKind(uint32_t kind) {
    switch (kind) {
        case 1:
            return MB_OK | MB_ICONEXCLAMATION;
        case 2:
            return MB_YESNO | MB_ICONQUESTION;
        case 3:
            return MB_YESNOCANCEL | MB_ICONQUESTION;
        case 4:
            return MB_OK | MB_ICONASTERISK;
        case 5:
            return MB_OK;
        default:
            return MB_OK | MB_ICONHAND;
    }
}

int ShowMessage(HWND owner, uint32_t kind, const char* text) {
    return MessageBoxA(owner, text, kProgramName, MessageBoxTypeForKind(kind));
}

int CopyTextToClipboard(const char* text) {
    const SIZE_T size = std::strlen(text) + 1;
    OwnedGlobalBlock block(size);
    if (!block.get())
        return 0;
    void* locked = GlobalLock(block.get());
    if (!locked)
        return 0;
    std::memcpy(locked, text, size);
    GlobalUnlock(block.get());

    OpenClipboardScope clipboard;
    if (!clipboard.is_open())
        return 0;
    EmptyClipboard();
    // A block that the clipboard refused is still ours to free.
    if (!SetClipboardData(CF_TEXT, block.get()))
        return 0;
    block.Release();
    return 1;
}

std::unique_ptr<char[]> ClipboardText() {
    std::unique_ptr<char[]> text;
    OpenClipboardScope clipboard;
    if (!clipboard.is_open())
        return text;
    HANDLE data = GetClipboardData(CF_TEXT);
    const char* locked = data ? static_cast<const char*>(GlobalLock(data)) : nullptr;
    if (!locked)
        return text;
    // Another program's block need not end in a zero: the text ends at its
    // first zero or at the end of the block.
    const SIZE_T room = GlobalSize(data);
    const void* zero = std::memchr(locked, '\0', room);
    const SIZE_T length = zero ? static_cast<const char*>(zero) - locked : room;
    text.reset(new (std::nothrow) char[length + 1]);
    if (text) {
        std::memcpy(text.get(), locked, length);
        text[length] = '\0';
    }
    GlobalUnlock(data);
    return text;
}

int OpenDocument(const char* path, HWND owner) {
    SHELLEXECUTEINFOA info = {};
    info.cbSize = sizeof(info);
    info.fMask = SEE_MASK_FLAG_NO_UI;
    info.hwnd = owner;
    info.lpFile = path;
    info.nShow = SW_SHOWNORMAL;
    ShellExecuteExA(&info);
    return reinterpret_cast<INT_PTR>(info.hInstApp) > 32 ? 1 : 0;
}
