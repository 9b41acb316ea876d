/*
 * Routes display input to windows as input messages. Keys and text go to the focused window when
 * it still exists, else to the foreground window. The pen target is hit-tested on Down and kept in
 * m_capture, under the mutex, until Up. Reset clears the capture.
 */
#include "InputRouter.h"

#include "WindowTable.h"
#include "Windowing.h"

namespace plat {

InputRouter& InputRouter::Instance()
{
    static InputRouter router;
    return router;
}

Handle InputRouter::KeyTarget()
{
    Handle focus = GetFocus();
    return focus && IsWindow(focus) ? focus : GetForegroundWindow();
}

bool InputRouter::Key(uint32_t virtualKey, bool down)
{
    Handle target = KeyTarget();
    // Virtual key codes pass through as the message's wParam, and lParam is always 0.
    return target && PostInputMessage(target, down ? MsgKeyDown : MsgKeyUp, virtualKey, 0);
}

bool InputRouter::Text(const std::u16string& text)
{
    Handle target = KeyTarget();
    if (!target)
        return false;
    for (char16_t c : text)
        PostInputMessage(target, MsgChar, c, 0);
    return true;
}

bool InputRouter::Pen(PenAction action, int32_t x, int32_t y)
{
    Handle top = GetForegroundWindow();
    if (!top)
        return false;
    Handle target;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A new hit test runs on Down, or when there is no live capture, so a Move or Up after the
        // captured window died goes to whatever is under the pen.
        if (action == PenAction::Down || !m_capture || !IsWindow(m_capture))
            m_capture = WindowTable::Instance().HitTest(top, x, y);
        target = m_capture;
        if (action == PenAction::Up)
            m_capture = nullptr;
    }
    // A child sees the pen in its own coordinates.
    WindowInfo info;
    // Only children are shifted; for example, screen point (50,40) over a child at (10,20) becomes
    // (40,20).
    if (WindowTable::Instance().Info(target, &info) && info.parent) {
        x -= info.rect.x;
        y -= info.rect.y;
    }
    uint32_t msg = action == PenAction::Down ? MsgLButtonDown : action == PenAction::Move ? MsgMouseMove : MsgLButtonUp;
    // wParam is 1 while the pen is pressed (Down and Move) and 0 on Up.
    return PostInputMessage(target, msg, action == PenAction::Up ? 0 : 1, MakeLParam(x, y));
}

void InputRouter::Reset()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_capture = nullptr;
}

}  // namespace plat
