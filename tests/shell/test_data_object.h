// A data object of the test's own, as a drag source hands one to a drop
// target: it offers CF_TEXT, CF_HDROP, both or neither, in global memory, and
// counts its references so a test can see that the target borrows it.
#pragma once

#include <windows.h>
#include <ole2.h>

#include <string>
#include <vector>

class TestDataObject : public IDataObject {
public:
    TestDataObject() = default;
    virtual ~TestDataObject() = default;

    void OfferText(const std::string& text);
    // A CF_TEXT block that holds the text and no zero byte, as a careless
    // source might hand over.
    void OfferUnterminatedText(const std::string& text);
    void OfferFiles(const std::vector<std::string>& files);

    ULONG references() const { return references_; }
    int getDataCalls() const { return getDataCalls_; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** result) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override { return --references_; }  // owned by the test
    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override;
    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override;
    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override {
        out->ptd = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override {
        return OLE_E_ADVISENOTSUPPORTED;
    }
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override {
        return OLE_E_ADVISENOTSUPPORTED;
    }

private:
    bool Offers(const FORMATETC* format) const;

    ULONG references_ = 1;
    int getDataCalls_ = 0;
    bool hasText_ = false;
    bool terminated_ = true;
    bool hasFiles_ = false;
    std::string text_;
    std::vector<std::string> files_;
};

// A real HDROP block: a DROPFILES header and the 8-bit names, double-zero ended.
HGLOBAL MakeFileDropBlock(const std::vector<std::string>& files);
