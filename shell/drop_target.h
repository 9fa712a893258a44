// The OLE drop target of the main window: text or a file dragged onto the
// window goes into the encoded box and is decoded at once.
#pragma once

#include <windows.h>
#include <ole2.h>
#include <shellapi.h>

// A small general IDropTarget: a plain reference count, the interface lookup,
// the common DragEnter and DragLeave, and a DragOver and Drop that refuse.
// The object's own address is the interface pointer for both interfaces.
class DropTargetBase : public IDropTarget {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** result) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD keyState, POINTL point,
                                        DWORD* effect) override;
    HRESULT STDMETHODCALLTYPE DragOver(DWORD keyState, POINTL point, DWORD* effect) override;
    HRESULT STDMETHODCALLTYPE DragLeave() override;
    HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD keyState, POINTL point,
                                   DWORD* effect) override;

protected:
    DropTargetBase() = default;
    virtual ~DropTargetBase() = default;

    // True when the data object of the drag in progress offers the format in
    // global memory.
    bool IsFormatAvailable(CLIPFORMAT format) const;

private:
    ULONG referenceCount_ = 0;
    // Borrowed from OLE from DragEnter to the end of the drag: no reference
    // is taken, since OLE keeps the object alive for that span.
    IDataObject* currentData_ = nullptr;
};

// The main window's drop target: accepts CF_TEXT or CF_HDROP, puts the text,
// the address in a dropped Internet Shortcut or the dropped path into the
// owner's encoded box and sends the owner command IDM_DROP.
class DropTarget : public DropTargetBase {
public:
    explicit DropTarget(HWND owner) : owner_(owner) {}

    HRESULT STDMETHODCALLTYPE DragOver(DWORD keyState, POINTL point, DWORD* effect) override;
    HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD keyState, POINTL point,
                                   DWORD* effect) override;

private:
    bool TakeDroppedText(HGLOBAL block);
    bool TakeDroppedFile(HDROP drop);

    HWND owner_;
};

// Creates the drop target for `owner` and hands back its interface with one
// reference for the caller. E_OUTOFMEMORY and null when it cannot be made.
HRESULT CreateDropTarget(HWND owner, IDropTarget** result);
