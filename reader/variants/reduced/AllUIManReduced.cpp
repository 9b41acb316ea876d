/*
 * Builds a reduced catalog screen: a category list on the left and, to its right, either a
 * one-cover picture list with a scroll bar or an item list. The cover view shows one catalog entry
 * at a time. ShowCover rebuilds the picture list for an index and sets m_first, m_current,
 * m_pictured and m_chosen. MoveCoverTo steps between covers with the scroll bar kept in step, and
 * key wraps and bar moves feed it. BuildDetailTexts fills three text lines that ShowRect paints
 * through the background static.
 */
#include "AllUIManReduced.h"

#include "CatalogRecord.h"
#include "CategoryRecord.h"
#include "DataFolders.h"
#include "EventCodes.h"
#include "EventRouter.h"
#include "HomeCommon.h"
#include "KVPath.h"
#include "KVScreenImage.h"
#include "PriceRecord.h"
#include "ReducedLayout.h"
#include "ServiceHooks.h"
#include "UIList.h"
#include "UINotifyCodes.h"
#include "UIScrollBar.h"
#include "UIStatic.h"
#include "WorkerRequests.h"
#include "platform/StateReport.h"

#include <algorithm>

namespace {

// The part of the board the detail lines stand in.
constexpr Rect kDetailArea{60, 105, 116, 120};
// The three detail lines sit 18 pixels apart, inside kDetailArea's rows 105 to 224.
constexpr int32_t kLineX = 72;
constexpr int32_t kLineY[AllUIManReduced::kLines] = {147, 165, 183};
// These are indices passed to home::UiText for the detail labels.
constexpr int kPriceText = 36;
constexpr int kNoPriceText = 37;
constexpr int kSizeText = 38;

using home::Append;

}  // namespace

AllUIManReduced::AllUIManReduced(KVMain* owner) : AllUIMan(owner, kWidth, kHeight)
{
    // Everything right of x 60 is repainted whenever the cover view is hidden or rebuilt.
    m_rowsPerPage = kPageRows;
    m_viewArea = Rect{60, 0, kWidth - 60, kHeight};
    Start();
}

AllUIManReduced::~AllUIManReduced() = default;

void AllUIManReduced::CreateControls()
{
    m_categoryList = MakeList(kCategoryListId, 48, 153, 0, 0, UIList::kIconLeft, 17, 17, 17);
    m_categoryList->SetPrevFocusKey(int16_t(kKeyUp));
    m_categoryList->SetNextFocusKey(int16_t(kKeyRight));
    // The category list gives focus back on Up and forward on Right. The two right-hand lists give
    // it back on Left.
    AddChild(2, 3, m_categoryList, 0, 1);

    m_pictureList = MakeList(kPictureListId, 60, 115, 60, 80, UIList::kIconAbove, 65, 80, 123);
    m_pictureList->SetHighlightMargins(3, 2);
    m_pictureList->SetPrevFocusKey(int16_t(kKeyLeft));
    AddChild(72, 3, m_pictureList, 0, 1);

    m_itemList = MakeList(kItemListId, 96, 150, 0, 0, UIList::kIconLeft, 65, 80, 123);
    m_itemList->SetPrevFocusKey(int16_t(kKeyLeft));
    AddChild(61, 5, m_itemList, 0, 1);

    m_scroll = new UIScrollBar(kScrollBarId, 1, 1);
    m_scroll->SetTarget(this);
    m_scroll->SetExtent(LayoutSize{12, 163});
    AddChild(158, 4, m_scroll, 0, 1);

    // The background paints through ShowRect, with this screen as its ShowInterface.
    m_background = new UIStatic(this, kBackgroundId, reduced::kPictureW, reduced::kPictureH);
    AddChild(0, 0, m_background, 0, 1);

    // At first only the category list and the background are visible.
    ShowControl(m_pictureList, 0);
    ShowControl(m_itemList, 0);
    ShowControl(m_scroll, 0);
}

void AllUIManReduced::RepaintDetails()
{
    InvalidateRect(kDetailArea.x, kDetailArea.y, kDetailArea.w, kDetailArea.h);
}

void AllUIManReduced::HideScrollBar()
{
    ShowControl(m_scroll, 0);
}

void AllUIManReduced::HidePictureView()
{
    ShowControl(m_pictureList, 0);
    ShowControl(m_scroll, 0);
    InvalidateRect(m_viewArea.x, m_viewArea.y, m_viewArea.w, m_viewArea.h);
}

// Back on the whole list: the cover view is built again on what the device holds; while the
// list is still on its way the cover and its lines stay hidden.
void AllUIManReduced::RequestPictureList()
{
    // A zero answer builds the cover view at once. m_rows holds int8_t, so the index is clamped to
    // 0..127, and BuildPicturePair clamps it again to the catalog's size. Any other answer clears
    // the shown state and hides the cover and its lines.
    const int answer = ServiceHooks::Worker().PostRequest(request::kMagList, uint32_t(m_mode), 2, 2);
    if (answer == 0) {
        m_rows[2] = int8_t(std::clamp<int32_t>(m_first, 0, 127));
        BuildPicturePair();
        return;
    }
    m_current = Shown{};
    m_pictured[0] = m_pictured[1] = Shown{};
    m_chosen = -1;
    ShowControl(m_pictureList, 0);
    RepaintDetails();
    HideScrollBar();
}

int AllUIManReduced::ShowCover(int32_t index)
{
    // The list is emptied and the image replaced before the read. If the read fails, the list
    // stays empty and 0 is returned with the index fields untouched.
    while (m_pictureList->GetItemCount() > 0)
        m_pictureList->RemoveItem(0);
    m_cover = std::make_unique<KVImage>();
    // The cell points at the image m_cover now owns, so the two are always replaced together.
    m_coverCell = ImageCell{m_cover.get()};
    CatalogRecord record;
    if (!ReadCatalog(index, 0, &record))
        return 0;
    // A magazine without a cover shows the placeholder and its title, as on the other builds:
    // an empty list would show nothing, hold no visible focus and lose the place kept for
    // the way back from the magazine's board.
    AddCoverRow(record, &m_cover, &m_coverCell);
    m_first = index;
    m_current = Shown{index, record.titleId};
    m_pictured[0] = m_current;
    m_pictured[1] = Shown{};
    m_chosen = index;
    return 1;
}

void AllUIManReduced::BuildPicturePair()
{
    // The cover view takes the item list's place, so an enabled item list is reset and hidden.
    if (m_itemList->IsEnabled()) {
        ResetItemList();
        ShowControl(m_itemList, 0);
    }
    while (m_pictureList->GetItemCount() > 0)
        m_pictureList->RemoveItem(0);
    const int32_t count = CatalogCount();
    if (count <= 0) {
        m_current = Shown{};
        m_pictured[0] = Shown{};
        m_chosen = -1;
        // With no entries, BuildDetailTexts sees index -1 and leaves the three lines empty.
        BuildDetailTexts();
        HideScrollBar();
        m_pictureList->Invalidate();
        return;
    }
    // The saved index may lie past the list as it is now.
    if (!ShowCover(std::clamp<int32_t>(m_rows[2], 0, count - 1)))
        return;
    if (count > 1) {
        // Bar positions are 1-based, so index i stands at position i + 1. The range is capped at
        // 0xFFFF for its 16 bits. With 5 covers, index 2 stands at 3.
        m_scroll->SetRange(1, uint16_t(std::min<int32_t>(count, 0xFFFF)));
        m_scroll->SetPageSize(1);
        m_scroll->SetStep(1);
        ShowControl(m_scroll, 1);
    } else {
        HideScrollBar();
    }
    // The stored position lets OnPictureScroll tell which way the bar moved.
    m_scrollPosition = uint16_t(m_first + 1);
    m_scroll->SetPosition(m_scrollPosition);
    BuildDetailTexts();
    if (!m_pictureList->IsEnabled())
        ShowControl(m_pictureList, 1);
    // The list holds a single row, so the selection is always row 0.
    m_pictureList->SetSelection(0, 0);
    m_pictureList->Invalidate();
    InvalidateRect(m_viewArea.x, m_viewArea.y, m_viewArea.w, m_viewArea.h);
    RestoreRowsFocus();
}

void AllUIManReduced::StepPicturesForward(int byScrollBar)
{
    MoveCoverTo(m_first + 1, byScrollBar ? kBarMoved : kBarFollows);
}

void AllUIManReduced::StepPicturesBack(int byScrollBar)
{
    MoveCoverTo(m_first - 1, byScrollBar ? kBarMoved : kBarFollows);
}

void AllUIManReduced::ShowFirstPicturePair()
{
    MoveCoverTo(0, kBarToEnd);
}

void AllUIManReduced::ShowLastPicturePair()
{
    MoveCoverTo(CatalogCount() - 1, kBarToEnd);
}

void AllUIManReduced::MoveCoverTo(int32_t to, BarMove bar)
{
    // The same index or one out of range is ignored, so wrapping to the cover already shown does
    // nothing.
    if (to == m_first || to < 0 || to >= CatalogCount())
        return;
    if (!ShowCover(to))
        return;
    // On a wrap the bar jumps to the new end and row 0 is reselected. kBarMoved leaves the bar
    // where the user put it.
    if (bar == kBarToEnd) {
        m_scroll->SetPosition(uint16_t(to + 1));
        m_pictureList->SetSelection(0, 0);
    } else if (bar == kBarFollows) {
        m_scrollPosition = uint16_t(to + 1);
        m_scroll->SetPosition(m_scrollPosition);
    }
    BuildDetailTexts();
    m_pictureList->Invalidate();
}

void AllUIManReduced::OnPictureListMove(uint32_t code, uint32_t)
{
    const int32_t count = CatalogCount();
    if (count <= 1)
        return;
    // A catalog with one cover ignores list moves. Up on the first cover wraps to the last, and
    // Down on the last wraps to the first.
    if (code == kNotifyListUp && m_first == 0)
        ShowLastPicturePair();
    else if (code == kNotifyListUp)
        StepPicturesBack(0);
    else if (code == kNotifyListDown && m_first >= count - 1)
        ShowFirstPicturePair();
    else if (code == kNotifyListDown)
        StepPicturesForward(0);
}

void AllUIManReduced::OnPictureScroll(uint32_t position)
{
    // Each bar notification moves one cover in the direction of the change and stores the new
    // position.
    if (position > m_scrollPosition) {
        m_scrollPosition = uint16_t(position);
        StepPicturesForward(1);
    } else if (position < m_scrollPosition) {
        m_scrollPosition = uint16_t(position);
        StepPicturesBack(1);
    }
}

// Issue date and number, price and size of the current magazine; each line is cut to its
// buffer, whatever the record's texts hold.
void AllUIManReduced::BuildDetailTexts()
{
    // The lines are cleared first, so a failed read leaves them empty.
    for (auto& line : m_lines)
        line[0] = 0;
    CatalogRecord r;
    if (m_current.index < 0 || !ReadCatalog(m_current.index, m_current.titleId, &r)) {
        RepaintDetails();
        return;
    }
    const uint32_t units = CatalogRecord::kSecondUnits;
    home::AppendIssuePart(m_lines[0], kDetailUnits, r.second, units, home::IssuePart::kName);
    // A dated issue adds "(year.month)" after its name.
    if (home::IsDatedIssue(r.second, units)) {
        Append(m_lines[0], kDetailUnits, u"(");
        home::AppendIssuePart(m_lines[0], kDetailUnits, r.second, units, home::IssuePart::kYear);
        Append(m_lines[0], kDetailUnits, u".");
        home::AppendIssuePart(m_lines[0], kDetailUnits, r.second, units, home::IssuePart::kMonth);
        Append(m_lines[0], kDetailUnits, u")");
    }

    Append(m_lines[1], kDetailUnits, home::UiText(kPriceText));
    // This build's price records carry the price in their second word.
    const uint32_t price = home::FindPrice(r.titleId, &PriceRecord::value4);
    // A price of 0 shows the no-price text instead of an amount.
    if (price == 0)
        Append(m_lines[1], kDetailUnits, home::UiText(kNoPriceText));
    else
        home::AppendPrice(m_lines[1], kDetailUnits, price);

    Append(m_lines[2], kDetailUnits, home::UiText(kSizeText));
    const uint16_t a = r.issues[0].value;
    const uint16_t b = r.issues[1].value;
    // Of the two issue values, the smaller non-zero one is shown: 30 and 40 give 30, and 0 and 40
    // give 40.
    const uint16_t smaller = std::min(a, b);
    char16_t size[12] = {};
    home::FormatSize(size, std::size(size), smaller ? smaller : std::max(a, b));
    Append(m_lines[2], kDetailUnits, size);
    RepaintDetails();
}

int32_t AllUIManReduced::GetChosenIndex() const
{
    CatalogRecord record;
    // The answer is -1 whenever the current record cannot be read, for one when the cleared view
    // leaves index -1.
    return ReadCatalog(m_current.index, m_current.titleId, &record) ? m_current.index : -1;
}

int32_t AllUIManReduced::GetSelectedMagazineId() const
{
    // A cover chosen on the whole list names its own list: the item list's row there belongs
    // to no category (or to one left earlier), and the online board would ask for nothing.
    if (CategoryRow() == 0 && IsPictureView())
        return AllUIMan::GetSelectedMagazineId();
    CategoryRecord category;
    LockedPtrList* list = EventRouter::Instance().GetList(EventRouter::kListCategories);
    if (!list || m_category < 0)
        return -1;
    {
        // The record is copied while the list is held, so later reads do not touch the shared
        // list.
        LockedPtrList::Hold hold(*list);
        const auto* r = static_cast<const CategoryRecord*>(list->GetAt(uint32_t(m_category)));
        if (!r)
            return -1;
        category = *r;
    }
    const int row = m_itemList->GetSelection();
    // Only the first kKeptItems items are stored, so a row past them, or past itemCount, answers
    // -1.
    const int kept = std::min<int>(category.itemCount, int(CategoryRecord::kKeptItems));
    if (row < 0 || row >= kept)
        return -1;
    return category.items[row].id;
}

std::string AllUIManReduced::DescribeState() const
{
    std::string out = AllUIMan::DescribeState();
    // The base state gains the shown index and the three detail lines, listed with "|" between
    // them.
    out += " shown=" + std::to_string(m_first) + " lines=";
    for (int i = 0; i < kLines; ++i)
        plat::AppendListed(out, i, "|", home::Utf8(m_lines[i]));
    return out;
}

// The board draws in surface coordinates: its lines join the manager's frame.
void AllUIManReduced::ShowRect(const Painter& board)
{
    // The board's painter is turned into a screen painter, so the fixed coordinates below match
    // the manager's frame.
    const Painter painter = board.OnScreen();
    const uint32_t light = home::Rgb(156, 204, 244);
    painter.DrawLine(55, 36, 55, 206, light);
    painter.DrawLine(3, 39, 56, 39, light);
    painter.DrawLine(3, 60, 56, 60, light);
    const int mode = m_mode;
    // The detail lines appear only on category row 0, with a current cover and mode 1 to 3.
    if (m_categoryList && CategoryRow() == 0 && m_current.index >= 0 && mode >= 1 && mode <= 3) {
        const TextStyle style = home::Style(12, 0, 0, 0);
        for (int i = 0; i < kLines; ++i)
            painter.DrawString(kLineX, kLineY[i], m_lines[i], &style);
    }
    // The bottom rule closes the frame in a darker colour than the light dividers.
    painter.DrawLine(3, 206, 173, 206, home::Rgb(36, 60, 113));
}
