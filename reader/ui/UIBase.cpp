/*
 * Implements the behaviour every control shares: geometry and flag setters, the hooks those
 * setters call, repaint requests passed to the parent board, and the routing of notifications. The
 * flag setters answer the old value. SetFocus runs OnFocusChanged before it notifies, so the
 * control's repaint is requested before any listener hears of the change. Notify tries the
 * control's own listener, then each board's listener up the parent chain, and finally posts to the
 * UI queue. A control without a parent cannot get anything repainted.
 */
#include "UIBase.h"

#include "KVScreenImage.h"
#include "MainWindow.h"
#include "UIBoard.h"
#include "UINotifyCodes.h"
#include "UIUserMsgHandle.h"

UIBase::UIBase(uint32_t id) : m_id(id) {}

UIBase::~UIBase() = default;

void UIBase::Invalidate()
{
    // The area is in the control's own coordinates, so (0, 0) is its top-left corner;
    // InvalidateArea adds the rectangle's position for the parent.
    InvalidateArea(0, 0, m_rect.w, m_rect.h);
}

Rect UIBase::PaintArea() const
{
    return Rect{0, 0, m_rect.w, m_rect.h};
}

void UIBase::OnFocusChanged(int)
{
    Invalidate();
}

void UIBase::OnEnabledChanged(int) {}

void UIBase::OnStateChanged(int) {}

void UIBase::SetOrigin(int32_t x, int32_t y)
{
    m_originX = x;
    m_originY = y;
}

void UIBase::SetScreen(KVScreenImage* surface)
{
    m_surface = surface;
}

void UIBase::SetPosition(int32_t x, int32_t y)
{
    m_rect.x = x;
    m_rect.y = y;
}

void UIBase::SetSize(int32_t w, int32_t h)
{
    m_rect.w = w;
    m_rect.h = h;
}

int UIBase::SetVisible(int visible, int repaint)
{
    const int old = m_visible;
    m_visible = visible;
    // With repaint zero only the flag changes and nothing is asked to repaint.
    if (repaint)
        Invalidate();
    return old;
}

int UIBase::SetEnabled(int enabled)
{
    const int old = m_enabled;
    m_enabled = enabled;
    OnEnabledChanged(enabled);
    return old;
}

int UIBase::SetState(int flag)
{
    const int old = m_remembered;
    m_remembered = flag;
    OnStateChanged(flag);
    return old;
}

int UIBase::SetFocus(int focused)
{
    const int old = m_focused;
    m_focused = focused;
    OnFocusChanged(focused);
    Notify(focused ? kNotifyFocusGained : kNotifyFocusLost, m_id, 0, 0);
    return old;
}

void UIBase::InvalidateArea(int32_t rx, int32_t ry, int32_t rw, int32_t rh)
{
    // A control at (10, 20) invalidating (0, 0, 5, 5) asks its parent for (10, 20, 5, 5). With no
    // parent the request is dropped.
    if (m_parent)
        m_parent->InvalidateRect(m_rect.x + rx, m_rect.y + ry, rw, rh);
}

int UIBase::Notify(uint32_t code, uint32_t id, uint32_t a, uint32_t b)
{
    // The control's own listener has the last word, whatever it answers.
    if (m_listener)
        return m_listener->HandleUserMsg(code, id, a, b);
    // A board listener that answers 0 passes the message on to the next board up. Boards without a
    // listener are skipped.
    for (UIBoard* board = m_parent; board; board = board->GetParent()) {
        UIUserMsgHandle* listener = board->GetListener();
        if (!listener)
            continue;
        if (const int answer = listener->HandleUserMsg(code, id, a, b))
            return answer;
    }
    // Nobody on the screen took it: the registered handler gets it through the queue.
    PostUiMessage(code, id, a);
    return 0;
}

Painter UIBase::WholePainter(KVScreenImage& surface) const
{
    // The clip starts at (-x, -y), which is the surface's corner in the control's coordinates, and
    // spans the whole surface. For example, a control at (30, 40) on a 240x320 surface gets the
    // clip (-30, -40, 240, 320).
    return Painter(surface, LayoutPoint{m_rect.x, m_rect.y},
                   Rect{-m_rect.x, -m_rect.y, surface.GetWidth(), surface.GetHeight()});
}
