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
    // The page's whole paint still takes the place of the board the control stands on.
    const Rect r = GetRect();
    const Painter board = painter.Into(Rect{-r.x, -r.y, r.w, r.h});
    m_inner->Show(board.Surface(), board.Origin().x, board.Origin().y);
}
