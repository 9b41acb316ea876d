// Threads and synchronisation of the host, in the shape the program expects:
// a re-entrant lock, a counting semaphore with a maximum, and detached thread start.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace plat {

// Re-entrant: the owning thread may enter again and must leave as often.
class RecursiveLock {
public:
    void Enter() { m_mutex.lock(); }
    void Leave() { m_mutex.unlock(); }
    bool TryEnter() { return m_mutex.try_lock(); }

private:
    std::recursive_mutex m_mutex;
};

// Counting semaphore: Release fails (and changes nothing) when the count is at its maximum.
class CountingSemaphore {
public:
    CountingSemaphore(long initial, long maximum) : m_count(initial), m_max(maximum) {}

    void Wait();
    // Waits at most timeoutMs; answers true when the semaphore was taken.
    bool WaitFor(uint32_t timeoutMs);
    bool Release(long count = 1);
    long Count();

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    long m_count;
    long m_max;
};

using ThreadProc = uint32_t (*)(void* arg);

struct ThreadInfo {
    uint32_t id = 0;
    void* handle = nullptr;  // opaque; released with CloseThread
};

// Starts proc(arg) on a new thread at once. Answers false when the host cannot start one.
bool StartDetachedThread(ThreadProc proc, void* arg, ThreadInfo* out);
// Waits until the thread has ended, at most timeoutMs; answers true when it ended.
bool WaitThread(const ThreadInfo& info, uint32_t timeoutMs);
void CloseThread(ThreadInfo* info);
uint32_t CurrentThreadId();
uint32_t CurrentProcessId();
// True while a process of that number runs, whoever's it is (0 is no process).
bool ProcessRuns(uint32_t pid);

}  // namespace plat
