/*
 * Routes the window and message calls to the process-wide window table, the per-thread message
 * queues and, for windows of other processes, the per-user registry. Handles that FindWindow made
 * for remote windows live in RemoteHandles, so posting, bringing forward and closing look there
 * before falling back on the table. A message for a local window goes to the queue of its owning
 * thread. SendMessage calls the procedure at once when that queue is the caller's own, and
 * otherwise hands the message over. Paint state lives in the queue: invalidating sets it, and
 * BeginPaint or the dispatch of a paint clears it.
 */
#include "Windowing.h"

#include "Backend.h"
#include "EditBox.h"
#include "MessageQueue.h"
#include "PlatformTicks.h"
#include "RemoteHandles.h"
#include "WindowRegistry.h"
#include "WindowTable.h"

namespace plat {

namespace {

WindowTable& Table()
{
    return WindowTable::Instance();
}

MessageQueue& OwnQueue()
{
    return *MessageQueue::ForCurrentThread();
}

}  // namespace

bool RegisterWindowClass(const std::u16string& className, WindowProc proc)
{
    return Table().RegisterClass(className, proc);
}

Handle CreateWindow(const std::u16string& className, const std::u16string& title, uint32_t style, const Rect& rect,
                    Handle parent, uintptr_t childId)
{
    // The edit class is registered on first use, just before the table is asked for a window of
    // that class, so programs need not register it themselves.
    if (className == EditBox::ClassName())
        EditBox::RegisterClass();
    return Table().Create(className, title, style, rect, parent, childId);
}

bool DestroyWindow(Handle window)
{
    return Table().Destroy(window);
}

bool IsWindow(Handle window)
{
    return Table().Exists(window);
}

bool SetWindowText(Handle window, const std::u16string& text)
{
    return Table().SetText(window, text);
}

std::u16string GetWindowText(Handle window)
{
    WindowInfo info;
    // An unknown window yields an empty string rather than a failure.
    return Table().Info(window, &info) ? info.text : std::u16string();
}

bool ShowWindow(Handle window, bool show)
{
    return Table().Show(window, show);
}

bool MoveWindow(Handle window, const Rect& rect)
{
    return Table().Move(window, rect);
}

bool SetWindowStyle(Handle window, uint32_t style)
{
    return Table().SetStyle(window, style);
}

Rect GetWindowRect(Handle window)
{
    WindowInfo info;
    return Table().Info(window, &info) ? info.rect : Rect{};
}

bool InvalidateWindow(Handle window)
{
    // Only a window the table still knows has a queue; any other answers false.
    auto queue = Table().QueueOf(window);
    if (!queue)
        return false;
    queue->Invalidate(window);
    return true;
}

Surface* BeginPaint(Handle window)
{
    // Validating first clears the pending paint, so no second paint message comes while this one
    // is drawn; the surface lookup does not depend on the queue lookup succeeding.
    if (auto queue = Table().QueueOf(window))
        queue->Validate(window);
    return Table().SurfaceOf(window);
}

void EndPaint(Handle window)
{
    if (Surface* s = Table().SurfaceOf(window))
        s->Touch();
}

Surface* GetWindowSurface(Handle window)
{
    return Table().SurfaceOf(window);
}

Handle FindWindow(const std::u16string* className, const std::u16string* title)
{
    // A local window wins over a remote one with the same class and title; a remote match comes
    // back as a handle from RemoteHandles, which the later calls recognise.
    if (Handle local = Table().Find(className, title))
        return local;
    RemoteWindow remote;
    if (!WindowRegistry::Instance().Find(className, title, &remote))
        return nullptr;
    return RemoteHandles::Instance().Add(remote);
}

bool SetForegroundWindow(Handle window)
{
    RemoteWindow remote;
    // Remote handles are looked up first; only a handle RemoteHandles does not know reaches the
    // table.
    if (RemoteHandles::Instance().Lookup(window, &remote))
        return WindowRegistry::Instance().BringForward(remote);
    return Table().SetForeground(window);
}

Handle GetForegroundWindow()
{
    return Table().Foreground();
}

bool CloseWindowAndWait(Handle window, uint32_t timeoutMs)
{
    RemoteWindow remote;
    if (RemoteHandles::Instance().Lookup(window, &remote))
        return WindowRegistry::Instance().CloseAndWait(remote, timeoutMs);
    if (!Table().Exists(window))
        return true;
    // The close is sent, not posted, so the procedure has run before existence is checked again
    // (DefWindowProc destroys on close); a procedure that keeps the window gives false.
    SendMessage(window, MsgClose, 0, 0);
    return !Table().Exists(window);
}

bool PostMessage(Handle window, uint32_t msg, WParam wparam, LParam lparam)
{
    // A null window posts a thread message with no window to the caller's own queue.
    if (!window)
        return OwnQueue().Post(Message{nullptr, msg, wparam, lparam, 0});
    RemoteWindow remote;
    if (RemoteHandles::Instance().Lookup(window, &remote))
        return WindowRegistry::Instance().Post(remote, msg, wparam, lparam);
    auto queue = Table().QueueOf(window);
    // The handle goes through the table's number form and back, so the queued message carries the
    // table's form of it rather than the caller's value; posted messages carry time 0.
    return queue && queue->Post(Message{WindowTable::ToHandle(WindowTable::ToNumber(window)), msg, wparam, lparam, 0});
}

bool PostThreadMessage(uint32_t threadId, uint32_t msg, WParam wparam, LParam lparam)
{
    auto queue = MessageQueue::ForThread(threadId);
    return queue && queue->Post(Message{nullptr, msg, wparam, lparam, 0});
}

bool PostInputMessage(Handle window, uint32_t msg, WParam wparam, LParam lparam)
{
    auto queue = Table().QueueOf(window);
    return queue && queue->PostInput(Message{window, msg, wparam, lparam, 0});
}

Result SendMessage(Handle window, uint32_t msg, WParam wparam, LParam lparam)
{
    auto queue = Table().QueueOf(window);
    if (!queue)
        return 0;
    Message m{WindowTable::ToHandle(WindowTable::ToNumber(window)), msg, wparam, lparam, TickCount()};
    auto own = MessageQueue::ForCurrentThread();
    // Same queue means same thread, so the procedure is called directly instead of waiting on its
    // own queue.
    if (queue == own)
        return Table().Call(m);
    return queue->SendFrom(*own, m);
}

bool GetMessage(Message* out, Handle filter, uint32_t first, uint32_t last)
{
    return OwnQueue().Get(out, filter, first, last);
}

bool PeekMessage(Message* out, Handle filter, uint32_t first, uint32_t last, uint32_t flags)
{
    return OwnQueue().Peek(out, filter, first, last, flags);
}

Result DispatchMessage(const Message& msg)
{
    // A timer message with a procedure in lparam calls that procedure with the window, the timer
    // id from wparam and the current ticks, and reaches neither the backend nor the window
    // procedure.
    if (msg.msg == MsgTimer && msg.lparam) {
        reinterpret_cast<TimerProc>(msg.lparam)(msg.window, MsgTimer, msg.wparam, TickCount());
        return 0;
    }
    // The backend hears of each message that gets past the timer check before the null-window
    // check, so thread messages are counted too; the headless waitmsg step depends on these
    // counts.
    GetBackend().OnDispatched(msg);
    if (!msg.window)
        return 0;
    Result r = Table().Call(msg);
    // A paint the procedure did not take is taken here, or it would come back forever.
    if (msg.msg == MsgPaint)
        if (auto queue = Table().QueueOf(msg.window))
            queue->Validate(msg.window);
    return r;
}

bool TranslateMessage(const Message&)
{
    return false;
}

void PostQuitMessage(int exitCode)
{
    OwnQueue().PostQuit(exitCode);
}

Result DefWindowProc(Handle window, uint32_t msg, WParam, LParam)
{
    if (msg == MsgClose)
        DestroyWindow(window);
    return 0;
}

uintptr_t SetTimer(Handle window, uintptr_t id, uint32_t periodMs, TimerProc proc)
{
    // Thread timers go on the caller's own queue with no window; window timers go on the owner's
    // queue, and an unknown window answers id 0.
    if (!window)
        return OwnQueue().SetTimer(nullptr, id, periodMs, proc);
    auto queue = Table().QueueOf(window);
    return queue ? queue->SetTimer(WindowTable::ToHandle(WindowTable::ToNumber(window)), id, periodMs, proc) : 0;
}

bool KillTimer(Handle window, uintptr_t id)
{
    if (!window)
        return OwnQueue().KillTimer(nullptr, id);
    auto queue = Table().QueueOf(window);
    return queue && queue->KillTimer(WindowTable::ToHandle(WindowTable::ToNumber(window)), id);
}

Handle SetFocus(Handle window)
{
    return Table().SetFocus(window);
}

Handle GetFocus()
{
    return Table().Focus();
}

}  // namespace plat
