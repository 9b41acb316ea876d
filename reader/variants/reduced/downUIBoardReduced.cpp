#include "downUIBoardReduced.h"

#include "DataFolders.h"
#include "DownloadBoardParts.h"
#include "DrawHelpers.h"
#include "EventCodes.h"
#include "EventRouter.h"
#include "HomeCommon.h"
#include "KVImage.h"
#include "KVScreenImage.h"
#include "LoadListRecord.h"
#include "LockedPtrList.h"
#include "ReducedLayout.h"
#include "ServiceHooks.h"
#include "StringHelpers.h"
#include "TextCut.h"
#include "UIList.h"
#include "UINotifyCodes.h"
#include "UIScrollBar.h"
#include "UIStatus.h"
#include "WorkerRequests.h"

using namespace dlboard;

namespace {

constexpr downUIBoard::MenuText kMenuTexts[downUIBoardReduced::kMenuRows] = {
    {0, 27}, {0, 89}, {0, 90}, {0, 91}, {0, 2}};
constexpr int16_t kPages[downUIBoardReduced::kMenuRows] = {5, 2, 3, 4, downUIBoardReduced::kPageSuggestions};

constexpr uint32_t kRuleColour = MakeColour(156, 204, 244);
constexpr uint32_t kPanelFill = MakeColour(235, 245, 254);
constexpr uint32_t kPanelLine = MakeColour(166, 204, 217);
constexpr uint32_t kClosingLine = MakeColour(36, 60, 113);
constexpr TextStyle kDarkText{12, 0, 17, 17, 17, 0};
constexpr Rect kCoverArea{68, 45, 90, 120};
constexpr Rect kPanel{58, 156, 100, 33};
constexpr Rect kCurrentRepaint{71, 45, 160, 120};
constexpr int kTipValidity = 60;
constexpr int kUiEmpty = 121;

bool Inside(const Rect& r, int32_t x, int32_t y)
{
    return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
}

// "<year>Y<month>M<day>D" with the UI table's three words.
// yy.m.d: with the year, month and day words, or a four-digit year, a date is wider than
// the 50-pixel status line and the wrap cuts it in the middle.
void AppendDate(char16_t* out, uint32_t capacity, const DateStamp& date)
{
    if (date.year % 100 < 10)
        AppendCut(out, u"0", capacity);
    home::AppendDecimal(out, capacity, date.year % 100);
    AppendCut(out, u".", capacity);
    home::AppendDecimal(out, capacity, date.month);
    AppendCut(out, u".", capacity);
    home::AppendDecimal(out, capacity, date.day);
}

// Copies a book-list item of the shared catalog list; catalog records are left alone.
int ReadSuggestion(const void* item, void* context)
{
    const auto* kind = static_cast<const uint32_t*>(item);
    if (!kind || *kind != BookListRecord::kRecordKind)
        return 0;
    static_cast<std::vector<BookListRecord>*>(context)->push_back(*static_cast<const BookListRecord*>(item));
    return 1;
}

}  // namespace

const downUIBoard::Layout downUIBoardReduced::kLayout{
    .width = 170,
    .height = 159,
    .menuTexts = kMenuTexts,
    .menuRows = kMenuRows,
    .menuW = 48,
    .menuH = 153,
    .menuRowH = 21,
    .menuAt = {2, 3},
    .itemsW = 90,
    .itemsH = 120,
    .itemsAt = {60, 9},
    .statusW = 50,
    .statusH = 60,
    .statusAt = {3, 110},
    .detailAt = {64, 120},
    .queueDetailAt = {57, 120},
    .buttonW = 24,
    .buttonH = 33,
    .readX = 2,
    .deleteX = 30,
    .toolX = {0, 24, 48, 72},
    // Inside the 159-pixel board, so that its lower arrow shows whole.
    .scrollH = 155,
    .scrollAt = {158, 2},
    .thumbnailRows = 1,
    .queueRows = 9,
    .thumbW = 90,
    .thumbH = 120,
    .pictureW = 60,
    .pictureH = 80,
    .thumbRowH = 120,
    .thumbText = 85,
    .thumbText2 = 10,
    // A queue row holds its icon, three characters of the title and an issue name like
    // "第一期" inside its highlight (indent 5 and a 5-pixel gap), clear of the scroll bar at 158.
    .queueW = 96,
    .queueH = 108,
    .queueRowH = 12,
    .queueText = 38,
    .queueText2 = 39,
    // Over the lists' column, inside the 176-pixel screen.
    .statusBox = {63, 105, 90, 25},
    .pageRepaint = {50, 115, 100, 60},
    // The shared pages' repaint from the content's top, to the screen's edges.
    .contentRepaint = {0, 44, reduced::kScreenW, reduced::kScreenH - 44},
    .markAfterSpace = true,
    .statusSize = false,
    .progressColon = u":\r\n",
};

downUIBoardReduced::downUIBoardReduced(DownloadBoardHost* owner, int type) : downUIBoard(owner, kLayout)
{
    // The suggestion's label and its two dates take five lines of the 60-pixel status line:
    // only with the lines set close do they all show.
    m_status->SetLineSpacing(0);
    EventRouter::Instance().SetHandler(this);
    const int16_t page = type == 1 ? kPageBackground : type == 2 ? kPageOpened : kPageCurrent;
    OpenPage(page);
    UpdateStatus();
}

downUIBoard* downUIBoardReduced::Make(DownloadBoardHost* host, int type, int)
{
    return new downUIBoardReduced(host, type);
}

int16_t downUIBoardReduced::PageOfRow(int row)
{
    return row >= 0 && row < kMenuRows ? kPages[row] : int16_t(kPageNone);
}

// ---- pages ------------------------------------------------------------------------------

void downUIBoardReduced::ReturnToMenuRow(int16_t row)
{
    if (PageOfRow(row) == kPageNone)
        return;
    OpenPage(PageOfRow(row));
    SetFocusedChild(m_menu, 1);
}

void downUIBoardReduced::OpenPage(int16_t page)
{
    int row = -1;
    for (int i = 0; i < kMenuRows; ++i)
        if (kPages[i] == page)
            row = i;
    if (row < 0)
        return;
    // A picture page already shown keeps its place; the others are shown anew.
    if ((page == kPageOpened || page == kPageBackground) && m_pageKind == page)
        return;
    if (page == kPageCurrent)
        ShowCurrentDownloadPage();
    else if (page == kPageSuggestions)
        ShowSuggestionsPage();
    else
        ShowListPage(page);
    if (m_menu->GetSelection() != row)
        m_menu->SetSelection(row, 1);
    UpdateStatus();
    Invalidate();
}

void downUIBoardReduced::ShowCurrentDownloadPage()
{
    HideDownloadControls();
    SetThumbnailLayout();
    m_pageKind = kPageCurrent;
    SetFocusedChild(m_menu, 1);
    RefreshCover();
    RepaintRoot(kCurrentRepaint);
}

void downUIBoardReduced::ShowSuggestionsPage()
{
    HideDownloadControls();
    m_pageKind = kPageSuggestions;
    m_rowsPerPage = m_layout.queueRows;
    m_ids.clear();
    m_suggestions.clear();
    SetQueueLayout();
    while (m_items->GetItemCount() > 0)
        m_items->RemoveItem(m_items->GetItemCount() - 1);
    m_selected = 0;
    ReAddItemList();
    EventRouter::Instance().SetHandler(this);
    // Not taken: the list on the device is loaded already (or nothing will come).
    if (ServiceHooks::Worker().PostRequest(request::kBookList, 1, 0, 2) == 0)
        FillSuggestions();
    RepaintRoot(m_layout.pageRepaint);
}

void downUIBoardReduced::FillSuggestions()
{
    m_suggestions.clear();
    if (LockedPtrList* list = EventRouter::Instance().GetList(EventRouter::kListCatalog)) {
        const uint32_t count = list->GetCount();
        for (uint32_t i = 0; i < count; ++i)
            list->ReadAt(i, &ReadSuggestion, &m_suggestions);
    }
    while (m_items->GetItemCount() > 0)
        m_items->RemoveItem(m_items->GetItemCount() - 1);
    for (const BookListRecord& record : m_suggestions) {
        char16_t title[BookListRecord::kTitleUnits + 1] = {};
        // The record's title need not be terminated within its units.
        for (uint32_t i = 0; i < BookListRecord::kTitleUnits && record.title[i]; ++i)
            title[i] = record.title[i];
        m_items->AddItem(title[0] ? title : u" ", nullptr, nullptr, nullptr, nullptr, nullptr);
    }
    const int count = int(m_suggestions.size());
    if (count > m_rowsPerPage) {
        m_scroll->SetRange(1, uint16_t((count + m_rowsPerPage - 1) / m_rowsPerPage));
        m_scroll->SetPosition(1);
        if (!FindChild(kScrollId))
            AddChild(m_layout.scrollAt.x, m_layout.scrollAt.y, m_scroll, 0, 1);
    } else {
        RemoveChild(m_scroll, 0, 0);
    }
    m_selected = 0;
    SelectSuggestion(0);
    UpdateStatus();
    Invalidate();
}

void downUIBoardReduced::SelectSuggestion(int row)
{
    if (row < 0 || row >= int(m_suggestions.size()) || row >= m_items->GetItemCount())
        return;
    const int page = SelectItemRow(row);
    if (m_scroll->GetParent())
        m_scroll->SetPosition(uint16_t(page + 1));
    UpdateStatus();
    m_items->Invalidate();
}

// ---- status line ------------------------------------------------------------------------

void downUIBoardReduced::UpdateStatus()
{
    m_statusName[0] = m_statusSize[0] = m_statusProgress[0] = 0;
    m_statusDates[0] = 0;
    if (!m_status)
        return;
    if (m_pageKind == kPageSuggestions) {
        m_status->SetItem(0, m_statusName, m_statusDates);
        if (m_selected >= 0 && m_selected < int(m_suggestions.size())) {
            const BookListRecord& record = m_suggestions[size_t(m_selected)];
            CopyCut(m_statusName, TipText(kTipValidity), kLineUnits);
            // The label, then the first and the last day each on a line of its own: three
            // lines above the bar (a joining "-" does not fit beside a date).
            AppendCut(m_statusDates, u"\r\n", kDateUnits);
            AppendDate(m_statusDates, kDateUnits, record.first);
            AppendCut(m_statusDates, u"\r\n", kDateUnits);
            AppendDate(m_statusDates, kDateUnits, record.second);
        }
        m_status->Invalidate();
        return;
    }
    // Back from the suggestions page the items show the magazine's buffers again.
    m_status->SetItem(0, m_statusName, m_statusSize);
    m_status->SetItem(1, m_statusProgress, u"");
    downUIBoard::UpdateStatus();
}

// ---- input ------------------------------------------------------------------------------

int downUIBoardReduced::HandleEvent(uint32_t code, int32_t p1, int32_t p2, uint32_t tick)
{
    if (code == kEventKeyDown)
        return 1;
    if (code == kEventKeyUp) {
        if (p1 == int32_t(kKeyRight) && m_items->GetItemCount() == 0)
            return 1;
        if (p1 == int32_t(kKeyUp) && GetFocusedChild() == m_detail) {
            SetFocusedChild(m_items, 1);
            m_detail->InvalidateRect(0, 0, 150, 42);
            return 1;
        }
        if (m_pageKind == kPageCurrent && p1 == int32_t(kKeyEnter)) {
            OpenCurrentDownload();
            return 1;
        }
        if (m_pageKind == kPageCurrent && p1 == int32_t(kKeyRight))
            return 1;
    }
    if (code == kEventPenUp && m_pageKind == kPageCurrent) {
        // The cover area is a place on the screen; pen positions come relative to the board.
        if (Inside(kCoverArea, GetOriginX() + GetRect().x + p1, GetOriginY() + GetRect().y + p2)) {
            OpenCurrentDownload();
            return 1;
        }
    }
    return UIBoard::HandleEvent(code, p1, p2, tick);
}

int downUIBoardReduced::HandleUserMsg(uint32_t code, uint32_t id, uint32_t a, uint32_t b)
{
    // This build serves no pen selection of the lists.
    if (code == kNotifyListTapped)
        return 0;
    if (id == kMenuListId) {
        if (code == kNotifyListSelChanged) {
            const int16_t page = PageOfRow(m_menu->GetSelection());
            if (page != m_pageKind)
                OpenPage(page);
        }
        return 1;
    }
    if (m_pageKind == kPageSuggestions && id == kItemListId) {
        if (code == kNotifyScrollPosition) {
            if (a >= 1)
                SelectSuggestion(int(a - 1) * m_rowsPerPage);
        } else if (code == kNotifyListSelChanged || code == kNotifyListUp || code == kNotifyListDown) {
            SelectSuggestion(m_items->GetSelection());
        }
        return 1;
    }
    return downUIBoard::HandleUserMsg(code, id, a, b);
}

int downUIBoardReduced::HandleSysMsg(uint32_t code, uint32_t wParam, uint32_t lParam, uint32_t tick)
{
    switch (code) {
    case notify::kError:
        // A failure is told as on the other builds: a download the service cannot complete
        // or deliver stops being shown as the one being fetched, and says why.
    case notify::kReadingPage:
    case notify::kBackgroundPage:
    case notify::kBackgroundComplete:
        // A page that came moves its record on (a reading page also stops the reading
        // download): every page shows the record as it is now, the same way as on the other
        // builds, so the current download and the magazine's row never tell it apart.
    case screenmsg::kBoardLeft:
        return downUIBoard::HandleSysMsg(code, wParam, lParam, tick);
    case notify::kListReady:
        if (lParam == 5 && m_pageKind == kPageSuggestions && m_suggestions.empty() &&
            m_items->GetItemCount() == 0) {
            ServiceHooks::Worker().HasLocalData(notify::kListReady, wParam, lParam);
            FillSuggestions();
        }
        return 1;
    default:
        return 0;
    }
}

// ---- painting -----------------------------------------------------------------------------

// Drawn in screen coordinates, as the board stands at a fixed place in the content area.
void downUIBoardReduced::ShowRect(const Painter& board)
{
    PaintPage(board.OnScreen());
}

void downUIBoardReduced::PaintPage(const Painter& painter)
{
    painter.DrawLine(3, 39, 56, 39, kRuleColour);
    painter.DrawLine(3, 60, 56, 60, kRuleColour);
    painter.DrawLine(55, 36, 55, 206, kRuleColour);
    if (m_pageKind == kPageCurrent) {
        LoadListRecord record;
        const uint32_t id = DataFolders::Instance().GetPrivateSettings()->lastMagazineId;
        const int current = id && ServiceHooks::Worker().CopyDownloadRecord(id, &record);
        if (current && m_cover && m_coverId == id && m_cover->GetWidth()) {
            const Rect src{0, 0, m_cover->GetWidth(), m_cover->GetHeight()};
            painter.DrawImage(m_cover.get(), kCoverArea, &src);
            DrawTextCutCentred(painter, &kDarkText, record.title, kCoverArea.x, 170, kCoverArea.w);
        } else if (!current) {
            painter.DrawString(63, 105, UiText(kUiEmpty), &kDarkText);
        }
    } else {
        if (m_items->GetItemCount() == 0)
            painter.DrawString(63, 105, UiText(kUiEmpty), &kDarkText);
        if (IsDetailBoardShown()) {
            painter.FillRoundRect(kPanel, 10, 10, kPanelFill);
            painter.DrawRoundRect(kPanel, 10, 10, kPanelLine);
        }
    }
    painter.DrawLine(3, 206, 173, 206, kClosingLine);
}
