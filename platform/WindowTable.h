// The windows of this process: classes, top-level windows with their surface,
// child windows (edit boxes), focus and foreground. Each window belongs to the
// thread that made it; its procedure is only ever called on that thread.
#pragma once

#include "PlatformTypes.h"
#include "Surface.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace plat {

class MessageQueue;

struct WindowInfo {
    std::u16string className;
    std::u16string text;  // title of a top-level window, contents of an edit box
    uint32_t style = 0;
    Rect rect;
    Handle parent = nullptr;
    uintptr_t childId = 0;
    bool visible = false;
    uint32_t threadId = 0;
};

class WindowTable {
public:
    static WindowTable& Instance();

    bool RegisterClass(const std::u16string& className, WindowProc proc);
    bool IsClassRegistered(const std::u16string& className);
    // Creates a window on the calling thread and sends it the create message; a
    // window without parent is top-level and gets a surface of the screen's size.
    Handle Create(const std::u16string& className, const std::u16string& title, uint32_t style, const Rect& rect,
                  Handle parent, uintptr_t childId);
    // Only the owning thread may destroy a window; children go with it.
    bool Destroy(Handle window);

    // Calls the window's procedure on this thread; 0 for a window that is gone.
    Result Call(const Message& msg);
    bool Exists(Handle window);
    bool Info(Handle window, WindowInfo* out);
    std::shared_ptr<MessageQueue> QueueOf(Handle window);
    // Top-level window of this process by class and title (null = any).
    Handle Find(const std::u16string* className, const std::u16string* title);
    std::vector<Handle> Children(Handle parent);
    std::vector<Handle> TopLevelWindows();

    bool SetText(Handle window, const std::u16string& text);
    bool SetStyle(Handle window, uint32_t style);
    bool Move(Handle window, const Rect& rect);
    bool Show(Handle window, bool visible);
    // The surface of a top-level window (children draw into their parent's frame).
    Surface* SurfaceOf(Handle window);

    Handle Focus();
    // Moves the keyboard focus, telling both windows; answers the previous focus.
    Handle SetFocus(Handle window);
    Handle Foreground();
    bool SetForeground(Handle window);
    // Child window under a point of a top-level window, else the window itself.
    Handle HitTest(Handle topLevel, int32_t x, int32_t y);

    // Drops every window and class (tests).
    void ResetForTests();

    // Handles carry a number with the low two bits clear; callers may set them.
    static Handle ToHandle(uint32_t number);
    static uint32_t ToNumber(Handle window);

private:
    struct Window {
        WindowInfo info;
        WindowProc proc = nullptr;
        std::unique_ptr<Surface> surface;
        std::shared_ptr<MessageQueue> queue;
    };

    Window* Lookup(Handle window);  // with m_mutex held

    std::recursive_mutex m_mutex;
    std::map<std::u16string, WindowProc> m_classes;
    std::map<uint32_t, std::unique_ptr<Window>> m_windows;
    uint32_t m_nextNumber = 1;
    Handle m_focus = nullptr;
    Handle m_foreground = nullptr;
};

}  // namespace plat
