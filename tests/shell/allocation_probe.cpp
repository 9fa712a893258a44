// Replaces the global allocation functions of the test program (malloc
// underneath), so that a test can see a COM object delete itself and can
// make an allocation fail.
#include "allocation_probe.h"

#include <cstdlib>
#include <new>

namespace {

// Zero-initialised before any constructor runs, since operator new may be called that early.
const void* Watched;
bool WatchedDeleted;
bool FailNothrow;

void* Allocate(std::size_t size) {
    // malloc(0) may return null, but operator new has to give a real address even for size 0.
    void* block = std::malloc(size ? size : 1);
    if (!block)
        std::abort();
    return block;
}

void* AllocateNothrow(std::size_t size) {
    // The flag clears itself, so one allocation fails and later ones work as before.
    if (FailNothrow) {
        FailNothrow = false;
        return nullptr;
    }
    return std::malloc(size ? size : 1);
}

void Free(void* block) {
    // Compared before the block is freed. Null is left out because Watched starts as null and
    // deleting null frees nothing.
    if (block && block == Watched)
        WatchedDeleted = true;
    std::free(block);
}

}  // namespace

void WatchDeletion(const void* object) {
    Watched = object;
    WatchedDeleted = false;
}

bool WatchedObjectDeleted() {
    return WatchedDeleted;
}

void FailNextNothrowAllocation() {
    FailNothrow = true;
}

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return AllocateNothrow(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return AllocateNothrow(size);
}
void operator delete(void* block) noexcept {
    Free(block);
}
void operator delete[](void* block) noexcept {
    Free(block);
}
// Compilers may call the sized forms from C++14 on; they too must end in free, because the blocks
// come from malloc.
void operator delete(void* block, std::size_t) noexcept {
    Free(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    Free(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
    Free(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
    Free(block);
}
