// The one zero-filled block in which an Encode or Decode run does all its work.
#pragma once

#include <cstddef>

// Where work areas come from. The product takes them from the process heap;
// tests put in an allocator of their own to make an allocation fail.
struct WorkBufferAllocator {
    void* (*allocate)(size_t size);  // zero-filled block, or null
    void (*release)(void* block);
};

// The platform's allocator: HeapAlloc with HEAP_ZERO_MEMORY on Windows.
WorkBufferAllocator PlatformWorkBufferAllocator();

// Replaces the allocator of every later work area and returns the previous one.
WorkBufferAllocator SetWorkBufferAllocator(WorkBufferAllocator allocator);

// The first offset from `offset` on where a UTF-16 unit may stand: the regions
// of a work area that hold units start at even offsets.
constexpr size_t AlignToUnit(size_t offset) {
    return (offset + 1) & ~static_cast<size_t>(1);
}

// Owns one work area for the length of a run, so it is freed on every path.
class WorkBuffer {
public:
    explicit WorkBuffer(size_t size);
    ~WorkBuffer();
    WorkBuffer(const WorkBuffer&) = delete;
    WorkBuffer& operator=(const WorkBuffer&) = delete;

    // Null when the block could not be had.
    char* data() const { return data_; }

private:
    char* data_;
    void (*release_)(void*);
};
