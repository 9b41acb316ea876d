/*
 * Shows a column of text rows, each m_itemHeight high in a fixed width, whose height follows the
 * item count. Up and Down keys move m_current around the rows, wrapping at the ends and skipping
 * disabled ones. Enter or a pen tap chooses a row and notifies with m_command; the main menu
 * command uses its own notification code. Draw paints each row with its first-row, last-row or
 * tiled background and shadowed centred text, then the outline, and keeps its surface rectangle in
 * m_drawn. Repaint invalidates that rectangle through the root board, so it covers only what the
 * last Draw painted.
 */
#include "UIMenu.h"

#include "ControlPaint.h"
#include "DrawHelpers.h"
#include "EventCodes.h"
#include "KVScreenImage.h"
#include "UIBoard.h"
#include "UINotifyCodes.h"

#include <algorithm>
#include <cstddef>

static_assert(offsetof(UIMenuStyles, shadow) == 8 && offsetof(UIMenuStyles, currentShadow) == 16,
              "the menu's styles lie 8 bytes apart");

namespace {

constexpr uint32_t kOutline = MakeColour(180, 100, 100);

}  // namespace

UIMenu::UIMenu(uint32_t id, uint32_t width, uint32_t itemHeight, uint32_t command)
    : UIBase(id),
      m_width(width),
      m_itemHeight(itemHeight),
      m_command(command),
      m_notifyCode(command == kMainMenuCommand ? kNotifyMenuChosenMain : kNotifyMenuChosen)
{
    // The menu starts with no height, and each AddItem grows it.
    SetSize(int32_t(width), 0);
    SetPenAndSoftKeys(1);
}

UIMenu::~UIMenu() = default;

void UIMenu::AddItem(const char16_t* text)
{
    // A NULL text adds no row.
    if (!text)
        return;
    auto item = std::make_unique<Item>();
    item->text = text;
    m_items.push_back(std::move(item));
    // The height is recomputed from the count. For example, 4 rows of 30 pixels give 120.
    SetSize(int32_t(m_width), int32_t(m_items.size() * m_itemHeight));
}

void UIMenu::SetItemText(int index, const char16_t* text)
{
    // A NULL text keeps the old text, so SetRowImages with NULL text changes only the images.
    if (IsValidIndex(index) && text)
        m_items[size_t(index)]->text = text;
}

const char16_t* UIMenu::GetItemText(int index) const
{
    return IsValidIndex(index) ? m_items[size_t(index)]->text.c_str() : nullptr;
}

void UIMenu::SetItemState(int index, uint8_t state)
{
    if (IsValidIndex(index))
        m_items[size_t(index)]->state = state;
}

int UIMenu::SetRowImages(int index, const ImageCell* a, const ImageCell* b, const ImageCell* c, const ImageCell* d,
                         int kind, const char16_t* text)
{
    if (!IsValidIndex(index))
        return 0;
    SetItemText(index, text);
    // The middle images are shared by every row without its own look, and c and d are not used for
    // them. Any other kind only updates the text and repaints. The index must be valid in every
    // case.
    if (kind == kMiddleRows) {
        m_middleNormal = a;
        m_middleSelected = b;
    } else if (kind == kFirstRow || kind == kLastRow) {
        RowLook& look = kind == kFirstRow ? m_first : m_last;
        look = RowLook{a, c, b, d};
    }
    Repaint();
    return 1;
}

void UIMenu::SetTextStyles(const UIMenuStyles* styles)
{
    if (!styles)
        return;
    m_mainStyle = styles->main;
    m_shadowStyle = styles->shadow;
    m_currentShadowStyle = styles->currentShadow;
    // Each style's size is capped at the row height. For example, size 40 with 30-pixel rows
    // becomes 30.
    for (TextStyle* style : {&m_mainStyle, &m_shadowStyle, &m_currentShadowStyle})
        style->size = uint8_t(std::min<uint32_t>(style->size, m_itemHeight));
}

int UIMenu::NextEnabled(int from, int step) const
{
    const int count = int(m_items.size());
    for (int i = 1; i < count; ++i) {
        // The second modulo wraps negative steps into range. For example, with 5 rows, from 0 and
        // step -1, the first candidate is (-1 % 5 + 5) % 5 = 4. The loop tries the other count - 1
        // rows and returns -1 when all of them are disabled.
        const int index = ((from + step * i) % count + count) % count;
        if (!IsDisabled(index))
            return index;
    }
    return -1;
}

void UIMenu::Repaint() const
{
    UIBoard::GetRoot()->InvalidateRect(m_drawn.x, m_drawn.y, m_drawn.w, m_drawn.h);
}

void UIMenu::Choose(int index)
{
    // A disabled row sets m_refused and leaves m_current unchanged, and nothing is notified.
    if (IsDisabled(index)) {
        m_refused = 1;
        return;
    }
    m_refused = 0;
    m_current = int16_t(index);
    // The notification carries m_command rather than the control's id, together with the chosen
    // index.
    Notify(m_notifyCode, m_command, uint32_t(index), 0);
}

int UIMenu::HandleEvent(uint32_t code, int32_t p1, int32_t p2, uint32_t)
{
    if (code == kEventPenUp) {
        // Taps above the menu, below the last row, or with a zero row height are ignored. Every
        // branch of this handler returns 0.
        if (p2 < 0 || m_itemHeight == 0 || uint32_t(p2) / m_itemHeight >= m_items.size())
            return 0;
        Choose(int(uint32_t(p2) / m_itemHeight));
        Repaint();
        return 0;
    }
    if (code != kEventKeyUp)
        return 0;
    if (p1 == int32_t(kKeyUp) || p1 == int32_t(kKeyDown)) {
        // With fewer than two rows, Up and Down only repaint.
        if (m_items.size() >= 2) {
            const int next = NextEnabled(m_current, p1 == int32_t(kKeyUp) ? -1 : 1);
            if (next >= 0)
                m_current = int16_t(next);
        }
        Repaint();
    } else if (p1 == int32_t(kKeyEnter)) {
        Choose(m_current);
        Repaint();
    }
    return 0;
}

void UIMenu::DrawTiles(const Painter& painter, int32_t y, bool selected) const
{
    const ImageCell* tile = selected ? m_middleSelected : m_middleNormal;
    // The step comes from the normal tile's width for both looks. For example, width 100 with
    // 32-pixel tiles gives pieces at 0, 32, 64 and 96, and the last one is 4 wide.
    const int32_t step = CellWidth(m_middleNormal);
    if (!tile || step <= 0)
        return;
    const int32_t right = int32_t(m_width);
    for (int32_t at = 0; at < right; at += step) {
        // The last tile is cut at the menu's right edge.
        const int32_t w = std::min(step, right - at);
        const ImageCell piece{tile->image, tile->x, tile->y, std::min(w, CellWidth(tile)), CellHeight(tile)};
        painter.DrawSpriteStretched(&piece, Rect{at, y, piece.width, int32_t(m_itemHeight)}, nullptr);
    }
}

void UIMenu::DrawItemText(const Painter& painter, int index, int32_t y, bool selected) const
{
    const char16_t* text = m_items[size_t(index)]->text.c_str();
    plat::Size size;
    painter.MeasureText(text, 0, uint32_t(m_items[size_t(index)]->text.size()), &m_mainStyle, &size);
    // The text is centred by its measured width and by the style size, plus one pixel on each
    // axis, because the main text is drawn one pixel up and left. For example, width 120 with a
    // 60-pixel text puts the shadow at x 31 and the text at x 30.
    const LayoutPoint at{(int32_t(m_width) - size.cx) / 2 + 1,
                         y + (int32_t(m_itemHeight) - int32_t(m_mainStyle.size)) / 2 + 1};
    const Rect whole = painter.SurfaceArea();
    // The shadow first, in the row's own style, then the text a pixel up and left of it. The
    // current row's style of size 0 (the default) is drawn too, at the surface's default size.
    const TextStyle& shadow = selected ? m_currentShadowStyle : m_shadowStyle;
    painter.DrawTextFit(&shadow, text, at, int32_t(m_width), whole);
    painter.DrawTextFit(&m_mainStyle, text, LayoutPoint{at.x - 1, at.y - 1}, int32_t(m_width), whole);
}

void UIMenu::DrawRow(const Painter& painter, int index, int32_t y) const
{
    // A disabled current row is drawn as unselected.
    const bool selected = index == m_current && !IsDisabled(index);
    const RowLook* look = nullptr;
    if (index == 0 && m_first.normal)
        look = &m_first;
    else if (index == int(m_items.size()) - 1 && m_last.normal)
        look = &m_last;
    // A row uses its own look unless it is selected and that look has no selected image. In that
    // case it falls back to the tiles.
    if (look && (!selected || look->selected))
        DrawCellAt(painter, selected ? look->selected : look->normal, selected ? look->selectedMask : look->normalMask,
                   0, y);
    else
        DrawTiles(painter, y, selected);
    DrawItemText(painter, index, y, selected);
}

Rect UIMenu::PaintArea() const
{
    const Rect r = GetRect();
    // The area is one pixel wider and taller than the control.
    return Rect{0, 0, r.w + 1, r.h + 1};
}

void UIMenu::Draw(const Painter& painter)
{
    // A disabled current row moves on to the next enabled one before painting, if there is one.
    if (IsDisabled(m_current)) {
        const int next = NextEnabled(m_current, 1);
        if (next >= 0)
            m_current = int16_t(next);
    }
    const int32_t height = int32_t(m_items.size() * m_itemHeight);
    // The size is reset on every draw from the item count and the row height.
    SetSize(int32_t(m_width), height);
    const Rect r = GetRect();
    Rect outline{0, 0, r.w, r.h};
    m_drawn = painter.OnSurface(outline);
    for (size_t i = 0; i < m_items.size(); ++i)
        DrawRow(painter, int(i), int32_t(i * m_itemHeight));
    // When the first row has its own image, the outline starts below that row and leaves it
    // outside.
    if (m_first.normal) {
        outline.y += int32_t(m_itemHeight);
        outline.h -= int32_t(m_itemHeight);
    }
    painter.DrawRect(outline, kOutline);
}
