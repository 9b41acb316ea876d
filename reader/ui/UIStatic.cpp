#include "UIStatic.h"

UIStatic::UIStatic(ShowInterface* inner, uint32_t id, int32_t w, int32_t h) : UIBase(id), m_inner(inner)
{
    SetSize(w, h);
    InitEnabled(0);
}

void UIStatic::Paint(const Painter& painter)
{
    if (!m_inner)
        return;
    // The background lies at its board's corner: the page is painted from the same place.
    m_inner->ShowRect(painter);
}

void UIStatic::Draw(KVScreenImage* surface, int32_t originX, int32_t originY)
{
    if (m_inner)
        m_inner->Show(Painter(surface, LayoutPoint{originX, originY}, Rect{0, 0, GetRect().w, GetRect().h}));
}
