#include "drop_target.h"

#include <shellapi.h>

#include <cstring>
#include <memory>
#include <new>

#include "resource_ids.h"

namespace {

// Every query and request asks for all of the content in global memory.
FORMATETC GlobalMemoryFormat(CLIPFORMAT format) {
    FORMATETC formatEtc = {};
    formatEtc.cfFormat = format;
    formatEtc.ptd = nullptr;
    formatEtc.dwAspect = DVASPECT_CONTENT;
    formatEtc.lindex = -1;
    formatEtc.tymed = TYMED_HGLOBAL;
    return formatEtc;
}

// The data that GetData handed over, released on every path.
class ScopedMedium {
public:
    ScopedMedium() : medium_() {}
    ~ScopedMedium() {
        if (taken_)
            ReleaseStgMedium(&medium_);
    }
    ScopedMedium(const ScopedMedium&) = delete;
    ScopedMedium& operator=(const ScopedMedium&) = delete;

    // Requests the format; true when the object gave it in global memory.
    bool Get(IDataObject* data, CLIPFORMAT format) {
        FORMATETC formatEtc = GlobalMemoryFormat(format);
        taken_ = data->GetData(&formatEtc, &medium_) == S_OK;
        return taken_ && medium_.tymed == TYMED_HGLOBAL && medium_.hGlobal;
    }
    HGLOBAL global() const { return medium_.hGlobal; }

private:
    STGMEDIUM medium_;
    bool taken_ = false;
};

// A global block locked for as long as the scope lasts.
class GlobalLockScope {
public:
    explicit GlobalLockScope(HGLOBAL block) : block_(block), data_(GlobalLock(block)) {}
    ~GlobalLockScope() {
        if (data_)
            GlobalUnlock(block_);
    }
    GlobalLockScope(const GlobalLockScope&) = delete;
    GlobalLockScope& operator=(const GlobalLockScope&) = delete;

    const char* text() const { return static_cast<const char*>(data_); }

private:
    HGLOBAL block_;
    void* data_;
};

// A profile value read whole: the buffer grows while the value fills it.
// Empty when the key is absent or memory ran out.
std::unique_ptr<char[]> ReadWholeProfileString(const char* section, const char* key,
                                               const char* file) {
    for (DWORD size = MAX_PATH; size <= 0x40000000; size *= 2) {
        std::unique_ptr<char[]> value(new (std::nothrow) char[size]);
        if (!value)
            break;
        DWORD length = GetPrivateProfileStringA(section, key, "", value.get(), size, file);
        if (length < size - 1)
            return value;
    }
    return nullptr;
}

bool IsEmpty(const std::unique_ptr<char[]>& text) {
    return !text || text[0] == '\0';
}

}  // namespace

HRESULT DropTargetBase::QueryInterface(REFIID iid, void** result) {
    *result = nullptr;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDropTarget)) {
        *result = static_cast<IDropTarget*>(this);
        static_cast<IUnknown*>(*result)->AddRef();
        return S_OK;
    }
    return E_NOINTERFACE;
}

ULONG DropTargetBase::AddRef() {
    return ++referenceCount_;
}

ULONG DropTargetBase::Release() {
    if (--referenceCount_ != 0)
        return referenceCount_;
    delete this;
    return 0;
}

HRESULT DropTargetBase::DragEnter(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) {
    currentData_ = data;
    return DragOver(keyState, point, effect);
}

HRESULT DropTargetBase::DragOver(DWORD, POINTL, DWORD* effect) {
    *effect = DROPEFFECT_NONE;
    return S_OK;
}

HRESULT DropTargetBase::DragLeave() {
    return S_OK;
}

HRESULT DropTargetBase::Drop(IDataObject*, DWORD, POINTL, DWORD* effect) {
    *effect = DROPEFFECT_NONE;
    return S_OK;
}

bool DropTargetBase::IsFormatAvailable(CLIPFORMAT format) const {
    if (!currentData_)
        return false;
    FORMATETC formatEtc = GlobalMemoryFormat(format);
    return currentData_->QueryGetData(&formatEtc) == S_OK;
}

// The whole window is one drop zone: the cursor position is not consulted.
HRESULT DropTarget::DragOver(DWORD keyState, POINTL, DWORD* effect) {
    const bool acceptable = IsFormatAvailable(CF_HDROP) || IsFormatAvailable(CF_TEXT);
    if (!acceptable)
        *effect = DROPEFFECT_NONE;
    else if ((keyState & MK_SHIFT) && (*effect & DROPEFFECT_MOVE))
        *effect = DROPEFFECT_MOVE;
    else
        *effect = DROPEFFECT_COPY;
    return S_OK;
}

// Text wins over a file list. The drop always answers COPY, so a source
// that offered to move keeps its data.
HRESULT DropTarget::Drop(IDataObject* data, DWORD, POINTL, DWORD* effect) {
    bool taken = false;
    {
        ScopedMedium text;
        if (text.Get(data, CF_TEXT)) {
            taken = TakeDroppedText(text.global());
        } else {
            ScopedMedium files;
            if (files.Get(data, CF_HDROP))
                taken = TakeDroppedFile(static_cast<HDROP>(files.global()));
        }
    }
    if (!taken) {
        *effect = DROPEFFECT_NONE;
        return S_OK;
    }
    *effect = DROPEFFECT_COPY;
    SendMessageA(owner_, WM_COMMAND, MAKEWPARAM(IDM_DROP, 0), 0);
    return S_OK;
}

// The dropped text, whole. A source's block that holds no zero byte is read
// only as far as the block goes.
bool DropTarget::TakeDroppedText(HGLOBAL block) {
    GlobalLockScope locked(block);
    if (!locked.text())
        return false;
    const SIZE_T size = GlobalSize(block);
    if (std::memchr(locked.text(), '\0', size)) {
        SetDlgItemTextA(owner_, IDC_ENCODED_BOX, locked.text());
        return true;
    }
    std::unique_ptr<char[]> text(new (std::nothrow) char[size + 1]);
    if (!text)
        return false;
    std::memcpy(text.get(), locked.text(), size);
    text[size] = '\0';
    SetDlgItemTextA(owner_, IDC_ENCODED_BOX, text.get());
    return true;
}

// The first file of the list: the address held in an Internet Shortcut
// ("URL", else "BASEURL"), or the path itself. Every file and folder goes
// through the same reads; one that holds neither key gives its path. False
// for a list with no first name.
bool DropTarget::TakeDroppedFile(HDROP drop) {
    const UINT length = DragQueryFileA(drop, 0, nullptr, 0);
    if (length == 0)
        return false;
    std::unique_ptr<char[]> path(new (std::nothrow) char[length + 1]);
    if (!path)
        return false;
    if (DragQueryFileA(drop, 0, path.get(), length + 1) == 0)
        return false;

    std::unique_ptr<char[]> address = ReadWholeProfileString("InternetShortcut", "URL", path.get());
    if (IsEmpty(address))
        address = ReadWholeProfileString("DEFAULT", "BASEURL", path.get());
    SetDlgItemTextA(owner_, IDC_ENCODED_BOX, IsEmpty(address) ? path.get() : address.get());
    return true;
}

HRESULT CreateDropTarget(HWND owner, IDropTarget** result) {
    *result = nullptr;
    DropTarget* target = new (std::nothrow) DropTarget(owner);
    if (!target)
        return E_OUTOFMEMORY;
    return target->QueryInterface(IID_IDropTarget, reinterpret_cast<void**>(result));
}
