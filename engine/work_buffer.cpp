/*
 * Takes each work area from one replaceable, program-wide allocator, set to the platform's on
 * first use.
 */
#include "work_buffer.h"

namespace {

WorkBufferAllocator& CurrentAllocator() {
    static WorkBufferAllocator allocator = PlatformWorkBufferAllocator();
    return allocator;
}

}  // namespace

WorkBufferAllocator SetWorkBufferAllocator(WorkBufferAllocator allocator) {
    WorkBufferAllocator previous = CurrentAllocator();
    CurrentAllocator() = allocator;
    return previous;
}

WorkBuffer::WorkBuffer(size_t size) {
    const WorkBufferAllocator& allocator = CurrentAllocator();
    data_ = static_cast<char*>(allocator.allocate(size));
    // Kept per block, so a block outliving an allocator swap still goes back to its own allocator.
    release_ = allocator.release;
}

WorkBuffer::~WorkBuffer() {
    if (data_)
        release_(data_);
}
