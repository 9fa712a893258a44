// Work areas from the process heap, zero-filled by the heap itself.
#include <windows.h>

#include "work_buffer.h"

namespace {

void* HeapAllocate(size_t size) {
    return HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, size);
}
void HeapRelease(void* block) {
    HeapFree(GetProcessHeap(), 0, block);
}

}  // namespace

WorkBufferAllocator PlatformWorkBufferAllocator() {
    return {HeapAllocate, HeapRelease};
}
