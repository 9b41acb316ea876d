/*
 * The reduced build's magazine board: it gives the shared board a fixed layout for the 176 x 220
 * screen, fills the price, size and issue texts of the shown record, and carries out the tree's
 * read, download and offer actions. Each action takes the event router's handler, starts the busy
 * animation and posts a request to the worker. Its answers come back through HandleSysMsg, which
 * ends a running choice with a tip. While a price notice is being handled by the shared board,
 * m_afterPrice is set, so DoTreeAction shows a network error instead of asking for the price
 * again.
 */
#include "NewMagBoardReduced.h"

#include "AccountStatus.h"
#include "Amount.h"
#include "DataFolders.h"
#include "EventCodes.h"
#include "EventRouter.h"
#include "HomeCommon.h"
#include "KVScreenImage.h"
#include "MagBoardCommon.h"
#include "PriceRecord.h"
#include "ReducedLayout.h"
#include "ServiceHooks.h"
#include "TreeNode.h"
#include "UIList.h"
#include "UINotifyCodes.h"
#include "UITree.h"
#include "WorkerRequests.h"
#include "WrappedText.h"

#include <algorithm>

using namespace magboard;
using namespace reduced;

namespace {

// The service's answer to a magazine choice: its status (0 to 3) in the first argument.
constexpr uint32_t kChoiceFailed = 0xFFFFFFFF;

// Indexes into TipText. ChoiceOutcomeTip uses 0 to mean "show nothing", so no tip here may be 0.
enum Tip {
    kTipReading = 23,
    kTipNotReadable = 29,
    kTipSubscribed = 31,
    kTipNetworkError = 42,
    kTipPrice = 47,
    kTipFree = 53,
    kTipChoosing = 55,
    kTipCurrency = 56,
    kTipBalance = 58,
    kTipFetchFailed = 88,
};
// Indexes into UiText for the free label and the monthly line of the confirm text.
constexpr int kUiFree = 37;
constexpr int kUiMonthly = 52;
// The lengths that BuildConfirmText cuts the price and balance captions to, so the three lines
// stay within m_confirmText.
constexpr size_t kPriceCut = 9;
constexpr size_t kBalanceCut = 8;

constexpr Rect kBar{0, 207, 176, 14};
constexpr Rect kTitleRect{58, 102, 71, 20};
// The cover is shown at the pictures' own 60 x 80 so that the column of price, size and
// issue name beside it holds "1023K" and a name like "第12期" whole on the 176-pixel screen.
constexpr int32_t kColumnX = 130;
// The price column redrawn after the texts change: x 130 to 176 and y 44 to 114, which covers the
// price at 54, the size at 67 and the issue tail at 80.
constexpr Rect kPriceRepaint{kColumnX, 44, 46, 70};
constexpr Rect kPlaceholderText{68, 35, 52, 70};
// The top-left corners of the frames drawn over the first three strip cells.
constexpr LayoutPoint kFrames[3] = {{14, 21}, {14, 76}, {14, 132}};

}  // namespace

// Handed to the shared board by the constructor. The cover and the placeholder use the same 60 x
// 80 rect, so the placeholder takes exactly the cover's place.
const NewMagBoard::Geometry NewMagBoardReduced::kGeometry{
    .width = kScreenW,
    .height = kScreenH,
    .clock = {5, 207},
    .clockText = {kMagClockX, kMagClockY},
    .busy = {kMagBusyX, kMagBusyY},
    .softLeftX = kMagSoftLeftX,
    .softRightX = kMagSoftRightX,
    .softY = kMagSoftY,
    .softW = kMagSoftW,
    .softH = kMagSoftH,
    .softLabelY = kMagSoftLabelY,
    // The issue column holds a row like "26年12月" whole: its text starts at the list's edge
    // and the list reaches the column's rule at 54.
    .listW = kMagListW,
    .listH = 150,
    .listIconW = 0,
    .listRowH = 15,
    .listAt = {kMagListX, 7},
    .listArrows = false,
    .stripCells = 3,
    .stripPitch = kMagStripPitch,
    .stripPictureW = kMagStripPictureW,
    .stripPictureH = kMagStripPictureH,
    .stripAt = {kMagStripX, kMagStripY},
    .stripMarginX = kMagStripMargin,
    .stripMarginY = kMagStripMargin,
    .upW = 47,
    .upAt = {6, 4},
    .downW = 47,
    .downAt = {6, 197},
    .arrowsFixedAtBuild = true,
    .treeW = 80,
    .treeH = 94,
    .treeNodes = 4,
    .treeRowH = 12,
    .treeGap = 4,
    .treeAt = {68, 112},
    .cover = {64, 9, 60, 80},
    .placeholder = {64, 9, 60, 80},
    .textArea = {58, 102, 118, 20},
    .messageArea = kMagMessageBox,
    .messageText = kMagMessageText,
    .title = kTitleRect,
    .boxTop = kMagBoxTop,
    .coverWaitsUnlessRefused = true,
};

NewMagBoardReduced::NewMagBoardReduced(uint32_t id, uint16_t width, uint16_t height, uint32_t colour,
                                       SysMSGInterface* owner, int listKind, const HandOver& handOver)
    : NewMagBoard(id, width, height, colour, owner, listKind, handOver, kGeometry)
{
    // Start is called in this constructor, after the base has its geometry, so any virtual call it
    // makes reaches this class's overrides.
    Start();
}

NewMagBoard* NewMagBoardReduced::Make(uint32_t id, uint16_t width, uint16_t height, uint32_t colour,
                                      SysMSGInterface* owner, int listKind, const HandOver& handOver)
{
    return new NewMagBoardReduced(id, width, height, colour, owner, listKind, handOver);
}

// Example: status 1 gives the subscribed tip and 2 or 3 give the not-readable tip. kChoiceFailed,
// like any other value above 3, gives the fetch-failed tip.
int NewMagBoardReduced::ChoiceOutcomeTip(uint32_t status)
{
    switch (status) {
    case 0: return 0;  // the service answered and took nothing: no failure of the network to report
    case 1: return kTipSubscribed;
    case 2:
    case 3: return kTipNotReadable;
    default: return kTipFetchFailed;  // the request failed
    }
}

// ---- texts ----------------------------------------------------------------------------

void NewMagBoardReduced::UpdatePriceText()
{
    // All five texts are emptied first, so a board without a record keeps no texts from an earlier
    // record.
    m_title[0] = m_priceText[0] = m_sizeText[0] = m_issueText[0] = m_issueTail[0] = 0;
    if (m_hasRecord) {
        Append(m_title, std::size(m_title), m_record.title);
        PriceRecord price;
        // A missing price record gives a word of 0, which counts as zero, so the magazine is
        // labelled free.
        const uint32_t word = CopyPriceRecord(m_record.titleId, &price) ? PriceWord(price) : 0;
        if (Amount::FromWord(word).IsZero())
            Append(m_priceText, std::size(m_priceText), UiText(kUiFree));
        else
            AppendPrice(m_priceText, std::size(m_priceText), word);
        // The issue's date, short year "." month, and its name: the field read as the home
        // screen reads it.
        const uint32_t units = CatalogRecord::kSecondUnits;
        // The dated part is built only in strip mode. Otherwise m_issueText stays empty, and
        // ShowRect draws it only in strip mode anyway.
        if (m_stripMode && home::IsDatedIssue(m_record.second, units)) {
            home::AppendIssuePart(m_issueText, std::size(m_issueText), m_record.second, units,
                                  home::IssuePart::kShortYear);
            Append(m_issueText, std::size(m_issueText), u".");
            home::AppendIssuePart(m_issueText, std::size(m_issueText), m_record.second, units, home::IssuePart::kMonth);
        }
        home::AppendIssuePart(m_issueTail, std::size(m_issueTail), m_record.second, units, home::IssuePart::kName);
        // The smaller edition, or the larger when the smaller one has no size.
        const uint32_t kept = std::min<uint32_t>(m_record.issueCount, CatalogRecord::kKeptIssues);
        const uint32_t a = kept > 0 ? m_record.issues[0].value : 0;
        const uint32_t b = kept > 1 ? m_record.issues[1].value : 0;
        const uint32_t smaller = std::min(a, b);
        FormatSize(m_sizeText, std::size(m_sizeText), smaller ? smaller : std::max(a, b));
    }
    const Rect& area = m_geometry.textArea;
    InvalidateRect(area.x, area.y, area.w, area.h);
    InvalidateRect(kPriceRepaint.x, kPriceRepaint.y, kPriceRepaint.w, kPriceRepaint.h);
}

// Every part is cut to its share so that the whole always fits the text's 64 units.
void NewMagBoardReduced::BuildConfirmText(uint32_t priceWord)
{
    // Three lines: the price, the balance from account.first and the monthly amount from
    // account.second. Every Append is given cap, so the text cannot run past the buffer.
    char16_t* out = m_confirmText;
    const size_t cap = std::size(m_confirmText);
    out[0] = 0;
    Append(out, cap, TipText(kTipPrice), kPriceCut);
    AppendPrice(out, cap, priceWord);
    Append(out, cap, TipText(kTipCurrency));
    // Each amount starts a line: at the end of a line of the box the wrap would cut it.
    Append(out, cap, u",\r\n");
    Append(out, cap, TipText(kTipBalance), kBalanceCut);
    AccountStatus account;
    DataFolders::Instance().GetAccountStatus(&account);
    AppendPrice(out, cap, account.first);
    Append(out, cap, TipText(kTipCurrency));
    Append(out, cap, u",\r\n");
    Append(out, cap, UiText(kUiMonthly));
    AppendPrice(out, cap, account.second);
    Append(out, cap, TipText(kTipCurrency));
}

// ---- actions --------------------------------------------------------------------------

void NewMagBoardReduced::DoTreeAction()
{
    if (!m_tree || !m_hasRecord)
        return;
    const TreeNode* node = m_tree->GetCurrentNode();
    const uint32_t action = node ? node->GetId() : 0;
    PriceRecord price;
    const int priced = CopyPriceRecord(m_record.titleId, &price);
    // The id is kept before the price check, so a read that has to wait for the price still knows
    // its magazine.
    if (action == kReadNode)
        m_readNowId = GetShownMagazineId();
    if (action == kPreviewNode) {
        StartPreview(nullptr);
        return;
    }
    // Any other node, or no node (action 0), does nothing.
    if (action != kReadNode && action != kDownloadNode && action != kChoiceNode)
        return;
    if (!priced) {
        // The price came and still does not list the magazine: asking again would only loop.
        if (m_afterPrice)
            ShowMessage(TipText(kTipNetworkError));
        else
            AskPriceQuietly();
        return;
    }
    const uint32_t word = PriceWord(price);
    if (action == kReadNode) {
        ReadNow();
    } else if (action == kDownloadNode) {
        // A free magazine, or one the worker already lists, goes straight to the downloads.
        // Otherwise the confirm text is built first, and then the manager is asked to show it.
        if (word == 0 || ServiceHooks::Worker().HasListedId(m_record.titleId)) {
            AddToDownloads();
            return;
        }
        BuildConfirmText(word);
        HandBack(screenmsg::kPriceAsked, 0);
    } else if (word != 0) {
        // The manager shows the offers from the price record of this board's record.
        HandBack(screenmsg::kOffersAsked, 0);
    } else {
        ShowMessage(TipText(kTipFree));
    }
}

// Only a refused posting opens what is on the device; any taken one waits for its page.
void NewMagBoardReduced::ReadNow()
{
    uint32_t recordId = 0;
    m_readNowId = GetShownMagazineId(&recordId);
    StartBusyAnimation(TipText(kTipReading));
    EventRouter::Instance().SetHandler(this);
    // A return of 0 means the posting was refused, so the copy on the device is opened at once.
    // Otherwise m_readNowFlag marks a read in progress.
    if (ServiceHooks::Worker().PostRequest(request::kReadingDownload, m_readNowId, recordId, 2) == 0) {
        StopBusyAnimation();
        OpenLocalMagazine(m_readNowId);
        return;
    }
    m_readNowFlag = 1;
    StartBusyAnimation(TipText(kTipReading));
}

void NewMagBoardReduced::ChooseOffer(int index)
{
    // The box offers three entries; anything else is no choice of the user.
    if (index < 0 || index > 2 || !m_hasRecord)
        return;
    const uint32_t shown = GetShownMagazineId();
    if (!shown)
        return;
    EventRouter::Instance().SetHandler(this);
    m_choiceRunning = 1;
    StartBusyAnimation(TipText(kTipChoosing));
    // A refused posting ends the choice straight away with the fetch-failed tip, because no answer
    // will come.
    if (ServiceHooks::Worker().PostRequest(request::kOnlineBoard, shown, uint32_t(index) + 1, 2) == 0)
        EndChoice(ChoiceOutcomeTip(kChoiceFailed));
}

// Clears the running flag and the animation before any tip, so a tip of 0 just ends the choice
// silently.
void NewMagBoardReduced::EndChoice(int tip)
{
    m_choiceRunning = 0;
    StopBusyAnimation();
    if (tip)
        ShowMessage(TipText(tip));
}

// ---- notifications --------------------------------------------------------------------

int NewMagBoardReduced::HandleUserMsg(uint32_t code, uint32_t id, uint32_t a, uint32_t b)
{
    // Tree collapse and row changes leave the busy animation running; every other user message
    // stops it before the shared handling.
    if (code != kNotifyTreeCollapsed && code != kNotifyTreeRowsAdded && code != kNotifyTreeRowsRemoved)
        StopBusyAnimation();
    return NewMagBoard::HandleUserMsg(code, id, a, b);
}

int NewMagBoardReduced::HandleSysMsg(uint32_t code, uint32_t wParam, uint32_t lParam, uint32_t tick)
{
    // wParam carries the service's status, which ChoiceOutcomeTip turns into a tip.
    if (code == notify::kChoiceResult) {
        EndChoice(ChoiceOutcomeTip(wParam));
        return 1;
    }
    // Only an error for the online-board request ends the choice. Errors of other requests go to
    // the shared board.
    if (code == notify::kError && notify::FailedRequest(wParam, lParam) == request::kOnlineBoard) {
        EndChoice(ChoiceOutcomeTip(kChoiceFailed));
        return 1;
    }
    // m_afterPrice is set only while the shared board handles this notice, and is cleared before
    // returning.
    if (code == notify::kPriceReady) {
        m_afterPrice = 1;
        const int handled = NewMagBoard::HandleSysMsg(code, wParam, lParam, tick);
        m_afterPrice = 0;
        return handled;
    }
    return NewMagBoard::HandleSysMsg(code, wParam, lParam, tick);
}

// ---- paint ----------------------------------------------------------------------------

void NewMagBoardReduced::ShowRect(const Painter& painter)
{
    // Painting order: white page, cover, strip frames, texts, the column rules at x 54 and 55, the
    // bottom bar, the placeholder, the decoration, and last the message box, so the message sits
    // above everything else.
    const Rect clip = painter.SurfaceClip();
    const Rect& cover = m_geometry.cover;
    home::FillPage(painter, Rgb(255, 255, 255));
    if (!m_placeholderPending && HasCover())
        painter.DrawSpriteStretched(m_coverCell, cover, &clip);
    if (m_stripMode && m_strip) {
        const ImageCell* frame = Skin(124);
        const ImageCell* mask = Skin(125);
        for (int i = 0; i < 3 && i < m_strip->GetItemCount() && frame; ++i)
            painter.DrawSpriteMasked(frame, mask, Rect{kFrames[i].x, kFrames[i].y, frame->width, frame->height}, &clip);
    }
    const TextStyle red = Style(12, 255, 0, 0);
    if (m_hasRecord) {
        DrawTitle(painter);
        if (m_stripMode)
            painter.DrawString(129, 102, m_issueText, &red);
        painter.DrawString(kColumnX, 54, m_priceText, &red);
        painter.DrawString(kColumnX, 67, m_sizeText, &red);
        // The issue tail is left out only when not in strip mode and m_listKind is 1.
        if (m_stripMode || m_listKind != 1)
            painter.DrawString(kColumnX, 80, m_issueTail, &red);
    }
    painter.DrawLine(54, 4, 54, 206, Rgb(173, 197, 211));
    painter.DrawLine(55, 4, 55, 206, Rgb(197, 219, 242));
    DrawBottomBarCells(painter, kBar);
    const TextStyle dark = Style(12, 17, 17, 17);
    // A pending placeholder is drawn once and then cleared. Later paints draw it only while
    // m_placeholder is set and no cover exists.
    if (m_placeholderPending || (m_placeholder && !HasCover())) {
        m_placeholderPending = 0;
        const Rect& holder = m_geometry.placeholder;
        if (const ImageCell* image = Skin(241))
            painter.DrawSpriteStretched(image, holder, &clip);
        painter.DrawWrappedText(kPlaceholderText, dark, m_placeholderText);
    }
    if (const ImageCell* deco = Skin(117))
        painter.DrawSpriteMasked(deco, Skin(118), Rect{cover.x - 3, 5, deco->width, deco->height}, &clip);
    // The message box is drawn only when it is shown and its text is not empty.
    if (m_messageShown && m_message && m_message[0]) {
        const Rect& area = m_geometry.messageArea;
        painter.FillRoundRect(area, 4, 4, Rgb(239, 239, 239));
        painter.DrawRoundRect(area, 4, 4, Rgb(110, 110, 110));
        painter.DrawWrappedText(m_geometry.messageText, dark, m_message);
    }
}
