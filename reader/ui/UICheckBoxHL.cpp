/*
 * Draws two options in the two halves of the control and keeps which one is marked as state 0 or
 * 1; the marked half shows image A and the other shows B. A tap or Enter goes through ChangeState,
 * which repaints and notifies the listener, while SetState changes the state without notifying.
 * Left, Up and Down only forward notifications.
 */
#include "UICheckBoxHL.h"

#include "ControlPaint.h"
#include "EventCodes.h"
#include "KVImage.h"
#include "KVScreenImage.h"
#include "UINotifyCodes.h"

namespace {

constexpr uint32_t kFocusFill = MakeColour(132, 188, 255);
constexpr TextStyle kLabelStyle{12, 0, 17, 17, 17, 0};
constexpr int32_t kLabelTop = 3;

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
    // NULL labels become empty strings; nothing is repainted here, so a later paint shows the new
    // content.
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

void UICheckBoxHL::PaintRect(const Painter& painter)
{
    if (!painter.Surface())
        return;
    const Rect r = GetRect();
    if (IsFocused())
        painter.FillRect(Rect{0, 0, r.w, r.h}, kFocusFill);
    // The marked side shows A: state 0 puts A on the left, and state 1 puts A on the right.
    const ImageCell* left = m_state == 0 ? m_imageA : m_imageB;
    const ImageCell* right = m_state == 0 ? m_imageB : m_imageA;
    // Each option has its half: the second starts at the middle.
    const int32_t rightX = r.w / 2;
    DrawCellAt(painter, left, m_mask, 0, 0);
    DrawCellAt(painter, right, m_mask, rightX, 0);
    // Each label starts just past a picture's width from the left edge of its half.
    painter.DrawString(CellWidth(m_imageB), kLabelTop, m_label1.c_str(), &kLabelStyle);
    painter.DrawString(rightX + CellWidth(m_imageA), kLabelTop, m_label2.c_str(), &kLabelStyle);
}

// A full repaint of the board shows the toggle as its partial repaint does.
void UICheckBoxHL::Draw(const Painter& painter)
{
    PaintRect(painter);
}

void UICheckBoxHL::ChangeState(uint16_t state)
{
    // Unlike SetState, this takes any value and notifies the listener of every change.
    if (state == m_state)
        return;
    m_state = state;
    Invalidate();
    Notify(kNotifyToggleChanged, GetId(), m_state, 0);
}

int UICheckBoxHL::HandleEvent(uint32_t code, int32_t p1, int32_t, uint32_t)
{
    if (code == kEventPenUp) {
        // A tap picks the half it falls on; the middle itself is the left's.
        ChangeState(p1 > GetRect().w / 2 ? 1 : 0);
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
        // Up and Down are reported to the listener but return 0, as unhandled keys do.
        return 0;
    case kKeyDown:
        Notify(kNotifyToggleDown, GetId(), m_state, 0);
        return 0;
    default:
        return 0;
    }
}
