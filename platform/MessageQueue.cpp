/*
 * Per-thread message queues. A thread's queue is made on first use, owned by a thread_local
 * holder, and registered by thread id as a weak pointer, so other threads can find it while it
 * lives. A queue keeps posted and input messages, pending synchronous sends, a quit flag, windows
 * needing paint, and timers, all under m_mutex. m_generation is bumped on every change and waited
 * on through m_cv. Get and Peek first serve sends from other threads, then take the next message
 * in a fixed priority. A blocked SendFrom keeps serving sends made to its own thread.
 */
#include "MessageQueue.h"

#include "PlatformSync.h"
#include "PlatformTicks.h"
#include "WindowTable.h"

#include <algorithm>
#include <chrono>
#include <map>

namespace plat {

// Shared between the sender and the receiving queue through shared_ptr, so it outlives whichever
// side lets go first.
struct MessageQueue::SentItem {
    Message msg;
    MessageQueue* sender = nullptr;  // blocked in SendFrom until done
    bool done = false;
    Result result = 0;
};

namespace {

std::mutex g_queuesMutex;
// Weak pointers keep the registry from holding a queue alive after its thread's holder drops it.
std::map<uint32_t, std::weak_ptr<MessageQueue>> g_queues;

// Owns the thread's queue; when the thread ends, the queue stops taking messages.
struct QueueHolder {
    std::shared_ptr<MessageQueue> queue;
    ~QueueHolder()
    {
        if (!queue)
            return;
        {
            std::lock_guard<std::mutex> lock(g_queuesMutex);
            g_queues.erase(queue->ThreadId());
        }
        // Windows may still hold the queue; senders must not wait for a thread that is gone.
        queue->Shutdown();
    }
};

thread_local QueueHolder t_holder;

// Wrap-safe comparison: with due 0xFFFFFFF0 and now 0x10, now - due is 0x20, which is
// non-negative, so the timer is due.
bool IsDue(uint32_t due, uint32_t now)
{
    return static_cast<int32_t>(now - due) >= 0;
}

}  // namespace

MessageQueue::MessageQueue(uint32_t threadId) : m_threadId(threadId)
{
    // Any tick change wakes every registered queue, so waiters re-check their timers, including
    // under a virtual clock.
    SetTickListener([] { MessageQueue::WakeAll(); });
}

MessageQueue::~MessageQueue()
{
    FailPendingSends();
}

std::shared_ptr<MessageQueue> MessageQueue::ForCurrentThread()
{
    if (!t_holder.queue) {
        t_holder.queue = std::make_shared<MessageQueue>(CurrentThreadId());
        std::lock_guard<std::mutex> lock(g_queuesMutex);
        g_queues[t_holder.queue->ThreadId()] = t_holder.queue;
    }
    return t_holder.queue;
}

std::shared_ptr<MessageQueue> MessageQueue::ForThread(uint32_t threadId)
{
    std::lock_guard<std::mutex> lock(g_queuesMutex);
    auto it = g_queues.find(threadId);
    return it == g_queues.end() ? nullptr : it->second.lock();
}

void MessageQueue::WakeAll()
{
    std::vector<std::shared_ptr<MessageQueue>> queues;
    {
        std::lock_guard<std::mutex> lock(g_queuesMutex);
        for (auto& [id, weak] : g_queues)
            if (auto q = weak.lock())
                queues.push_back(q);
    }
    for (auto& q : queues)
        q->Wake();
}

void MessageQueue::Wake()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_generation;
    }
    m_cv.notify_all();
}

bool MessageQueue::Post(const Message& msg)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_alive)
            return false;
        m_posted.push_back(msg);
        // Each message is stamped with the tick count at posting time, overwriting any time the
        // caller set.
        m_posted.back().time = TickCount();
        ++m_generation;
    }
    m_cv.notify_all();
    return true;
}

bool MessageQueue::PostInput(const Message& msg)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_alive)
            return false;
        m_input.push_back(msg);
        m_input.back().time = TickCount();
        ++m_generation;
    }
    m_cv.notify_all();
    return true;
}

void MessageQueue::PostQuit(int exitCode)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_quit = true;
        m_quitCode = exitCode;
        ++m_generation;
    }
    m_cv.notify_all();
}

Result MessageQueue::SendFrom(MessageQueue& sender, const Message& msg)
{
    auto item = std::make_shared<SentItem>();
    item->msg = msg;
    item->sender = &sender;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A send to a queue whose thread has ended returns 0 at once and never waits.
        if (!m_alive)
            return 0;
        m_sent.push_back(item);
        ++m_generation;
    }
    m_cv.notify_all();
    // While waiting, serve what others send to us, so two threads sending to each
    // other cannot lock up.
    for (;;) {
        // Serving the sender's own incoming sends before each wait is what keeps two threads
        // sending to each other from deadlocking.
        sender.HandleSentMessages();
        std::unique_lock<std::mutex> lock(sender.m_mutex);
        if (item->done)
            return item->result;
        uint64_t seen = sender.m_generation;
        // Any generation change wakes the loop: either this answer arrived, or a new send to the
        // sender must be served.
        sender.m_cv.wait(lock, [&] { return item->done || sender.m_generation != seen; });
        if (item->done)
            return item->result;
    }
}

void MessageQueue::CompleteSend(SentItem& item, Result result)
{
    MessageQueue& sender = *item.sender;
    // Woken under its lock: once the sender sees the answer it may return, end its thread
    // and take its queue with it, so nothing of the queue is touched after the lock goes.
    std::lock_guard<std::mutex> lock(sender.m_mutex);
    item.done = true;
    item.result = result;
    ++sender.m_generation;
    sender.m_cv.notify_all();
}

void MessageQueue::HandleSentMessages()
{
    for (;;) {
        std::shared_ptr<SentItem> item;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_sent.empty())
                return;
            item = m_sent.front();
            m_sent.pop_front();
        }
        // The handler runs outside the lock, so it may itself post or send to this queue.
        CompleteSend(*item, WindowTable::Instance().Call(item->msg));
    }
}

void MessageQueue::Shutdown()
{
    FailPendingSends();
}

void MessageQueue::FailPendingSends()
{
    std::deque<std::shared_ptr<SentItem>> pending;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Once m_alive is false, Post, PostInput and SendFrom all refuse, and each send already
        // queued is answered with 0.
        m_alive = false;
        pending.swap(m_sent);
    }
    for (auto& item : pending)
        CompleteSend(*item, 0);
}

bool MessageQueue::InRange(uint32_t msg, uint32_t first, uint32_t last)
{
    // A range of 0..0 means every message.
    return (first == 0 && last == 0) || (msg >= first && msg <= last);
}

bool MessageQueue::Matches(const Message& m, Handle filter, uint32_t first, uint32_t last)
{
    return (!filter || m.window == filter) && InRange(m.msg, first, last);
}

bool MessageQueue::TakeFrom(std::deque<Message>& list, Message* out, Handle filter, uint32_t first, uint32_t last,
                            bool remove)
{
    auto it = std::find_if(list.begin(), list.end(), [&](const Message& m) { return Matches(m, filter, first, last); });
    if (it == list.end())
        return false;
    *out = *it;
    if (remove)
        list.erase(it);
    return true;
}

// Order of delivery: posted, input, quit, paint, timers.
bool MessageQueue::TakeNext(Message* out, Handle filter, uint32_t first, uint32_t last, bool remove)
{
    if (TakeFrom(m_posted, out, filter, first, last, remove) || TakeFrom(m_input, out, filter, first, last, remove))
        return true;
    // Quit is delivered only when no posted or input message matches; taking it with remove clears
    // the flag.
    if (m_quit) {
        *out = Message{nullptr, MsgQuit, static_cast<WParam>(m_quitCode), 0, TickCount()};
        if (remove)
            m_quit = false;
        return true;
    }
    // Paint messages are made up from m_invalid on each take and never removed here; only Validate
    // or ForgetWindow clears them.
    for (Handle w : m_invalid) {
        Message paint{w, MsgPaint, 0, 0, TickCount()};
        if (Matches(paint, filter, first, last)) {
            // Paint stays pending until the window is validated (begin paint).
            *out = paint;
            return true;
        }
    }
    return TakeTimer(out, filter, first, last, remove);
}

bool MessageQueue::TakeTimer(Message* out, Handle filter, uint32_t first, uint32_t last, bool remove)
{
    uint32_t now = TickCount();
    Timer* best = nullptr;
    for (auto& t : m_timers) {
        Message m{t.window, MsgTimer, t.id, 0, now};
        // Of the due, matching timers, the earliest due wins, compared with the same wrap-safe
        // difference.
        if (IsDue(t.due, now) && Matches(m, filter, first, last) &&
            (!best || static_cast<int32_t>(t.due - best->due) < 0))
            best = &t;
    }
    if (!best)
        return false;
    *out = Message{best->window, MsgTimer, best->id, reinterpret_cast<LParam>(best->proc), now};
    // One message however late: missed periods are not made up.
    if (remove)
        best->due = now + best->period;
    return true;
}

int64_t MessageQueue::NextTimerWaitLocked(uint32_t now) const
{
    int64_t best = -1;
    for (auto& t : m_timers) {
        // Returns -1 when there are no timers, 0 when one is already due, otherwise milliseconds
        // until the earliest one.
        int64_t wait = IsDue(t.due, now) ? 0 : static_cast<int64_t>(static_cast<uint32_t>(t.due - now));
        if (best < 0 || wait < best)
            best = wait;
    }
    return best;
}

int64_t MessageQueue::NextTimerWait()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return NextTimerWaitLocked(TickCount());
}

bool MessageQueue::Peek(Message* out, Handle filter, uint32_t first, uint32_t last, uint32_t flags)
{
    HandleSentMessages();
    std::lock_guard<std::mutex> lock(m_mutex);
    Message m;
    if (!TakeNext(&m, filter, first, last, (flags & PeekRemove) != 0))
        return false;
    if (out)
        *out = m;
    return true;
}

bool MessageQueue::Get(Message* out, Handle filter, uint32_t first, uint32_t last)
{
    Message m;
    for (;;) {
        HandleSentMessages();
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (TakeNext(&m, filter, first, last, true))
                break;
        }
        IdleHook hook;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            hook = m_idleHook;
        }
        // A hook that returns true did some work, so the loop retries without sleeping.
        if (hook && hook(*this))
            continue;
        int64_t wait = NextTimerWait();
        // The virtual clock never moves by itself: wait for whoever advances it.
        WaitForWork(wait < 0 || IsVirtualTicks() ? 60000u : static_cast<uint32_t>(std::min<int64_t>(wait, 60000)));
    }
    if (out)
        *out = m;
    // The quit message is still copied out, but Get returns false for it.
    return m.msg != MsgQuit;
}

void MessageQueue::WaitForWork(uint32_t ms)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // The generation is read under the same lock as the queue checks, so a post landing between
    // the check and the wait still ends the wait.
    uint64_t seen = m_generation;
    if (!m_sent.empty() || !m_posted.empty() || !m_input.empty() || m_quit)
        return;
    m_cv.wait_for(lock, std::chrono::milliseconds(ms), [&] { return m_generation != seen; });
}

void MessageQueue::SetIdleHook(IdleHook hook)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_idleHook = std::move(hook);
}

uintptr_t MessageQueue::SetTimer(Handle window, uintptr_t id, uint32_t periodMs, TimerProc proc)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A window timer needs a nonzero id; such a request returns 0 and sets nothing.
    if (window && id == 0)
        return 0;
    if (!window) {
        // Thread timers get a fresh id unless the caller passes one of ours to reset it.
        bool known = std::any_of(m_timers.begin(), m_timers.end(), [&](const Timer& t) { return !t.window && t.id == id; });
        // An unknown or zero id is replaced by the next free counter value, skipping 0 and ids in
        // use, so a thread timer's id is never 0.
        if (!known || id == 0) {
            do {
                id = m_nextThreadTimerId++;
            } while (id == 0 || std::any_of(m_timers.begin(), m_timers.end(),
                                            [&](const Timer& t) { return !t.window && t.id == id; }));
        }
    }
    uint32_t now = TickCount();
    for (auto& t : m_timers) {
        // Setting an existing timer again replaces its period and callback and restarts it from
        // now.
        if (t.window == window && t.id == id) {
            t = Timer{window, id, periodMs, now + periodMs, proc};
            ++m_generation;
            m_cv.notify_all();
            return id;
        }
    }
    m_timers.push_back(Timer{window, id, periodMs, now + periodMs, proc});
    ++m_generation;
    m_cv.notify_all();
    return id;
}

bool MessageQueue::KillTimer(Handle window, uintptr_t id)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = std::find_if(m_timers.begin(), m_timers.end(), [&](const Timer& t) { return t.window == window && t.id == id; });
    if (it == m_timers.end())
        return false;
    m_timers.erase(it);
    return true;
}

void MessageQueue::ForgetWindow(Handle window)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Drops all of the window's timers and any pending paint, so no message is made up for a
    // destroyed window.
    std::erase_if(m_timers, [&](const Timer& t) { return t.window == window; });
    std::erase(m_invalid, window);
}

void MessageQueue::Invalidate(Handle window)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A window appears at most once in m_invalid, so repeated invalidations yield one paint.
        if (std::find(m_invalid.begin(), m_invalid.end(), window) == m_invalid.end())
            m_invalid.push_back(window);
        ++m_generation;
    }
    m_cv.notify_all();
}

void MessageQueue::Validate(Handle window)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Validate does not bump the generation, since removing work never needs to wake a waiter.
    std::erase(m_invalid, window);
}

}  // namespace plat
