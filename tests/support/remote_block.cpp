/*
 * Allocates memory in another process and copies bytes to and from it by offset. The process
 * handle is borrowed, so it must stay open until the destructor has released the block.
 */
#include "remote_block.h"

RemoteBlock::RemoteBlock(HANDLE process, size_t size)
    : process_(process),
      address_(VirtualAllocEx(process, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE)) {}

RemoteBlock::~RemoteBlock() {
    // MEM_RELEASE frees the whole allocation and requires a size of 0.
    if (address_)
        VirtualFreeEx(process_, address_, 0, MEM_RELEASE);
}

LPARAM RemoteBlock::At(size_t offset) const {
    return reinterpret_cast<LPARAM>(static_cast<char*>(address_) + offset);
}

bool RemoteBlock::Write(size_t offset, const void* data, size_t size) const {
    SIZE_T written = 0;
    // A partial copy counts as a failure.
    return WriteProcessMemory(process_, static_cast<char*>(address_) + offset, data, size,
                              &written) &&
           written == size;
}

bool RemoteBlock::Read(size_t offset, void* data, size_t size) const {
    SIZE_T read = 0;
    return ReadProcessMemory(process_, static_cast<char*>(address_) + offset, data, size, &read) &&
           read == size;
}
