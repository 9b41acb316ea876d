// The download board's pages and rows: which records each page lists, their pictures, the
// status line, and the commands on the selected row.
#include "downUIBoard.h"

#include "AppController.h"
#include "DataFolders.h"
#include "DownloadBoardParts.h"
#include "EventCodes.h"
#include "HomeCommon.h"
#include "ImageCell.h"
#include "KVFile.h"
#include "KVImage.h"
#include "KVPath.h"
#include "LoadListRecord.h"
#include "MagFileSummary.h"
#include "ServiceHooks.h"
#include "StringHelpers.h"
#include "TextCut.h"
#include "TextIds.h"
#include "UIButton.h"
#include "UIList.h"
#include "UIScrollBar.h"
#include "UIStatus.h"
#include "WorkerRequests.h"

#include <algorithm>
#include <mutex>

using namespace dlboard;

namespace {

constexpr uint32_t kRowTextUnits = 48;
constexpr uint8_t kQueued = 2;

// A download that stopped until the user starts it again: its mark and the tip that says why.
struct StopRow {
    int reason;
    int tip;
};
constexpr StopRow kStops[] = {
    {WorkerRequests::kStalledIncomplete, downUIBoard::kTipIncomplete},
    {WorkerRequests::kStalledUndeliverable, downUIBoard::kTipUndeliverable},
    {WorkerRequests::kStalledStorageFull, tip::kStorageFull},
    {WorkerRequests::kStalledStorageLocked, tip::kStorageLocked},
};

uint32_t CurrentDownloadId()
{
    return DataFolders::Instance().GetPrivateSettings()->lastMagazineId;
}

// The text from unit `from` on; empty when the text is shorter.
// The record's issue name from unit `from` on; a name without a date, whole.
const char16_t* IssueFrom(const LoadListRecord& r, uint32_t from)
{
    return home::IssueTextFrom(r.issue, LoadListRecord::kTextUnits, from);
}

int CeilDiv(int a, int b)
{
    return b > 0 ? (a + b - 1) / b : 0;
}

// A picture of the folder kind under the program folder, else on the storage card.
int LoadFromFolder(KVImage* image, int folderKind, uint32_t number)
{
    char16_t name[24];
    UIntToWStr(number, name, 10);
    WStrAppend(name, u".jpg");
    char16_t path[kMaxPath];
    for (int base : {KVPath::kBaseProgram, KVPath::kBaseCard}) {
        if (DataFolders::Instance().BuildPath(base, folderKind, name, path) && path[0] && image->LoadFile(path))
            return 1;
    }
    return 0;
}

int LoadFromMagazine(KVImage* image, uint32_t magazineId)
{
    char16_t path[kMaxPath] = {};
    return ServiceHooks::Worker().FindMagazineFile(magazineId, path) && ReadMagFileSummary(path, image, nullptr, 0, nullptr, 0, nullptr);
}

}  // namespace

void downUIBoard::FormatSize(uint32_t kilobytes, char16_t* out, uint32_t capacity)
{
    home::FormatSize(out, capacity, kilobytes, home::kDropZeroTenth | home::kBlankZero);
}

// ---- pages ------------------------------------------------------------------------------

namespace {
int16_t g_keptMenuRow = -1;
}

void downUIBoard::KeepMenuRow(int16_t row)
{
    g_keptMenuRow = row;
}

int16_t downUIBoard::TakeKeptMenuRow()
{
    const int16_t row = g_keptMenuRow;
    g_keptMenuRow = -1;
    return row;
}

void downUIBoard::ReturnToMenuRow(int16_t row)
{
    if (row < kRowMessages || row > kRowAccount)
        return;
    ShowPage(row);
    SetFocusedChild(m_menu, 1);
}

void downUIBoard::ShowPage(int16_t row)
{
    if (m_menu->GetSelection() != row)
        m_menu->SetSelection(row, 1);
    if (row != kRowMessages)
        HideMessageControls();
    switch (row) {
    case kRowMessages: RequestMessages(); break;
    case kRowCurrent: ShowCurrentPage(); break;
    case kRowOpened: ShowListPage(kPageOpened); break;
    case kRowBackground: ShowListPage(kPageBackground); break;
    case kRowQueue: ShowListPage(kPageQueue); break;
    case kRowAccount: ShowAccountPage(); break;
    default: break;
    }
}

void downUIBoard::ShowCurrentPage()
{
    HideAccountControls();
    SetThumbnailLayout();
    HideDownloadControls();
    m_pageKind = kPageCurrent;
    if (m_menu->GetSelection() != kRowCurrent)
        m_menu->SetSelection(kRowCurrent, 1);
    SetFocusedChild(m_menu, 1);
    RefreshCover();
    UpdateStatus();
    RepaintRoot(m_layout.contentRepaint);
}

void downUIBoard::ShowListPage(int16_t kind)
{
    HideAccountControls();
    m_pageKind = kind;
    m_rowsPerPage = kind == kPageQueue ? m_layout.queueRows : m_layout.thumbnailRows;
    if (kind == kPageQueue)
        SetQueueLayout();
    else
        SetThumbnailLayout();
    CollectIds(&m_ids);
    FillItemList();
    FillDetailBoard();
    m_picturePage = -1;
    if (kind != kPageQueue)
        LoadPictures(0);
    ReAddItemList();
    // A new page takes the board anew, at its place and above the remade background.
    RemoveChild(m_detail, 0, 0);
    PlaceDetailBoard();
    UpdateScrollBar();
    UpdateStatus();
    Invalidate();
}

// ---- rows -------------------------------------------------------------------------------

void downUIBoard::CollectIds(std::vector<uint32_t>* out) const
{
    out->clear();
    const uint32_t current = CurrentDownloadId();
    // The worker's list read in one go, so the current download and the rows agree.
    std::vector<LoadListRecord> records;
    ServiceHooks::Worker().ReadDownloadList(
        [](const LoadListRecord& record, void* context) {
            static_cast<std::vector<LoadListRecord>*>(context)->push_back(record);
            return 1;
        },
        &records);
    const bool hasCurrent = current && std::any_of(records.begin(), records.end(), [current](const LoadListRecord& r) {
                                return r.magazineId == current;
                            });
    if (m_pageKind == kPageOpened && hasCurrent)
        out->push_back(current);
    for (const LoadListRecord& record : records) {
        const LoadListRecord* r = &record;
        bool take = false;
        if (m_pageKind == kPageQueue)
            take = r->downloadState == kQueued && r->complete == 0;
        else if (m_pageKind == kPageOpened || m_pageKind == kPageBackground)
            take = r->viewMark == (m_pageKind == kPageOpened ? 1 : 2) && !(hasCurrent && r->magazineId == current);
        if (take)
            out->push_back(r->magazineId);
    }
}

void downUIBoard::FillItemList()
{
    while (m_items->GetItemCount() > 0)
        m_items->RemoveItem(m_items->GetItemCount() - 1);
    for (size_t i = 0; i < m_ids.size(); ++i) {
        LoadListRecord r;
        if (!ServiceHooks::Worker().CopyDownloadRecord(m_ids[i], &r))
            r = LoadListRecord();
        char16_t text[kRowTextUnits] = {};
        CopyCut(text, r.title, kRowTextUnits);
        if (r.otherLayout == 1 && m_layout.markAfterSpace) {
            AppendCut(text, u" ", kRowTextUnits);
            AppendCut(text, UiText(5), kRowTextUnits);
        } else if (r.otherLayout == 1) {
            AppendCut(text, u"(", kRowTextUnits);
            AppendCut(text, UiText(5), kRowTextUnits);
            AppendCut(text, u")", kRowTextUnits);
        }
        if (m_pageKind == kPageQueue)
            m_items->AddItem(text, m_rowIcon, nullptr, IssueFrom(r, 2), m_issueIcon, nullptr);
        else
            m_items->AddItem(text, m_cells[i % 2].get(), nullptr, nullptr, nullptr, nullptr);
    }
    MarkQueueHead();
    m_items->SetFirstVisible(0, 0);
    m_items->SetPage(0);
    m_items->SetSelection(0, 0);
    m_selected = 0;
    // Nothing has arrived at row 0 of a new list yet: the first Up from it wraps.
    m_atFirstRow = 0;
    m_atLastRow = m_ids.size() <= 1 ? 1 : 0;
}

// The rows again from the shared list, after the worker or a command changed it. The
// selection stays on its magazine when it is still listed, else on its row.
void downUIBoard::RefreshRows()
{
    if (m_pageKind != kPageOpened && m_pageKind != kPageBackground && m_pageKind != kPageQueue) {
        if (m_pageKind == kPageCurrent)
            RefreshCover();
        UpdateStatus();
        Invalidate();
        return;
    }
    std::vector<uint32_t> ids;
    CollectIds(&ids);
    if (ids == m_ids) {
        FollowQueueHead();
        return;
    }
    const uint32_t selectedId = GetRowId(m_selected);
    int row = m_selected;
    for (size_t i = 0; i < ids.size(); ++i)
        if (ids[i] == selectedId)
            row = int(i);
    m_ids = ids;
    FillItemList();
    if (row >= GetRowCount())
        row = GetRowCount() - 1;
    m_picturePage = -1;
    SetRowsPosition(row < 0 ? 0 : row);
    ShowRowButton();
    PlaceDetailBoard();
    UpdateScrollBar();
    UpdateStatus();
    Invalidate();
}

// The detail board's buttons act on the selected row: a list page without rows shows none,
// and its panel goes with them. The focus leaves with the board for the menu.
void downUIBoard::PlaceDetailBoard()
{
    const bool listPage = m_pageKind == kPageOpened || m_pageKind == kPageBackground || m_pageKind == kPageQueue;
    if (!listPage || m_ids.empty()) {
        const int focused = GetFocusedChild() == m_detail || GetFocusedChild() == m_items;
        RemoveChild(m_detail, 0, 0);
        // Neither the board nor a button keeps a focused look for when it comes back.
        m_detail->SetFocusedFlag(0);
        if (focused && listPage)
            SetFocusedChild(m_menu, 1);
        return;
    }
    // Shown already: it keeps its buttons and their focus.
    if (IsDetailBoardShown())
        return;
    const LayoutPoint at = m_pageKind == kPageQueue ? m_layout.queueDetailAt : m_layout.detailAt;
    AddChild(at.x, at.y, m_detail, 0, 1);
    FillDetailBoard();
}

int downUIBoard::IsDetailBoardShown() const
{
    return FindChild(kDetailId) == m_detail;
}

void downUIBoard::MarkQueueHead()
{
    const bool queue = m_pageKind == kPageQueue;
    const bool waiting = queue && GetRowCount() > 0 && ServiceHooks::Worker().IsStalled(GetRowId(0));
    MarkRunning(queue && !waiting ? 0 : -1);
}

void downUIBoard::FollowQueueHead()
{
    if (m_pageKind == kPageQueue) {
        const int16_t before = m_runningRow;
        MarkQueueHead();
        ShowRowButton();
        if (m_runningRow != before)
            m_items->Invalidate();
    }
    UpdateStatus();
}

const char16_t* downUIBoard::StopText(int reason)
{
    for (const StopRow& stop : kStops)
        if (stop.reason == reason)
            return TipText(stop.tip);
    return nullptr;
}

const char16_t* downUIBoard::StopTextOfError(uint32_t error)
{
    for (const StopRow& stop : kStops)
        if (WorkerRequests::StallError(stop.reason) == error)
            return TipText(stop.tip);
    return nullptr;
}

void downUIBoard::ShowRowButton()
{
    if (m_pageKind == kPageQueue)
        SwapDetailButton(m_downloadState == kRunning && m_selected == m_runningRow ? kPauseId : kStartId);
}

void downUIBoard::MarkRunning(int row)
{
    for (int i = 0; i < m_items->GetItemCount(); ++i)
        m_items->SetItemData(i, 0);
    if (m_pageKind == kPageQueue && m_downloadState == kRunning && row >= 0 && row < m_items->GetItemCount()) {
        m_items->SetItemData(row, 1);
        m_runningRow = int16_t(row);
    } else {
        m_runningRow = -1;
    }
}

// The two picture cells serve the rows alternately (row r shows cell r % 2): a page's first
// row and the one after it are loaded, whatever the rows a page holds.
void downUIBoard::LoadPictures(int page)
{
    for (int i = 0; i < 2; ++i) {
        const int row = page * m_rowsPerPage + i;
        const int cell = row % 2;
        m_pictures[cell] = std::make_unique<KVImage>();
        const int loaded = row < GetRowCount() && LoadPicture(m_ids[size_t(row)], m_pictures[cell].get(), 0);
        m_cells[cell]->image = loaded ? m_pictures[cell].get() : nullptr;
    }
    m_picturePage = page;
    m_items->Invalidate();
}

// Thumbnails: the title's picture, the magazine's cover, the cover inside the magazine file.
// The current download's cover: the magazine's cover, the file's, then the picture folder.
int downUIBoard::LoadPicture(uint32_t magazineId, KVImage* image, int coverFirst)
{
    LoadListRecord r;
    if (!ServiceHooks::Worker().CopyDownloadRecord(magazineId, &r))
        return 0;
    if (coverFirst)
        return LoadFromFolder(image, DataFolders::kKindCover, magazineId) || LoadFromMagazine(image, magazineId) ||
               LoadFromFolder(image, DataFolders::kKindPic, magazineId);
    return LoadFromFolder(image, DataFolders::kKindPic, r.titleId) ||
           LoadFromFolder(image, DataFolders::kKindCover, magazineId) || LoadFromMagazine(image, magazineId);
}

void downUIBoard::UpdateScrollBar()
{
    const int count = GetRowCount();
    const bool listPage = m_pageKind == kPageOpened || m_pageKind == kPageBackground || m_pageKind == kPageQueue;
    if (!listPage || count <= m_rowsPerPage) {
        // Its place is repainted: it may stand outside the area a page change repaints.
        RemoveChild(m_scroll, 0, 1);
        return;
    }
    m_scroll->SetRange(1, uint16_t(CeilDiv(count, m_rowsPerPage)));
    m_scroll->SetPosition(uint16_t(CeilDiv(m_selected + 1, m_rowsPerPage)));
    if (!FindChild(kScrollId))
        AddChild(m_layout.scrollAt.x, m_layout.scrollAt.y, m_scroll, 0, 1);
}

int downUIBoard::SelectItemRow(int row)
{
    m_selected = int16_t(row);
    const int page = row / m_rowsPerPage;
    m_items->SetPage(int16_t(page));
    m_items->SetFirstVisible(page * m_rowsPerPage, 0);
    m_items->SetSelection(row, 0);
    return page;
}

void downUIBoard::SetRowsPosition(int row)
{
    if (row < 0 || row >= GetRowCount()) {
        m_selected = 0;
        return;
    }
    const int page = SelectItemRow(row);
    if ((m_pageKind == kPageOpened || m_pageKind == kPageBackground) && page != m_picturePage)
        LoadPictures(page);
    m_scroll->SetPosition(uint16_t(page + 1));
    m_atFirstRow = row == 0;
    m_atLastRow = row == GetRowCount() - 1;
    m_items->Invalidate();
}

int downUIBoard::CopyRowRecord(LoadListRecord* out) const
{
    if (m_pageKind == kPageCurrent)
        return m_coverId && ServiceHooks::Worker().CopyDownloadRecord(CurrentDownloadId(), out);
    const bool listPage = m_pageKind == kPageOpened || m_pageKind == kPageBackground || m_pageKind == kPageQueue;
    return listPage && m_selected < GetRowCount() && ServiceHooks::Worker().CopyDownloadRecord(GetRowId(m_selected), out);
}

void downUIBoard::UpdateStatus()
{
    m_statusName[0] = m_statusSize[0] = m_statusProgress[0] = 0;
    LoadListRecord r;
    if (CopyRowRecord(&r)) {
        CopyCut(m_statusName, IssueFrom(r, 8), kLineUnits);
        if (m_layout.statusSize) {
            // The size has a line of its own, so that no word of the narrow line is split. It
            // starts with the line break: the gap after the name stays on the name's line and
            // the size starts at the left edge.
            char16_t size[kLineUnits] = {};
            FormatSize(r.issueValue, size, kLineUnits);
            if (m_statusName[0] && size[0])
                CopyCut(m_statusSize, u"\r\n", kLineUnits);
            AppendCut(m_statusSize, size, kLineUnits);
        }
        if (r.pageCount) {
            CopyCut(m_statusProgress, UiText(15), kLineUnits);
            AppendCut(m_statusProgress, m_layout.progressColon, kLineUnits);
            home::AppendDecimal(m_statusProgress, kLineUnits, r.lastPage);
            AppendCut(m_statusProgress, u"/", kLineUnits);
            home::AppendDecimal(m_statusProgress, kLineUnits, r.pageCount);
            AppendCut(m_statusProgress, UiText(16), kLineUnits);
        }
        // A magazine whose download stopped says why for as long as it waits for the user.
        const char16_t* stopped = StopText(r.complete ? 0 : ServiceHooks::Worker().IsStalled(r.magazineId));
        if (stopped) {
            if (m_statusProgress[0])
                AppendCut(m_statusProgress, u"\r\n", kLineUnits);
            AppendCut(m_statusProgress, stopped, kLineUnits);
        }
    }
    if (m_status)
        m_status->Invalidate();
}

void downUIBoard::RefreshCover()
{
    const uint32_t id = CurrentDownloadId();
    LoadListRecord r;
    const int listed = id && ServiceHooks::Worker().CopyDownloadRecord(id, &r);
    if (!listed) {
        m_cover.reset();
        m_coverId = 0;
        return;
    }
    if (id == m_coverId && m_cover)
        return;
    m_cover = std::make_unique<KVImage>();
    m_coverId = id;
    if (!LoadPicture(id, m_cover.get(), 1)) {
        m_cover.reset();
        m_coverId = 0;
    }
}

// ---- commands ---------------------------------------------------------------------------

void downUIBoard::OpenCurrentDownload()
{
    const uint32_t id = CurrentDownloadId();
    if (id)
        OpenRow(id, 1);
}

void downUIBoard::OpenRow(uint32_t magazineId, int atStoredPage)
{
    LoadListRecord r;
    if (!magazineId || !ServiceHooks::Worker().CopyDownloadRecord(magazineId, &r))
        return;
    char16_t path[kMaxPath] = {};
    if (!ServiceHooks::Worker().FindMagazineFile(magazineId, path))
        return;
    const int page = atStoredPage ? DataFolders::Instance().GetPrivateSettings()->lastPageIndex : 0;
    KeepMenuRow(m_menu->GetSelection());
    // The viewer replaces the main screens; this board is deleted later, from the queue.
    AppController::Instance().OpenMagazine(path, r.complete ? 0 : 1, page, 0);
    ServiceHooks::Worker().PostRequest(request::kReadingDownload, magazineId, r.titleId, 2);
}

void downUIBoard::DeleteSelected()
{
    const uint32_t id = GetRowId(m_selected);
    if (!id)
        return;
    // A notice about the row goes with it.
    SetStatusText(0, nullptr);
    // The list keeps the files of a magazine the worker is writing until its download ends.
    if (m_pageKind == kPageQueue)
        ServiceHooks::Worker().PauseDownload(id);
    else
        ServiceHooks::Worker().DeleteMagazine(id);
    RefreshRows();
    RepaintRoot(m_layout.pageRepaint);
}

void downUIBoard::SwapDetailButton(uint32_t showId)
{
    if (m_pageKind != kPageQueue)
        return;
    UIButton* show = showId == kPauseId ? m_pause : m_start;
    UIButton* hide = showId == kPauseId ? m_start : m_pause;
    if (m_detail->ReplaceChild(hide, show)) {
        // The button taking the place takes its focus and its focused look.
        show->SetFocusedFlag(hide->IsFocused());
        hide->SetFocusedFlag(0);
        m_detail->InvalidateRect(0, 0, 150, 42);
    }
}

void downUIBoard::PauseDownloads()
{
    SwapDetailButton(kStartId);
    m_detail->SetFocusedChild(m_start, 1);
    ServiceHooks::Worker().SetAutoDownload(0, 0);
    m_downloadState = kPaused;
    MarkRunning(-1);
    m_items->Invalidate();
}

void downUIBoard::ResumeDownloads()
{
    SwapDetailButton(kPauseId);
    m_detail->SetFocusedChild(m_pause, 1);
    m_downloadState = kRunning;
    // Started again, it is tried again: the notice of its last stop goes.
    SetStatusText(0, nullptr);
    const uint32_t id = GetRowId(m_selected);
    // The chosen magazine goes to the front of the shared list and is fetched first.
    ServiceHooks::Worker().SetAutoDownload(id, 1);
    CollectIds(&m_ids);
    FillItemList();
    SetRowsPosition(0);
    UpdateScrollBar();
    UpdateStatus();
    m_items->Invalidate();
}

void downUIBoard::MoveSelected(int up)
{
    const int r = m_selected;
    const int count = GetRowCount();
    const bool running = m_downloadState == kRunning && m_runningRow == 0;
    if (m_pageKind != kPageQueue || r < 0 || r >= count)
        return;
    // The running download stays on top: it neither moves down nor is passed.
    if (up && (r == 0 || (r == 1 && running)))
        return;
    if (!up && (r == count - 1 || (r == 0 && running)))
        return;
    // The row and the one it passes swap places, with their marks; the worker moves the
    // record in its own list the same way (the queue page lists its queued records in order).
    const uint32_t id = GetRowId(r);
    const int other = up ? r - 1 : r + 1;
    if (up) {
        ServiceHooks::Worker().MoveDownloadUp(id);
        m_items->MoveItemUp(r);
    } else {
        ServiceHooks::Worker().MoveDownloadDown(id);
        m_items->MoveItemDown(r);
    }
    std::swap(m_ids[size_t(r)], m_ids[size_t(other)]);
    // The running head never moves nor is passed; a row that became the head is marked when
    // the worker fetches it now.
    MarkQueueHead();
    SetRowsPosition(other);
    UpdateScrollBar();
    UpdateStatus();
}
