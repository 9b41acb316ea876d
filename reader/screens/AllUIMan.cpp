/*
 * Runs the board that lists a mode's magazines. Its category column has a first row that stands
 * for the whole catalog, shown as a pair of covers with a detail column beside each, and other
 * rows that show a category's items page by page. The rows to restore come from the view state,
 * and SaveViewState writes them back on destruction and before opening. Records are read from the
 * event router's shared lists as copies taken under the list's hold. Worker requests start or stop
 * the owner's busy animation, and routed list-ready, pictures-ready and error messages rebuild the
 * lists and end the wait.
 */
#include "AllUIMan.h"

#include "AppController.h"
#include "CatalogRecord.h"
#include "CategoryRecord.h"
#include "DataFolders.h"
#include "EventCodes.h"
#include "EventRouter.h"
#include "HomeCommon.h"
#include "MagFileSummary.h"
#include "KVMain.h"
#include "KVMainMenu.h"
#include "KVPath.h"
#include "KVScreenImage.h"
#include "LastError.h"
#include "MainWindow.h"
#include "PriceRecord.h"
#include "ServiceBuildTables.h"
#include "ServiceHooks.h"
#include "SharedByte.h"
#include "StringHelpers.h"
#include "TextCut.h"
#include "TextIds.h"
#include "UIList.h"
#include "UINotifyCodes.h"
#include "UIScrollBar.h"
#include "UIStatic.h"
#include "WorkerRequests.h"

#include <algorithm>
#include <functional>

namespace {

// The skin image used as a cover's icon when its picture file is missing or does not decode.
constexpr uint32_t kNoCoverImage = 165;
constexpr int32_t kItemHeight = 22;

// The event router's shared list at index; it may be null, so every caller checks it.
LockedPtrList* SharedList(int index)
{
    return EventRouter::Instance().GetList(index);
}

// Copies the catalog record at index while the list is held: the worker replaces the
// records of the list with every new catalog reply.
int CopyCatalog(int32_t index, CatalogRecord* out)
{
    LockedPtrList* list = SharedList(EventRouter::kListCatalog);
    if (index < 0 || !list)
        return 0;
    LockedPtrList::Hold hold(*list);
    const CatalogRecord* r = CatalogRecord::From(list->GetAt(uint32_t(index)));
    if (!r)
        return 0;
    *out = *r;
    return 1;
}

// Works like CopyCatalog, but on the category list; a negative index or a missing list answers 0
// without taking the hold.
int ReadCategory(int index, CategoryRecord* out)
{
    LockedPtrList* list = SharedList(EventRouter::kListCategories);
    if (index < 0 || !list)
        return 0;
    LockedPtrList::Hold hold(*list);
    const auto* r = static_cast<const CategoryRecord*>(list->GetAt(uint32_t(index)));
    if (!r)
        return 0;
    *out = *r;
    return 1;
}

constexpr uint32_t kSecondUnits = CatalogRecord::kSecondUnits;
// The detail lists: a column of 74 pixels beside each cover, text size 12.
constexpr int32_t kDetailW = 74;
constexpr TextStyle kDetailStyle{12, 0, 17, 17, 17, 0};

void AppendPart(char16_t* line, const char16_t* field, uint32_t units, uint32_t from, uint32_t count)
{
    home::AppendUnits(line, AllUIMan::kDetailUnits, field, units, from, count);
}

// Appends the price known for titleId, taken from PriceRecord::value8 and cut to a detail line.
void AppendPrice(char16_t* line, uint32_t titleId)
{
    home::AppendKnownPrice(line, AllUIMan::kDetailUnits, titleId, &PriceRecord::value8);
}

// Takes the issue whose screen class matches the settings, or else the second issue; if that size
// is 0, the larger of the two is used. With classes 1 and 2, sizes 0 and 500 and setting 1, the
// result is 500.
void AppendSize(char16_t* line, const CatalogRecord& record)
{
    const uint8_t screenClass = AppController::Instance().GetSettings().screenClass;
    const CatalogIssue& a = record.issues[0];
    const CatalogIssue& b = record.issues[1];
    uint32_t size = a.screenClass == screenClass ? a.value : b.value;
    if (size == 0)
        size = std::max(a.value, b.value);
    char16_t text[12] = {};
    home::FormatSize(text, std::size(text), size);
    AppendCut(line, text, AllUIMan::kDetailUnits);
}

}  // namespace

// The default 228 x 254 board. Only this constructor creates the controls and makes the first
// request, through Start.
AllUIMan::AllUIMan(KVMain* owner) : AllUIMan(owner, 228, 254)
{
    Start();
}

// The board becomes the event router's handler at once, so routed messages reach it. A mode
// outside 1 to 3 falls back to 1, because m_outstanding and m_listPhaseSeen are indexed by mode -
// 1.
AllUIMan::AllUIMan(KVMain* owner, int32_t width, int32_t height) : UIBoard(kBoardId, width, height, 0, 0), m_owner(owner)
{
    EventRouter::Instance().SetHandler(this);
    SetSize(width, height);
    const int mode = AppController::Instance().GetViewState().GetAppMode();
    m_mode = mode >= 1 && mode <= 3 ? mode : 1;
}

// Rows are loaded and categories requested only for app modes 1 to 3. For any other mode
// m_viewLoaded stays 0, so SaveViewState later writes nothing.
void AllUIMan::Start()
{
    CreateControls();
    SetListener(this);
    const int mode = AppController::Instance().GetViewState().GetAppMode();
    if (mode >= 1 && mode <= 3) {
        LoadViewState();
        RequestCategories();
    }
}

AllUIMan::~AllUIMan()
{
    // The rows are saved first because SaveViewState reads them from the lists. The children are
    // then removed from the board before the controls are deleted.
    SaveViewState();
    EventRouter::Instance().ClearHandler(this);
    ClearChildren();
    delete m_categoryList;
    delete m_itemList;
    delete m_pictureList;
    delete m_details[0];
    delete m_details[1];
    delete m_scroll;
    delete m_background;
}

// Creates a list with the board's shared highlight colours and a size-12 text style in the given
// colour; the destructor deletes it.
UIList* AllUIMan::MakeList(uint32_t id, int32_t w, int32_t h, uint32_t iconW, uint32_t iconH, uint8_t layout,
                           uint8_t r, uint8_t g, uint8_t b)
{
    auto* list = new UIList(id, w, h, iconW, iconH, layout);
    list->SetHighlightColours(home::Rgb(132, 188, 255), home::Rgb(204, 204, 204));
    const TextStyle style = home::Style(12, r, g, b);
    list->SetTextStyle(&style);
    return list;
}

// Positions are in board coordinates. The screen-sized background is added last. Every control
// except the category list starts hidden until a request or a reply fills it.
void AllUIMan::CreateControls()
{
    m_categoryList = MakeList(kCategoryListId, 55, 250, 15, 16, UIList::kIconLeft, 17, 17, 17);
    m_categoryList->SetPrevFocusKey(int16_t(kKeyUp));
    m_categoryList->SetNextFocusKey(int16_t(kKeyRight));
    m_categoryList->SetHighlightIndent(3);
    m_categoryList->SetItemHeight(25);
    AddChild(1, 5, m_categoryList, 0, 1);

    m_pictureList = MakeList(kPictureListId, 60, 230, 60, 80, UIList::kIconAbove, 65, 80, 123);
    m_pictureList->SetHighlightMargins(4, 3);
    m_pictureList->SetItemHeight(115);
    m_pictureList->SetPrevFocusKey(int16_t(kKeyLeft));
    AddChild(72, 17, m_pictureList, 0, 1);

    m_itemList = MakeList(kItemListId, 140, 220, 0, 0, UIList::kIconLeft, 65, 80, 123);
    m_itemList->SetItemHeight(kItemHeight);
    m_itemList->SetPrevFocusKey(int16_t(kKeyLeft));
    AddChild(65, 10, m_itemList, 0, 1);

    for (int i = 0; i < 2; ++i) {
        m_details[i] = MakeList(kDetailListIds[i], kDetailW, 90, 0, 0, UIList::kIconLeft, 17, 17, 17);
        // The detail columns are disabled and highlighted white on white, so they show text but no
        // visible selection.
        m_details[i]->SetHighlightColours(home::Rgb(255, 255, 255), home::Rgb(255, 255, 255));
        m_details[i]->SetItemHeight(20);
        m_details[i]->SetEnabled(0);
        AddChild(142, i == 0 ? 24 : 141, m_details[i], 0, 1);
    }

    m_scroll = new UIScrollBar(kScrollBarId, 1, 1);
    m_scroll->SetTarget(this);
    m_scroll->SetExtent(LayoutSize{12, 251});
    AddChild(216, 3, m_scroll, 0, 1);

    const Rect screen = AppController::Instance().GetScreenRect();
    m_background = new UIStatic(this, kBackgroundId, screen.w, screen.h);
    AddChild(0, 0, m_background, 0, 1);

    ShowControl(m_pictureList, 0);
    ShowControl(m_itemList, 0);
    ShowControl(m_details[0], 0);
    ShowControl(m_details[1], 0);
    ShowControl(m_scroll, 0);
}

// Detail lists are only shown or hidden and are never enabled here; every other control is enabled
// exactly while it is shown.
void AllUIMan::ShowControl(UIBase* control, int shown)
{
    if (!control)
        return;
    const bool detail = control == m_details[0] || control == m_details[1];
    control->SetVisible(shown, 0);
    if (!detail)
        control->SetEnabled(shown);
}

// Row 0 is the whole catalog and row n is category n - 1; without a category list the answer is 0.
int AllUIMan::CategoryRow() const
{
    return m_categoryList ? m_categoryList->GetSelection() : 0;
}

int AllUIMan::IsPictureView() const
{
    return m_pictureList && m_pictureList->IsVisible();
}

// ---- view state ------------------------------------------------------------------------

void AllUIMan::LoadViewState()
{
    // A mode outside 1 to 3 keeps the one the constructor chose.
    const int mode = AppController::Instance().GetViewState().GetAppMode();
    if (mode >= 1 && mode <= 3)
        m_mode = mode;
    // Marks the board as having rows of its own, which SaveViewState requires before it writes
    // anything.
    m_viewLoaded = 1;
    ViewSelection saved;
    AppController::Instance().GetViewState().GetSelection(m_mode, &saved);
    // rows[0] is the category row, rows[1] the selected row and rows[2] the pair's first catalog
    // index, in the order SaveViewState writes them.
    std::copy(saved.rows, saved.rows + 3, m_rows);
    m_value = saved.value;
    m_refocusRows = saved.rowsFocused;
}

void AllUIMan::SaveViewState()
{
    // A board that never showed a mode has no rows of its own to keep.
    if (!m_viewLoaded)
        return;
    // The rows are taken from the controls. For the catalog row that means the pair's selection
    // and first index, cut to 127 to fit an int8_t (a first index of 200 is saved as 127). For a
    // category it means the item selection, with the item page as value. Anything else saves
    // zeros.
    int8_t rows[3] = {int8_t(CategoryRow()), 0, 0};
    uint32_t value = 0;
    if (rows[0] == 0 && IsPictureView() && m_pictureList->GetItemCount() > 0) {
        rows[1] = int8_t(m_pictureList->GetSelection());
        rows[2] = int8_t(std::clamp<int32_t>(m_first, 0, 127));
    } else if (rows[0] != 0 && m_itemList->IsVisible() && m_itemList->GetItemCount() > 0) {
        rows[1] = int8_t(m_itemList->GetSelection());
        value = uint32_t(m_itemPage);
    }
    std::copy(rows, rows + 3, m_rows);
    m_value = value;
    ViewState& state = AppController::Instance().GetViewState();
    state.SetSelection(m_mode, rows, value);
    const UIBase* focused = GetFocusedChild();
    // Records whether the covers or the items held the focus, which comes back as m_refocusRows so
    // the focus can be restored when the board returns.
    state.SetRowsFocused(m_mode, focused && (focused == m_pictureList || focused == m_itemList) ? 1 : 0);
}

// ---- requests --------------------------------------------------------------------------

void AllUIMan::RequestCategories()
{
    // The mode is clamped to 1 to 3 before it indexes m_queued and m_outstanding.
    m_mode = std::clamp<int>(AppController::Instance().GetViewState().GetAppMode(), 1, 3);
    const int answer = ServiceHooks::Worker().PostRequest(request::kCategories, uint32_t(m_mode), 0, 2);
    // Taken means the worker will fetch the categories. The list then keeps only the whole-catalog
    // row, the content is hidden, and m_queued makes the phase-4 reply show the page. Any other
    // answer fills the list from the shared records as they stand.
    if (answer == WorkerRequests::kTaken) {
        m_queued[m_mode] = 1;
        while (m_categoryList->GetItemCount() > 0)
            m_categoryList->RemoveItem(0);
        m_categoryList->AddItem(home::UiText(26), nullptr, nullptr, nullptr, nullptr, nullptr);
        m_categoryList->SetSelection(0, 0);
        HidePictureView();
        ShowControl(m_itemList, 0);
        StartBusyAnimation(home::TipText(tip::kFetching));
        InvalidateRect(0, 0, GetRect().w, GetRect().h);
    } else {
        FillCategoryList(1);
        if (answer == WorkerRequests::kRefused)
            StopBusyAnimation();
        else
            StartBusyAnimation(home::TipText(tip::kUpdating));
    }
    // While the online state is still at its start, the connecting tip replaces the one just set.
    if (LoadShared(AppController::Instance().GetSettings().onlineState) == Settings::kOnlineStart)
        StartBusyAnimation(home::TipText(tip::kConnecting));
}

// Rebuilds the rows: the fixed first row, then one row per category record that can be read now.
void AllUIMan::FillCategoryList(int redraw)
{
    while (m_categoryList->GetItemCount() > 0)
        m_categoryList->RemoveItem(0);
    m_categoryList->SetFirstVisible(0, 0);
    m_categoryList->SetPage(0);
    m_categoryList->AddItem(home::UiText(26), nullptr, nullptr, nullptr, nullptr, nullptr);
    LockedPtrList* list = SharedList(EventRouter::kListCategories);
    const int count = list ? list->GetCount() : 0;
    for (int i = 0; i < count; ++i) {
        CategoryRecord record;
        if (ReadCategory(i, &record)) {
            char16_t name[CategoryRecord::kNameUnits + 1] = {};
            CopyCut(name, record.name, CategoryRecord::kNameUnits + 1);
            m_categoryList->AddItem(name, nullptr, nullptr, nullptr, nullptr, nullptr);
        }
    }
    // Counts 25 pixels per category plus 73, so 4 categories give 173.
    m_categoryHeight = count * 25 + 73;
    // The saved row may name a category the new list no longer has.
    const int row = std::clamp<int>(m_rows[0], 0, m_categoryList->GetItemCount() - 1);
    m_rows[0] = int8_t(row);
    m_categoryList->SetSelection(row, 0);
    ShowControl(m_categoryList, 1);
    m_categoryList->Invalidate();
    if (redraw)
        ShowCurrentPage();
}

// Row 0 asks for the catalog again; a category row lists its items from the shared category list
// and restores the saved item row.
void AllUIMan::ShowCurrentPage()
{
    const int row = CategoryRow();
    if (row == 0) {
        RequestMagazineList();
    } else {
        HidePictureView();
        FillItemList(row - 1, m_rows[1]);
    }
}

void AllUIMan::RequestMagazineList()
{
    // Marks a reply as awaited for every mode, forgets any first phase-2 notice already seen, and
    // clears the covers remembered as shown.
    m_outstanding[0] = m_outstanding[1] = m_outstanding[2] = 1;
    m_listPhaseSeen[0] = m_listPhaseSeen[1] = m_listPhaseSeen[2] = 0;
    m_current = Shown{};
    m_pictured[0] = m_pictured[1] = Shown{};
    const int answer = ServiceHooks::Worker().PostRequest(request::kMagList, uint32_t(m_mode), 2, 2);
    if (answer == WorkerRequests::kTaken) {
        ShowControl(m_itemList, 0);
        HidePictureView();
        StartBusyAnimation(home::TipText(tip::kFetching));
        return;
    }
    // Taken with the device's list shown meanwhile: where the worker repeats the list's
    // phase, only this request's two notices end the busy animation, so it stays awaited.
    if (answer == WorkerRequests::kRefused || WorkerBuildTable::Installed().listPhaseStep != 0)
        m_outstanding[m_mode - 1] = 0;
    BuildPicturePair();
    if (answer == WorkerRequests::kRefused)
        StopBusyAnimation();
    else
        StartBusyAnimation(home::TipText(tip::kUpdating));
}

// Like RequestMagazineList, but it leaves the awaited flags and the busy animation alone; it is
// used when the category column moves back to the whole catalog.
void AllUIMan::RequestPictureList()
{
    const int answer = ServiceHooks::Worker().PostRequest(request::kMagList, uint32_t(m_mode), 2, 2);
    if (answer == WorkerRequests::kTaken) {
        m_current = Shown{};
        m_pictured[0] = m_pictured[1] = Shown{};
        HidePictureView();
        return;
    }
    BuildPicturePair();
}

// Hides the covers, both detail columns and the scroll bar, and repaints m_viewArea so none of
// them stays on screen.
void AllUIMan::HidePictureView()
{
    ShowControl(m_pictureList, 0);
    ShowControl(m_details[0], 0);
    ShowControl(m_details[1], 0);
    ShowControl(m_scroll, 0);
    InvalidateRect(m_viewArea.x, m_viewArea.y, m_viewArea.w, m_viewArea.h);
}

// ---- the picture pair ------------------------------------------------------------------

int32_t AllUIMan::CatalogCount() const
{
    LockedPtrList* list = SharedList(EventRouter::kListCatalog);
    return list ? list->GetCount() : 0;
}

// A titleId of 0 accepts any record. Otherwise the record at index must still carry that title,
// which catches a catalog that was replaced after the index was remembered.
int AllUIMan::ReadCatalog(int32_t index, uint32_t titleId, CatalogRecord* out) const
{
    if (!CopyCatalog(index, out))
        return 0;
    return titleId == 0 || out->titleId == titleId;
}

// The saved first index is clamped so that a full pair fits: with 5 records it lies in 0 to 3, and
// with 1 or no records it is 0. The saved row is clamped to 0 or 1.
void AllUIMan::BuildPicturePair()
{
    ShowControl(m_itemList, 0);
    const int32_t count = CatalogCount();
    const int32_t first = std::clamp<int32_t>(m_rows[2], 0, std::max(count - 2, 0));
    ShowPairAt(first, std::clamp<int>(m_rows[1], 0, 1));
}

// Each readable record at first and first + 1 adds a cover row and fills its detail column; an
// unreadable one hides its column. The row is then clamped to the rows actually added (a single
// record forces row 0), and m_current, m_chosen and m_rows follow it.
void AllUIMan::ShowPairAt(int32_t first, int row)
{
    while (m_pictureList->GetItemCount() > 0)
        m_pictureList->RemoveItem(0);
    m_first = first;
    for (int i = 0; i < 2; ++i) {
        m_pictured[i] = Shown{};
        CatalogRecord record;
        UIList* details = m_details[i];
        while (details->GetItemCount() > 0)
            details->RemoveItem(0);
        if (!ReadCatalog(first + i, 0, &record)) {
            ShowControl(details, 0);
            continue;
        }
        // The index and the title are kept together so that ReadCatalog can later tell whether the
        // record at that index is still the same one.
        m_pictured[i] = Shown{first + i, record.titleId};
        AddCoverRow(record, &m_covers[i], &m_coverCells[i]);
        BuildDetails(i, record);
        // Empty detail lines add no rows; each of the others is wrapped to the 74-pixel column.
        for (const char16_t* line : m_detailText[i])
            if (line[0])
                home::AddWrappedRows(details, line, kDetailW, kDetailStyle);
        ShowControl(details, 1);
    }
    const int rows = m_pictureList->GetItemCount();
    ShowControl(m_pictureList, rows > 0);
    row = std::clamp(row, 0, std::max(rows - 1, 0));
    m_pictureList->SetFirstVisible(0, 0);
    m_pictureList->SetPage(0);
    m_pictureList->SetSelection(row, 0);
    m_current = rows > 0 ? m_pictured[row] : Shown{};
    m_chosen = m_current.index;
    m_rows[1] = int8_t(row);
    m_rows[2] = int8_t(std::clamp<int32_t>(first, 0, 127));
    UpdateScrollForPair(CatalogCount());
    InvalidateRect(m_viewArea.x, m_viewArea.y, m_viewArea.w, m_viewArea.h);
    // This comes last, after the picture list has its rows, because RestoreRowsFocus waits until
    // the rows are visible.
    RestoreRowsFocus();
}

// The image is kept in the board's cover slot and its cell in the board's cell slot. A picture
// that is missing or does not decode falls back to the skin's no-cover image.
void AllUIMan::AddCoverRow(const CatalogRecord& record, std::unique_ptr<KVImage>* cover, ImageCell* cell)
{
    *cover = std::make_unique<KVImage>();
    char16_t path[kMaxPath] = {};
    const ImageCell* icon = home::Skin(kNoCoverImage);
    if (BuildPicturePath(record.titleId, path) &&
        (*cover)->LoadFile(path) && (*cover)->GetDecoded()) {
        *cell = ImageCell{cover->get()};
        icon = cell;
    }
    char16_t title[CatalogRecord::kTitleUnits + 1] = {};
    CopyCut(title, record.title, CatalogRecord::kTitleUnits + 1);
    m_pictureList->AddItem(title, icon, nullptr, nullptr, nullptr, nullptr);
}

// With more than two records the range runs from 1 to count - 1, one position per first index plus
// 1: 6 records give 1 to 5, and a first index of 3 sits at 4. Two or fewer records need no scroll
// bar.
void AllUIMan::UpdateScrollForPair(int32_t count)
{
    if (count > 2) {
        m_scroll->SetRange(1, uint16_t(count - 1));
        m_scroll->SetPageSize(1);
        m_scroll->SetStep(1);
        m_scrollPosition = uint16_t(m_first + 1);
        m_scroll->SetPosition(m_scrollPosition);
        ShowControl(m_scroll, 1);
    } else {
        ShowControl(m_scroll, 0);
    }
}

void AllUIMan::BuildDetails(int picture, const CatalogRecord& r)
{
    char16_t(&lines)[kDetailLines][kDetailUnits] = m_detailText[picture];
    for (auto& line : lines)
        line[0] = 0;
    switch (m_mode) {
    case 1:
        AppendCut(lines[0], home::UiText(34), kDetailUnits);
        home::AppendIssuePart(lines[0], kDetailUnits, r.second, kSecondUnits, home::IssuePart::kName);
        if (home::IsDatedIssue(r.second, kSecondUnits)) {
            home::AppendIssuePart(lines[1], kDetailUnits, r.second, kSecondUnits, home::IssuePart::kYear);
            AppendCut(lines[1], home::UiText(114), kDetailUnits);
            home::AppendIssuePart(lines[1], kDetailUnits, r.second, kSecondUnits, home::IssuePart::kMonth);
            AppendCut(lines[1], home::UiText(115), kDetailUnits);
        }
        break;
    case 2: {
        AppendCut(lines[0], home::TipText(62), kDetailUnits);
        // The date and the issue's name without the blank between them ("26.05.第12期") hold one
        // row of the detail column; broken at the blank they took two and pushed the size out.
        const char16_t* issue = home::IssueTextFrom(r.second, kSecondUnits, 2);
        // std::less gives a total order on pointers, so the comparison stays well defined even
        // when the answer lies outside the field.
        const std::less<const char16_t*> before;
        const bool inField = !before(issue, r.second) && before(issue, r.second + kSecondUnits);
        // The field need not be terminated within its units; an answer outside it is terminated.
        const size_t units = inField ? size_t(r.second + kSecondUnits - issue) : WStrLen(issue);
        uint32_t length = 0;
        // Stops at a zero unit, at the field's end, or one unit before the line is full, which
        // leaves room for the terminator written next.
        for (size_t i = 0; i < units && issue[i] && length + 1 < kDetailUnits; ++i)
            if (issue[i] != u' ')
                lines[1][length++] = issue[i];
        lines[1][length] = 0;
        break;
    }
    default:
        AppendCut(lines[0], home::TipText(61), kDetailUnits);
        AppendPart(lines[0], r.third, CatalogRecord::kThirdUnits, 0, 0);
        break;
    }
    AppendCut(lines[2], home::UiText(36), kDetailUnits);
    AppendPrice(lines[2], r.titleId);
    AppendCut(lines[3], home::UiText(38), kDetailUnits);
    AppendSize(lines[3], r);
}

// Null for a picture other than 0 or 1, or for a line outside the detail lines; otherwise the line
// as last built, which may be empty.
const char16_t* AllUIMan::GetDetailLine(int picture, int line) const
{
    if (picture < 0 || picture > 1 || line < 0 || line >= kDetailLines)
        return nullptr;
    return m_detailText[picture][line];
}

// Moves the pair by one record and wraps when there are more than two. Forward from the last pair
// shows the first pair with its top selected, and backward from the first shows the last pair with
// its bottom selected; with 4 records, stepping forward from first 2 shows first 0 at row 0. With
// two or fewer records nothing moves.
void AllUIMan::StepPair(int forward)
{
    const int32_t count = CatalogCount();
    if (count <= 0)
        return;
    if (forward) {
        if (m_pictured[1].index >= count - 1 && count > 2)
            ShowPairAt(0, 0);
        else if (m_first + 2 <= count - 1)
            ShowPairAt(m_first + 1, 1);
    } else {
        if (m_first == 0 && count > 2)
            ShowPairAt(count - 2, 1);
        else if (m_first > 0)
            ShowPairAt(m_first - 1, 0);
    }
}

// An up notice for row 0 while the selection is still 0, or a down notice for row 1, steps the
// pair instead of leaving the list. Any other move only carries the selection into m_current.
void AllUIMan::OnPictureListMove(uint32_t code, uint32_t row)
{
    const int selection = m_pictureList->GetSelection();
    if (code == kNotifyListUp) {
        if (row == 0 && selection == 0)
            StepPair(0);
        else
            m_current = m_pictured[0];
    } else {
        if (row == 1)
            StepPair(1);
        else if (selection == 1)
            m_current = m_pictured[1];
    }
    m_chosen = m_current.index;
    m_rows[1] = int8_t(m_pictureList->GetSelection());
}

// ---- the item list ---------------------------------------------------------------------

void AllUIMan::FillItemList(int category, int restoreRow)
{
    // m_category is reset to -1 first, so a category that cannot be read leaves
    // GetSelectedMagazineId answering -1.
    CategoryRecord record;
    while (m_itemList->GetItemCount() > 0)
        m_itemList->RemoveItem(0);
    m_category = -1;
    if (!ReadCategory(category, &record)) {
        ShowControl(m_itemList, 0);
        ShowControl(m_scroll, 0);
        InvalidateRect(m_viewArea.x, m_viewArea.y, m_viewArea.w, m_viewArea.h);
        return;
    }
    m_category = category;
    // The count byte may claim more entries than the record keeps.
    const int rows = std::min<int>({int(record.itemCount), int(CategoryRecord::kKeptItems), m_maxRows});
    for (int i = 0; i < rows; ++i) {
        char16_t name[33] = {};
        CopyCut(name, record.items[i].name, 33);
        m_itemList->AddItem(name, nullptr, nullptr, nullptr, nullptr, nullptr);
    }
    ShowControl(m_itemList, rows > 0);
    m_itemList->SetPage(0);
    m_itemList->SetFirstVisible(0, 0);
    m_itemList->SetSelection(0, 0);
    m_itemPage = 1;
    // The scroll bar counts pages from 1: 23 rows at 10 per page give 3 pages.
    if (rows > m_rowsPerPage) {
        m_scroll->SetRange(1, uint16_t((rows + m_rowsPerPage - 1) / m_rowsPerPage));
        m_scroll->SetPageSize(1);
        m_scroll->SetStep(1);
        m_scroll->SetPosition(1);
        ShowControl(m_scroll, 1);
    } else {
        ShowControl(m_scroll, 0);
    }
    if (restoreRow > 0 && rows > 0) {
        // The saved row may lie past the category's entries as they are now.
        const int row = std::min(restoreRow, rows - 1);
        // The row's page is shown first (row 12 at 10 per page is page 2) because ShowItemPage
        // moves the selection to that page's top row.
        ShowItemPage(row / m_rowsPerPage + 1);
        m_itemList->SetSelection(row, 0);
    }
    InvalidateRect(m_viewArea.x, m_viewArea.y, m_viewArea.w, m_viewArea.h);
    RestoreRowsFocus();
}

// Puts the item list and m_itemPage back on the first page without touching the rows.
void AllUIMan::ResetItemList()
{
    m_itemPage = 1;
    if (m_itemList) {
        m_itemList->SetPage(0);
        m_itemList->SetFirstVisible(0, 0);
        m_itemList->SetSelection(0, 0);
    }
}

// Clamps page to the range 1 to the page count, or 1 for an empty list. It then scrolls the list
// so that page's first row is at the top and selected, and moves the scroll bar to match.
void AllUIMan::ShowItemPage(int page)
{
    const int pages = (m_itemList->GetItemCount() + m_rowsPerPage - 1) / m_rowsPerPage;
    page = std::clamp(page, 1, std::max(pages, 1));
    m_itemPage = page;
    m_itemList->SetPage(int16_t(page - 1));
    m_itemList->SetFirstVisible((page - 1) * m_rowsPerPage, 0);
    m_itemList->SetSelection((page - 1) * m_rowsPerPage, 0);
    m_itemList->Invalidate();
    m_scroll->SetPosition(uint16_t(page));
}

void AllUIMan::OnItemListMove(uint32_t, uint32_t)
{
    // Keeps the scroll bar on the selected row's page: row 10 at 10 per page is page 2.
    const int page = m_itemList->GetSelection() / m_rowsPerPage + 1;
    if (page != m_itemPage) {
        m_itemPage = page;
        m_scroll->SetPosition(uint16_t(page));
    }
}

// One scroll bar serves both views: in the pair view it steps by records, and in the item view it
// jumps between pages.
void AllUIMan::OnScroll(uint32_t position)
{
    if (IsPictureView()) {
        OnPictureScroll(position);
    } else if (m_itemList->IsVisible()) {
        ShowItemPage(int(position));
    }
}

void AllUIMan::OnPictureScroll(uint32_t position)
{
    // Only the direction of the move counts, so any higher position steps forward once. The bar is
    // then set back to the pair actually shown, m_first + 1, which also covers a wrap.
    if (position > m_scrollPosition)
        StepPair(1);
    else if (position < m_scrollPosition)
        StepPair(0);
    m_scrollPosition = uint16_t(m_first + 1);
    m_scroll->SetPosition(m_scrollPosition);
}

void AllUIMan::OnCategoryMove(uint32_t code, uint32_t row)
{
    // Down on the last category wraps to the whole list by itself (a second notification).
    const int now = CategoryRow();
    // A move notice whose row equals the current selection has not changed the category and is
    // ignored, except for a tap and for a down that landed on row 0.
    if (code != kNotifyListTapped && now == int(row) && !(code == kNotifyListDown && now == 0))
        return;
    m_rows[0] = int8_t(now);
    // Back on the whole catalog, the item list is reset and hidden and the pair is rebuilt or
    // fetched again; a category hides the pair and lists its items.
    if (now == 0) {
        ResetItemList();
        ShowControl(m_itemList, 0);
        RequestPictureList();
    } else {
        HidePictureView();
        FillItemList(now - 1);
    }
}

void AllUIMan::FocusContentList()
{
    // The covers get the focus for the catalog row when there are any, and the items otherwise,
    // but only if that list is visible and enabled.
    UIBase* target = CategoryRow() == 0 && m_pictureList->GetItemCount() > 0 ? static_cast<UIBase*>(m_pictureList)
                                                                             : m_itemList;
    if (target->IsVisible() && target->IsEnabled())
        SetFocusedChild(target, 1);
}

// Back from a board opened on a row, the focus returns to the rows once they are shown again,
// unless a key took it elsewhere meanwhile.
void AllUIMan::RestoreRowsFocus()
{
    if (!m_refocusRows)
        return;
    const UIBase* focused = GetFocusedChild();
    if (focused && focused != m_categoryList) {
        m_refocusRows = 0;
        return;
    }
    UIBase* rows = CategoryRow() == 0 ? static_cast<UIBase*>(m_pictureList) : m_itemList;
    const UIList* list = static_cast<const UIList*>(rows);
    // Rows not shown yet leave m_refocusRows set, so the next fill tries again.
    if (!rows->IsVisible() || list->GetItemCount() == 0)
        return;
    m_refocusRows = 0;
    FocusContentList();
}

// ---- opening ---------------------------------------------------------------------------

int32_t AllUIMan::GetChosenIndex() const
{
    // -1 when the record remembered as chosen is gone, or when its index now holds another title.
    CatalogRecord record;
    return ReadCatalog(m_current.index, m_current.titleId, &record) ? m_current.index : -1;
}

int32_t AllUIMan::GetSelectedMagazineId() const
{
    // In the pair view the answer is the chosen record's entryValue. In the item view it is the id
    // of the selected item in the category read again now, or -1 when the row lies outside the
    // category's count.
    if (CategoryRow() == 0 && IsPictureView()) {
        CatalogRecord record;
        return ReadCatalog(m_current.index, m_current.titleId, &record) ? int32_t(record.entryValue) : -1;
    }
    CategoryRecord category;
    const int row = m_itemList->GetSelection();
    if (!m_itemList->IsVisible() || !ReadCategory(m_category, &category) || row < 0 || row >= category.itemCount)
        return -1;
    return category.items[row].id;
}

void AllUIMan::OpenChosen(int fromItems)
{
    if (fromItems ? m_itemList->GetItemCount() == 0 || GetSelectedMagazineId() < 0 : GetChosenIndex() < 0)
        return;  // nothing chosen: nothing to open
    // The rows are saved, and the event router is handed back to the owner before kListChosen is
    // posted (1 for an item, 0 for a cover), so the owner receives the messages that follow.
    SaveViewState();
    EventRouter::Instance().SetHandler(m_owner);
    PostUiMessage(screenmsg::kListChosen, fromItems ? 1 : 0, 0);
}

int AllUIMan::HandleEvent(uint32_t code, int32_t p1, int32_t p2, uint32_t tick)
{
    // The base board handles the event first; this override changes only the answer.
    const int consumed = UIBoard::HandleEvent(code, p1, p2, tick);
    // Up on the first cover steps back through the list (it wraps): it does not leave
    // the board for the tabs.
    if (code == kEventKeyUp && uint32_t(p1) == kKeyUp && GetFocusedChild() == m_pictureList)
        return 1;
    return consumed;
}

int AllUIMan::HandleUserMsg(uint32_t code, uint32_t id, uint32_t a, uint32_t)
{
    // Any list or scroll notice first clears the status text; other codes are left unhandled and
    // answer 0.
    switch (code) {
    case kNotifyListUp:
    case kNotifyListDown:
    case kNotifyListEnter:
    case kNotifyListTapped:
    case kNotifyScrollPosition: SetStatusText(0, nullptr); break;
    default: return 0;
    }
    if (code == kNotifyScrollPosition) {
        OnScroll(a);
        return 1;
    }
    if (id == kCategoryListId) {
        if (code == kNotifyListEnter)
            FocusContentList();
        else
            OnCategoryMove(code, a);
        return 1;
    }
    if (id == kPictureListId) {
        if (code == kNotifyListTapped) {
            // A tap moves the selection without an up or down notice, so m_current is taken from
            // the selection here, before opening.
            const int row = m_pictureList->GetSelection();
            if (row == 0 || row == 1)
                m_current = m_pictured[row];
            m_chosen = m_current.index;
        }
        if (code == kNotifyListEnter || code == kNotifyListTapped)
            OpenChosen(0);
        else
            OnPictureListMove(code, a);
        return 1;
    }
    if (id == kItemListId) {
        if (code == kNotifyListEnter || code == kNotifyListTapped)
            OpenChosen(1);
        else
            OnItemListMove(code, a);
        return 1;
    }
    return 0;
}

// ---- routed messages -------------------------------------------------------------------

int AllUIMan::HandleListReady(uint32_t kind, uint32_t phase)
{
    // Replies for another mode are acknowledged with 1 but otherwise ignored.
    if (int(kind) != m_mode)
        return 1;
    // The pictures and prices come as phase 18, or, where the worker repeats the list's
    // phase, as the outstanding request's second phase-2 notice.
    if (phase == 2 && WorkerBuildTable::Installed().listPhaseStep == 0 && m_outstanding[m_mode - 1]) {
        // For an awaited request, the first phase-2 notice is the list itself and the second is
        // handled as phase 18.
        if (m_listPhaseSeen[m_mode - 1])
            phase = 18;
        m_listPhaseSeen[m_mode - 1] = 1;
    }
    // Phase 4 brings the categories. The category list is rebuilt, and the current page is shown
    // only if this board queued the request.
    if (phase == 4) {
        ServiceHooks::Worker().HasLocalData(notify::kListReady, kind, phase);
        FillCategoryList(m_queued[m_mode] ? 1 : 0);
        m_queued[m_mode] = 0;
    } else if (phase == 2) {
        if (m_outstanding[m_mode - 1]) {
            ServiceHooks::Worker().HasLocalData(notify::kListReady, kind, phase);
            if (CategoryRow() == 0)
                BuildPicturePair();
        }
    } else if (phase == 18) {
        ServiceHooks::Worker().HasLocalData(notify::kListReady, kind, 2);
        m_outstanding[m_mode - 1] = 0;
        m_listPhaseSeen[m_mode - 1] = 0;
        if (CategoryRow() == 0)
            BuildPicturePair();
        StopBusyAnimation();
    }
    return 1;
}

int AllUIMan::HandleError(uint32_t wParam, uint32_t lParam)
{
    const uint32_t error = notify::ErrorNumber(wParam);
    const uint32_t failed = notify::FailedRequest(wParam, lParam);
    // Login failures show their own tip. A failed categories or list request clears what this mode
    // is waiting for.
    if (lParam == request::kLogin && IsWrongLogin(error)) {
        StopBusyAnimation();
        SetStatusText(1, home::TipText(tip::kBadLogin));
    } else if (lParam == request::kLogin && error == kErrorAccountRefused) {
        StopBusyAnimation();
        SetStatusText(1, home::TipText(tip::kLoginRefused));
    } else if (failed == request::kCategories || failed == request::kMagList) {
        // This board's list did not come (no link at all included): the busy animation
        // must not run on for an answer that will not come.
        m_queued[m_mode] = 0;
        m_outstanding[m_mode - 1] = 0;
        StopBusyAnimation();
        SetStatusText(1, home::FetchFailedTip(error));
    } else if (lParam == request::kLogin && !m_queued[m_mode] && !m_outstanding[m_mode - 1]) {
        // A login that failed for another request ends the wait for it shown since the start,
        // as its success would.
        StopBusyAnimation();
    }
    // Another request's failure (account data, pictures, a web fetch) leaves this board's
    // wait as it is.
    return 1;
}

int AllUIMan::HandleSysMsg(uint32_t code, uint32_t wParam, uint32_t lParam, uint32_t)
{
    // Every system message is answered with 1, whether it is handled or not.
    switch (code) {
    case notify::kLoggedIn:
        // Logged in: the lists still awaited come next; with none awaited the animation
        // ends here instead of running on for an answer that will not come.
        if (m_queued[m_mode] || m_outstanding[m_mode - 1])
            StartBusyAnimation(home::TipText(tip::kUpdating));
        else
            StopBusyAnimation();
        return 1;
    case notify::kReadingPage: ServiceHooks::Worker().CancelReadingDownload(); return 1;
    case kMsgUiTimerExpired:
        // Timer ticks step the owner's animation only while this board has one running.
        if (m_busy && m_owner)
            m_owner->StepBusyAnimation();
        return 1;
    case notify::kError: return HandleError(wParam, lParam);
    case notify::kPicturesReady:
        // Pictures that arrive for another mode, or while a category is shown, are not drawn.
        if (int(wParam) == m_mode && CategoryRow() == 0) {
            ServiceHooks::Worker().HasLocalData(notify::kListReady, wParam, 2);
            BuildPicturePair();
        }
        return 1;
    case notify::kListReady: return HandleListReady(wParam, lParam);
    default: return 1;
    }
}

// ---- busy and status -------------------------------------------------------------------

void AllUIMan::StartBusyAnimation(const char16_t* text)
{
    // A running animation is stopped first so the new text replaces it. m_busy is set even when
    // the owner has no menu, so timer ticks still reach the owner.
    if (m_busy)
        StopBusyAnimation();
    m_busy = 1;
    if (m_owner && m_owner->GetMainMenu())
        m_owner->GetMainMenu()->StartBusyAnimation(text);
}

void AllUIMan::StopBusyAnimation()
{
    m_busy = 0;
    if (m_owner)
        m_owner->StopBusyAnimation();
}

void AllUIMan::SetStatusText(int show, const char16_t* text)
{
    // The text pointer is stored as given and painted by ShowRect in the 161 x 25 strip at (65,
    // 166). Hiding it also repaints the picture list and the second detail column.
    if (show) {
        m_statusText = text;
        m_statusShown = 1;
        InvalidateRect(65, 166, 161, 25);
    } else if (m_statusShown) {
        m_statusShown = 0;
        InvalidateRect(65, 166, 161, 25);
        m_pictureList->Invalidate();
        m_details[1]->Invalidate();
    }
}

// ---- painting --------------------------------------------------------------------------

// Drawn in screen coordinates: the lines join the home screen's frame.
void AllUIMan::ShowRect(const Painter& board)
{
    // Without a shown status the text passed is null, so the board is painted without status text.
    home::PaintListBoard(board.OnScreen(), m_statusShown ? m_statusText : nullptr);
}
