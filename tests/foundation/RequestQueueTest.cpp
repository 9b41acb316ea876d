/*
 * Exercises the blocking request queue and two thread helpers. Records pop in ascending priority
 * value and first in, first out among equals, and a record equal to one already queued is dropped.
 * Pop blocks on an empty queue and Push blocks on a full one, so posters and a worker meet through
 * the queue alone. The last tests check that StartThread fills its record and runs the function
 * with its argument, and that the last-error code is one value shared by all threads.
 */
#include "LastError.h"
#include "RequestQueue.h"
#include "StartThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// Field order is code, arg1, arg2, priority; arg2 is always zero here.
RequestRecord Req(uint32_t code, uint32_t priority, uint32_t arg1 = 0)
{
    return RequestRecord{code, arg1, 0, priority};
}

void Post(RequestQueue& q, uint32_t code, uint32_t priority)
{
    const RequestRecord r = Req(code, priority);
    q.Push(&r);
}

uint32_t PopCode(RequestQueue& q)
{
    RequestRecord r;
    q.Pop(&r);
    return r.code;
}

}  // namespace

// The smallest priority value pops first: 1, then 2, then the two 3s in the order they were
// pushed.
TEST(RequestQueue, PopsByPriorityKeepingOrderOfEquals)
{
    RequestQueue q;
    Post(q, 0x4001, 3);
    Post(q, 0x4002, 1);
    Post(q, 0x4003, 3);
    Post(q, 0x4004, 2);
    EXPECT_EQ(PopCode(q), 0x4002u);
    EXPECT_EQ(PopCode(q), 0x4004u);
    EXPECT_EQ(PopCode(q), 0x4001u);
    EXPECT_EQ(PopCode(q), 0x4003u);
    EXPECT_EQ(q.GetCount(), 0);
}

// Equality covers more than code and priority: these two records differ only in arg1, and both are
// kept.
TEST(RequestQueue, EqualRecordIsNotQueuedTwice)
{
    RequestQueue q;
    const RequestRecord a = Req(0x4005, 2, 77);
    const RequestRecord b = Req(0x4005, 2, 78);
    q.Push(&a);
    q.Push(&a);
    EXPECT_EQ(q.GetCount(), 1);
    EXPECT_TRUE(q.Contains(&a));
    EXPECT_FALSE(q.Contains(&b));
    q.Push(&b);
    EXPECT_EQ(q.GetCount(), 2);
}

// An empty peek leaves code and arguments as they were and overwrites priority only, here from 9
// to 4. The code alone therefore cannot tell an empty peek from a real one.
TEST(RequestQueue, PeekOnEmptySetsOnlyThePriority)
{
    RequestQueue q;
    RequestRecord out{1, 2, 3, 9};
    q.Peek(&out);
    EXPECT_EQ(out.code, 1u);
    EXPECT_EQ(out.arg1, 2u);
    EXPECT_EQ(out.arg2, 3u);
    EXPECT_EQ(out.priority, 4u);
    const RequestRecord r = Req(0x4010, 2, 5);
    q.Push(&r);
    q.Peek(&out);
    EXPECT_EQ(out.code, 0x4010u);
    EXPECT_EQ(q.GetCount(), 1) << "peek leaves the record queued";
}

TEST(RequestQueue, RingWrapsAroundItsCapacity)
{
    // With three records pushed and popped per round for five rounds, the queue's positions go
    // past its end several times. Codes 100*round + i must still come out in order.
    RequestQueue q(16, 3);
    for (uint32_t round = 0; round < 5; ++round) {
        for (uint32_t i = 0; i < 3; ++i) {
            const RequestRecord r = Req(100 * round + i, 2);
            q.Push(&r);
        }
        for (uint32_t i = 0; i < 3; ++i)
            EXPECT_EQ(PopCode(q), 100 * round + i);
    }
}

TEST(RequestQueue, PopWaitsForAPushFromAnotherThread)
{
    RequestQueue q;
    std::atomic<uint32_t> got{0};
    // No record with code 0 is ever pushed, so got stays 0 only while Pop is still waiting. The 50
    // ms sleep gives an early return time to show.
    std::thread worker([&] { got = PopCode(q); });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(got.load(), 0u) << "pop returned on an empty queue";
    const RequestRecord r = Req(0x4001, 1);
    q.Push(&r);
    worker.join();
    EXPECT_EQ(got.load(), 0x4001u);
}

TEST(RequestQueue, PushWaitsWhileTheQueueIsFull)
{
    // The default queue holds ten records. The eleventh Push blocks until a Pop frees a slot, then
    // lands behind the other nine, so 99 comes out last.
    RequestQueue q;
    for (uint32_t i = 0; i < 10; ++i) {
        const RequestRecord r = Req(i + 1, 2);
        q.Push(&r);
    }
    std::atomic<bool> pushed{false};
    std::thread poster([&] {
        const RequestRecord r = Req(99, 2);
        q.Push(&r);
        pushed = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(pushed.load()) << "an eleventh record was taken";
    EXPECT_EQ(PopCode(q), 1u);
    poster.join();
    EXPECT_TRUE(pushed.load());
    for (uint32_t i = 2; i <= 10; ++i)
        EXPECT_EQ(PopCode(q), i);
    EXPECT_EQ(PopCode(q), 99u);
}

TEST(RequestQueue, ManyPostersOneWorkerLoseNothing)
{
    // Three posters push 200 records each, cycling priorities 1 to 4. Codes run from 1 to 600, so
    // index 0 of seen is unused. With ten slots the posters keep blocking, and every code must
    // still arrive exactly once.
    RequestQueue q;
    constexpr uint32_t kPerThread = 200;
    std::thread posters[3];
    for (uint32_t t = 0; t < 3; ++t)
        posters[t] = std::thread([&q, t] {
            for (uint32_t i = 0; i < kPerThread; ++i) {
                const RequestRecord r = Req(t * kPerThread + i + 1, 1 + i % 4);
                q.Push(&r);
            }
        });
    std::vector<int> seen(3 * kPerThread + 1, 0);
    for (uint32_t n = 0; n < 3 * kPerThread; ++n)
        ++seen[PopCode(q)];
    for (auto& p : posters)
        p.join();
    for (uint32_t code = 1; code <= 3 * kPerThread; ++code)
        EXPECT_EQ(seen[code], 1) << code;
}

TEST(ThreadPrimitives, StartThreadRunsTheFunctionWithItsArgument)
{
    ThreadRecord record;
    std::atomic<int> value{0};
    // StartThread returns 1 on success and fills in the id, argument and handle. The handle is
    // waited on for up to 5000 ms and then released with CloseThreadHandle.
    ASSERT_EQ(StartThread(&record, [](void* arg) -> uint32_t {
        static_cast<std::atomic<int>*>(arg)->store(42);
        return 0;
    }, &value), 1);
    EXPECT_NE(record.threadId, 0u);
    EXPECT_EQ(record.argument, &value);
    EXPECT_TRUE(plat::WaitThread(record.handle, 5000));
    EXPECT_EQ(value.load(), 42);
    CloseThreadHandle(&record);
}

TEST(ThreadPrimitives, LastErrorIsOneProcessWideValue)
{
    // The thread reads the 241 set here, and its own 242 is what this thread reads afterwards.
    SetLastErrorCode(241);
    uint32_t seen = 0;
    std::thread([&] { seen = GetLastErrorCode(); SetLastErrorCode(242); }).join();
    EXPECT_EQ(seen, 241u);
    EXPECT_EQ(GetLastErrorCode(), 242u);
}
