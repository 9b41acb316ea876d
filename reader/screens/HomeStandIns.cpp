/*
 * A plain white content board with a 12-size label near its top left, standing in on the home
 * screen; it is fixed at 228 x 254 and its PaintRect redraws the whole of it.
 */
#include "HomeStandIns.h"

#include "DrawHelpers.h"
#include "HomeCommon.h"
#include "KVScreenImage.h"

namespace {

void DrawLabel(KVScreenImage* surface, int32_t x, int32_t y, const std::u16string& label)
{
    const TextStyle style = home::Style(12, 65, 80, 123);
    surface->DrawString(x, y, label.c_str(), &style);
}

}  // namespace

ContentStandIn::ContentStandIn(uint32_t id, const char16_t* label) : UIBoard(id, 228, 254, 0, 0), m_label(label)
{
    SetSize(228, 254);
    SetTabStop(0);
}

void ContentStandIn::Draw(KVScreenImage* surface, int32_t originX, int32_t originY)
{
    if (!surface)
        return;
    const Rect r = GetRect();
    // The fill is inset 1 pixel at the left and 2 at the top and is 3 pixels smaller in each size,
    // so the edge of the area around it stays visible.
    surface->FillRect(Rect{originX + r.x + 1, originY + r.y + 2, r.w - 3, r.h - 3}, home::Rgb(255, 255, 255));
    DrawLabel(surface, originX + r.x + 12, originY + r.y + 20, m_label);
}
