/*
 * Runs the RSS tab's board of channel groups and their entries. EnterRss restores the saved rows,
 * asks the worker for the group document and shows a busy strip. The reply, its failure, or a
 * request the worker does not take all lead to LoadChannelDocument. It reads the cached document,
 * fills the group list and, through FillItems, the entry list. List notifications then refill the
 * entries or open one, which copies its link and title into the board's buffers and hands the
 * router to the owner. m_restore stays set until entries are first filled, and SaveViewState keeps
 * the stored rows while it is set.
 */
#include "AllUIManRss.h"

#include "AppController.h"
#include "EventCodes.h"
#include "EventRouter.h"
#include "FeedBoards.h"
#include "FeedDocument.h"
#include "FeedText.h"
#include "HomeCommon.h"
#include "KVMain.h"
#include "KVMainMenu.h"
#include "KVScreenImage.h"
#include "KVWebCache.h"
#include "MainWindow.h"
#include "ServiceHooks.h"
#include "StringHelpers.h"
#include "TextIds.h"
#include "UIList.h"
#include "UINotifyCodes.h"
#include "UIStatic.h"
#include "ViewState.h"
#include "platform/PlatformServiceHosts.h"
#include "WorkerRequests.h"

#include <algorithm>

namespace {

// Row height of the entry list; the group list uses 25.
constexpr int32_t kItemHeight = 22;

}  // namespace

AllUIManRss::AllUIManRss(KVMain* owner) : UIBoard(kBoardId, 228, 254, 0, 0), m_owner(owner)
{
    SetSize(228, 254);
    // Group list 55 wide with 15x16 icons, so MakeList leaves its texts 40 pixels.
    m_groups = feedboard::MakeList(kGroupListId, 55, 230, 15, 16, 17, 17, 17);
    m_groups->SetPrevFocusKey(int16_t(kKeyUp));
    m_groups->SetNextFocusKey(int16_t(kKeyRight));
    m_groups->SetHighlightIndent(3);
    m_groups->SetItemHeight(25);
    AddChild(1, 5, m_groups, 0, 1);
    m_items = feedboard::MakeList(kItemListId, 140, 220, 0, 0, 65, 80, 123);
    m_items->SetItemHeight(kItemHeight);
    m_items->SetPrevFocusKey(int16_t(kKeyLeft));
    AddChild(65, 10, m_items, 0, 1);
    const Rect screen = AppController::Instance().GetScreenArea();
    // A background the size of the whole screen, added after the two lists.
    m_background = new UIStatic(this, kBackgroundId, screen.w, screen.h);
    AddChild(0, 0, m_background, 0, 1);
    // Both lists stay hidden and disabled until a document with groups is loaded.
    feedboard::ShowControl(m_groups, 0);
    feedboard::ShowControl(m_items, 0);
    SetListener(this);
}

AllUIManRss::~AllUIManRss()
{
    // Saved first, while both lists still exist to read their selections from.
    SaveViewState();
    StopBusyAnimation();
    // The router must not keep sending messages to this board once it is deleted.
    EventRouter::Instance().ClearHandler(this);
    // Children are detached before the lists are deleted, so the board keeps no pointer to freed
    // controls.
    ClearChildren();
    delete m_groups;
    delete m_items;
    delete m_background;
}

// ---- view state ------------------------------------------------------------------------

void AllUIManRss::LoadViewState()
{
    ViewSelection saved;
    AppController::Instance().GetViewState().GetSelection(kRssMode, &saved);
    // A negative stored row becomes row 0.
    m_savedRows[0] = std::max<int8_t>(saved.rows[0], 0);
    m_savedRows[1] = std::max<int8_t>(saved.rows[1], 0);
    // Until this is set SaveViewState writes nothing, so a board that was never entered cannot
    // overwrite the stored rows.
    m_viewLoaded = 1;
}

void AllUIManRss::SaveViewState()
{
    if (!m_viewLoaded)
        return;
    // Rows are stored as int8_t: a selection of -1 is kept as 0 and one of 200 as 127.
    int8_t rows[3] = {int8_t(std::clamp<int>(m_groups->GetSelection(), 0, 127)), 0, 0};
    // While the saved item row still waits to be restored it is the one to keep.
    rows[1] = m_restore ? m_savedRows[1] : int8_t(std::clamp<int>(m_items->GetSelection(), 0, 127));
    // With no groups listed, both stored rows are written back as they were loaded.
    if (m_groups->GetItemCount() == 0) {
        rows[0] = m_savedRows[0];
        rows[1] = m_savedRows[1];
    }
    AppController::Instance().GetViewState().SetSelection(kRssMode, rows, 0);
}

// ---- the group document ----------------------------------------------------------------

void AllUIManRss::EnterRss()
{
    // Set before anything loads; only FillItems clears it, once a saved entry row has been
    // applied.
    m_restore = 1;
    LoadViewState();
    RequestChannelList();
}

void AllUIManRss::RequestChannelList()
{
    // The worker's reply reaches HandleSysMsg through the router.
    EventRouter::Instance().SetHandler(this);
    m_awaiting = 1;
    const int answer =
        ServiceHooks::Worker().PostTextRequest(request::kWebContentQuiet, plat::ServiceHosts::RssHost(), 0, 2);
    // The worker did not take the request: whatever group document the cache holds is shown at
    // once, with no busy strip.
    if (answer != WorkerRequests::kTaken) {
        m_awaiting = 0;
        LoadChannelDocument();
        return;
    }
    StartBusyAnimation(home::TipText(tip::kFetching));
    // Both lists are hidden while fetching; LoadChannelDocument shows them again.
    feedboard::ShowControl(m_items, 0);
    feedboard::ShowControl(m_groups, 0);
    Invalidate();
}

void AllUIManRss::LoadChannelDocument()
{
    KVPath path;
    // The old document is dropped first, so with no cache path the board shows no groups rather
    // than stale ones.
    m_document.reset();
    if (KVWebCache::CachePath("", 0, 0, &path))
        m_document = std::make_unique<FeedDocument>(path.GetFullPath(), int(FeedDocument::kLayoutGroups));
    feedboard::ClearList(m_groups);
    const int count = m_document ? m_document->GetGroupCount() : 0;
    for (int i = 0; i < count; ++i) {
        const char16_t* name = m_document->GetGroupName(uint32_t(i));
        m_groups->AddItem(name ? name : u"", nullptr, nullptr, nullptr, nullptr, nullptr);
    }
    // With no groups both lists are hidden and disabled, so neither can take the focus.
    if (count == 0) {
        feedboard::ShowControl(m_groups, 0);
        feedboard::ShowControl(m_items, 0);
        Invalidate();
        return;
    }
    feedboard::ShowControl(m_groups, 1);
    // The saved group row is capped at the last group: saved row 7 with 3 groups selects row 2.
    m_groups->SetSelection(std::min<int>(m_savedRows[0], count - 1), 0);
    m_group = m_groups->GetSelection();
    FillItems();
    // Keys pressed while the groups were fetched may have brought the focus into this board
    // while it showed nothing to take it: the group list takes it now, so that it shows and
    // the next key acts on it.
    const UIBase* focused = GetFocusedChild();
    if (IsFocused() && (!focused || !focused->IsVisible() || !focused->IsEnabled()))
        SetFocusedChild(m_groups, 1);
    Invalidate();
}

void AllUIManRss::FillItems()
{
    feedboard::ClearList(m_items);
    // While restoring, the group follows the list's selection, which LoadChannelDocument set from
    // the saved row.
    if (m_restore)
        m_group = m_groups->GetSelection();
    const int count = m_document ? m_document->GetItemCount(uint32_t(m_group)) : 0;
    // An empty group hides the entry list and leaves m_restore set, so the saved entry row
    // survives to a later fill or save.
    if (count == 0) {
        feedboard::ShowControl(m_items, 0);
        // Repaints the board's right part, x from 64 to 228.
        InvalidateRect(64, 0, 164, 254);
        return;
    }
    for (int i = 0; i < count; ++i) {
        const char16_t* title = m_document->GetItemTitle(uint32_t(m_group), uint32_t(i));
        m_items->AddItem(title ? title : u"", nullptr, nullptr, nullptr, nullptr, nullptr);
    }
    feedboard::ShowControl(m_items, 1);
    int row = 0;
    if (m_restore) {
        // The saved entry row is capped at the last entry and applied only once.
        row = std::min<int>(m_savedRows[1], count - 1);
        m_restore = 0;
    }
    // The first visible row starts the ten-row block holding the selection: row 23 shows from row
    // 20.
    m_items->SetFirstVisible(row / 10 * 10, 0);
    m_items->SetSelection(row, 0);
    InvalidateRect(64, 0, 164, 254);
}

// ---- events ----------------------------------------------------------------------------

void AllUIManRss::OpenItem(int row)
{
    // Rows outside the current group's entries are ignored.
    if (!m_document || row < 0 || row >= m_document->GetItemCount(uint32_t(m_group)))
        return;
    // The id names the group's file and goes out in the query: whole or not at all.
    if (!feedtext::LinkToAscii(m_document->GetItemLink(uint32_t(m_group), uint32_t(row)), m_link, kLinkBytes)) {
        SetStatusText(1, home::TipText(tip::kFetchFailed));
        return;
    }
    feedtext::CopyTitle(m_title, m_document->GetItemTitle(uint32_t(m_group), uint32_t(row)), kTitleUnits);
    // From here the router sends messages to the owner; the link and title stay in m_link and
    // m_title, read through GetLinkBuffer and GetTitleBuffer.
    if (m_owner)
        EventRouter::Instance().SetHandler(static_cast<SysMSGInterface*>(m_owner));
    PostUiMessage(screenmsg::kOpenChannels, 0, 0);
}

int AllUIManRss::HandleUserMsg(uint32_t code, uint32_t id, uint32_t, uint32_t)
{
    // Only list notifications are handled; every other code gets 1 and no action.
    switch (code) {
    case kNotifyListUp:
    case kNotifyListDown:
    case kNotifyListEnter:
    case kNotifyListTapped:
    case kNotifyListSelChanged: break;
    default: return 1;
    }
    // Any list notification hides the status box.
    SetStatusText(0, nullptr);
    if (id == kGroupListId) {
        if (code == kNotifyListEnter) {
            // Enter on a group moves the focus to the entry list only when it is enabled, that is,
            // shown with entries.
            if (m_items->IsEnabled())
                SetFocusedChild(m_items, 1);
            return 1;
        }
        // Entries are refilled when the selected group changed, or on any tap, even on the same
        // group; a selection of -1 is read as group 0.
        if (m_groups->GetSelection() != m_group || code == kNotifyListTapped) {
            m_group = std::max<int>(m_groups->GetSelection(), 0);
            FillItems();
        }
    } else if (id == kItemListId && (code == kNotifyListEnter || code == kNotifyListTapped)) {
        OpenItem(m_items->GetSelection());
    }
    return 1;
}

int AllUIManRss::HandleSysMsg(uint32_t code, uint32_t wParam, uint32_t lParam, uint32_t)
{
    switch (code) {
    case notify::kReadingPage: ServiceHooks::Worker().CancelReadingDownload(); break;
    case kMsgUiTimerExpired:
        // The owner's animation steps only while this board's busy strip runs.
        if (m_busy && m_owner)
            m_owner->StepBusyAnimation();
        break;
    case notify::kError:
        // Only a failed web fetch while the group document is awaited is handled; other errors are
        // ignored.
        if (notify::WebFetchFailed(wParam, lParam, 0) && m_awaiting) {
            // The group document did not come: the one on the device, if any, is shown.
            m_awaiting = 0;
            StopBusyAnimation();
            LoadChannelDocument();
            // After the lists are refilled, whose notifications hide the box. A document that
            // came but could not be kept names the storage.
            SetStatusText(1, home::FetchFailedTip(notify::ErrorNumber(wParam)));
        }
        break;
    case notify::kWebContentReady:
        // A nonzero wParam, or a reply that is not awaited, leaves the board as it is.
        if (wParam == 0 && m_awaiting) {
            m_awaiting = 0;
            StopBusyAnimation();
            LoadChannelDocument();
        }
        break;
    default: break;
    }
    return 1;
}

void AllUIManRss::StartBusyAnimation(const char16_t* text)
{
    // Set even when the owner has no main menu, so StopBusyAnimation still asks the owner to stop.
    m_busy = 1;
    if (m_owner && m_owner->GetMainMenu())
        m_owner->GetMainMenu()->StartBusyAnimation(text);
}

void AllUIManRss::StopBusyAnimation()
{
    // The destructor and a reply can both call this; only the first reaches the owner.
    if (!m_busy)
        return;
    m_busy = 0;
    if (m_owner)
        m_owner->StopBusyAnimation();
}

void AllUIManRss::SetStatusText(int show, const char16_t* text)
{
    // Set returns 0 only when hiding a box that is already hidden; then nothing is repainted.
    if (!m_status.Set(show, text))
        return;
    InvalidateRect(65, 166, 161, 25);
    InvalidateRect(72, 210, 150, 25);
}

// ---- painting --------------------------------------------------------------------------

void AllUIManRss::ShowRect(const Painter& board)
{
    home::PaintListBoard(board.OnScreen(), m_status.Text());
}

std::string AllUIManRss::DescribeState() const
{
    // A hidden list is marked "(hidden)" before its rows.
    std::string out = "rss groups=" + std::string(m_groups->IsVisible() ? "" : "(hidden)") + feedboard::Rows(m_groups);
    out += " group=" + std::to_string(m_groups->GetSelection());
    out += " items=" + std::string(m_items->IsVisible() ? "" : "(hidden)") + feedboard::Rows(m_items);
    out += " item=" + std::to_string(m_items->GetSelection());
    out += " awaiting=" + std::to_string(m_awaiting);
    out += " status=" + (m_status.Text() ? feedboard::Utf8(m_status.Text()) : std::string("-"));
    return out;
}
