// Turns the display's keys, pen and typed text into input messages for the
// right window: keys and text to the focused window (else the foreground one),
// the pen to the window under it, which keeps it until the pen is lifted.
#pragma once

#include "PlatformTypes.h"

#include <mutex>
#include <string>

namespace plat {

enum class PenAction { Down, Move, Up };

class InputRouter {
public:
    static InputRouter& Instance();

    bool Key(uint32_t virtualKey, bool down);
    bool Pen(PenAction action, int32_t x, int32_t y);  // screen coordinates
    bool Text(const std::u16string& text);
    void Reset();

private:
    static Handle KeyTarget();

    std::mutex m_mutex;
    Handle m_capture = nullptr;
};

}  // namespace plat
