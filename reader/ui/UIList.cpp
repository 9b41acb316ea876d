/*
 * Keeps a vector of owned items, each with up to two texts, two image and mask pairs and a data
 * word, and shows them m_rowsPerPage rows at a time, starting at m_firstVisible. SetLayout,
 * SetTextStyle and SetItemHeight work out the row height and rows per page, and paging, pen hit
 * tests and repaints all depend on those two values. Key-up and pen-up events move m_selection,
 * scroll by whole pages through m_page, invalidate only what changed and notify the parent.
 * Painting walks the visible rows and draws each row's selection highlight, icon and texts in that
 * order.
 */
#include "UIList.h"

#include "ControlPaint.h"
#include "DrawHelpers.h"
#include "EventCodes.h"
#include "KVScreenImage.h"
#include "RectHelpers.h"
#include "UINotifyCodes.h"

#include <algorithm>
#include <utility>

namespace {

// Spare pixels of every row around the text or icon.
constexpr int32_t kRowPadding = 9;
// In layout 0 the text sits this far below the row top (half the spare pixels).
constexpr int32_t kTextTop = kRowPadding / 2;
// In layout 1 the icon sits this far below the row top.
constexpr int32_t kIconTop = 4;
// Pixels between the end of the first text's cell, which is m_textWidth wide, and the start of the
// second text.
constexpr int32_t kText2Gap = 5;
// Corner size of the rounded outlines drawn around the selected icon in layout 1.
constexpr int32_t kOutlineCorner = 10;

// A NULL text stays nullopt, so GetItemText can answer NULL for a missing text and "" for an empty
// one.
std::optional<std::u16string> CopyText(const char16_t* text)
{
    if (!text)
        return std::nullopt;
    return std::u16string(text);
}

const char16_t* TextOf(const std::optional<std::u16string>& text)
{
    return text ? text->c_str() : nullptr;
}

}  // namespace

UIList::UIList(uint32_t id, int32_t w, int32_t h, uint32_t iconW, uint32_t iconH, uint8_t layout)
    : UIBase(id),
      m_focusedColour(MakeColour(0, 255, 0)),
      m_unfocusedColour(MakeColour(17, 17, 17)),
      m_outlineColour(MakeColour(0, 0, 255))
{
    // The initial reserve is kCapacityStep rows, and AddItem grows it in the same steps.
    m_items.reserve(size_t(m_capacity));
    // Any layout value other than 1 becomes 0, so the guard in SetLayout always accepts the
    // construction-time layout.
    SetLayout(w, h, iconW, iconH, layout == kIconAbove ? kIconAbove : kIconLeft);
}

UIList::~UIList() = default;

void UIList::SetLayout(int32_t w, int32_t h, uint32_t iconW, uint32_t iconH, uint8_t layout)
{
    if (layout != kIconLeft && layout != kIconAbove)
        return;
    SetSize(w, h);
    m_iconW = iconW;
    m_iconH = iconH;
    m_layout = layout;
    // In layout 1 both texts may take the full list width. In layout 0 the cells are 90 and 45
    // pixels until ExchangeCellSize changes them.
    m_textWidth = layout == kIconAbove ? uint32_t(w) : 90;
    m_text2Width = layout == kIconAbove ? uint32_t(w) : 45;
    // Must run after m_iconH and m_layout are set, because the row height depends on both.
    ComputeDerived();
}

void UIList::ComputeDerived()
{
    const int32_t size = m_textStyle.size;
    // Layout 1 stacks the text under the icon, and layout 0 puts them side by side. For example,
    // with text size 16 and a 24-pixel icon, layout 1 gives 40 + 9 = a 49-pixel row and layout 0
    // gives 24 + 9 = a 33-pixel row.
    const int32_t content = m_layout == kIconAbove ? size + int32_t(m_iconH) : std::max(size, int32_t(m_iconH));
    m_itemHeight = int16_t(content + kRowPadding);
    // Integer division drops a partial row. For example, a list 200 high with 33-pixel rows shows
    // 6 rows, and 2 pixels stay unused.
    m_rowsPerPage = int16_t(GetRect().h / m_itemHeight);
}

void UIList::SetTextStyle(const TextStyle* style)
{
    if (!style)
        return;
    // The derived height is recomputed because the row height follows the text size.
    m_textStyle = *style;
    ComputeDerived();
}

void UIList::SetItemHeight(int16_t pixels)
{
    // A row of no height would make every page endless.
    if (pixels <= 0)
        return;
    // This height overrides the derived one only until the next SetTextStyle or SetLayout, which
    // recompute it.
    m_itemHeight = pixels;
    m_rowsPerPage = int16_t(GetRect().h / pixels);
}

int UIList::AddItem(const char16_t* text, const ImageCell* image, const ImageCell* mask, const char16_t* text2,
                    const ImageCell* image2, const ImageCell* mask2)
{
    // An item with nothing to show is refused.
    if (!text && !image && !mask && !text2 && !image2 && !mask2)
        return 0;
    // When the list is full, capacity grows by kCapacityStep, so GetCapacity reports 10, 20, 30
    // and so on.
    if (int(m_items.size()) == m_capacity) {
        m_capacity = int16_t(m_capacity + kCapacityStep);
        m_items.reserve(size_t(m_capacity));
    }
    auto item = std::make_unique<Item>();
    item->text = CopyText(text);
    item->text2 = CopyText(text2);
    item->image = image;
    // A mask is kept only together with its image.
    item->mask = image ? mask : nullptr;
    item->image2 = image2;
    item->mask2 = image2 ? mask2 : nullptr;
    m_items.push_back(std::move(item));
    return 1;
}

void UIList::RemoveItem(int index)
{
    // Selection, first visible row and page are left unchanged, so the selection can point past
    // the end. HandleKeyUp pulls it back on the next Up key.
    if (IsValidIndex(index))
        m_items.erase(m_items.begin() + index);
}

const char16_t* UIList::GetItemText(int index) const
{
    const Item* item = GetItem(index);
    return item ? TextOf(item->text) : nullptr;
}

const char16_t* UIList::GetItemText2(int index) const
{
    const Item* item = GetItem(index);
    return item ? TextOf(item->text2) : nullptr;
}

void UIList::SetSelection(int index, int repaint)
{
    if (index == m_selection || !IsValidIndex(index))
        return;
    const int16_t previous = m_selection;
    // The previous selection is kept so RepaintAfterMove can redraw the row that lost the
    // highlight.
    m_selection = int16_t(index);
    if (repaint)
        RepaintAfterMove(m_firstVisible, previous);
}

void UIList::SetFirstVisible(int index, int repaint)
{
    if (index == m_firstVisible || !IsValidIndex(index))
        return;
    const int16_t previous = m_firstVisible;
    m_firstVisible = int16_t(index);
    if (repaint)
        RepaintAfterMove(previous, m_selection);
}

uint32_t UIList::GetItemData(int index) const
{
    const Item* item = GetItem(index);
    return item ? item->data : 0;
}

uint32_t UIList::SetItemData(int index, uint32_t value)
{
    Item* item = GetItem(index);
    if (!item)
        return 0;
    // Returns the old value.
    return std::exchange(item->data, value);
}

uint32_t UIList::PromoteItem(int index, uint32_t value)
{
    Item* item = GetItem(index);
    if (!item)
        return 0;
    const uint32_t old = item->data;
    // A zero value clears only this item's mark and leaves the order alone.
    if (!value) {
        item->data = 0;
        return old;
    }
    // Every item's data is cleared first, so after a promotion only the promoted item holds a
    // nonzero value.
    for (auto& other : m_items)
        other->data = 0;
    item->data = value;
    // Rotating moves the item to index 0 and shifts the items before it down by one. For example,
    // A B C D promoted at index 2 becomes C A B D. Selection and first visible row are not
    // adjusted.
    std::rotate(m_items.begin(), m_items.begin() + index, m_items.begin() + index + 1);
    return old;
}

void UIList::MoveItemDown(int index)
{
    if (IsValidIndex(index) && IsValidIndex(index + 1))
        std::swap(m_items[size_t(index)], m_items[size_t(index) + 1]);
}

void UIList::MoveItemUp(int index)
{
    if (index > 0 && IsValidIndex(index))
        std::swap(m_items[size_t(index)], m_items[size_t(index) - 1]);
}

void UIList::SetHighlightEnabled(uint32_t whenFocused, uint32_t whenNotFocused)
{
    m_highlightFocused = whenFocused;
    m_highlightUnfocused = whenNotFocused;
}

void UIList::SetHighlightColours(uint32_t focused, uint32_t notFocused)
{
    m_focusedColour = focused;
    m_unfocusedColour = notFocused;
}

void UIList::SetHighlightMargins(uint32_t dx, uint32_t dy)
{
    m_marginX = dx;
    m_marginY = dy;
}

void UIList::ExchangeCellSize(uint32_t* textWidth, uint32_t* text2Width)
{
    if (textWidth) {
        // A zero value asks for the current width and writes it back, and a nonzero value replaces
        // the width.
        if (*textWidth)
            m_textWidth = *textWidth;
        else
            *textWidth = m_textWidth;
    }
    if (text2Width) {
        if (*text2Width)
            m_text2Width = *text2Width;
        else
            *text2Width = m_text2Width;
    }
}

// ---- repainting -------------------------------------------------------------------

Rect UIList::PaintArea() const
{
    const Rect r = GetRect();
    if (m_layout != kIconAbove)
        return Rect{0, 0, r.w, r.h};
    // The area grows by two margins on each side because DrawSelection draws its outline two
    // margins out from the icon. With marginX 8, the area starts at x = -16 and is r.w + 32 wide.
    const int32_t dx = 2 * int32_t(m_marginX), dy = 2 * int32_t(m_marginY);
    return Rect{-dx, -dy, r.w + 2 * dx, r.h + 2 * dy};
}

// The whole of the focus outline is painted when the focus comes and painted away when it goes.
void UIList::InvalidateListArea()
{
    const Rect area = PaintArea();
    InvalidateArea(area.x, area.y, area.w, area.h);
}

void UIList::Invalidate()
{
    InvalidateListArea();
}

void UIList::RepaintRow(int index)
{
    // The row's y is measured from the first visible row, so a row above the page gives a negative
    // y.
    InvalidateArea(0, (index - m_firstVisible) * m_itemHeight, GetRect().w, m_itemHeight);
}

void UIList::RepaintPage()
{
    // In layout 1 the highlight outline reaches past the rows, so the widened list area is
    // invalidated. In layout 0 only the page's rows are.
    if (m_layout == kIconAbove)
        InvalidateListArea();
    else
        InvalidateArea(0, 0, GetRect().w, m_rowsPerPage * m_itemHeight);
}

void UIList::RepaintAfterMove(int16_t previousFirst, int16_t previousSelection)
{
    // After a scroll every visible row has moved. In layout 1 the outline can lie outside the row
    // band. In both cases the whole area is redrawn.
    if (m_layout == kIconAbove || previousFirst != m_firstVisible) {
        InvalidateListArea();
        return;
    }
    // Without a scroll, only the old and the new selected rows change.
    RepaintRow(previousSelection);
    RepaintRow(m_selection);
}

void UIList::OnFocusChanged(int)
{
    RepaintPage();
}

// ---- events -----------------------------------------------------------------------

void UIList::MoveSelection(int16_t index)
{
    m_selection = index;
    // The new selection is stored even when paging is skipped, that is, when a page holds no rows
    // or the list is empty.
    if (m_rowsPerPage == 0 || m_items.empty())
        return;
    // Whole pages only: the list never scrolls by a single row.
    if (index >= m_rowsPerPage * (m_page + 1)) {
        // For example, with 5 rows per page on page 0, moving to index 5 turns to page 1 and sets
        // the first visible row to 5, and moving back to 4 returns to page 0. Each call steps at
        // most one page, which is enough because keys move one row at a time.
        ++m_page;
        m_firstVisible = int16_t(m_firstVisible + m_rowsPerPage);
    } else if (m_page > 0 && index < m_rowsPerPage * m_page) {
        --m_page;
        m_firstVisible = int16_t(m_firstVisible - m_rowsPerPage);
    }
}

int UIList::MoveByKey(int16_t index, uint32_t moveCode, uint32_t tick)
{
    const int16_t previousFirst = m_firstVisible;
    const int16_t previous = m_selection;
    MoveSelection(index);
    return ReportMove(previousFirst, previous, moveCode, tick);
}

int UIList::ReportMove(int16_t previousFirst, int16_t previous, uint32_t moveCode, uint32_t tick)
{
    // When nothing changed there is no repaint and no notification, but the key still counts as
    // consumed.
    if (m_selection == previous && m_firstVisible == previousFirst)
        return 1;
    RepaintAfterMove(previousFirst, previous);
    // Two notifications go out: first the new selection with the event tick, then the direction
    // code with the previous selection.
    Notify(kNotifyListSelChanged, GetId(), uint32_t(m_selection), tick);
    Notify(moveCode, GetId(), uint32_t(previous), 0);
    return 1;
}

int UIList::HandleKeyUp(int32_t key, uint32_t tick)
{
    const int16_t count = GetItemCount();
    switch (key) {
    case kKeyUp:
        // At the first row, or with no items, the parent is told with an Up notification and the
        // key is returned unconsumed.
        if (m_selection <= 0 || count == 0) {
            Notify(kNotifyListUp, GetId(), 0, 0);
            return 0;
        }
        // A selection left past the end by a removal comes back to the last row.
        return MoveByKey(int16_t(std::min<int>(m_selection, count) - 1), kNotifyListUp, tick);
    case kKeyDown: {
        // This branch covers the last row and also a selection left past the end. For example,
        // with 7 items and selection 6, Down notifies with 6.
        if (m_selection >= count - 1) {
            Notify(kNotifyListDown, GetId(), uint32_t(m_selection), 0);
            // Layout 1 and empty lists stop at the end and leave the key unconsumed.
            if (m_layout == kIconAbove || count == 0)
                return 0;
            // Text lists wrap from the last row to the top.
            const int16_t previousFirst = m_firstVisible;
            const int16_t previous = m_selection;
            // The page is reset along with the first row, so later whole-page scrolling starts
            // from page 0.
            m_page = 0;
            m_firstVisible = 0;
            m_selection = 0;
            return ReportMove(previousFirst, previous, kNotifyListDown, tick);
        }
        // A plain step down, which may turn the page in MoveSelection.
        return MoveByKey(int16_t(m_selection + 1), kNotifyListDown, tick);
    }
    case kKeyLeft:
    case kKeyRight:
        // Left and Right only notify the parent with the key code and are not consumed.
        Notify(kNotifyListSideKey, GetId(), uint32_t(key), 0);
        return 0;
    case kKeyEnter:
        // Enter redraws the selected row and reports it, and is consumed.
        RepaintRow(m_selection);
        Notify(kNotifyListEnter, GetId(), uint32_t(m_selection), 0);
        return 1;
    default:
        return 0;
    }
}

int UIList::RowAt(int32_t y) const
{
    if (y < 0)
        return -1;
    // Rows are counted from the first visible row. For example, with 30-pixel rows and first
    // visible 10, y = 65 gives row 12. The page length is not checked here.
    return m_firstVisible + y / m_itemHeight;
}

int UIList::HandlePenUp(int32_t x, int32_t y)
{
    const int row = RowAt(y);
    if (row < 0)
        return 0;
    // A tap below the last item is consumed but changes nothing.
    if (row >= GetItemCount())
        return 1;
    const int16_t previousFirst = m_firstVisible;
    const int16_t previous = m_selection;
    m_selection = int16_t(row);
    // The first visible row snaps to the current page's top, which undoes any offset set by
    // SetFirstVisible. The tap itself does not change m_page.
    m_firstVisible = PageTop();
    // The hook gets the tapped row and the pen's x. A nonzero answer means other rows changed
    // look, so the whole page is redrawn.
    if (OnRowTapped(row, x))
        RepaintPage();
    else
        RepaintAfterMove(previousFirst, previous);
    Notify(kNotifyListTapped, GetId(), uint32_t(m_selection), 0);
    return 1;
}

int UIList::HandleEvent(uint32_t code, int32_t p1, int32_t p2, uint32_t tick)
{
    // Only key-up and pen-up events are handled. Every other event returns 0.
    if (code == kEventKeyUp)
        return HandleKeyUp(p1, tick);
    if (code == kEventPenUp)
        return HandlePenUp(p1, p2);
    return 0;
}

// ---- drawing ----------------------------------------------------------------------

int UIList::HasSelectionFill() const
{
    // A fill exists when the list is focused with the focused highlight on, or whenever the
    // unfocused highlight is on. A focused list with only the unfocused highlight on is filled in
    // the unfocused colour.
    return (IsFocused() && m_highlightFocused) || m_highlightUnfocused;
}

uint32_t UIList::SelectionFill() const
{
    return IsFocused() && m_highlightFocused ? m_focusedColour : m_unfocusedColour;
}

Rect UIList::IconRect(int32_t x, int32_t y) const
{
    const int32_t w = GetRect().w;
    const int32_t iconW = int32_t(m_iconW);
    // The icon is centred across the list width, or left-aligned at x when it is wider than the
    // list. For example, width 100, icon 60 and x 0 give left 20.
    const int32_t left = w >= iconW ? x + (w - iconW) / 2 : x;
    return Rect{left, y + kIconTop, iconW, int32_t(m_iconH)};
}

void UIList::DrawSelection(const Painter& painter, int32_t x, int32_t y) const
{
    if (m_layout == kIconLeft) {
        if (HasSelectionFill())
            painter.FillRect(Rect{x - int32_t(m_indent), y, GetRect().w, m_itemHeight}, SelectionFill());
        return;
    }
    const int32_t dx = int32_t(m_marginX), dy = int32_t(m_marginY);
    const Rect icon = IconRect(x, y);
    // once is the icon rectangle grown by one margin on each side. twice, below, grows it by two
    // margins, which is what PaintArea allows for.
    const Rect once{icon.x - dx, icon.y - dy, icon.w + 2 * dx, icon.h + 2 * dy};
    // The icon is filled only in a nonzero frame mode.
    if (m_frameMode && HasSelectionFill())
        painter.FillRect(once, SelectionFill());
    // A focused list always gets the outer outline. An unfocused one gets the inner outline only
    // in frame mode 0 with the unfocused highlight on.
    if (IsFocused()) {
        const Rect twice{once.x - dx, once.y - dy, once.w + 2 * dx, once.h + 2 * dy};
        painter.DrawRoundRect(twice, kOutlineCorner, kOutlineCorner, m_outlineColour);
    } else if (m_frameMode == 0 && m_highlightUnfocused) {
        painter.DrawRoundRect(once, kOutlineCorner, kOutlineCorner, m_unfocusedColour);
    }
}

void UIList::DrawIcon(const Painter& painter, const Item& item, int32_t x, int32_t y) const
{
    // The second image is shown only when the item has one and its data is zero. A marked item,
    // such as one set by PromoteItem, shows the first image.
    const bool first = item.data || !item.image2;
    const ImageCell* image = first ? item.image : item.image2;
    const ImageCell* mask = first ? item.mask : item.mask2;
    if (!image)
        return;
    Rect at = IconRect(x, y);
    if (m_layout == kIconLeft)
        at = Rect{x, y + (m_itemHeight - int32_t(m_iconH)) / 2, int32_t(m_iconW), int32_t(m_iconH)};
    // A masked image goes through DrawCellAt. An unmasked one is stretched to the icon rectangle.
    if (mask)
        DrawCellAt(painter, image, mask, at.x, at.y);
    else
        painter.DrawSpriteStretched(image, at, nullptr);
}

LayoutPoint UIList::FirstTextAt(KVScreenImage& surface, const Item& item, int32_t x, int32_t y,
                                int32_t* width) const
{
    const int32_t size = m_textStyle.size;
    // In layout 0 the text starts right of the icon's width, kTextTop below the row top.
    LayoutPoint at{x + int32_t(m_iconW), y + kTextTop};
    if (m_layout == kIconAbove) {
        // In layout 1 the text starts under the icon, below two vertical margins that keep it
        // clear of the outline. It is centred by its measured width, capped at the list width, and
        // falls back to x when there is no text or measuring fails.
        at.y = y + kIconTop + int32_t(m_iconH) + 2 * int32_t(m_marginY);
        plat::Size measured;
        const char16_t* text = TextOf(item.text);
        if (text && surface.MeasureText(text, 0, uint32_t(item.text->size()), &m_textStyle, &measured)) {
            const int32_t width = std::min<int32_t>(measured.cx, GetRect().w);
            at.x = x + (GetRect().w - width) / 2;
        } else {
            at.x = x;
        }
    } else if (size + kRowPadding < m_itemHeight) {
        // Extra row height beyond text plus padding is shared above and below. For example, size
        // 16 in a 41-pixel row gives 4 + 8, so the text starts 12 pixels down.
        at.y += (m_itemHeight - size - kRowPadding) / 2;
    } else {
        // A row no taller than its text with the padding: the text is centred in what room
        // there is, so it keeps inside the row (and its highlight) instead of running into the
        // next one (with the whole padding that is the usual kTextTop).
        at.y = y + std::max<int32_t>(0, (m_itemHeight - size) / 2);
    }
    // Both texts end at the row's right edge, where its highlight ends, whatever cell widths
    // the list was given; a row without a second text gives the first the whole row.
    const int32_t right = x - int32_t(m_indent) + GetRect().w;
    // An empty second text counts as none, so the first text gets the whole row.
    const bool second = item.text2 && !item.text2->empty();
    *width = second ? std::min(int32_t(m_textWidth), right - at.x) : right - at.x;
    return at;
}

std::u16string UIList::ShownText(int index) const
{
    const Item* item = GetItem(index);
    const char16_t* text = item ? TextOf(item->text) : nullptr;
    if (!text)
        return {};
    // A 1 by 1 KVScreenImage serves only for measuring, so ShownText works outside a paint.
    KVScreenImage measure(1, 1);
    int32_t width = 0;
    // x = m_indent matches the x that DrawRows gives each row, so the width here equals the
    // painted one. y does not affect the width.
    FirstTextAt(measure, *item, int32_t(m_indent), 0, &width);
    return CutWithMark(measure, &m_textStyle, text, width);
}

void UIList::DrawTexts(const Painter& painter, const Item& item, int32_t x, int32_t y) const
{
    const Rect whole = painter.SurfaceArea();
    const int32_t right = x - int32_t(m_indent) + GetRect().w;
    const bool second = item.text2 && !item.text2->empty();
    int32_t firstWidth = 0;
    const LayoutPoint at = FirstTextAt(painter.Surface(), item, x, y, &firstWidth);
    // A title too long for its row ends with the cut mark: cut silently it would read as whole.
    DrawTextCut(painter, &m_textStyle, TextOf(item.text), at, firstWidth, whole);
    // The second text starts a fixed m_textWidth + kText2Gap after the first text's start,
    // whatever width the first text actually takes. For example, at.x 40 with width 90 starts it
    // at 135.
    const LayoutPoint secondAt{at.x + int32_t(m_textWidth) + kText2Gap, at.y};
    // The second text is drawn only if it starts left of the row's right edge, and its width is
    // capped by both m_text2Width and the room left.
    if (second && secondAt.x < right)
        painter.DrawTextFit(&m_textStyle, TextOf(item.text2), secondAt,
                            std::min(int32_t(m_text2Width), right - secondAt.x), whole);
}

void UIList::DrawRow(const Painter& painter, const Item& item, int index, int32_t x, int32_t y) const
{
    // The selection is drawn first so the icon and texts paint over it.
    if (index == m_selection)
        DrawSelection(painter, x, y);
    DrawIcon(painter, item, x, y);
    DrawTexts(painter, item, x, y);
}

void UIList::DrawRows(const Painter& painter, int32_t clipY, int32_t clipH) const
{
    // The loop stops at the page's end or the last item, whichever comes first.
    const int32_t last = std::min<int32_t>(m_firstVisible + m_rowsPerPage, GetItemCount());
    // Taking the maximum with 0 keeps a negative first visible row from indexing the vector.
    for (int32_t i = std::max<int32_t>(m_firstVisible, 0); i < last; ++i) {
        const int32_t top = (i - m_firstVisible) * m_itemHeight;
        // Rows outside the clip's vertical span keep their pixels.
        if (top + m_itemHeight <= clipY || top >= clipY + clipH)
            continue;
        DrawRow(painter, *m_items[size_t(i)], i, int32_t(m_indent), top);
    }
}

void UIList::PaintRect(const Painter& painter)
{
    // PaintRect limits drawing to the painter's clip band. Draw passes the full height instead.
    DrawRows(painter, painter.Clip().y, painter.Clip().h);
}

void UIList::Draw(const Painter& painter)
{
    DrawRows(painter, 0, GetRect().h);
}
