/*
 * Builds the program's semaphore and thread calls on the standard mutex, condition variable and
 * std::thread. Started threads and threads that ask for their id draw their numbers from one
 * counter, so no two get the same number. A started thread shares a ThreadState with the handle
 * given to the caller. WaitThread reads that state, and CloseThread frees the caller's hold on it
 * without stopping the thread.
 */
#include "PlatformSync.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <limits>
#include <memory>
#include <thread>

namespace plat {

void CountingSemaphore::Wait()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // The predicate guards against spurious wake-ups: the count is taken only once it is above
    // zero.
    m_cv.wait(lock, [this] { return m_count > 0; });
    --m_count;
}

bool CountingSemaphore::WaitFor(uint32_t timeoutMs)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (!m_cv.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return m_count > 0; }))
        return false;
    --m_count;
    return true;
}

bool CountingSemaphore::Release(long count)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Example: with a maximum of 1 and a count of 1, Release(1) would make 2, so it answers
        // false and the count stays 1. A count of zero or less is refused too.
        if (count <= 0 || m_count + count > m_max)
            return false;
        m_count += count;
    }
    // Notifies after the lock is released, so woken waiters need not block on it again at once.
    m_cv.notify_all();
    return true;
}

long CountingSemaphore::Count()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_count;
}

namespace {

std::atomic<uint32_t> g_nextThreadId{1};

thread_local uint32_t t_threadId = 0;

uint32_t IdOfThisThread()
{
    // A thread not started by StartDetachedThread gets its number the first time it asks.
    if (t_threadId == 0)
        t_threadId = g_nextThreadId++;
    return t_threadId;
}

// Shared between the starter and the thread so that either may finish first.
struct ThreadState {
    std::mutex mutex;
    std::condition_variable done;
    bool ended = false;
    uint32_t id = 0;
};

}  // namespace

bool StartDetachedThread(ThreadProc proc, void* arg, ThreadInfo* out)
{
    auto state = std::make_shared<ThreadState>();
    // The number is taken before the thread starts, so out->id is known at once and matches what
    // the thread reports as its own.
    state->id = g_nextThreadId++;
    try {
        // The lambda holds its own copy of the shared state, so the state outlives the caller's
        // handle if the thread ends later.
        std::thread([state, proc, arg] {
            t_threadId = state->id;
            proc(arg);
            std::lock_guard<std::mutex> lock(state->mutex);
            state->ended = true;
            state->done.notify_all();
        }).detach();
    } catch (...) {
        return false;
    }
    if (out) {
        out->id = state->id;
        // The heap-held shared_ptr is the handle's share of the state; CloseThread deletes it.
        out->handle = new std::shared_ptr<ThreadState>(state);
    }
    return true;
}

bool WaitThread(const ThreadInfo& info, uint32_t timeoutMs)
{
    // A ThreadInfo without a handle counts as ended.
    if (!info.handle)
        return true;
    auto& state = *static_cast<std::shared_ptr<ThreadState>*>(info.handle);
    std::unique_lock<std::mutex> lock(state->mutex);
    return state->done.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return state->ended; });
}

void CloseThread(ThreadInfo* info)
{
    if (!info || !info->handle)
        return;
    delete static_cast<std::shared_ptr<ThreadState>*>(info->handle);
    info->handle = nullptr;
}

uint32_t CurrentThreadId()
{
    return IdOfThisThread();
}

uint32_t CurrentProcessId()
{
    return static_cast<uint32_t>(getpid());
}

bool ProcessRuns(uint32_t pid)
{
    // Numbers past a pid_t would wrap into "every process" numbers (0, negatives).
    if (pid == 0 || pid > uint32_t(std::numeric_limits<pid_t>::max()))
        return false;
    // Signal 0 only checks that the process exists. EPERM means it exists but belongs to another
    // user.
    return kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

}  // namespace plat
