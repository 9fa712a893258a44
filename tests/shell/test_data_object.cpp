/*
 * Serves text and file lists as global memory blocks, the way a drag source does. The Offer calls
 * set flags, Offers checks a requested format against them, and QueryGetData and GetData both go
 * through that check, so their answers agree. Each successful GetData builds a new block, so one
 * object can be read repeatedly.
 */
#include "test_data_object.h"

#include <shlobj.h>

#include <cstring>

void TestDataObject::OfferText(const std::string& text) {
    hasText_ = true;
    text_ = text;
}

void TestDataObject::OfferUnterminatedText(const std::string& text) {
    OfferText(text);
    terminated_ = false;
}

void TestDataObject::OfferFiles(const std::vector<std::string>& files) {
    hasFiles_ = true;
    files_ = files;
}

HRESULT TestDataObject::QueryInterface(REFIID iid, void** result) {
    *result = nullptr;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDataObject)) {
        *result = static_cast<IDataObject*>(this);
        AddRef();
        return S_OK;
    }
    return E_NOINTERFACE;
}

bool TestDataObject::Offers(const FORMATETC* format) const {
    // tymed is a bit mask: a caller that accepts several media still matches if global memory is
    // among them.
    if (!(format->tymed & TYMED_HGLOBAL) || format->dwAspect != DVASPECT_CONTENT)
        return false;
    return (format->cfFormat == CF_TEXT && hasText_) || (format->cfFormat == CF_HDROP && hasFiles_);
}

HRESULT TestDataObject::QueryGetData(FORMATETC* format) {
    return Offers(format) ? S_OK : DV_E_FORMATETC;
}

HRESULT TestDataObject::GetData(FORMATETC* format, STGMEDIUM* medium) {
    // Counted before the format check, so refused requests count too.
    ++getDataCalls_;
    if (!Offers(format))
        return DV_E_FORMATETC;
    HGLOBAL block;
    if (format->cfFormat == CF_TEXT) {
        // For "abc" the size is 4 with the terminator and 3 without it.
        const size_t size = text_.size() + (terminated_ ? 1 : 0);
        // Bytes that are not zero right behind the block, as the heap of
        // another program may well hold: a larger block shrunk in place.
        block = GlobalAlloc(GMEM_MOVEABLE, size + 256);
        std::memset(GlobalLock(block), 'Z', size + 256);
        std::memcpy(GlobalLock(block), text_.c_str(), size);
        // The block was locked twice above, so it takes two unlocks before GlobalReAlloc may
        // resize it.
        GlobalUnlock(block);
        GlobalUnlock(block);
        block = GlobalReAlloc(block, size, GMEM_MOVEABLE);
    } else {
        block = MakeFileDropBlock(files_);
    }
    medium->tymed = TYMED_HGLOBAL;
    medium->hGlobal = block;
    medium->pUnkForRelease = nullptr;  // the receiver frees the block
    return S_OK;
}

HGLOBAL MakeFileDropBlock(const std::vector<std::string>& files) {
    // The extra byte is the second zero that ends the list; GMEM_ZEROINIT supplies it, as the loop
    // below writes only each name and its own zero.
    size_t size = sizeof(DROPFILES) + 1;
    for (const std::string& file : files)
        size += file.size() + 1;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    char* base = static_cast<char*>(GlobalLock(block));
    DROPFILES* header = reinterpret_cast<DROPFILES*>(base);
    header->pFiles = sizeof(DROPFILES);
    header->fWide = FALSE;
    char* name = base + sizeof(DROPFILES);
    for (const std::string& file : files) {
        std::memcpy(name, file.c_str(), file.size() + 1);
        name += file.size() + 1;
    }
    GlobalUnlock(block);
    return block;
}
