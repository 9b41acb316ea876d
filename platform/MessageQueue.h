// One message queue per thread: posted messages, input messages, messages sent
// from other threads, the quit flag, windows waiting for paint and timers.
#pragma once

#include "PlatformTypes.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

namespace plat {

class MessageQueue : public std::enable_shared_from_this<MessageQueue> {
public:
    // Called when a blocking get finds nothing to do; answers true when it did
    // some work or waited itself (the queue then looks again).
    using IdleHook = std::function<bool(MessageQueue&)>;

    explicit MessageQueue(uint32_t threadId);
    ~MessageQueue();
    MessageQueue(const MessageQueue&) = delete;
    MessageQueue& operator=(const MessageQueue&) = delete;

    // The calling thread's queue, made on first use.
    static std::shared_ptr<MessageQueue> ForCurrentThread();
    // The queue of a thread that has one, else null.
    static std::shared_ptr<MessageQueue> ForThread(uint32_t threadId);
    // Wakes every queue (the virtual clock moved).
    static void WakeAll();

    uint32_t ThreadId() const { return m_threadId; }
    // The thread has ended: nothing more is taken, waiting senders get 0.
    void Shutdown();

    bool Post(const Message& msg);
    bool PostInput(const Message& msg);
    void PostQuit(int exitCode);
    // Runs on the sending thread: hands msg to this queue's thread and waits until
    // it has been handled there; answers the window procedure's result (0 when the
    // thread ended first).
    Result SendFrom(MessageQueue& sender, const Message& msg);

    // Blocks until a message arrives; answers false for the quit message.
    bool Get(Message* out, Handle filter, uint32_t first, uint32_t last);
    bool Peek(Message* out, Handle filter, uint32_t first, uint32_t last, uint32_t flags);

    // Window timers keep the id given (0 is refused); thread timers (window null)
    // get an id from the queue. Answers the id, 0 on failure.
    uintptr_t SetTimer(Handle window, uintptr_t id, uint32_t periodMs, TimerProc proc);
    bool KillTimer(Handle window, uintptr_t id);
    // Forgets timers and pending paint of a destroyed window.
    void ForgetWindow(Handle window);

    void Invalidate(Handle window);
    void Validate(Handle window);

    void SetIdleHook(IdleHook hook);
    // Waits at most ms for anything new (a post, a send, a clock change).
    void WaitForWork(uint32_t ms);
    void Wake();
    // Handles the messages other threads sent here, on this thread.
    void HandleSentMessages();
    // Milliseconds until the next timer is due (0 = due now), or -1 without timers.
    int64_t NextTimerWait();

    struct SentItem;

private:
    struct Timer {
        Handle window;
        uintptr_t id;
        uint32_t period;
        uint32_t due;
        TimerProc proc;
    };

    static bool InRange(uint32_t msg, uint32_t first, uint32_t last);
    static bool Matches(const Message& m, Handle filter, uint32_t first, uint32_t last);
    bool TakeFrom(std::deque<Message>& list, Message* out, Handle filter, uint32_t first, uint32_t last, bool remove);
    bool TakeNext(Message* out, Handle filter, uint32_t first, uint32_t last, bool remove);
    bool TakeTimer(Message* out, Handle filter, uint32_t first, uint32_t last, bool remove);
    int64_t NextTimerWaitLocked(uint32_t now) const;
    void FailPendingSends();
    static void CompleteSend(SentItem& item, Result result);

    const uint32_t m_threadId;
    std::mutex m_mutex;
    std::condition_variable m_cv;
    uint64_t m_generation = 0;
    bool m_alive = true;
    std::deque<Message> m_posted;
    std::deque<Message> m_input;
    std::deque<std::shared_ptr<SentItem>> m_sent;
    bool m_quit = false;
    int m_quitCode = 0;
    std::vector<Handle> m_invalid;
    std::vector<Timer> m_timers;
    uintptr_t m_nextThreadTimerId = 1;
    IdleHook m_idleHook;
};

}  // namespace plat
