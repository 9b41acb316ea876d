// The download board's input: keys, pen, control notifications and routed messages.
#include "downUIBoard.h"

#include "DownloadBoardHost.h"
#include "DownloadBoardParts.h"
#include "EventCodes.h"
#include "EventRouter.h"
#include "HomeCommon.h"
#include "LastError.h"
#include "MainWindow.h"
#include "ServiceHooks.h"
#include "UIButton.h"
#include "UIList.h"
#include "UINotifyCodes.h"
#include "UIScrollBar.h"
#include "WorkerRequests.h"

using namespace dlboard;

namespace {

// A rectangle in screen coordinates. HandleEvent converts each pen position to the same
// coordinates before testing it against this area.
constexpr Rect kCoverArea{85, 52, 120, 160};

// The test is half-open on both axes. With x = 85 and w = 120, x = 204 is inside and x = 205 is
// not.
bool Inside(const Rect& r, int32_t x, int32_t y)
{
    return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
}

}  // namespace

// Key-downs are always consumed, so UIBoard never sees them. Key-ups reach UIBoard only when
// HandleKeyUp returns 0. A pen-up opens the current download only on the current page and inside
// the cover area.
int downUIBoard::HandleEvent(uint32_t code, int32_t p1, int32_t p2, uint32_t tick)
{
    if (code == kEventKeyDown)
        return 1;
    if (code == kEventKeyUp && HandleKeyUp(p1))
        return 1;
    // Example: with origin x 0, board rect x 10 and p1 80, the screen x is 90, which lies inside
    // the cover area (85 to 204).
    if (code == kEventPenUp && m_pageKind == kPageCurrent) {
        // The cover area is a place on the screen; pen positions come relative to the board.
        const int32_t x = GetOriginX() + GetRect().x + p1;
        const int32_t y = GetOriginY() + GetRect().y + p2;
        if (Inside(kCoverArea, x, y)) {
            OpenCurrentDownload();
            return 1;
        }
    }
    return UIBoard::HandleEvent(code, p1, p2, tick);
}

// Returns 1 when it consumes the key, which makes HandleEvent stop. Returns 0 to let UIBoard
// handle the key-up.
int downUIBoard::HandleKeyUp(int32_t key)
{
    UIBase* focused = GetFocusedChild();
    const int16_t row = GetMenuRow();
    // On the account row, Right steps the focus from the menu to the password control (only if it
    // is enabled) and then to the mobile control. Left steps back the same way. Both keys are
    // consumed even when the focus cannot move.
    if (row == kRowAccount && m_password) {
        if (key == int32_t(kKeyRight)) {
            if (focused == m_menu && m_password->IsEnabled())
                SetFocusedChild(m_password, 1);
            else if (focused == m_password)
                SetFocusedChild(m_mobile, 1);
            return 1;
        }
        if (key == int32_t(kKeyLeft)) {
            if (focused == m_mobile)
                SetFocusedChild(m_password, 1);
            else if (focused == m_password)
                SetFocusedChild(m_menu, 1);
            return 1;
        }
    }
    // Right enters the message list only while the list is attached to this board and enabled.
    if (row == kRowMessages && (key == int32_t(kKeyLeft) || key == int32_t(kKeyRight))) {
        if (key == int32_t(kKeyLeft))
            SetFocusedChild(m_menu, 1);
        else if (m_messageList && m_messageList->GetParent() == this && m_messageList->IsEnabled())
            SetFocusedChild(m_messageList, 1);
        return 1;
    }
    if (m_pageKind == kPageCurrent) {
        if (key == int32_t(kKeyEnter)) {
            OpenCurrentDownload();
            return 1;
        }
        // The current page has no list to move into, so Right is swallowed there.
        if (key == int32_t(kKeyRight))
            return 1;
    }
    // With no rows there is nothing to focus on the right, so UIBoard never gets the key.
    if (key == int32_t(kKeyRight) && m_ids.empty())
        return 1;
    // The fixed 150 by 42 area at the detail board's corner is repainted, so the button that lost
    // focus is redrawn.
    if (key == int32_t(kKeyUp) && focused == m_detail) {
        SetFocusedChild(m_items, 1);
        m_detail->InvalidateRect(0, 0, 150, 42);
        return 1;
    }
    // SetRowsPosition sets m_atLastRow when a move lands on the last row, so the next Down only
    // clears the flag. The Down after that wraps to row 0. Up at row 0 does the same with
    // m_atFirstRow and wraps to the last row. In a one-row list FillItemList sets m_atLastRow, so
    // Down stops once and then reselects row 0.
    if (focused == m_items && !m_ids.empty()) {
        const int last = GetRowCount() - 1;
        // At an end of the list the first press only stops there; the next one wraps.
        if (key == int32_t(kKeyDown) && m_selected >= last) {
            if (m_atLastRow)
                m_atLastRow = 0;
            else
                OnItemSelected(0);
            return 1;
        }
        if (key == int32_t(kKeyUp) && m_selected == 0) {
            if (m_atFirstRow)
                m_atFirstRow = 0;
            else
                OnItemSelected(last);
            return 1;
        }
    }
    return 0;
}

int downUIBoard::HandleUserMsg(uint32_t code, uint32_t id, uint32_t a, uint32_t)
{
    switch (code) {
    // Every list notification first clears the status text. It then goes to the handler of the
    // list whose id sent it. Any other id returns 0.
    case kNotifyListSelChanged:
    case kNotifyListTapped:
    case kNotifyListEnter:
    case kNotifyListUp:
    case kNotifyListDown:
        SetStatusText(0, nullptr);
        if (id == kMenuListId)
            return OnMenuNotify(code, a);
        if (id == kItemListId)
            return OnItemNotify(code, a);
        if (id == kMessageListId && m_messageList)
            return OnMessageNotify(code, a);
        return 0;
    // Scroll notifications are consumed even when they come from a control this board does not
    // handle.
    case kNotifyScrollPosition:
        if (id == kItemListId)
            OnScroll(a);
        else if (id == kMessageListId && m_messageList)
            OnMessageScroll(a);
        return 1;
    case kNotifyButtonClicked:
        switch (id) {
        case kReadId: OpenRow(GetRowId(m_selected), 0); return 1;
        case kDeleteId: DeleteSelected(); return 1;
        case kPauseId: PauseDownloads(); return 1;
        case kStartId: ResumeDownloads(); return 1;
        // MoveSelected takes 1 for up and 0 for down.
        case kUpId: MoveSelected(1); return 1;
        case kDownId: MoveSelected(0); return 1;
        // The menu row is kept so that TakeKeptMenuRow can return it once when the board comes
        // back. lParam is 1 for the mobile button and 0 for the password button.
        case kPasswordButtonId:
        case kMobileButtonId:
            KeepMenuRow(m_menu->GetSelection());
            HandOver(screenmsg::kAccountAsked, 0, id == kMobileButtonId ? 1 : 0);
            return 1;
        default: return 0;
        }
    // Every case of the inner switch returns, so control never falls through to this default.
    default:
        return 0;
    }
}

int downUIBoard::OnMenuNotify(uint32_t code, uint32_t a)
{
    const int16_t row = m_menu->GetSelection();
    // A tap on the current row while the current page is already shown opens the download instead
    // of rebuilding the page.
    if (code == kNotifyListTapped) {
        if (row == kRowCurrent && m_pageKind == kPageCurrent)
            OpenCurrentDownload();
        else
            ShowPage(row);
        if (row == kRowAccount)
            RepaintRoot(79, 200, 150, 98);
        return 1;
    }
    // Enter, Up and Down on the menu are consumed without any action.
    if (code != kNotifyListSelChanged) {
        (void)a;
        return 1;
    }
    // Maps the shown page kind to its menu row. Kinds without a row here map to -1, so any row
    // differs from them.
    const int16_t shown = m_pageKind == kPageOpened       ? kRowOpened
                          : m_pageKind == kPageBackground ? kRowBackground
                          : m_pageKind == kPageQueue      ? kRowQueue
                          : m_pageKind == kPageCurrent    ? kRowCurrent
                                                          : -1;
    // ShowListPage resets the selection and the pictures. A list page is therefore rebuilt only
    // when the selection moves to a different row. The message and account pages are rebuilt on
    // every change.
    if (row >= kRowCurrent && row <= kRowQueue) {
        if (row != shown)
            ShowPage(row);
    } else if (row == kRowMessages) {
        ShowPage(row);
    } else if (row == kRowAccount) {
        ShowPage(row);
        RepaintRoot(79, 200, 150, 98);
    }
    return 1;
}

int downUIBoard::OnItemNotify(uint32_t code, uint32_t a)
{
    switch (code) {
    case kNotifyListSelChanged:
    case kNotifyListTapped:
        OnItemSelected(int(a));
        return 1;
    case kNotifyListEnter:
        if (m_pageKind == kPageCurrent) {
            OpenCurrentDownload();
            return 1;
        }
        if (m_ids.empty())
            return 1;
        // On the queue page the focus goes to whichever of pause and start is currently attached
        // to the detail board. Other pages focus the read button.
        SetFocusedChild(m_detail, 1);
        if (m_pageKind == kPageQueue)
            m_detail->SetFocusedChild(m_detail->FindChild(kPauseId) ? m_pause : m_start, 1);
        else
            m_detail->SetFocusedChild(m_read, 1);
        return 1;
    default:
        return 1;
    }
}

void downUIBoard::OnItemSelected(int row)
{
    // Rows outside the list are ignored. This includes the wrap target `last` when the list is
    // empty.
    if (row < 0 || row >= GetRowCount())
        return;
    SetRowsPosition(row);
    ShowRowButton();
    UpdateStatus();
}

void downUIBoard::OnScroll(uint32_t position)
{
    // Scroll positions are 1-based pages. Example: with 4 rows per page and row 5 selected, the
    // page is 1. Position 3 then gives row 8, clamped to row 6 when there are 7 rows. Position 0,
    // or the page already shown, is ignored.
    const int page = m_selected / m_rowsPerPage;
    if (position < 1 || int(position) == page + 1)
        return;
    const int row = m_rowsPerPage * (int(position) - 1);
    OnItemSelected(row < GetRowCount() ? row : GetRowCount() - 1);
}

void downUIBoard::HandOver(uint32_t code, uint32_t wParam, uint32_t lParam)
{
    // Without an owner the router's handler is set to null before the message is posted.
    EventRouter::Instance().SetHandler(m_owner ? m_owner->GetSwitchHandler() : nullptr);
    PostUiMessage(code, wParam, lParam);
}

// The indicator shows the wait for the login and then for the account data this board asked
// for: their failures end it; another request's failure leaves it running.
void downUIBoard::OnServiceFailed(uint32_t error, uint32_t failed, uint32_t step)
{
    if (failed == request::kLogin || failed == request::kAccountData)
        StopBusy();
    // The login-step branches and the background branch exclude one another. A stopped background
    // download therefore gets its stop text and never the storage tip.
    if (step == request::kLogin && IsWrongLogin(error)) {
        StopBusy();
        SetStatusText(1, TipText(79));
    } else if (step == request::kLogin && error == kErrorAccountRefused) {
        StopBusy();
        SetStatusText(1, TipText(81));
    } else if (failed == request::kBackgroundDownload) {
        // A background download that stopped is told on the pages that list the background
        // downloads, where its row says it as well (a notice over the messages could not say
        // which magazine); every page follows it.
        const char16_t* stopped = StopTextOfError(error);
        if (stopped && (m_pageKind == kPageQueue || m_pageKind == kPageBackground))
            SetStatusText(1, stopped);
        FollowQueueHead();
    } else if (const char16_t* storage = home::StorageTip(error)) {
        SetStatusText(1, storage);  // a download (or the message list) the storage refused
    }
}

int downUIBoard::HandleSysMsg(uint32_t code, uint32_t wParam, uint32_t lParam, uint32_t)
{
    switch (code) {
    case notify::kError:
        // Failures of the quiet web fetch carry their kind and error number packed in wParam. All
        // other failures pass lParam on as the step.
        if (lParam == request::kWebContentQuiet) {
            OnWebFetchFailed(notify::FailedWebKind(wParam), notify::ErrorNumber(wParam));
            return 1;
        }
        OnServiceFailed(notify::ErrorNumber(wParam), notify::FailedRequest(wParam, lParam), lParam);
        return 1;
    case notify::kLoggedIn:
        // This animation runs until the account data arrives or the login or account request fails
        // in OnServiceFailed.
        StartBusyAnimation(TipText(91));
        return 1;
    case notify::kAccountDataReady:
        // The update shown since the login waited for the account data: it has come, so the
        // indicator stops (nothing else would stop it while the message page is not built).
        StopBusy();
        if (GetMenuRow() == kRowAccount)
            ShowAccountPage();
        return 1;
    case notify::kWebContentReady:
        StopBusy();
        // Clearing the flag means a later failure of the list fetch only shows its tip and does
        // not rebuild the page (see OnWebFetchFailed).
        m_awaitingMessages = 0;
        if (GetMenuRow() == kRowMessages)
            ShowMessagePage();
        return 1;
    case kMsgUiTimerExpired:
        // The timer advances the animation only while m_busy is set and an owner exists.
        if (m_busy && m_owner)
            m_owner->StepBusy();
        return 1;
    case notify::kReadingPage:
        ServiceHooks::Worker().CancelReadingDownload();
        // The page that came moved the record on: every page shows it as it is now.
        RefreshRows();
        return 1;
    case notify::kBackgroundPage:
    case notify::kBackgroundComplete:
    case notify::kDownloadListResult:
        // Records may have changed, moved or gone: the rows are made again by id.
        RefreshRows();
        return 1;
    // Leaving the board is passed on unchanged, with the owner's switch handler set by HandOver.
    case screenmsg::kBoardLeft:
        HandOver(code, wParam, lParam);
        return 1;
    default:
        return 0;
    }
}
