// The display behind the windows: a real SDL window or the headless virtual
// display. Chosen once per process by QUILLORA_BACKEND.
#pragma once

#include "PlatformTypes.h"
#include "Surface.h"

#include <memory>
#include <string>

namespace plat {

class MessageQueue;

class Backend {
public:
    virtual ~Backend() = default;
    virtual std::string Name() const = 0;

    // A top-level window was made on the calling thread (that thread's queue given). False
    // when it cannot be shown (the display is gone): the window is not made.
    virtual bool OnTopLevelCreated(Handle window, MessageQueue& queue) = 0;
    virtual void OnTopLevelDestroyed(Handle window) = 0;
    virtual void OnForeground(Handle window) = 0;
    // An edit box got or lost the keyboard focus (the real display starts typed text).
    virtual void OnEditFocus(bool focused) = 0;
    // Answers the pressed button's number; style and answers as MessageBoxAnswer.
    virtual int ShowMessageBox(const std::u16string& text, const std::u16string& caption, uint32_t style) = 0;
    // Every dispatched message passes here (the headless script waits on them).
    virtual void OnDispatched(const Message&) {}
};

// The process's backend, made on first use from QUILLORA_BACKEND.
Backend& GetBackend();
// Replaces the backend ("headless" or "sdl"); tests call this before making windows.
void SelectBackend(const std::string& name);
// "sdl" when a display is there, else "headless"; QUILLORA_BACKEND overrides.
std::string DefaultBackendName();

// The phone's screen: every top-level window covers it.
void SetScreenSize(int32_t width, int32_t height);
Size ScreenSize();

// The picture of a top-level window as shown: its surface with the visible edit boxes on top.
Surface ComposeFrame(Handle window);

}  // namespace plat
