// The online magazine board's keys, control notifications, worker notifications and paint.
#include "NewMagBoard.h"

#include "CustomizePerSon.h"
#include "DrawHelpers.h"
#include "EventCodes.h"
#include "EventRouter.h"
#include "HomeCommon.h"
#include "KVImage.h"
#include "KVScreenImage.h"
#include "MagBoardCommon.h"
#include "RectHelpers.h"
#include "ServiceHooks.h"
#include "TreeNode.h"
#include "UIButton.h"
#include "UIFlash.h"
#include "UIList.h"
#include "UINotifyCodes.h"
#include "UITree.h"
#include "WorkerRequests.h"
#include "WrappedText.h"
#include "platform/Surface.h"

#include <algorithm>
#include <iterator>

using namespace magboard;

namespace {


// Indices passed to TipText to pick the board's messages; each name gives the case it is shown
// for.
enum Tip {
    kTipQueued = 28,
    kTipRefused = 29,
    kTipFlagOk = 31,
    kTipBusy = 33,
    kTipNetworkError = 42,
    kTipCoverFailed = 43,
    kTipReadFailed = 44,
    kTipComplete = 45,
    kTipFlagFailed = 48,
    kTipAlreadyQueued = 99,
};
// kUiTimeout selects the text UiText gives for a list-by-id time-out, and kTimeoutError is the
// error number that selects that case in OnError.
constexpr int kUiTimeout = 135;
constexpr uint32_t kTimeoutError = 241;

}  // namespace

// Returns 1 while m_chargeId is nonzero and code lies between kEventPenDown and kEventKeyUp, so
// HandleEvent drops the event; with no charge pending, or for other codes, it returns 0 and the
// event goes on. m_chargeId is cleared in HandleSysMsg, by a flag result carrying the same id or
// by a failed magazine-flag request. Only key-up and pen-up show the busy tip, so each press shows
// it once, on release.
int NewMagBoard::HoldForCharge(uint32_t code)
{
    if (!m_chargeId || code < kEventPenDown || code > kEventKeyUp)
        return 0;
    // Leaving now would drop the service's answer to a charge it is making: the board
    // stays, and says it is busy, until the answer has been acted on.
    if (code == kEventKeyUp || code == kEventPenUp)
        ShowMessage(TipText(kTipBusy));
    return 1;
}

int NewMagBoard::HandleEvent(uint32_t code, int32_t p1, int32_t p2, uint32_t tick)
{
    // Checked before the flags below are cleared, so held input leaves a pending preview or
    // read-now as it was.
    if (HoldForCharge(code))
        return 1;
    // Any input abandons a pending preview or read-now; an abandoned preview waits no more.
    if (m_previewFlag)
        StopBusyAnimation();
    m_previewFlag = 0;
    m_readNowFlag = 0;
    // The right soft key leaves the board, handing back kOnlineBoardBack with the current list
    // kind.
    if (code == kEventKeyUp && uint32_t(p1) == kKeySoftRight) {
        HandBack(screenmsg::kOnlineBoardBack, uint32_t(m_listKind));
        return 1;
    }
    // The left soft key is passed to the left soft button as an Enter release, so the key acts as
    // pressing that button; without the button it falls through to UIBoard.
    if (code == kEventKeyUp && uint32_t(p1) == kKeySoftLeft && m_leftSoft) {
        m_leftSoft->HandleEvent(kEventKeyUp, int32_t(kKeyEnter), p2, tick);
        return 1;
    }
    return UIBoard::HandleEvent(code, p1, p2, tick);
}

// In the tree zone it focuses the tree and runs its current action. In the list zone, when no
// cover picture is found, it takes the selected record and requests its cover; it then focuses the
// tree. Any other zone only hides the message.
void NewMagBoard::OnLeftSoft()
{
    HideMessage();
    if (m_zone == kZoneTree) {
        SetFocusedChild(m_tree, 1);
        DoTreeAction();
        return;
    }
    if (m_zone == kZoneList) {
        if (!FindCoverPicture()) {
            UIList* list = m_stripMode ? m_strip : m_list;
            // With no list the row is taken as 0; strip rows are offset by m_firstIndex to get the
            // record index.
            const int row = list ? list->GetSelection() : 0;
            TakeRecord(m_stripMode ? m_firstIndex + row : row);
            RequestCover();
        }
        if (m_tree)
            SetFocusedChild(m_tree, 1);
    }
}

// In strip mode the up arrow scrolls back and selects the first cell, and any other id scrolls
// forward and selects the last cell. In list mode the arrows step m_page between 0 and m_lastPage
// and select and show the first row of the new page: if kRowsPerPage were 6, stepping down from
// page 1 would select row 12.
void NewMagBoard::OnArrow(uint32_t id)
{
    if (m_stripMode) {
        if (id == kUpArrowId) {
            ScrollStripBack();
            m_strip->SetSelection(0, 1);
        } else {
            ScrollStripForward();
            m_strip->SetSelection(StripCells() - 1, 1);
        }
        return;
    }
    if (!m_list)
        return;
    // An arrow that would leave the page range returns here, with selection, record and focus
    // unchanged.
    if (id == kUpArrowId && m_page > 0)
        --m_page;
    else if (id == kDownArrowId && m_page < m_lastPage)
        ++m_page;
    else
        return;
    SelectInList(m_page * kRowsPerPage);
    ShowRecord(m_page * kRowsPerPage);
    // Reaching the first or the last page also moves focus to the tree.
    if (m_page == 0 || m_page == m_lastPage)
        SetFocusedChild(m_tree, 1);
}

// In strip mode a row above 0 shows the record now selected, offset by m_firstIndex; row 0 scrolls
// the strip back instead. In list mode row 0 is ignored.
void NewMagBoard::OnListMovedUp(int row)
{
    if (m_stripMode) {
        if (row > 0 && m_strip) {
            ShowRecord(m_firstIndex + m_strip->GetSelection());
        } else {
            ScrollStripBack();
        }
        return;
    }
    if (row == 0 || !m_list)
        return;
    // The page is the selection divided by kRowsPerPage: with 6 rows a page, selection 13 gives
    // page 2.
    m_page = m_list->GetSelection() / kRowsPerPage;
    SetListArrows();
    ShowRecord(m_list->GetSelection());
}

// In strip mode a row at or past the last cell scrolls the strip forward; otherwise the selected
// record is shown only when its index is below m_count and the selection differs from row.
void NewMagBoard::OnListMovedDown(int row)
{
    if (m_stripMode) {
        if (!m_strip)
            return;
        if (row >= StripCells() - 1) {
            ScrollStripForward();
        } else if (m_firstIndex + m_strip->GetSelection() < m_count && m_strip->GetSelection() != row) {
            ShowRecord(m_firstIndex + m_strip->GetSelection());
        }
        return;
    }
    if (!m_list)
        return;
    // The list has already moved (and wrapped from its last row to the first).
    m_page = m_list->GetSelection() / kRowsPerPage;
    SetListArrows();
    ShowRecord(m_list->GetSelection());
}

// Maps row to a record index, with strip rows offset by m_firstIndex, and ignores rows outside the
// list or at or past m_count. A tap on the record already taken does nothing. A tap takes the
// record and loads its cover or the placeholder; Enter takes it and requests its cover, and then
// moves the tree to index 1 and focuses it.
void NewMagBoard::OnRowChosen(uint32_t code, int row)
{
    HideMessage();
    UIList* list = m_stripMode ? m_strip : m_list;
    if (!list || row < 0 || row >= list->GetItemCount())
        return;
    const int index = m_stripMode ? m_firstIndex + row : row;
    if (index >= m_count)
        return;
    if (code == kNotifyListTapped && m_hasRecord && index == m_index)
        return;
    if (code == kNotifyListEnter) {
        // Enter skips taking and requesting only when all three hold: a record is taken, it is
        // this index, and its cover picture is found.
        if (!(m_hasRecord && index == m_index && FindCoverPicture())) {
            TakeRecord(index);
            RequestCover();
        }
    } else {
        TakeRecord(index);
        LoadCoverOrPlaceholder();
    }
    UpdatePriceText();
    if (code == kNotifyListEnter && m_tree) {
        m_tree->SetCurrentIndex(1);
        SetFocusedChild(m_tree, 1);
    }
}

// Returns 1 for the notifications it handles and 0 for the others. The tree's collapse, rows-added
// and rows-removed notices keep a pending preview or read-now; every other notice clears both, as
// input does in HandleEvent. fromList accepts both the list and the strip.
int NewMagBoard::HandleUserMsg(uint32_t code, uint32_t id, uint32_t a, uint32_t)
{
    if (code != kNotifyTreeCollapsed && code != kNotifyTreeRowsAdded && code != kNotifyTreeRowsRemoved) {
        m_previewFlag = 0;
        m_readNowFlag = 0;
    }
    const int fromList = id == kListId || id == kStripId;
    switch (code) {
    // Focus sets m_zone, which OnLeftSoft reads to choose between the tree action and a cover
    // request.
    case kNotifyFocusGained:
        if (fromList)
            m_zone = kZoneList;
        else if (id == kTreeId)
            m_zone = kZoneTree;
        HideMessage();
        return 1;
    case kNotifyButtonClicked:
        if (id == kLeftSoftId) {
            OnLeftSoft();
        } else if (id == kRightSoftId) {
            HandBack(screenmsg::kOnlineBoardBack, uint32_t(m_listKind));
        } else if (id == kUpArrowId || id == kDownArrowId) {
            HideMessage();
            OnArrow(id);
        }
        return 1;
    case kNotifyTreeLeaf:
        m_zone = kZoneTree;
        HideMessage();
        DoTreeAction();
        return 1;
    case kNotifyTreeMoved:
        m_zone = kZoneTree;
        HideMessage();
        return 1;
    case kNotifyListUp:
    case kNotifyListDown:
        // Movement reported by any other control is not handled here.
        if (!fromList)
            return 0;
        m_zone = kZoneList;
        HideMessage();
        if (code == kNotifyListUp)
            OnListMovedUp(int(a));
        else
            OnListMovedDown(int(a));
        return 1;
    case kNotifyListEnter:
    case kNotifyListTapped:
        if (!fromList)
            return 0;
        OnRowChosen(code, int(a));
        return 1;
    default:
        return 0;
    }
}

// A request not in kOwnRequests returns at once, leaving the busy animation running. For the
// board's own requests the animation stops, a storage tip from home::StorageTip wins when it is
// non-null, and otherwise the request picks the message; kPrice and kOnlineBoard failures show
// nothing.
void NewMagBoard::OnError(uint32_t requestCode, uint32_t error)
{
    // Only what this board asked for ends its wait; another request's failure leaves it.
    static constexpr uint32_t kOwnRequests[] = {request::kListById,         request::kMagazineFlag,
                                                request::kOpenOnline,       request::kReadingDownload,
                                                request::kCover,            request::kPrice,
                                                request::kOnlineBoard};
    if (std::find(std::begin(kOwnRequests), std::end(kOwnRequests), requestCode) == std::end(kOwnRequests))
        return;
    StopBusyAnimation();
    // Whatever was asked for, a storage that refused it is what the user can mend.
    if (const char16_t* storage = home::StorageTip(error)) {
        ShowMessage(storage);
        return;
    }
    switch (requestCode) {
    case request::kListById:
        // A time-out on the list-by-id request shows the UI time-out text; every other error shows
        // the network tip.
        if (error == kTimeoutError) {
            // The first nine characters of the time-out text, always terminated.
            m_errorText[0] = 0;
            Append(m_errorText, std::size(m_errorText), UiText(kUiTimeout), 9);
            ShowMessage(m_errorText);
        } else {
            ShowMessage(TipText(kTipNetworkError));
        }
        break;
    case request::kMagazineFlag: ShowMessage(TipText(kTipFlagFailed)); break;
    case request::kOpenOnline: ShowMessage(TipText(kTipNetworkError)); break;
    case request::kReadingDownload: ShowMessage(TipText(kTipReadFailed)); break;
    case request::kCover: ShowCoverPlaceholder(TipText(kTipCoverFailed)); break;
    default: break;
    }
}

// Handles worker notifications and the busy timer, returning 1 for each code listed and 0 for the
// rest; most results stop the busy animation before acting.
int NewMagBoard::HandleSysMsg(uint32_t code, uint32_t wParam, uint32_t lParam, uint32_t)
{
    switch (code) {
    // This code only asks the root board, when there is one, to redraw everything.
    case 0x2151:
        if (UIBoard* root = UIBoard::GetRoot())
            root->RedrawAll();
        return 1;
    case notify::kError:
        // A failed magazine-flag request clears m_chargeId before OnError runs, so HoldForCharge
        // lets input through again without a flag result.
        if (notify::FailedRequest(wParam, lParam) == request::kMagazineFlag)
            m_chargeId = 0;
        OnError(notify::FailedRequest(wParam, lParam), notify::ErrorNumber(wParam));
        return 1;
    case notify::kCoverReady:
        StopBusyAnimation();
        LoadCoverPicture();
        return 1;
    case notify::kReadingPage:
        StopBusyAnimation();
        // A page matching a nonzero read-now id sets m_mayOpen and opens that magazine locally;
        // any other page cancels the reading download.
        if (m_readNowId && wParam == m_readNowId) {
            m_mayOpen = 1;
            OpenLocalMagazine(m_readNowId);
        } else {
            ServiceHooks::Worker().CancelReadingDownload();
        }
        return 1;
    case notify::kDownloadListResult:
        // wParam 1 shows the already-queued tip, 2 the complete tip, and any other value the
        // queued tip.
        ShowMessage(TipText(wParam == 1 ? kTipAlreadyQueued : wParam == 2 ? kTipComplete : kTipQueued));
        return 1;
    case notify::kListByIdReady:
        StopBusyAnimation();
        ServiceHooks::Worker().HasLocalData(notify::kListByIdReady, wParam, lParam);
        RebuildFromCatalog();
        return 1;
    case notify::kPriceReady:
        StopBusyAnimation();
        UpdatePriceText();
        // After the price text is updated, the tree's current action runs again.
        DoTreeAction();
        return 1;
    case notify::kOpenedOnline:
        // The magazine may have come in, and still not be one the customisation board can
        // open: the board then says so instead of waiting on.
        if (m_previewFlag && wParam == m_previewId && GetShownMagazineId() == m_previewId)
            FinishPreview();
        return 1;
    case notify::kFlagResult: {
        // Only a result for the pending charge clears it; a result carrying another id leaves
        // input held.
        if (lParam == m_chargeId)
            m_chargeId = 0;
        StopBusyAnimation();
        const TreeNode* node = m_tree ? m_tree->GetCurrentNode() : nullptr;
        const int onRead = node && node->GetId() == kReadNode;
        // wParam 1 on the read node shows the flag-ok tip; 0 to 2 otherwise continue the tree
        // action; 3 shows the refused tip; larger values only stop the animation.
        if (wParam == 1 && onRead)
            ShowMessage(TipText(kTipFlagOk));
        else if (wParam <= 2)
            ContinueTreeAction();
        else if (wParam == 3)
            ShowMessage(TipText(kTipRefused));
        return 1;
    }
    case kMsgUiTimerExpired:
        // On each tick of the busy timer the board makes itself the event router's handler before
        // animating the flash.
        if (wParam == kBusyTimerId && m_flash) {
            EventRouter::Instance().SetHandler(this);
            m_flash->Animate();
        }
        return 1;
    default:
        return 0;
    }
}

namespace {
// The red, size-12 style that ShownTitle measures with and DrawTitle draws with, so both cut the
// title at the same place.
TextStyle TitleStyle()
{
    return Style(12, 255, 0, 0);
}
}  // namespace

// Measures on a 1 x 1 image, so the title is cut with the mark to the title box's width without
// drawing anything.
std::u16string NewMagBoard::ShownTitle() const
{
    KVScreenImage measure(1, 1);
    const TextStyle red = TitleStyle();
    return CutWithMark(measure, &red, m_title, m_geometry.title.w);
}

void NewMagBoard::DrawTitle(const Painter& painter) const
{
    const TextStyle red = TitleStyle();
    const Rect& box = m_geometry.title;
    DrawTextCut(painter, &red, m_title, LayoutPoint{box.x, box.y}, box.w, painter.SurfaceArea());
}

// The line under the title: the price, the size and, on the book list, the second name, each
// apart from the one before; the name ends at the line's edge, cut with the mark when it is
// longer. A long price moves the size along rather than under it.
void NewMagBoard::PaintPriceLine(const Painter& painter, const TextStyle& style)
{
    // The size starts at kSizeX or kGap past the price, whichever is further: a price 40 wide ends
    // at 138, so the size stays at 145; one 50 wide ends at 148 and moves it to 154.
    constexpr int32_t kLineY = 187, kPriceX = 98, kSizeX = 145, kLineEnd = 235, kGap = 6;
    const auto width = [&](const char16_t* text) { return TextWidth(painter.Surface(), &style, text); };
    painter.DrawString(kPriceX, kLineY, m_priceText, &style);
    const int32_t priceEnd = kPriceX + width(m_priceText);
    const int32_t sizeX = std::max(kSizeX, priceEnd + kGap);
    painter.DrawString(sizeX, kLineY, m_sizeText, &style);
    if (m_listKind != 2)
        return;
    const int32_t sizeW = width(m_sizeText);
    // An empty size text has width 0, so the name starts at sizeX with no gap; otherwise a size at
    // 145 that is 30 wide puts the name at 181, with 54 pixels left before kLineEnd.
    const int32_t nameX = sizeW ? sizeX + sizeW + kGap : sizeX;
    DrawTextCut(painter, &style, m_record.third, LayoutPoint{nameX, kLineY}, kLineEnd - nameX, painter.SurfaceArea());
}

// Paints back to front, each step over the earlier ones: white page, cover, strip frames, title
// and price line, two dividers, bottom bar, placeholder, decoration, message box and the bottom
// line.
void NewMagBoard::ShowRect(const Painter& painter)
{
    const Rect clip = painter.SurfaceClip();
    home::FillPage(painter, Rgb(255, 255, 255));
    // While a placeholder is pending the cover is not drawn, even when one is loaded.
    if (!m_placeholderPending && HasCover())
        painter.DrawSpriteStretched(m_coverCell, m_geometry.cover, &clip);
    if (m_stripMode) {
        const ImageCell* frame = Skin(124);
        const ImageCell* mask = Skin(125);
        // One frame for each strip cell holding an item, up to kStripCells, 62 pixels apart from y
        // 26: the third cell's frame is at y 150.
        for (int i = 0; i < kStripCells && m_strip && i < m_strip->GetItemCount(); ++i)
            if (frame)
                painter.DrawSpriteMasked(frame, mask, Rect{15, 26 + 62 * i, frame->width, frame->height},
                                          &clip);
    }
    const TextStyle red = Style(12, 255, 0, 0);
    if (m_hasRecord) {
        DrawTitle(painter);
        PaintPriceLine(painter, red);
    }
    painter.DrawLine(82, 6, 82, 299, Rgb(173, 197, 211));
    painter.DrawLine(83, 6, 83, 299, Rgb(197, 219, 242));
    DrawBottomBarCells(painter);
    // Clearing m_placeholderPending here means a pending placeholder is drawn for this paint only;
    // later paints draw it while m_placeholder is set and no cover exists.
    if (m_placeholderPending || (m_placeholder && !HasCover())) {
        m_placeholderPending = 0;
        if (const ImageCell* holder = Skin(241))
            painter.DrawSpriteStretched(holder, m_geometry.placeholder, &clip);
        const TextStyle dark = Style(12, 17, 17, 17);
        painter.DrawWrappedText(Rect{122, 50, 85, 80}, dark, m_placeholderText);
    }
    if (const ImageCell* deco = Skin(117))
        painter.DrawSpriteMasked(deco, Skin(118), Rect{98, 7, deco->width, deco->height}, &clip);
    if (m_messageShown && m_message) {
        const Rect& box = m_geometry.messageArea;
        painter.FillRoundRect(box, 4, 4, Rgb(239, 239, 239));
        painter.DrawRoundRect(box, 4, 4, Rgb(110, 110, 110));
        const TextStyle dark = Style(12, 17, 17, 17);
        // One line, centred in its place in the box.
        const Rect& text = m_geometry.messageText;
        const int32_t width = TextWidth(painter.Surface(), &dark, m_message);
        // Centring example: a box 100 wide with text 60 wide starts the text 20 in; text wider
        // than the box starts at text.x, since the offset is held at 0.
        painter.DrawString(text.x + std::max(0, (text.w - width) / 2), text.y, m_message, &dark);
    }
    painter.DrawLine(5, 299, 234, 299, Rgb(36, 60, 113));
}
