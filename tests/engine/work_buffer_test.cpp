/*
 * Checks WorkBuffer through replaced allocators: the counting pair keeps liveBlocks at allocations
 * minus releases, and the failing one hands out null. Each test puts the previous allocator back
 * at its end.
 */
#include "work_buffer.h"

#include <gtest/gtest.h>

namespace {

int liveBlocks = 0;

void* CountingAllocate(size_t size) {
    ++liveBlocks;
    return PlatformWorkBufferAllocator().allocate(size);
}

void CountingRelease(void* block) {
    --liveBlocks;
    PlatformWorkBufferAllocator().release(block);
}

void* FailingAllocate(size_t) {
    return nullptr;
}

TEST(WorkBuffer, IsZeroFilledAndFreedWhenItGoesOutOfScope) {
    WorkBufferAllocator previous = SetWorkBufferAllocator({CountingAllocate, CountingRelease});
    {
        WorkBuffer work(4096);
        ASSERT_NE(work.data(), nullptr);
        for (int i = 0; i < 4096; ++i)
            ASSERT_EQ(work.data()[i], 0) << "byte " << i;
        EXPECT_EQ(liveBlocks, 1);
    }
    EXPECT_EQ(liveBlocks, 0);
    SetWorkBufferAllocator(previous);
}

TEST(WorkBuffer, AFailedAllocationGivesNullAndFreesNothing) {
    // With CountingRelease installed, a release of the null block would take the count from 0 to
    // -1.
    WorkBufferAllocator previous = SetWorkBufferAllocator({FailingAllocate, CountingRelease});
    {
        WorkBuffer work(16);
        EXPECT_EQ(work.data(), nullptr);
    }
    EXPECT_EQ(liveBlocks, 0);
    SetWorkBufferAllocator(previous);
}

}  // namespace
