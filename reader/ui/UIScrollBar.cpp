/*
 * Lays out, draws and drives the scroll bar. Layout turns the range, page size and position into a
 * thumb rectangle inside the track between the two 12-pixel arrow ends. Pen and key handlers run
 * Layout first, so hit tests and drag scaling use the current height. A pen down steps by an arrow
 * or by the track, or starts a drag. A drag turns the pixels it accumulates into positions, one
 * per thumb height, and a key down steps up or down. Changes are reported as kNotifyScrollPosition
 * carrying the target's id, and the bar repaints only itself.
 */
#include "UIScrollBar.h"

#include "ControlPaint.h"
#include "EventCodes.h"
#include "KVScreenImage.h"
#include "UINotifyCodes.h"

#include <algorithm>

namespace {

// Skin ids loaded by the constructor: the four arrow faces in Skin order, then the thumb's top
// cap, tile and bottom cap, normally and while dragging.
constexpr uint32_t kArrowImages[4] = {148, 149, 150, 151};
constexpr uint32_t kThumbImages[3] = {152, 153, 154};
constexpr uint32_t kDragImages[3] = {162, 163, 164};
constexpr uint32_t kEdgeColour = MakeColour(226, 234, 243);
constexpr uint32_t kGripColour = MakeColour(119, 163, 210);
constexpr uint32_t kWhite = MakeColour(255, 255, 255);
// The arrows take this much at each end; the track lies between.
constexpr int32_t kEndLength = 12;
constexpr int32_t kMinThumb = 12;
constexpr int32_t kPartLeft = 2;
constexpr int32_t kPartWidth = 9;
// The up arrow covers y 5 to 11 and ends where the track starts at kEndLength.
constexpr Rect kUpArrow{kPartLeft, 5, kPartWidth, 7};
constexpr int32_t kArrowHeight = 7;
constexpr int32_t kCap = 2;

bool Inside(const Rect& r, int32_t x, int32_t y)
{
    return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
}

// Mirrors the up arrow: on a 36-high bar it covers y 24 to 30.
Rect DownArrow(int32_t h)
{
    return Rect{kPartLeft, h - kEndLength, kPartWidth, kArrowHeight};
}

}  // namespace

UIScrollBar::UIScrollBar(uint32_t id, uint16_t min, uint16_t max)
    : UIBase(id), m_min(min), m_max(max), m_position(min)
{
    SetSize(kWidth, kMinHeight);
    SetTabStop(0);
    SetPrevFocusKey(int16_t(kKeyLeft));
    for (int i = 0; i < 4; ++i)
        m_images[i] = GetSkinImage(kArrowImages[i]);
    for (int i = 0; i < 3; ++i) {
        m_images[kCapTop + i] = GetSkinImage(kThumbImages[i]);
        m_dragImages[i] = GetSkinImage(kDragImages[i]);
    }
}

void UIScrollBar::SetTarget(UIBase* control)
{
    if (control != this)
        m_target = control;
}

void UIScrollBar::SetExtent(const LayoutSize& size)
{
    SetSize(kWidth, std::max(size.h, kMinHeight));
}

// Resets the position to the minimum without repainting or reporting.
void UIScrollBar::SetRange(uint16_t min, uint16_t max)
{
    m_min = min;
    m_max = max;
    m_position = min;
}

// The clamp accepts a reversed range, which Layout swaps later. Leftover drag pixels are dropped.
void UIScrollBar::SetPosition(uint16_t position)
{
    if (position == m_position)
        return;
    m_position = std::clamp(position, std::min(m_min, m_max), std::max(m_min, m_max));
    m_dragPixels = 0;
    Invalidate();
}

// For example, take h 100, range 0 to 9 and page 3. Then track = 76, length = max(76 * 3 / 10, 12)
// = 22, and position 4 gives top = 12 + 4 * 54 / 9 = 36.
void UIScrollBar::Layout()
{
    if (m_max < m_min) {
        std::swap(m_min, m_max);
        m_position = m_min;
    }
    const int32_t h = GetRect().h;
    const int32_t range = m_max - m_min;
    const int32_t track = h - 2 * kEndLength;
    // A page bigger than the range is capped, so with a page of at least 1 the thumb never
    // outgrows the track, and a range of 0 fills it.
    const int32_t shown = m_pageSize > range ? range + 1 : m_pageSize;
    const int32_t length = std::max(track * shown / (range + 1), kMinThumb);
    int32_t top = kEndLength;
    if (range)
        top += (m_position - m_min) * (track - length) / range;
    // Keeps the thumb above the down arrow when kMinThumb made it longer than the track allows.
    top = std::min(top, h - kEndLength - length);
    m_thumb = Rect{kPartLeft, top, kPartWidth, length};
}

// Wraps only from exactly the maximum; otherwise it stops there. With max 10 and step 3, position
// 9 becomes 10.
void UIScrollBar::StepDown()
{
    if (m_position == m_max && m_wrap)
        m_position = m_min;
    else if (m_position + m_step < m_max)
        m_position = uint16_t(m_position + m_step);
    else
        m_position = m_max;
}

// Mirror of StepDown: with min 0 and step 3, position 2 lands on 0.
void UIScrollBar::StepUp()
{
    if (m_position == m_min && m_wrap)
        m_position = m_max;
    else if (m_position >= m_step && m_position - m_step > m_min)
        m_position = uint16_t(m_position - m_step);
    else
        m_position = m_min;
}

void UIScrollBar::ReportPosition()
{
    if (m_target)
        Notify(kNotifyScrollPosition, m_target->GetId(), m_position, 0);
}

// Arrows step and light their pressed face, and the track above or below the thumb steps once in
// that direction. The thumb itself starts a drag, which reports nothing until the pen moves.
int UIScrollBar::HandlePenDown(int32_t x, int32_t y)
{
    const int32_t h = GetRect().h;
    if (x < 0 || x >= kWidth || y < 0 || y >= h)
        return 0;
    Layout();
    if (Inside(kUpArrow, x, y)) {
        m_upPressed = 1;
        StepUp();
    } else if (Inside(DownArrow(h), x, y)) {
        m_downPressed = 1;
        StepDown();
    } else if (y < m_thumb.y) {
        StepUp();
    } else if (y >= m_thumb.y + m_thumb.h) {
        StepDown();
    } else {
        m_dragging = 1;
        m_lastPenY = y;
        m_dragPixels = 0;
    }
    if (!m_dragging)
        ReportPosition();
    Invalidate();
    return 1;
}

int UIScrollBar::HandleDrag(int32_t y)
{
    if (y == m_lastPenY)
        return 1;
    Layout();
    m_dragPixels += y - m_lastPenY;
    m_lastPenY = y;
    // A push past either end is dropped, so turning back responds at once.
    if ((m_position == m_min && m_dragPixels < 0) || (m_position == m_max && m_dragPixels > 0)) {
        m_dragPixels = 0;
        return 1;
    }
    // Each full thumb height moves one position, and the remainder carries over. With a thumb 22
    // high, 30 pixels down from 4 gives 5 with 8 left.
    const int32_t moved = m_position + m_dragPixels / m_thumb.h;
    m_dragPixels %= m_thumb.h;
    if (moved < m_min || moved > m_max)
        m_dragPixels = 0;
    m_position = uint16_t(std::clamp<int32_t>(moved, m_min, m_max));
    ReportPosition();
    Invalidate();
    return 1;
}

int UIScrollBar::HandleEvent(uint32_t code, int32_t p1, int32_t p2, uint32_t)
{
    switch (code) {
    case kEventPenDown:
        return HandlePenDown(p1, p2);
    case kEventPenMove:
        return m_dragging ? HandleDrag(p2) : 0;
    case kEventPenUp:
        // A pen up anywhere ends the drag and releases both arrows.
        m_dragging = m_upPressed = m_downPressed = 0;
        Invalidate();
        return 1;
    // Any key down reports the position, whether or not it changed.
    case kEventKeyDown:
        Layout();
        if (p1 == int32_t(kKeyUp))
            StepUp();
        else if (p1 == int32_t(kKeyDown))
            StepDown();
        ReportPosition();
        Invalidate();
        return 1;
    default:
        return 0;
    }
}

void UIScrollBar::DrawThumb(const Painter& painter) const
{
    const ImageCell* const* parts = m_dragging ? m_dragImages : m_images + kCapTop;
    const int32_t left = m_thumb.x;
    const int32_t top = m_thumb.y;
    const int32_t bottom = top + m_thumb.h - kCap;
    DrawCellAt(painter, parts[0], nullptr, left, top);
    // Middle tiles down to the bottom cap, the last one cut to what is left.
    if (const ImageCell* tile = parts[1]) {
        // The tile height is forced to at least 1 so the loop always advances. With a thumb 22
        // high at top 36 and 4-high tiles, pieces start at 38, 42, 46, 50 and 54, and the last is
        // cut to 2.
        const int32_t tileHeight = std::max(CellHeight(tile), 1);
        for (int32_t at = top + kCap; at < bottom; at += tileHeight) {
            const ImageCell piece{tile->image, tile->x, tile->y, CellWidth(tile), std::min(tileHeight, bottom - at)};
            painter.DrawSprite(&piece, left, at, nullptr);
        }
    }
    DrawCellAt(painter, parts[2], nullptr, left, bottom);
    // Three grip lines across the middle, each with a white line under it.
    const int32_t middle = top + m_thumb.h / 2 - 3;
    for (int32_t i = 0; i < 3; ++i) {
        painter.DrawLine(left + 2, middle + 2 * i, left + kPartWidth - 2, middle + 2 * i, kGripColour);
        painter.DrawLine(left + 2, middle + 2 * i + 1, left + kPartWidth - 2, middle + 2 * i + 1, kWhite);
    }
}

// Lays out first, so a height or position change since the last event is drawn in place.
void UIScrollBar::Draw(const Painter& painter)
{
    Layout();
    const Rect r = GetRect();
    painter.FillRect(Rect{0, 0, r.w, r.h}, kWhite);
    painter.DrawLine(0, 0, 0, r.h, kEdgeColour);
    DrawCellAt(painter, m_images[m_upPressed ? kUpPressed : kUp], nullptr, kUpArrow.x, kUpArrow.y);
    const Rect down = DownArrow(r.h);
    DrawCellAt(painter, m_images[m_downPressed ? kDownPressed : kDown], nullptr, down.x, down.y);
    DrawThumb(painter);
}
