/*
 * Keeps this process's window classes and windows in maps under one recursive mutex, and ties each
 * window's lifetime to the registry and the backend. Create stores the window and sends the create
 * message; for a top-level window it then asks the backend and publishes the window through
 * WindowRegistry. Destroy undoes this, handling children after the destroy message. Handles are
 * window numbers shifted left by two, and every lookup strips the low two bits. Window procedures
 * and backend calls run after the lock is released, so a procedure may call back into the table.
 */
#include "WindowTable.h"

#include "Backend.h"
#include "MessageQueue.h"
#include "PlatformSync.h"
#include "WindowRegistry.h"

#include <algorithm>

namespace plat {

namespace {

// Handles 8, 9, 10 and 11 all name window number 8.
constexpr uint32_t kNumberMask = ~3u;

// Tells a window about a focus change, after the table's lock is released.
void Tell(Handle window, uint32_t msg, Handle other)
{
    if (window)
        WindowTable::Instance().Call(Message{window, msg, reinterpret_cast<WParam>(other), 0, 0});
}

bool IsEditClass(const std::u16string& name)
{
    // Only these two spellings count, so focus on a class named any other way does not tell the
    // backend an edit box has focus.
    return name == u"edit" || name == u"EDIT";
}

}  // namespace

WindowTable& WindowTable::Instance()
{
    static WindowTable table;
    return table;
}

Handle WindowTable::ToHandle(uint32_t number)
{
    // The number becomes the pointer value itself, so number 4 is handle 4. No window number is 0,
    // which stays free for null.
    return reinterpret_cast<Handle>(static_cast<uintptr_t>(number));
}

uint32_t WindowTable::ToNumber(Handle window)
{
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(window)) & kNumberMask;
}

WindowTable::Window* WindowTable::Lookup(Handle window)
{
    // Flag bits in the handle are ignored through ToNumber.
    auto it = m_windows.find(ToNumber(window));
    return it == m_windows.end() ? nullptr : it->second.get();
}

bool WindowTable::RegisterClass(const std::u16string& className, WindowProc proc)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // Empty names, null procedures and names already registered are refused; the first
    // registration of a name stays.
    if (className.empty() || !proc || m_classes.count(className))
        return false;
    m_classes[className] = proc;
    return true;
}

bool WindowTable::IsClassRegistered(const std::u16string& className)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_classes.count(className) != 0;
}

Handle WindowTable::Create(const std::u16string& className, const std::u16string& title, uint32_t style,
                           const Rect& rect, Handle parent, uintptr_t childId)
{
    // Taken before the lock: the window belongs to this thread's queue, and its thread id is
    // recorded for Destroy's owner check.
    auto queue = MessageQueue::ForCurrentThread();
    Handle handle = nullptr;
    bool topLevel = false;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        auto cls = m_classes.find(className);
        // A parent, when given, must still exist.
        if (cls == m_classes.end() || (parent && !Lookup(parent)))
            return nullptr;
        auto w = std::make_unique<Window>();
        w->proc = cls->second;
        w->queue = queue;
        w->info = WindowInfo{className, title, style, rect, parent, childId, (style & StyleVisible) != 0,
                             queue->ThreadId()};
        topLevel = !parent;
        if (topLevel) {
            Size screen = ScreenSize();
            // A top-level window always covers the phone's whole screen.
            w->info.rect = Rect{0, 0, screen.cx, screen.cy};
            w->surface = std::make_unique<Surface>(screen.cx, screen.cy, Color{255, 255, 255});
        }
        // Numbers start at 4 and step by 4 (1<<2, 2<<2, ...) and are never reused, even after
        // ResetForTests, so an old handle cannot name a newer window.
        uint32_t number = (m_nextNumber++) << 2;
        handle = ToHandle(number);
        m_windows[number] = std::move(w);
        // Only the first top-level window becomes foreground by itself; later ones need
        // SetForeground.
        if (topLevel && !m_foreground)
            m_foreground = handle;
    }
    // Sent without the lock. A procedure that answers -1 vetoes creation, and the window is
    // destroyed again (receiving the destroy message) before null is returned.
    if (Call(Message{handle, MsgCreate, 0, 0, 0}) == -1) {
        Destroy(handle);
        return nullptr;
    }
    if (topLevel) {
        if (!GetBackend().OnTopLevelCreated(handle, *queue)) {
            Destroy(handle);
            return nullptr;
        }
        // Published only after the backend has accepted the window, so other processes never list
        // a window that failed.
        WindowRegistry::Instance().Register(handle, className, title);
        queue->Invalidate(handle);
    }
    return handle;
}

bool WindowTable::Destroy(Handle window)
{
    bool topLevel;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        Window* w = Lookup(window);
        // Windows of other threads and unknown handles are refused.
        if (!w || w->info.threadId != CurrentThreadId())
            return false;
        topLevel = !w->info.parent;
    }
    Call(Message{window, MsgDestroy, 0, 0, 0});
    // Children are collected after the destroy message, so children the handler created are
    // destroyed too, each getting its own destroy message.
    for (Handle child : Children(window))
        Destroy(child);
    std::shared_ptr<MessageQueue> queue;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        auto it = m_windows.find(ToNumber(window));
        if (it == m_windows.end())
            return true;  // destroyed again from its own destroy handler
        queue = it->second->queue;
        m_windows.erase(it);
        // Focus and foreground are cleared without kill-focus or activate messages.
        if (m_focus == window)
            m_focus = nullptr;
        if (m_foreground == window)
            m_foreground = nullptr;
    }
    // Runs outside the lock; the queue stays alive through the shared pointer taken above.
    queue->ForgetWindow(window);
    if (topLevel) {
        // Top-level windows leave the registry, which stops its listener along with the last one.
        WindowRegistry::Instance().Unregister(window);
        GetBackend().OnTopLevelDestroyed(window);
    }
    return true;
}

Result WindowTable::Call(const Message& msg)
{
    WindowProc proc = nullptr;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        Window* w = Lookup(msg.window);
        if (w)
            proc = w->proc;
    }
    // The procedure runs without the lock and receives the handle with flag bits cleared, so
    // handle 9 arrives as 8.
    return proc ? proc(ToHandle(ToNumber(msg.window)), msg.msg, msg.wparam, msg.lparam) : 0;
}

bool WindowTable::Exists(Handle window)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return Lookup(window) != nullptr;
}

bool WindowTable::Info(Handle window, WindowInfo* out)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    Window* w = Lookup(window);
    if (!w)
        return false;
    if (out)
        *out = w->info;
    return true;
}

std::shared_ptr<MessageQueue> WindowTable::QueueOf(Handle window)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    Window* w = Lookup(window);
    return w ? w->queue : nullptr;
}

Handle WindowTable::Find(const std::u16string* className, const std::u16string* title)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // The map is ordered by number, so the oldest matching top-level window wins.
    for (auto& [number, w] : m_windows) {
        if (w->info.parent)
            continue;
        if ((!className || w->info.className == *className) && (!title || w->info.text == *title))
            return ToHandle(number);
    }
    return nullptr;
}

std::vector<Handle> WindowTable::Children(Handle parent)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    std::vector<Handle> out;
    // Only direct children are returned. Numbers are compared, so a parent handle with flag bits
    // still matches.
    for (auto& [number, w] : m_windows)
        if (w->info.parent && ToNumber(w->info.parent) == ToNumber(parent))
            out.push_back(ToHandle(number));
    return out;
}

std::vector<Handle> WindowTable::TopLevelWindows()
{
    return Children(nullptr);
}

bool WindowTable::SetText(Handle window, const std::u16string& text)
{
    WindowInfo info;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        Window* w = Lookup(window);
        if (!w)
            return false;
        w->info.text = text;
        info = w->info;
    }
    // A top-level window's entry is rewritten so that other processes see the new title; this
    // happens after the table lock is released.
    if (!info.parent)
        WindowRegistry::Instance().Register(window, info.className, text);
    return true;
}

bool WindowTable::SetStyle(Handle window, uint32_t style)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    Window* w = Lookup(window);
    if (!w)
        return false;
    w->info.style = style;
    return true;
}

bool WindowTable::Move(Handle window, const Rect& rect)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    Window* w = Lookup(window);
    // Top-level windows stay over the whole screen.
    if (!w || !w->info.parent)
        return w != nullptr;
    w->info.rect = rect;
    return true;
}

bool WindowTable::Show(Handle window, bool visible)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    Window* w = Lookup(window);
    if (!w)
        return false;
    // Answers the earlier visibility, not success.
    bool was = w->info.visible;
    w->info.visible = visible;
    return was;
}

Surface* WindowTable::SurfaceOf(Handle window)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    Window* w = Lookup(window);
    // Null for child windows. The surface is owned by its window and is freed when that window is
    // destroyed.
    return w ? w->surface.get() : nullptr;
}

Handle WindowTable::Focus()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_focus;
}

Handle WindowTable::SetFocus(Handle window)
{
    Handle previous;
    bool editNow = false;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        // A null window clears the focus; an unknown window leaves the focus as it is and returns
        // null.
        Window* w = window ? Lookup(window) : nullptr;
        if (window && !w)
            return nullptr;
        previous = m_focus;
        // No messages are sent when the focus does not change.
        if (previous == window)
            return previous;
        m_focus = window;
        editNow = w && IsEditClass(w->info.className);
    }
    // Kill-focus reaches the old window before set-focus reaches the new one, and each message
    // carries the other window's handle.
    Tell(previous, MsgKillFocus, window);
    Tell(window, MsgSetFocus, previous);
    // The backend is told on every change, so it hears false when focus leaves an edit box or is
    // cleared.
    GetBackend().OnEditFocus(editNow);
    return previous;
}

Handle WindowTable::Foreground()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_foreground;
}

bool WindowTable::SetForeground(Handle window)
{
    std::shared_ptr<MessageQueue> queue;
    Handle h;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        Window* w = Lookup(window);
        // Only top-level windows of this process can become foreground.
        if (!w || w->info.parent)
            return false;
        h = ToHandle(ToNumber(window));
        m_foreground = h;
        queue = w->queue;
    }
    // The backend hears of the change before the activate message is posted. The return value is
    // whether posting succeeded.
    GetBackend().OnForeground(h);
    // The window learns of it on its own thread, like any activation.
    return queue->Post(Message{h, MsgActivate, 1, 0, 0});
}

Handle WindowTable::HitTest(Handle topLevel, int32_t x, int32_t y)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // Returns the first visible child, in number order, whose rect contains the point; among
    // overlapping children the lower number wins.
    for (auto& [number, w] : m_windows)
        if (w->info.parent && ToNumber(w->info.parent) == ToNumber(topLevel) && w->info.visible &&
            w->info.rect.Contains(x, y))
            return ToHandle(number);
    return topLevel;
}

void WindowTable::ResetForTests()
{
    std::vector<Handle> all;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        // Only top-level windows are collected; Destroy takes their children along.
        for (auto& [number, w] : m_windows)
            if (!w->info.parent)
                all.push_back(ToHandle(number));
    }
    for (Handle h : all)
        Destroy(h);
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        // Windows, classes, focus and foreground are dropped, but m_nextNumber keeps counting.
        m_windows.clear();
        m_classes.clear();
        m_focus = nullptr;
        m_foreground = nullptr;
    }
    // Windows of other threads cannot be destroyed from here; they leave the registry anyway.
    for (Handle h : all)
        WindowRegistry::Instance().Unregister(h);
}

}  // namespace plat
