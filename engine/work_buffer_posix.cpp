// Work areas from the C heap in the native build.
#include <cstdlib>

#include "work_buffer.h"

namespace {

void* CallocAllocate(size_t size) {
    return std::calloc(1, size);
}

}  // namespace

WorkBufferAllocator PlatformWorkBufferAllocator() {
    return {CallocAllocate, std::free};
}
