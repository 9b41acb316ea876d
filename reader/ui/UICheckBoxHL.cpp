#include "UICheckBoxHL.h"

#include "ControlPaint.h"
#include "EventCodes.h"
#include "KVImage.h"
#include "KVScreenImage.h"
#include "UINotifyCodes.h"

#include <algorithm>

namespace {

constexpr uint32_t kFocusFill = MakeColour(132, 188, 255);
constexpr TextStyle kLabelStyle{12, 0, 17, 17, 17, 0};
constexpr int32_t kLabelTop = 3;
constexpr int32_t kLabelGap = 2;

}  // namespace

UICheckBoxHL::UICheckBoxHL(uint32_t id, int32_t w, int32_t h) : UIBase(id), m_width(uint32_t(w)), m_height(uint32_t(h))
{
    SetSize(w, h);
}

void UICheckBoxHL::SetContent(const ImageCell* imageA, const ImageCell* imageB, const ImageCell* mask,
                              const char16_t* label1, const char16_t* label2)
{
    m_imageA = imageA;
    m_imageB = imageB;
    m_mask = mask;
    m_label1 = label1 ? label1 : u"";
    m_label2 = label2 ? label2 : u"";
}

void UICheckBoxHL::SetState(uint16_t state)
{
    if (state > 1 || state == m_state)
        return;
    m_state = state;
    Invalidate();
}

void UICheckBoxHL::Paint(const Painter& painter)
{
    KVScreenImage* surface = painter.Surface();
    if (!surface)
        return;
    const Rect r = GetRect();
    const int32_t x = painter.Origin().x;
    const int32_t y = painter.Origin().y;
    if (IsFocused())
        surface->FillRect(Rect{x, y, r.w, r.h}, kFocusFill);
    const ImageCell* left = m_state == 0 ? m_imageA : m_imageB;
    const ImageCell* right = m_state == 0 ? m_imageB : m_imageA;
    // The second option stands at the middle, unless the first label runs past it: then it
    // follows that label, so neither choice hides the other's text.
    int32_t rightX = x + r.w / 2;
    m_label1X = int16_t(x + CellWidth(m_imageB));
    plat::Size first{};
    if (!m_label1.empty() &&
        surface->MeasureText(m_label1.c_str(), 0, uint32_t(m_label1.size()), &kLabelStyle, &first))
        rightX = std::max(rightX, m_label1X + first.cx + kLabelGap);
    DrawCellAt(surface, left, m_mask, x, y);
    DrawCellAt(surface, right, m_mask, rightX, y);
    m_secondX = int16_t(rightX - x);
    m_label2X = int16_t(rightX + CellWidth(m_imageA));
    surface->DrawString(m_label1X, y + kLabelTop, m_label1.c_str(), &kLabelStyle);
    surface->DrawString(m_label2X, y + kLabelTop, m_label2.c_str(), &kLabelStyle);
}

// A full repaint of the board shows the toggle as its partial repaint does.
void UICheckBoxHL::Draw(KVScreenImage* surface, int32_t originX, int32_t originY)
{
    Paint(WholePainter(surface, originX, originY));
}

void UICheckBoxHL::ChangeState(uint16_t state)
{
    if (state == m_state)
        return;
    m_state = state;
    Invalidate();
    Notify(kNotifyToggleChanged, GetId(), m_state, 0);
}

int UICheckBoxHL::HandleEvent(uint32_t code, int32_t p1, int32_t, uint32_t)
{
    if (code == kEventPenUp) {
        // A tap picks the side it falls on, as painted: a long first label is the left's.
        ChangeState(p1 > (m_secondX >= 0 ? m_secondX : GetRect().w / 2) ? 1 : 0);
        return 1;
    }
    if (code != kEventKeyUp)
        return 0;
    switch (p1) {
    case kKeyEnter:
        ChangeState(m_state ? 0 : 1);
        return 1;
    case kKeyLeft:
        Notify(kNotifyToggleLeft, GetId(), m_state, 0);
        return 1;
    case kKeyUp:
        Notify(kNotifyToggleUp, GetId(), m_state, 0);
        return 0;
    case kKeyDown:
        Notify(kNotifyToggleDown, GetId(), m_state, 0);
        return 0;
    default:
        return 0;
    }
}
