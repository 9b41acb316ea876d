/*
 * Tests plat::CountingSemaphore, which refuses a release past its maximum, and detached threads
 * that run, can be waited on with a timeout and are then closed.
 */
#include "platform/PlatformSync.h"

#include <gtest/gtest.h>

#include <atomic>

TEST(PlatformSync, SemaphoreRefusesReleaseBeyondItsMaximum)
{
    // Starts at a count of 0 with a maximum of 2.
    plat::CountingSemaphore sem(0, 2);
    EXPECT_TRUE(sem.Release());
    EXPECT_TRUE(sem.Release());
    EXPECT_FALSE(sem.Release());
    EXPECT_EQ(sem.Count(), 2);
    EXPECT_TRUE(sem.WaitFor(0));
    EXPECT_TRUE(sem.WaitFor(0));
    // Both units are taken, so a 10 ms wait times out.
    EXPECT_FALSE(sem.WaitFor(10));
}

TEST(PlatformSync, StartedThreadRunsAndCanBeAwaited)
{
    std::atomic<int> ran{0};
    plat::ThreadInfo info;
    // The thread gets &ran as its void* argument, and the test waits for it before calling
    // CloseThread.
    ASSERT_TRUE(plat::StartDetachedThread(
        [](void* arg) -> uint32_t {
            static_cast<std::atomic<int>*>(arg)->store(1);
            return 0;
        },
        &ran, &info));
    EXPECT_NE(info.id, 0u);
    EXPECT_NE(info.id, plat::CurrentThreadId());
    EXPECT_TRUE(plat::WaitThread(info, 5000));
    EXPECT_EQ(ran.load(), 1);
    plat::CloseThread(&info);
}
