// The window and message calls the programs use: classes and windows, posting,
// sending, getting and dispatching messages, timers, focus, paint, and windows
// of other processes (found through the per-user registry).
#pragma once

#include "PlatformTypes.h"
#include "Surface.h"

#include <string>

namespace plat {

bool RegisterWindowClass(const std::u16string& className, WindowProc proc);
// A window without parent covers the screen; "edit" makes an edit box (EditBox.h).
Handle CreateWindow(const std::u16string& className, const std::u16string& title, uint32_t style,
                    const Rect& rect = Rect{}, Handle parent = nullptr, uintptr_t childId = 0);
bool DestroyWindow(Handle window);
bool IsWindow(Handle window);
bool SetWindowText(Handle window, const std::u16string& text);
std::u16string GetWindowText(Handle window);
bool ShowWindow(Handle window, bool show);  // answers whether it was visible
bool MoveWindow(Handle window, const Rect& rect);
bool SetWindowStyle(Handle window, uint32_t style);
Rect GetWindowRect(Handle window);

// Marks the whole window for a paint message.
bool InvalidateWindow(Handle window);
// Begin paint validates the window and answers its surface; end paint shows it.
Surface* BeginPaint(Handle window);
void EndPaint(Handle window);
// The window's own surface (the "window DC"); null for a child or a window of another process.
Surface* GetWindowSurface(Handle window);

// Searches this process first, then the registry. A window of another process
// comes back as a handle that post, foreground and close-and-wait accept.
Handle FindWindow(const std::u16string* className, const std::u16string* title);
// The low bits of the handle may be set (they are ignored).
bool SetForegroundWindow(Handle window);
Handle GetForegroundWindow();
// Posts the close message; for a window of another process also waits until that
// process has ended (at most timeoutMs). Answers true when the window is gone.
bool CloseWindowAndWait(Handle window, uint32_t timeoutMs);

// Window null: the calling thread's queue.
bool PostMessage(Handle window, uint32_t msg, WParam wparam, LParam lparam);
bool PostThreadMessage(uint32_t threadId, uint32_t msg, WParam wparam, LParam lparam);
// Input goes behind every posted message (the display backends use this).
bool PostInputMessage(Handle window, uint32_t msg, WParam wparam, LParam lparam);
// Calls the procedure directly on the window's own thread; from another thread,
// blocks until that thread has handled it. 0 for a window that is gone.
Result SendMessage(Handle window, uint32_t msg, WParam wparam, LParam lparam);
// Blocks for a message; false when it is the quit message (its wparam is the exit code).
bool GetMessage(Message* out, Handle filter = nullptr, uint32_t first = 0, uint32_t last = 0);
bool PeekMessage(Message* out, Handle filter, uint32_t first, uint32_t last, uint32_t flags);
Result DispatchMessage(const Message& msg);
// Typed text arrives as character messages already; nothing is left to translate.
bool TranslateMessage(const Message& msg);
void PostQuitMessage(int exitCode);
// Default handling: close destroys the window; everything else answers 0.
Result DefWindowProc(Handle window, uint32_t msg, WParam wparam, LParam lparam);

// Window timers post the timer message (or call proc); thread timers (window
// null) call proc on this thread and get their id from the queue. Answers the id.
uintptr_t SetTimer(Handle window, uintptr_t id, uint32_t periodMs, TimerProc proc = nullptr);
bool KillTimer(Handle window, uintptr_t id);

Handle SetFocus(Handle window);
Handle GetFocus();

}  // namespace plat
