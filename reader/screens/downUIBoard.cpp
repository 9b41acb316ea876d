/*
 * Builds and runs the download board of the home screen's first tab. The public constructor hands
 * a Layout to the protected one, which copies it, builds the background, menu, item list, status
 * line, detail board and scroll bar, and reads whether downloads start running. The public one
 * then picks the menu row and page, makes the board the event router's handler and asks the worker
 * for account data. m_pageKind and the menu row together decide which buttons the detail board
 * holds and what PaintDecoration draws. The notice box and the decoration are drawn in screen
 * coordinates, and busy indicators go through the host.
 */
#include "downUIBoard.h"
#include "AccountLines.h"

#include "AppController.h"
#include "DataFolders.h"
#include "DownloadBoardHost.h"
#include "DownloadBoardParts.h"
#include "DrawHelpers.h"
#include "EventCodes.h"
#include "EventRouter.h"
#include "HomeCommon.h"
#include "ImageCell.h"
#include "KVImage.h"
#include "KVScreenImage.h"
#include "LoadListRecord.h"
#include "ServiceHooks.h"
#include "SharedByte.h"
#include "StringHelpers.h"
#include "SystemMessages.h"
#include "TextCut.h"
#include "UIButton.h"
#include "UIList.h"
#include "UIScrollBar.h"
#include "UIStatic.h"
#include "UIStatus.h"
#include "WorkerRequests.h"

#include <utility>

namespace dlboard {

// Invalidates the area on the root board, not on this board, so x and y are the root's
// coordinates.
void RepaintRoot(int32_t x, int32_t y, int32_t w, int32_t h)
{
    UIBoard::GetRoot()->InvalidateRect(x, y, w, h);
}

void RepaintRoot(const Rect& area)
{
    RepaintRoot(area.x, area.y, area.w, area.h);
}

}  // namespace dlboard

using namespace dlboard;

namespace {

constexpr uint32_t kRuleColour = MakeColour(156, 204, 244);
constexpr uint32_t kPanelFill = MakeColour(235, 245, 254);
constexpr uint32_t kPanelLine = MakeColour(166, 204, 217);
// Text style of the cover's title and of the empty-page notice drawn by PaintDecoration.
constexpr TextStyle kDarkText{12, 0, 17, 17, 17, 0};

// Skin images of the detail buttons: normal, focused.
struct ButtonSkin {
    uint32_t id;
    uint32_t normal;
    uint32_t focused;
    // Focus keys handed to the button; 0 sets none and leaves the button's own.
    int16_t prevKey;
    int16_t nextKey;
};
// One entry per detail button, in the order BuildDetailButtons makes them; its switch gives each
// id its member, and an id other than the first five falls to m_down.
constexpr ButtonSkin kButtons[] = {
    {downUIBoard::kStartId, 134, 133, 0, int16_t(kKeyRight)},
    {downUIBoard::kReadId, 138, 137, int16_t(kKeyLeft), int16_t(kKeyRight)},
    {downUIBoard::kDeleteId, 136, 135, int16_t(kKeyLeft), 0},
    {downUIBoard::kPauseId, 140, 139, 0, int16_t(kKeyRight)},
    {downUIBoard::kUpId, 144, 143, int16_t(kKeyLeft), int16_t(kKeyRight)},
    {downUIBoard::kDownId, 146, 145, int16_t(kKeyLeft), int16_t(kKeyRight)},
};

// The menu rows: texts from the tip table (t) or the UI table.
constexpr downUIBoard::MenuText kMenuTexts[] = {{1, 63}, {0, 27}, {0, 89}, {0, 90}, {0, 91}, {1, 64}};

}  // namespace

// The designated initialisers must follow the Layout's member order; menuRows 6 matches the six
// entries of kMenuTexts, which BuildMenuList reads by index.
const downUIBoard::Layout downUIBoard::kPocketPc{
    .width = kWidth,
    .height = kHeight,
    .menuTexts = kMenuTexts,
    .menuRows = 6,
    .menuW = 55,
    .menuH = 180,
    .menuRowH = 0,
    .menuAt = {1, 5},
    .itemsW = 140,
    .itemsH = 205,
    .itemsAt = {71, 4},
    // The status line under the menu, within its column and above the board's lower edge:
    // five lines (issue, size, "downloaded", pages, why a download stalled) fit.
    .statusW = 50,
    .statusH = 82,
    .statusAt = {6, 170},
    .detailAt = {79, 210},
    .queueDetailAt = {79, 210},
    .buttonW = 25,
    .buttonH = 42,
    .readX = 5,
    .deleteX = 40,
    .toolX = {5, 38, 72, 108},
    .scrollH = 202,
    .scrollAt = {214, 4},
    .thumbnailRows = 2,
    .queueRows = 9,
    .thumbW = 140,
    .thumbH = 208,
    .pictureW = 60,
    .pictureH = 80,
    .thumbRowH = 104,
    .thumbText = 130,
    .thumbText2 = 10,
    .queueW = 140,
    .queueH = 200,
    .queueRowH = 0,
    // Queue rows: the title, then the issue beside it, both within the list's width.
    .queueText = 85,
    .queueText2 = 40,
    .statusBox = {87, 120, 90, 25},
    .pageRepaint = {0, 44, 240, 256},
    .contentRepaint = {0, 44, 240, 256},
    .markAfterSpace = false,
    .statusSize = true,
    .progressColon = u":\r\n",
};

// The delegated constructor runs first, so every control exists before the menu selection, the
// status line and the page are set.
downUIBoard::downUIBoard(DownloadBoardHost* owner, int pageSelector, int variant) : downUIBoard(owner, kPocketPc)
{
    // Selector 1 gives the background page and 2 the opened page; any other value gives kPageNone,
    // and the page then follows variant.
    m_pageKind = pageSelector == 1 ? kPageBackground : (pageSelector == 2 ? kPageOpened : kPageNone);
    // The host's stored message row, or 0 when the board has no host.
    m_messageSelection = owner ? owner->GetStoredMessageRow() : 0;
    const int16_t row = m_pageKind == kPageOpened ? kRowOpened
                        : m_pageKind == kPageBackground ? kRowBackground
                                                        : kRowMessages;
    m_menu->SetSelection(row, 0);
    // The status line stands in the menu's narrow column: its size and progress take lines
    // of their own.
    m_status->SetItemPerLine(1);
    // The layout constructor cleared the router's handler; this constructor makes the board the
    // handler once its controls and menu row are set.
    EventRouter::Instance().SetHandler(this);
    UpdateStatus();
    // Example: selector 0 with variant 1 shows the current download; selector 0 with any other
    // variant shows the messages.
    if (m_pageKind == kPageOpened || m_pageKind == kPageBackground)
        ShowPage(m_pageKind);
    else if (variant == 1)
        ShowPage(kRowCurrent);
    else
        ShowPage(kRowMessages);
    // While the online state is at its start value, a busy indicator with tip 72 runs from the
    // start.
    if (LoadShared(AppController::Instance().GetSettings().onlineState) == Settings::kOnlineStart)
        StartBusyAnimation(TipText(72));
    // Posts the account-data request to the worker without waiting for its reply.
    ServiceHooks::Worker().PostRequest(request::kAccountData, 0, 0, 2);
}

// The Layout is copied into m_layout, but the menu texts and progress colon it points at must
// outlive the board.
downUIBoard::downUIBoard(DownloadBoardHost* owner, const Layout& layout)
    : UIBoard(kBoardId, uint16_t(layout.width), uint16_t(layout.height), 0, 0), m_layout(layout), m_owner(owner)
{
    EventRouter::Instance().SetHandler(nullptr);
    SetSize(uint16_t(layout.width), uint16_t(layout.height));
    // Downloads start as running only when the private autoDownload setting is 1; any other value
    // starts them paused.
    m_downloadState = LoadShared(DataFolders::Instance().GetPrivateSettings()->autoDownload) == 1 ? kRunning : kPaused;
    SetListener(this);
    BuildControls();
}

// Children are taken off before any control is deleted; every button is deleted through its member
// because the detail board holds only some of them at a time.
downUIBoard::~downUIBoard()
{
    EventRouter::Instance().ClearHandler(this);
    ClearChildren();
    if (m_detail)
        m_detail->ClearChildren();
    for (UIButton* b : {m_start, m_delete, m_read, m_up, m_down, m_pause, m_password, m_mobile})
        delete b;
    delete m_detail;
    delete m_menu;
    delete m_items;
    delete m_account;
    delete m_messageList;
    delete m_messageScroll;
    delete m_background;
    delete m_scroll;
    delete m_status;
}

// Null for an unknown id, and for the password and mobile buttons until the account page has been
// shown once.
UIButton* downUIBoard::GetButton(uint32_t id) const
{
    switch (id) {
    case kStartId: return m_start;
    case kReadId: return m_read;
    case kDeleteId: return m_delete;
    case kPauseId: return m_pause;
    case kUpId: return m_up;
    case kDownId: return m_down;
    case kPasswordButtonId: return m_password;
    case kMobileButtonId: return m_mobile;
    default: return nullptr;
    }
}

int16_t downUIBoard::GetMenuRow() const
{
    // Row 0 while the menu list is not yet built.
    return m_menu ? m_menu->GetSelection() : 0;
}

// ---- controls -------------------------------------------------------------------------

void downUIBoard::BuildControls()
{
    // The background is added first so it stays under the other controls; the item list is built
    // before the scroll bar, which targets it.
    const Layout& l = m_layout;
    m_background = new UIStatic(this, kBackgroundId, uint16_t(l.width), uint16_t(l.height));
    AddChild(0, 0, m_background, 0, 1);
    BuildMenuList();
    BuildItemList();
    m_status = new UIStatus(l.statusW, l.statusH);
    UIStatusStyles styles;
    styles.label = TextStyle{12, 0, 34, 119, 221, 0};
    styles.value = styles.label;
    m_status->SetStyles(&styles);
    m_status->AddItem(m_statusName, m_statusSize);
    m_status->AddItem(m_statusProgress, u"");
    m_status->SetEnabled(0);
    AddChild(l.statusAt.x, l.statusAt.y, m_status, 0, 1);
    // The detail board is made here but not added; the pages put it on with its buttons.
    m_detail = new UIBoard(kDetailId, 150, 42, 0, 0);
    m_detail->SetPrevFocusKey(int16_t(kKeyUp));
    m_detail->SetListener(this);
    BuildDetailButtons();
    // The scroll bar moves the item list one row per step and per page; SetExtent gives it 12 wide
    // by the layout's scrollH.
    m_scroll = new UIScrollBar(kScrollId, 1, 1);
    m_scroll->SetExtent(LayoutSize{12, l.scrollH});
    m_scroll->SetTarget(m_items);
    m_scroll->SetStep(1);
    m_scroll->SetPageSize(1);
}

// Both lists of the board write and highlight alike.
static void StyleList(UIList* list, uint32_t indent)
{
    // indent is 3 for the menu and 5 for the item list.
    const TextStyle style{12, 0, 62, 80, 120, 0};
    list->SetTextStyle(&style);
    list->SetHighlightColours(MakeColour(132, 188, 255), MakeColour(204, 204, 204));
    list->SetHighlightIndent(indent);
}

void downUIBoard::BuildMenuList()
{
    const Layout& l = m_layout;
    m_menu = new UIList(kMenuListId, uint16_t(l.menuW), uint16_t(l.menuH), 15, 16, UIList::kIconLeft);
    StyleList(m_menu, 3);
    // menuRowH 0, as on the Pocket PC, keeps the list's own row height.
    if (l.menuRowH)
        m_menu->SetItemHeight(int16_t(l.menuRowH));
    m_menu->SetNextFocusKey(int16_t(kKeyRight));
    // Each row's text comes from the tip or UI table by its MenuText; menuRows must not exceed the
    // entries of menuTexts.
    for (int i = 0; i < l.menuRows; ++i) {
        const MenuText& t = l.menuTexts[i];
        m_menu->AddItem(t.tip ? TipText(t.index) : UiText(t.index), nullptr, nullptr, nullptr, nullptr, nullptr);
    }
    m_menu->SetSelection(0, 0);
    AddChild(l.menuAt.x, l.menuAt.y, m_menu, 0, 1);
}

void downUIBoard::BuildItemList()
{
    // Made with pictures above the text; SetThumbnailLayout then applies the layout's thumbnail
    // sizes.
    m_items = new UIList(kItemListId, uint16_t(m_layout.itemsW), uint16_t(m_layout.itemsH),
                         uint16_t(m_layout.pictureW), uint16_t(m_layout.pictureH), UIList::kIconAbove);
    StyleList(m_items, 5);
    m_items->SetHighlightMargins(4, 3);
    m_items->SetPrevFocusKey(int16_t(kKeyLeft));
    m_items->SetNextFocusKey(int16_t(kKeyEnter));
    SetThumbnailLayout();
    m_rowIcon = Skin(116);
    m_issueIcon = Skin(115);
    // Two picture slots: each ImageCell draws from the KVImage at the same index, and the
    // unique_ptr arrays keep both for the board's life.
    for (int i = 0; i < 2; ++i) {
        m_pictures[i] = std::make_unique<KVImage>();
        m_cells[i] = std::make_unique<ImageCell>();
        m_cells[i]->image = m_pictures[i].get();
    }
}

void downUIBoard::BuildDetailButtons()
{
    for (const ButtonSkin& s : kButtons) {
        // Each button takes the layout's size and the normal and focused skins of its entry.
        auto* button = new UIButton(s.id, uint16_t(m_layout.buttonW), uint16_t(m_layout.buttonH), 0, Skin(s.normal),
                                    Skin(s.focused));
        if (s.prevKey)
            button->SetPrevFocusKey(s.prevKey);
        if (s.nextKey)
            button->SetNextFocusKey(s.nextKey);
        button->SetListener(this);
        switch (s.id) {
        case kStartId: m_start = button; break;
        case kReadId: m_read = button; break;
        case kDeleteId: m_delete = button; break;
        case kPauseId: m_pause = button; break;
        case kUpId: m_up = button; break;
        default: m_down = button; break;
        }
    }
}

void downUIBoard::SetThumbnailLayout()
{
    const Layout& l = m_layout;
    m_items->SetLayout(uint16_t(l.thumbW), uint16_t(l.thumbH), uint16_t(l.pictureW), uint16_t(l.pictureH),
                       UIList::kIconAbove);
    m_items->SetHighlightMargins(4, 3);
    m_items->SetItemHeight(int16_t(l.thumbRowH));
    uint32_t text = uint32_t(l.thumbText), text2 = uint32_t(l.thumbText2);
    // ExchangeCellSize takes the two text widths by pointer; the values it leaves in them are not
    // read.
    m_items->ExchangeCellSize(&text, &text2);
}

void downUIBoard::SetQueueLayout()
{
    const Layout& l = m_layout;
    // Small 9 by 9 icons to the left of the text replace the pictures above it.
    m_items->SetLayout(uint16_t(l.queueW), uint16_t(l.queueH), 9, 9, UIList::kIconLeft);
    if (l.queueRowH)
        m_items->SetItemHeight(int16_t(l.queueRowH));
    m_items->SetHighlightColours(MakeColour(132, 188, 255), MakeColour(204, 204, 204));
    uint32_t text = uint32_t(l.queueText), text2 = uint32_t(l.queueText2);
    // On the Pocket PC the title and issue widths 85 + 40 and the 9-wide icon take 134 of the
    // list's 140.
    m_items->ExchangeCellSize(&text, &text2);
}

// The detail board holds read and delete on the thumbnail pages; pause or start, up, down
// and delete on the queue page.
void downUIBoard::FillDetailBoard()
{
    // The buttons leave with the board's focus: none keeps a focused look.
    for (UIButton* button : {m_start, m_pause, m_read, m_delete, m_up, m_down})
        if (button)
            button->SetFocusedFlag(0);
    // The board is emptied before the page's buttons go on, so buttons of the other page do not
    // stay.
    m_detail->ClearChildren();
    if (m_pageKind == kPageQueue) {
        // Pause while the downloads run on the selected row; a first row that waits for the
        // user (the service cannot deliver it) is not running.
        UIButton* first = m_downloadState == kRunning && m_runningRow >= 0 && m_selected == m_runningRow ? m_pause
                                                                                                         : m_start;
        // The first tool place takes pause or start by the test above: running, runningRow 0 and
        // row 0 selected gives pause; selecting row 1 gives start.
        m_detail->AddChild(m_layout.toolX[0], 0, first, 0, 1);
        m_detail->AddChild(m_layout.toolX[1], 0, m_up, 0, 1);
        m_detail->AddChild(m_layout.toolX[2], 0, m_down, 0, 1);
        m_detail->AddChild(m_layout.toolX[3], 0, m_delete, 0, 1);
    } else {
        // The thumbnail pages show read and delete only.
        m_detail->AddChild(m_layout.readX, 0, m_read, 0, 1);
        m_detail->AddChild(m_layout.deleteX, 0, m_delete, 0, 1);
    }
}

void downUIBoard::ReAddItemList()
{
    // The children move when the background leaves: the focus stays on its control (a tap on
    // the menu list would otherwise leave it on the disabled status line, and lose a key).
    UIBase* focused = GetFocusedChild();
    // The background is made again with the list so that it stays the first child.
    RemoveChild(m_background, 0, 0);
    // The old background is deleted once off the board, and the new one takes its place as the
    // first child.
    delete m_background;
    m_background = new UIStatic(this, kBackgroundId, uint16_t(m_layout.width), uint16_t(m_layout.height));
    AddChild(0, 0, m_background, 0, 1);
    // The item list goes on after the new background, so it stands above it.
    AddChild(m_layout.itemsAt.x, m_layout.itemsAt.y, m_items, 0, 1);
    // Focus is given back only to a control still on this board, never to the new background.
    if (focused && focused != m_background && focused->GetParent() == this)
        SetFocusedChild(focused, 1);
}

void downUIBoard::HideDownloadControls()
{
    // The controls are taken off, not deleted; the download pages add them again.
    RemoveChild(m_items, 0, 0);
    RemoveChild(m_detail, 0, 0);
    RemoveChild(m_scroll, 0, 1);
}

void downUIBoard::HideAccountControls()
{
    // The account controls exist only after the account page was first shown, so each is checked.
    if (m_account)
        RemoveChild(m_account, 0, 0);
    if (m_password)
        RemoveChild(m_password, 0, 0);
    if (m_mobile)
        RemoveChild(m_mobile, 0, 0);
}

// ---- account page ---------------------------------------------------------------------

void downUIBoard::ShowAccountPage()
{
    HideDownloadControls();
    // kPageNone is none of the download pages, so PaintDecoration draws neither the panel nor the
    // empty notice here.
    m_pageKind = kPageNone;
    // The status line belongs to the download pages.
    UpdateStatus();
    // The controls are built on the first visit and kept for later ones.
    if (!m_account) {
        m_account = new UIList(kAccountListId, 145, 150, 0, 0, UIList::kIconLeft);
        const TextStyle style{12, 0, 17, 17, 17, 0};
        m_account->SetTextStyle(&style);
        uint32_t width = 145, width2 = 0;
        m_account->ExchangeCellSize(&width, &width2);
        // No highlight and disabled: the list only shows lines.
        m_account->SetHighlightEnabled(0, 0);
        m_account->SetEnabled(0);
        m_password = new UIButton(kPasswordButtonId, 66, 21, 0, Skin(167), Skin(166), Skin(166), Skin(168));
        m_password->SetStateMasks(Skin(169), nullptr, nullptr, nullptr);
        m_password->SetListener(this);
        m_mobile = new UIButton(kMobileButtonId, 79, 21, 0, Skin(171), Skin(170), Skin(170), Skin(172));
        m_mobile->SetStateMasks(Skin(173), nullptr, nullptr, nullptr);
        m_mobile->SetListener(this);
        // The skin's push buttons are blank: each says what it changes, in its middle.
        for (auto [button, text] : {std::pair{m_password, 143}, std::pair{m_mobile, 145}}) {
            button->SetCaption(UiText(text));
            button->CentreCaption(button->GetRect().w);
        }
    }
    // Old lines are removed, so each visit lists the account anew.
    while (m_account->GetItemCount() > 0)
        m_account->RemoveItem(0);
    // Eight lines come in and seven rows go out: the first six as they are, the last joining the
    // traffic title and the traffic.
    static_assert(account::kLineUnits == kLineUnits && account::kLines == kAccountLines + 1);
    char16_t lines[account::kLines][account::kLineUnits];
    account::FillLines(lines);
    // Lines: name, id, balance, monthly balance, its date, points, and the traffic with
    // its title on one row.
    for (int row = 0; row < kAccountLines - 1; ++row)
        CopyCut(m_accountLines[row], lines[row], kLineUnits);
    CopyCut(m_accountLines[kAccountLines - 1], lines[account::kTrafficTitle], kLineUnits);
    AppendCut(m_accountLines[kAccountLines - 1], lines[account::kTraffic], kLineUnits);
    for (const auto& line : m_accountLines)
        m_account->AddItem(line, nullptr, nullptr, nullptr, nullptr, nullptr);
    const Settings& settings = AppController::Instance().GetSettings();
    AddChild(76, 22, m_account, 0, 1);
    // Both buttons are enabled in every online state but offline.
    const int enabled = LoadShared(settings.onlineState) != Settings::kOnlineOffline;
    m_password->SetEnabled(enabled);
    m_mobile->SetEnabled(enabled);
    AddChild(70, 210, m_password, 0, 1);
    AddChild(140, 210, m_mobile, 0, 1);
    RepaintRoot(m_layout.contentRepaint);
}

// ---- status box and busy indicator ------------------------------------------------------

void downUIBoard::SetStatusText(int show, const char16_t* text)
{
    // The text is kept by pointer, not copied, so the caller's text must stay valid while the box
    // is shown.
    if (show) {
        m_statusBoxText = text;
        m_statusBoxShown = 1;
        Invalidate();
    } else if (m_statusBoxShown) {
        m_statusBoxShown = 0;
        Invalidate();
    }
}

void downUIBoard::StartBusyAnimation(const char16_t* text)
{
    // A running indicator is stopped first, so starts never nest at the host.
    StopBusy();
    if (m_owner)
        m_owner->StartBusy(text);
    // Set even without a host; StopBusy clears it.
    m_busy = 1;
}

void downUIBoard::StopBusy()
{
    // The host hears a stop only after a start was made.
    if (m_busy && m_owner)
        m_owner->StopBusy();
    m_busy = 0;
}

// ---- painting -------------------------------------------------------------------------

// Drawn in screen coordinates: the board stands at a fixed place under the tab bar.
void downUIBoard::ShowRect(const Painter& board)
{
    PaintDecoration(board.OnScreen());
}

void downUIBoard::PaintDecoration(const Painter& painter)
{
    painter.DrawLine(63, 45, 63, 300, kRuleColour);
    painter.DrawLine(7, 48, 62, 48, kRuleColour);
    painter.DrawLine(7, 73, 62, 73, kRuleColour);
    const int16_t row = GetMenuRow();
    const bool listPage = m_pageKind == kPageOpened || m_pageKind == kPageBackground || m_pageKind == kPageQueue;
    // The panel behind the detail buttons is drawn only on the opened, background and queue rows
    // while the detail board is shown.
    if (IsDetailBoardShown() && row >= kRowOpened && row <= kRowQueue) {
        // The Pocket PC's detailAt (79, 210) moved down by 44, the top of the page repaint area,
        // gives y 254.
        const Rect panel{79, 254, 150, 42};
        painter.FillRoundRect(panel, 10, 10, kPanelFill);
        painter.DrawRoundRect(panel, 10, 10, kPanelLine);
    }
    // The cover is drawn only when the image has a width and its magazine is still in the download
    // list; otherwise the empty notice stands in its place.
    if (m_pageKind == kPageCurrent && row == kRowCurrent) {
        LoadListRecord record;
        // m_coverId 0 skips the lookup and counts as not listed.
        const int listed = m_coverId && ServiceHooks::Worker().CopyDownloadRecord(m_coverId, &record);
        if (m_cover && m_cover->GetWidth() && listed) {
            // The whole cover is scaled into 120 by 160, with its title centred under it at y 225
            // across the same width.
            const Rect dst{85, 52, 120, 160};
            const Rect src{0, 0, m_cover->GetWidth(), m_cover->GetHeight()};
            painter.DrawImage(m_cover.get(), dst, &src);
            DrawTextCutCentred(painter, &kDarkText, record.title, dst.x, 225, dst.w);
        } else {
            painter.DrawString(105, 105, UiText(121), &kDarkText);
        }
    } else if (listPage && row >= kRowOpened && row <= kRowQueue && m_ids.empty()) {
        painter.DrawString(105, 105, UiText(121), &kDarkText);
    }
}

// The notice box stands over the page's lists: it is painted after the board's controls.
void downUIBoard::Draw(const Painter& painter)
{
    UIBoard::Draw(painter);
    PaintStatusBox(painter.OnScreen());
}

void downUIBoard::PaintRect(const Painter& painter)
{
    // Partial repaints draw the box again too, so a repaint of a list under it does not cover it.
    UIBoard::PaintRect(painter);
    PaintStatusBox(painter.OnScreen());
}

// Drawn in screen coordinates, like the decoration.
void downUIBoard::PaintStatusBox(const Painter& screen) const
{
    // SetStatusText(0, …) keeps the old pointer, but the hidden flag stops the drawing.
    if (!m_statusBoxShown || !m_statusBoxText)
        return;
    // A notice longer than the box's line wraps and the box grows to show all of it.
    home::DrawNoticeBox(screen, m_layout.statusBox, m_statusBoxText);
}
