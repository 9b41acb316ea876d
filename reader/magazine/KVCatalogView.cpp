// The catalog page on screen: drawing the rows, moving the selection, taps and opening an
// item's page.
#include "AppController.h"
#include "DrawHelpers.h"
#include "KVCatalog.h"
#include "KVMag.h"
#include "KVScreenImage.h"
#include "Painter.h"
#include "ReadableInk.h"
#include "SkinLoader.h"
#include "WrappedText.h"

#include <algorithm>

namespace {
// Uses the pixel height of the screen font the style maps to, not font.size.
int32_t LineHeight(const TextStyle& font)
{
    return KVScreenImage::FontFor(font).height;
}

// Strictly between the edges.
int Inside(int32_t x, int32_t y, const Rect& r)
{
    return x > r.x && x < r.x + r.w && y > r.y && y < r.y + r.h;
}

// Writes the digits of value most significant first and ends them with a zero, so out needs room
// for 11 units (10 digits plus the terminator). For example, 407 collects 7, 0, 4 and copies them
// back as 4, 0, 7; 0 still gives one digit.
uint32_t ToDecimal(uint32_t value, char16_t* out)
{
    char16_t reversed[12];
    uint32_t n = 0;
    do {
        reversed[n++] = char16_t(u'0' + value % 10);
        value /= 10;
    } while (value);
    for (uint32_t i = 0; i < n; ++i)
        out[i] = reversed[n - 1 - i];
    out[n] = 0;
    return n;
}

// Draws text wrapped into rect from (0, y); answers the y below its last line.
int32_t DrawLines(const Painter& painter, const Rect& rect, const TextStyle& font, const char16_t* text, int32_t y)
{
    // Draws nothing when the text is empty or when even one line would not fit below y.
    if (!text || !text[0] || y + LineHeight(font) > rect.h)
        return y;
    uint32_t lines = 0;
    DrawWrappedText(nullptr, painter, rect, &font, 0, text, nullptr, 0, 0, -1, 0, y, &lines);
    // Each line advances by the font height plus two fifths of the font size. For example, size 10
    // with height 12 gives 12 + 4 = 16 per line.
    return y + int32_t(lines) * (LineHeight(font) + 2 * font.size / 5);
}
}  // namespace

// Maps slot i of the style's six fonts to a TextStyle; i is not checked, so it must be below 6.
TextStyle KVCatalog::Font(int i) const
{
    const KVCatalogFont& f = m_style.fonts[i];
    return TextStyle{f.size, f.style, f.color.r, f.color.g, f.color.b, 0};
}

int32_t KVCatalog::RowTop(int32_t row) const
{
    // For example, list y 40, top margin 6 and row height 30 put row 2 at 40 + 6 + 60 = 106.
    return m_listRect.y + int32_t(m_style.topMargin) + row * int32_t(m_style.rowHeight);
}

int KVCatalog::Show(const Painter& painter, int32_t)
{
    DrawBackground(painter);
    const Rect& list = m_listRect;
    const KVColor& line = m_style.lineColors[0];
    // m_rows + 1 lines frame m_rows rows, whether or not the rows hold items.
    for (int32_t k = 0; k <= m_rows; ++k)
        painter.DrawLine(list.x, RowTop(k), list.x + list.w, RowTop(k), MakeColour(line.r, line.g, line.b));
    const TextStyle numbers = Font(0);
    plat::Size size;
    // The number column is as wide as "000" in the number font, or 0 when it cannot be measured.
    const int32_t numberWidth = painter.MeasureText(u"000", 0, 3, &numbers, &size) ? size.cx : 0;
    const int32_t visible = std::min<int32_t>(m_count, m_rows);
    // Draws rows from m_first on; the second bound stops at the last item when the list is
    // scrolled near its end.
    for (int32_t k = 0; k < visible && m_first + k < m_count; ++k)
        DrawRow(painter, *m_items[m_first + k], RowTop(k), numberWidth);
    // The arrows appear only when the items do not all fit: down unless the last item is selected,
    // up once the selection is past the first item or the list is scrolled.
    if (m_count > m_rows) {
        if (m_selected != m_count - 1)
            DrawSkinImage(painter, kDownArrow, m_scrollRect.x, m_scrollRect.y + m_scrollRect.h - 12);
        if (m_selected > 0 || m_first > 0)
            DrawSkinImage(painter, kUpArrow, m_scrollRect.x, m_scrollRect.y);
    }
    // The selected row is drawn last so that its grown box covers the rows beneath it.
    DrawSelected(painter, numberWidth);
    return 1;
}

void KVCatalog::DrawRow(const Painter& painter, const KVCatalogItem& item, int32_t top, int32_t numberWidth)
{
    const Rect& list = m_listRect;
    const int32_t rowHeight = m_style.rowHeight;
    const int32_t left = list.x + int32_t(m_style.leftMargin) + 3;
    // An item whose first target index is negative shows no number.
    if (item.GetFirstTargetIndex() >= 0) {
        char16_t digits[12];
        ToDecimal(uint32_t(item.GetFirstTargetIndex()), digits);
        const TextStyle font = Font(0);
        painter.DrawString(left, top + (rowHeight - font.size) / 2, digits, &font);
    }
    const TextStyle first = Font(1), second = Font(2);
    const int32_t x = left + numberWidth;
    const int32_t width = list.x + list.w - x;
    // Each row holds one line of each text: a longer one ends with the cut mark (the selected
    // row shows them whole).
    DrawTextCut(painter, &first, item.GetText(0).text, LayoutPoint{x, top + 4}, width, painter.SurfaceArea());
    DrawTextCut(painter, &second, item.GetText(1).text, LayoutPoint{x, top + first.size + 8}, width,
                painter.SurfaceArea());
}

void KVCatalog::DrawSelected(const Painter& painter, int32_t numberWidth)
{
    // Draws only a selected item whose row is on screen; -1 fails because it is below m_first.
    if (m_selected < m_first || m_selected >= m_first + m_rows || m_selected >= m_count)
        return;
    KVCatalogItem& item = *m_items[m_selected];
    const Rect& list = m_listRect;
    const int32_t left = int32_t(m_style.leftMargin) + 3 + numberWidth;
    // Leaves 50 pixels at the right for the tap mark and keeps at least 1 pixel of text width.
    const int32_t textWidth = std::max<int32_t>(list.w - left - 50, 1);
    TextStyle fonts[3] = {Font(1), Font(2), Font(2)};
    // The row grows to hold all three texts, within the list.
    int32_t need = 8;
    for (int i = 0; i < 3; ++i) {
        const char16_t* text = item.GetText(i).text;
        if (!text || !text[0])
            continue;
        uint32_t lines = 0;
        MeasureWrappedText(nullptr, &painter.Surface(), Rect{0, 0, textWidth, list.h}, &fonts[i], 0, text, nullptr, 0,
                           0, -1, 0, 0, &lines);
        need += int32_t(lines) * (LineHeight(fonts[i]) + 2 * fonts[i].size / 5);
    }
    // The row is the taller of the texts' need and the normal row height, capped at the list
    // height. For example, need 95, row height 30 and list height 200 give 95.
    Rect row{list.x, RowTop(m_selected - m_first), list.w, std::min(std::max<int32_t>(need, m_style.rowHeight), list.h)};
    // A grown row that would run past the list bottom is moved up so it ends there.
    if (row.y + row.h > list.y + list.h)
        row.y = list.y + list.h - row.h;
    // rowRect and tapRect are kept on the item for HandleTap, so taps test what was last drawn.
    item.rowRect = row;
    // The tap area is the rightmost 48-pixel strip, 2 pixels in from the row's top and bottom; a
    // row narrower than 50 gets an empty one.
    item.tapRect = row.w >= 50 ? Rect{row.x + row.w - 50, row.y + 2, 48, std::max(row.h - 4, 0)} : Rect{};
    const KVColor& fill = m_style.colors[0];
    const KVColor& line = m_style.lineColors[0];
    painter.FillRect(row, MakeColour(fill.r, fill.g, fill.b));
    painter.DrawRect(row, MakeColour(line.r, line.g, line.b));
    // The magazine's own colours may give its text no contrast with its selection fill.
    const Rect fillInside{row.x + 1, row.y + 1, row.w - 2, row.h - 2};
    for (TextStyle& font : fonts)
        font = StyleThatReads(font, &painter.Surface(), painter.OnSurface(fillInside));
    const Rect textRect{row.x + left, row.y + 4, textWidth, row.h - 4};
    int32_t y = 0;
    // Each text starts below the one before; a text that no longer fits is skipped and leaves y
    // unchanged.
    for (int i = 0; i < 3; ++i)
        y = DrawLines(painter, textRect, fonts[i], item.GetText(i).text, y);
    if (item.tapRect.w > 0) {
        SkinLoader* skin = AppController::Instance().GetSkinImages();
        const ImageCell* mark = skin ? skin->GetImage(kSelectedMark) : nullptr;
        if (mark)
            painter.DrawSpriteMaskedAt(mark, skin->GetImage(kSelectedMarkMask), item.tapRect.x, item.tapRect.y);
    }
}

int KVCatalog::StepDown()
{
    // When the list is scrolled and no visible row is selected, this selects the first visible row
    // instead of stepping.
    if (m_first > 0 && (m_selected < 0 || m_selected < m_first)) {
        m_selected = m_first;
        return 1;
    }
    const int32_t next = m_selected + 1;
    // Stepping past the last item clears the selection and scrolls back to the top. It answers 1
    // whenever the old selection was below m_count, which includes no selection (-1).
    if (next >= m_count) {
        const int answer = m_selected < m_count;
        m_selected = -1;
        m_first = 0;
        return answer;
    }
    m_selected = next;
    if (m_selected >= m_first + m_rows)
        ++m_first;
    return 1;
}

int KVCatalog::StepUp(int wrapToLast)
{
    if (m_first > 0 && (m_selected < 0 || m_selected < m_first)) {
        // Selects the second visible row, or the first when that row holds the last item.
        m_selected = m_first + 1 < m_count ? m_first + 1 : m_first;
        return 1;
    }
    // With nothing selected, only a wrapping call jumps to the last item, scrolling so that it
    // sits on the bottom row.
    if (m_selected < 0) {
        if (!wrapToLast || m_count == 0)
            return 0;
        m_selected = m_count - 1;
        m_first = m_count > m_rows ? m_count - m_rows : 0;
        return 1;
    }
    // From the first item this leaves -1, meaning no selection, and the scroll stays as it is.
    --m_selected;
    if (m_selected >= 0 && m_selected < m_first && m_first >= 1)
        --m_first;
    return 1;
}

int KVCatalog::MoveDown(int32_t, int32_t)
{
    return StepDown();
}

int KVCatalog::MoveUp(int32_t, int32_t)
{
    return StepUp(1);
}

int KVCatalog::Activate(int32_t)
{
    uint8_t status = KVMag::kStatusNone;
    // With no valid selection, kStatusNone is reported and the call answers 0.
    if (m_selected >= 0 && m_selected < m_count) {
        const KVCatalogItem& item = *m_items[m_selected];
        const int32_t index = item.GetFirstTargetIndex();
        const KVPageEntry* entry = m_mag->GetPageEntry(index);
        // An item with no targets, or whose first target has no page entry, reports no target.
        if (item.GetTargetCount() == 0 || !entry) {
            status = KVMag::kStatusNoTarget;
        } else {
            uint32_t present = 0;
            // Counts the targets already present; if any is missing, all of them are requested,
            // with the count taken modulo 256.
            for (uint32_t i = 0; i < item.GetTargetCount(); ++i)
                present += m_mag->FindPresentPage(item.GetTargets()[i]) >= 0;
            if (present < item.GetTargetCount())
                m_mag->RequestPages(item.GetTargets(), item.GetTargetCount() % 256);
            // Returns right after GetPage without touching members, because this object may have
            // been reloaded.
            if (entry->IsPresent()) {
                // Opening the page reloads the page objects: this one may be gone afterwards.
                m_mag->GetPage(index, KVMag::kForwards);
                m_mag->SetCatalogStatus(KVMag::kStatusOpened);
                return 1;
            }
            status = KVMag::kStatusNotDownloaded;
        }
    }
    m_mag->SetCatalogStatus(status);
    return status != KVMag::kStatusNone;
}

int KVCatalog::HandleTap(int32_t x, int32_t y)
{
    // A tap inside the selected row either activates the item (on the tap mark) or closes the row;
    // both clear the selection.
    if (m_selected >= 0 && m_selected < m_count && Inside(x, y, m_items[m_selected]->rowRect)) {
        // Activating may open the item's page, which reloads this object.
        if (Inside(x, y, m_items[m_selected]->tapRect)) {
            Activate(0);
            m_selected = -1;
            return 1;
        }
        m_mag->SetCatalogStatus(KVMag::kStatusNone);
        m_selected = -1;
        return 1;
    }
    if (m_count > m_rows) {
        const Rect& s = m_scrollRect;
        // The arrow hit boxes are 20 by 19 and reach 5 pixels left of and above the scroll rect's
        // corners.
        if (Inside(x, y, Rect{s.x - 5, s.y - 5, 20, 19}))
            return StepUp(0);
        if (Inside(x, y, Rect{s.x - 5, s.y + s.h - 15, 20, 19})) {
            const int32_t first = m_first;
            const int answer = StepDown();
            // When the down arrow lands on the last item without scrolling, the selection and
            // scroll are reset instead.
            if (m_selected == m_count - 1 && m_first == first) {
                m_selected = -1;
                m_first = 0;
            }
            return answer;
        }
    }
    if (Inside(x, y, m_listRect) && m_style.rowHeight) {
        const int32_t offset = y - m_listRect.y - int32_t(m_style.topMargin);
        // For example, a tap at y 120 with list y 40, margin 6, row height 30 and first 2 gives
        // offset 74, so row 74 / 30 + 2 = 4.
        const int32_t row = offset >= 0 ? offset / m_style.rowHeight + m_first : -1;
        if (row >= 0 && row < m_count && row < m_first + m_rows) {
            // Tapping the selected row again deselects it.
            m_selected = row == m_selected ? -1 : row;
            return 1;
        }
    }
    return 0;
}
