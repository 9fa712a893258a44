// A block of memory inside another process, for the control messages whose
// answer is written through a pointer (toolbar rectangles, tooltip tools):
// such pointers are not carried across processes, so they must point there.
#pragma once

#include <windows.h>

#include <cstddef>

class RemoteBlock {
public:
    RemoteBlock(HANDLE process, size_t size);
    ~RemoteBlock();
    RemoteBlock(const RemoteBlock&) = delete;
    RemoteBlock& operator=(const RemoteBlock&) = delete;

    bool ok() const { return address_ != nullptr; }
    // The address as the other process sees it, at a byte offset.
    LPARAM At(size_t offset = 0) const;
    bool Write(size_t offset, const void* data, size_t size) const;
    bool Read(size_t offset, void* data, size_t size) const;

private:
    HANDLE process_;
    void* address_;
};
