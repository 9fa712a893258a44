/*
 * Runs a real OLE drag out of a window of the test's own. DragTo stores the data and the result in
 * two globals and moves the pointer; the button press reaches WindowProc, which builds a
 * DataObject with FormatsOf and stays inside DoDragDrop until the drag ends. It then clears
 * pendingData, and that is what DragTo waits for. The globals hold one drag at a time.
 */
#include "drag_source.h"

#include <shlobj.h>

#include <cstring>
#include <vector>

#include "window_wait.h"
#include "x_display.h"

namespace {

// A clipboard format with its bytes exactly as the receiver gets them, closing zeros included.
struct Format {
    CLIPFORMAT format;
    std::vector<char> bytes;
};

// Returns null when memory runs out; otherwise the block belongs to the caller. The bytes are
// never empty, as FormatsOf ends each format with a zero.
HGLOBAL GlobalCopy(const std::vector<char>& bytes) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    if (block) {
        std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
        GlobalUnlock(block);
    }
    return block;
}

// The dragged data: each format in global memory, copied afresh for each
// request, as the receiver frees what it gets.
class DataObject : public IDataObject {
public:
    explicit DataObject(std::vector<Format> formats) : formats_(std::move(formats)) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        *object = nullptr;
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDataObject)) {
            *object = static_cast<IDataObject*>(this);
            AddRef();
            return S_OK;
        }
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    // The count is copied first because the member is gone after the delete.
    ULONG STDMETHODCALLTYPE Release() override {
        ULONG left = --references_;
        if (left == 0)
            delete this;
        return left;
    }

    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* wanted, STGMEDIUM* medium) override {
        const Format* format = Find(wanted);
        if (!format)
            return DV_E_FORMATETC;
        medium->tymed = TYMED_HGLOBAL;
        medium->hGlobal = GlobalCopy(format->bytes);
        // Null here tells the receiver to free the block itself.
        medium->pUnkForRelease = nullptr;
        return medium->hGlobal ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* wanted) override {
        return Find(wanted) ? S_OK : DV_E_FORMATETC;
    }
    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override {
        out->ptd = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    // Lists the formats in the order FormatsOf added them: text, file, private.
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD direction, IEnumFORMATETC** out) override {
        if (direction != DATADIR_GET)
            return E_NOTIMPL;
        std::vector<FORMATETC> list;
        for (const Format& format : formats_)
            list.push_back(FORMATETC{format.format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL});
        return SHCreateStdEnumFmtEtc(static_cast<UINT>(list.size()), list.data(), out);
    }
    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override {
        return OLE_E_ADVISENOTSUPPORTED;
    }
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override {
        return OLE_E_ADVISENOTSUPPORTED;
    }

private:
    // Private, so that the object can only end through Release.
    virtual ~DataObject() = default;

    // tymed is a set of bits, so a request that names other media besides global memory still
    // matches. The pointer stays valid as long as the object, since formats_ does not change after
    // construction.
    const Format* Find(const FORMATETC* wanted) const {
        if (!(wanted->tymed & TYMED_HGLOBAL) || wanted->dwAspect != DVASPECT_CONTENT)
            return nullptr;
        for (const Format& format : formats_)
            if (format.format == wanted->cfFormat)
                return &format;
        return nullptr;
    }

    std::vector<Format> formats_;
    // The first reference is the creator's; WindowProc gives it back after the drag.
    ULONG references_ = 1;
};

// Drops on the release of the left button, as a drag with the mouse does.
class DropSource : public IDropSource {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        *object = nullptr;
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDropSource)) {
            *object = static_cast<IDropSource*>(this);
            return S_OK;
        }
        return E_NOINTERFACE;
    }
    // The object lives on WindowProc's stack, so the counts are fixed numbers and nothing is ever
    // deleted. QueryInterface can skip AddRef for the same reason.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    // Escape is looked at first, so it cancels even when the button is already up.
    HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escape, DWORD keys) override {
        if (escape)
            return DRAGDROP_S_CANCEL;
        return (keys & MK_LBUTTON) ? S_OK : DRAGDROP_S_DROP;
    }
    HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }
};

std::vector<Format> FormatsOf(const DragData& data) {
    std::vector<Format> formats;
    if (data.hasText) {
        std::vector<char> bytes(data.text.begin(), data.text.end());
        bytes.push_back('\0');
        formats.push_back(Format{CF_TEXT, bytes});
    }
    if (data.hasFile) {
        // DROPFILES, then the names as 8-bit text, each with its zero, and one more zero.
        std::vector<char> bytes(sizeof(DROPFILES), '\0');
        // The header is filled in before the name is appended: the insert may move the vector's
        // memory and leave this pointer dangling. For a name of 8 characters the block is the
        // header plus 10 bytes.
        auto* header = reinterpret_cast<DROPFILES*>(bytes.data());
        header->pFiles = sizeof(DROPFILES);
        header->fWide = FALSE;
        bytes.insert(bytes.end(), data.file.begin(), data.file.end());
        bytes.push_back('\0');
        bytes.push_back('\0');
        formats.push_back(Format{CF_HDROP, bytes});
    }
    if (data.hasPrivate) {
        CLIPFORMAT own = static_cast<CLIPFORMAT>(RegisterClipboardFormatA("Varnoke test data"));
        formats.push_back(Format{own, std::vector<char>{'x', '\0'}});
    }
    return formats;
}

// The drag in progress: set by DragTo, used by the window's button press.
const DragData* pendingData = nullptr;
DragResult* pendingResult = nullptr;

const char kClassName[] = "VarnokeGuiDragSource";

}  // namespace

LRESULT CALLBACK DragSourceWindow::WindowProc(HWND window, UINT message, WPARAM wParam,
                                              LPARAM lParam) {
    if (message == WM_LBUTTONDOWN && pendingData && pendingResult) {
        DataObject* data = new DataObject(FormatsOf(*pendingData));
        DropSource source;
        // Set before the call, which returns only when the drag is over.
        pendingResult->started = true;
        pendingResult->result =
            DoDragDrop(data, &source, DROPEFFECT_COPY | DROPEFFECT_MOVE, &pendingResult->effect);
        data->Release();
        // Cleared last: DragTo takes it as the sign that result and effect are filled in.
        pendingData = nullptr;
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

DragSourceWindow::DragSourceWindow(const RECT& area) : area_(area) {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_HIGHLIGHT + 1);
    windowClass.lpszClassName = kClassName;
    // For a second window the class is already registered, and CreateWindowExA uses that one.
    RegisterClassA(&windowClass);
    window_ = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kClassName, "drag source",
                              WS_POPUP | WS_VISIBLE, area.left, area.top, area.right - area.left,
                              area.bottom - area.top, nullptr, nullptr, GetModuleHandleA(nullptr),
                              nullptr);
    if (window_) {
        UpdateWindow(window_);
        Settle(100);  // let the window reach the X display before the pointer comes
    }
}

DragSourceWindow::~DragSourceWindow() {
    if (window_)
        DestroyWindow(window_);
}

POINT DragSourceWindow::Center() const {
    return POINT{(area_.left + area_.right) / 2, (area_.top + area_.bottom) / 2};
}

// True means that the drag ran, not that the target took the data; result->effect tells that.
bool DragSourceWindow::DragTo(const DragData& data, POINT target, DragResult* result,
                              std::string* error) {
    *result = DragResult{};
    pendingData = &data;
    pendingResult = result;
    bool moved = DragPointer(Center(), target, error);
    // The drop's own work (the target decodes inside Drop) ends DoDragDrop.
    WaitUntil([] { return pendingData == nullptr; }, 5000);
    // Cleared after a timeout too, so that a later press cannot start a drag with pointers to data
    // that is gone.
    pendingData = nullptr;
    pendingResult = nullptr;
    // When the pointer itself failed, the error from DragPointer is kept.
    if (moved && !result->started)
        *error = "the press on the drag source did not arrive";
    return moved && result->started;
}
