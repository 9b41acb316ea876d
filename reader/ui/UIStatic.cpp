#include "UIStatic.h"

UIStatic::UIStatic(ShowInterface* inner, uint32_t id, int32_t w, int32_t h) : UIBase(id), m_inner(inner)
{
    SetSize(w, h);
    InitEnabled(0);
}

void UIStatic::PaintRect(const Painter& painter)
{
    if (!m_inner)
        return;
    // The background lies at its board's corner: the page is painted from the same place.
    m_inner->ShowRect(painter);
}

void UIStatic::Draw(const Painter& painter)
{
    if (!m_inner)
        return;
    // The page's whole paint takes the place of the board the control stands on, and keeps
    // the part being redrawn: the page draws past the static at fixed places of the screen.
    const Rect r = GetRect();
    m_inner->Show(painter.Into(Rect{-r.x, -r.y, r.w, r.h}));
}
