/*
 * Runs the home screen. Init puts the background, corner buttons, tab bar and main menu on the
 * root board, and the tab methods switch the content area between the download board, the list
 * board and the RSS tab. The menu can replace the home screen with a full-screen form, and an exit
 * box can open modally over it. Layout and menu rows come from a BuildTable installed before Init
 * (the Pocket PC table by default), and each tab's behaviour goes through TabOf's rows of member
 * pointers. Root-board notifications arrive in HandleUserMsg and switch messages in the On
 * handlers. Boards taken off the root are queued by Discard and deleted later by DeleteDiscarded,
 * which the clock tick and the destructor call.
 */
#include "KVMain.h"

#include "AllUIMan.h"
#include "AppController.h"
#include "DrawHelpers.h"
#include "EventCodes.h"
#include "EventRouter.h"
#include "HomeCommon.h"
#include "DownloadBoardMaker.h"
#include "HighLevel.h"
#include "NewMagBoard.h"
#include "ServiceHooks.h"
#include "TextIds.h"
#include "UIDYMessageBox.h"
#include "KVMainMenu.h"
#include "KVScreenImage.h"
#include "MainTop.h"
#include "MainWindow.h"
#include "RectHelpers.h"
#include "RssScreens.h"
#include "UIButton.h"
#include "UIMessage.h"
#include "UINotifyCodes.h"
#include "UIStatic.h"
#include "WorkerRequests.h"
#include "downUIBoard.h"

#include <algorithm>

using home::AppMode;
using home::SetAppMode;

namespace {

// Set by Init. The destructor clears it only while it still points at that manager.
KVMain* g_instance = nullptr;

// Skin ids given to home::Skin for the two corner buttons and for the full screens' title picture
// and frame.
constexpr uint32_t kLeftCornerImage = 103;
constexpr uint32_t kRightCornerImage = 102;
constexpr uint32_t kTitleImage = 216;
constexpr uint32_t kFrameImage = 217;
// Only a pointer to the table is kept, so an installed table must outlive every use of the
// manager.
const KVMain::BuildTable* g_build = &KVMain::kPocketPc;
constexpr uint8_t kExitStyle = 39;

// With topFromLayout, x is layout point 0's x plus topX and y is that point's y, so topY is
// ignored. For the Pocket PC table the tab bar goes at (p.x + 17, p.y).
LayoutPoint TopPoint()
{
    const KVMain::BuildTable& build = KVMain::GetBuildTable();
    if (!build.topFromLayout)
        return LayoutPoint{build.topX, build.topY};
    LayoutPoint p;
    AppController::Instance().GetLayoutTable().GetPoint(&p, 0);
    return LayoutPoint{p.x + build.topX, p.y};
}

int32_t ContentX()
{
    return KVMain::GetBuildTable().contentX;
}

int32_t ContentY()
{
    return KVMain::GetBuildTable().contentY;
}

}  // namespace

// The corner buttons fill the 17 pixels left and 18 right of the tabs; the menu's first item
// turns the link on and off, the next three open the form pages (recommendation, help,
// settings), the last two the account screen.
const KVMain::BuildTable KVMain::kPocketPc{
    .lastAppMode = 4,
    .contentX = kContentX,
    .contentY = kContentY,
    .topFromLayout = true,
    .topX = 17,
    .topY = 0,
    .leftCorner = {0, 0, 17, 44},
    .rightCorner = {222, 0, 18, 44},
    .backgroundW = 240,
    .backgroundH = 299,
    .served = nullptr,
    .servedCount = 0,
    .menu = {{kMenuOnline, 0}, {kMenuForm, 2}, {kMenuForm, 1}, {kMenuForm, 0}, {kMenuAccount, 1}, {kMenuAccount, 0}},
    .titleX = 4,
    .titleY = 4,
    .titleStrip = {5, 0, 78, 299},
    .titleFrame = {82, 1, 153, 299},
    .laterTitleFrame = {82, 1, 153, 299},
};

// Stores the table's address; nothing is copied.
void KVMain::InstallBuildTable(const BuildTable& table)
{
    g_build = &table;
}

const KVMain::BuildTable& KVMain::GetBuildTable()
{
    return *g_build;
}

namespace {

// Null means Make builds the shared KVMain.
KVMain::Maker g_maker = nullptr;

}  // namespace

void KVMain::InstallMaker(Maker maker)
{
    g_maker = maker;
}

KVMain* KVMain::Make()
{
    return g_maker ? g_maker() : new KVMain();
}

KVMain::KVMain() = default;

KVMain* KVMain::GetInstance()
{
    return g_instance;
}

// The routed-message handler and the root listener are cleared first, so no further messages reach
// this object. An open exit box or dialog ends the root's modal state.
KVMain::~KVMain()
{
    UIBoard* root = UIBoard::GetRoot();
    EventRouter::Instance().ClearHandler(this);
    if (root->GetListener() == this)
        root->SetListener(nullptr);
    if (m_exitBox || m_dialogOpen)
        root->EndModal();
    DeleteRssBoards();
    UIBase* owned[] = {m_downloadBoard, m_top, m_background, m_listBoard, m_onlineBoard, m_formBoard,
                       m_rssBoard, m_rightCorner, m_leftCorner, m_exitBox, m_dynamicBox, m_viewerBoard};
    // Every owned control leaves the root board before any is deleted, and the menu is deleted
    // between the two passes.
    for (UIBase* control : owned)
        if (control)
            root->RemoveChild(control, 0, 0);
    delete m_menu;
    m_menu = nullptr;
    for (UIBase* control : owned)
        delete control;
    m_downloadBoard = nullptr;
    m_formBoard = m_rssBoard = m_viewerBoard = nullptr;
    m_onlineBoard = nullptr;
    m_dynamicBox = nullptr;
    m_top = nullptr;
    m_listBoard = nullptr;
    m_exitBox = nullptr;
    // Controls queued by Discard are deleted last, because they are no longer held in the fields
    // above.
    DeleteDiscarded();
    if (g_instance == this)
        g_instance = nullptr;
}

void KVMain::Init(int)
{
    // The instance is published first, so boards built below can reach the manager through
    // GetInstance.
    g_instance = this;
    UIBoard* root = UIBoard::GetRoot();
    m_edgeTab = 1;
    m_titlePaint = 1;
    m_screenState = kHome;
    m_background = new UIStatic(this, kBackgroundId, g_build->backgroundW, g_build->backgroundH);
    root->AddChild(0, 0, m_background, 1, 1);
    m_background->SetEnabled(0);
    EventRouter::Instance().SetHandler(this);
    m_menu = new KVMainMenu(this);
    m_leftCornerImage = home::Skin(kLeftCornerImage);
    m_rightCornerImage = home::Skin(kRightCornerImage);
    CreateCornerButtons();
    root->AddChild(g_build->rightCorner[0], g_build->rightCorner[1], m_rightCorner, 1, 1);
    root->AddChild(g_build->leftCorner[0], g_build->leftCorner[1], m_leftCorner, 1, 1);
    m_titleImage = home::Skin(kTitleImage);
    m_frameImage = home::Skin(kFrameImage);
    m_top = new MainTop(this);
    m_top->SetNextFocusKey(int16_t(kKeyDown));
    const LayoutPoint top = TopPoint();
    root->AddChild(top.x, top.y, m_top, 1, 1);
    // The stored mode is clamped into the build's tab range. With lastAppMode 4, a stored 7
    // becomes 4 and a stored -1 becomes 0.
    const int mode = std::clamp<int>(AppMode(), 0, g_build->lastAppMode);
    SetAppMode(mode);
    m_returnRow = downUIBoard::TakeKeptMenuRow();
    (this->*TabOf(mode).start)(mode);
    // The tab bar gets focus. When a kept menu row came back and a download board exists, that
    // board takes focus instead.
    root->SetFocusedChild(m_top, 1);
    if (m_returnRow >= 0 && m_downloadBoard)
        root->SetFocusedChild(m_downloadBoard, 1);
    root->SetListener(this);
    root->RedrawAll();
}

void KVMain::StartOverForReading()
{
    // Only LeaveHomeScreen and the destructor null m_top, so a non-null one means a live manager
    // still holds its tab strip.
    if (g_instance && g_instance->m_top)
        return;
    AppController::Instance().GetViewState().Reset();
}

AllUIMan* KVMain::MakeListBoard()
{
    auto* board = new AllUIMan(this);
    board->SetPrevFocusKey(int16_t(kKeyUp));
    return board;
}

// With no served table every code counts. Otherwise a code counts when it lies inside any range,
// ends included. With {10, 20}, 20 is served and 21 is not.
int KVMain::IsServed(uint32_t code)
{
    if (!g_build->served)
        return 1;
    for (uint32_t i = 0; i < g_build->servedCount; ++i)
        if (code >= g_build->served[i].first && code <= g_build->served[i].last)
            return 1;
    return 0;
}

void KVMain::CreateCornerButtons()
{
    const int32_t* right = g_build->rightCorner;
    const int32_t* left = g_build->leftCorner;
    // Each button takes its width and height from the table's third and fourth values and is
    // removed from the tab order.
    m_rightCorner = new UIButton(kRightCornerId, right[2], right[3], 1, m_rightCornerImage);
    m_leftCorner = new UIButton(kLeftCornerId, left[2], left[3], 1, m_leftCornerImage);
    m_rightCorner->SetTabStop(0);
    m_leftCorner->SetTabStop(0);
}

SysMSGInterface* KVMain::ContentHandler()
{
    SysMSGInterface* handler = (this->*TabOf(AppMode()).handler)();
    // When the active tab names no handler, the manager itself takes the routed messages.
    return handler ? handler : this;
}

UIBoard* KVMain::ContentBoard() const
{
    return (this->*TabOf(AppMode()).board)();
}

void KVMain::Discard(UIBase* control)
{
    // Null is ignored. A control that is already queued is not queued again, so DeleteDiscarded
    // deletes it only once.
    if (!control)
        return;
    UIBoard::GetRoot()->RemoveChild(control, 0, 0);
    if (std::find(m_discarded.begin(), m_discarded.end(), control) == m_discarded.end())
        m_discarded.push_back(control);
}

void KVMain::LeaveHomeScreen(UIBase* content)
{
    RemoveHomeBoards();
    Discard(content);
    Discard(m_top);
    Discard(m_leftCorner);
    Discard(m_rightCorner);
    // The fields are cleared so that RemoveHomeBoards and the destructor no longer touch the
    // queued controls.
    m_top = nullptr;
    m_leftCorner = m_rightCorner = nullptr;
}

void KVMain::DeleteDiscarded()
{
    // The queue is swapped out before the deletes, so a Discard made while a control is being
    // deleted goes to the new, empty queue and not the one being walked.
    std::vector<UIBase*> doomed;
    doomed.swap(m_discarded);
    for (UIBase* control : doomed)
        delete control;
}

void KVMain::AddHomeBoards()
{
    UIBoard* root = UIBoard::GetRoot();
    root->AddChild(g_build->rightCorner[0], g_build->rightCorner[1], m_rightCorner, 0, 1);
    root->AddChild(g_build->leftCorner[0], g_build->leftCorner[1], m_leftCorner, 0, 1);
    const LayoutPoint top = TopPoint();
    root->AddChild(top.x, top.y, m_top, 0, 1);
    // The content board is added only when the active tab has one.
    if (UIBoard* content = ContentBoard())
        root->AddChild(ContentX(), ContentY(), content, 0, 1);
}

void KVMain::RemoveHomeBoards()
{
    UIBoard* root = UIBoard::GetRoot();
    UIBase* boards[] = {m_listBoard, m_downloadBoard, m_rssBoard, m_top, m_leftCorner, m_rightCorner};
    // Focus is dropped from each board before it is removed. The online and form boards are not
    // touched here.
    for (UIBase* board : boards)
        if (board) {
            board->SetFocus(0);
            root->RemoveChild(board, 0, 0);
        }
}

void KVMain::RepaintBackground()
{
    UIBoard::GetRoot()->RedrawAll();
}

// ---- tabs ------------------------------------------------------------------------------

void KVMain::ShowListTab(int mode)
{
    // LeaveTabFor runs even when the same tab is shown again. Nothing else happens then unless
    // m_rebuild is set.
    const int current = AppMode();
    LeaveTabFor(mode);
    if (current == mode && !m_rebuild)
        return;
    m_rebuild = 0;
    if (!m_listBoard)
        return;
    UIBoard* root = UIBoard::GetRoot();
    EventRouter::Instance().SetHandler(m_listBoard);
    if (m_downloadBoard)
        root->RemoveChild(m_downloadBoard, 0, 0);
    if (m_rssBoard)
        root->RemoveChild(m_rssBoard, 0, 0);
    // The view state is saved under the old mode and loaded under the new one, so each list mode
    // keeps its own selection.
    m_listBoard->SaveViewState();
    SetAppMode(mode);
    ++m_switches;
    m_listBoard->LoadViewState();
    m_listBoard->RequestCategories();
    root->AddChild(ContentX(), ContentY(), m_listBoard, 0, 1);
    const Rect screen = AppController::Instance().GetScreenRect();
    // Invalidates everything below the tab bar. On a 240×320 screen with contentY 44 that is (0,
    // 44, 240, 276).
    root->InvalidateRect(0, ContentY(), screen.w, screen.h - ContentY());
}

// Unlike the list tabs, the download board is discarded and built again every time this tab is
// shown. Focus is passed to the maker and also set on the root when nonzero.
void KVMain::ShowTab0(int focus)
{
    const int current = AppMode();
    LeaveTabFor(0);
    if (current == 0 && !m_rebuild)
        return;
    m_rebuild = 0;
    UIBoard* root = UIBoard::GetRoot();
    Discard(m_downloadBoard);
    SetAppMode(0);
    ++m_switches;
    if (m_listBoard)
        root->RemoveChild(m_listBoard, 0, 0);
    if (m_rssBoard)
        root->RemoveChild(m_rssBoard, 0, 0);
    StopBusyAnimation();
    m_downloadBoard = MakeDownloadBoard(focus, 0);
    EventRouter::Instance().SetHandler(m_downloadBoard);
    root->AddChild(ContentX(), ContentY(), m_downloadBoard, 0, 1);
    if (focus)
        root->SetFocusedChild(m_downloadBoard, 1);
    RepaintBackground();
}

void KVMain::ShowTab1()
{
    ShowListTab(1);
}

void KVMain::ShowTab2()
{
    ShowListTab(2);
}

void KVMain::ShowTab3()
{
    ShowListTab(3);
}

void KVMain::ShowTab4()
{
    // Here the early return comes before LeaveTabFor, so showing the RSS tab again does not run
    // the leave step.
    if (AppMode() == 4 && !m_rebuild)
        return;
    m_rebuild = 0;
    UIBoard* root = UIBoard::GetRoot();
    LeaveTabFor(4);
    if (m_listBoard)
        root->RemoveChild(m_listBoard, 0, 0);
    if (m_downloadBoard)
        root->RemoveChild(m_downloadBoard, 0, 0);
    StopBusyAnimation();
    SetAppMode(4);
    ++m_switches;
    // The RSS board is made once and then kept. The manager itself takes the routed messages while
    // this tab is shown.
    if (!m_rssBoard)
        m_rssBoard = MakeRssTab();
    EventRouter::Instance().SetHandler(this);
    root->AddChild(ContentX(), ContentY(), m_rssBoard, 0, 1);
    EnterRssTab();
    RepaintBackground();
}

void KVMain::ShowTabOfTop()
{
    if (!m_top)
        return;
    ShowTabAt(m_top->GetFocusedTab());
}

void KVMain::ShowTabAt(int tab)
{
    // Indexes outside the tab rows are ignored.
    if (tab >= 0 && tab < kTabRowCount)
        (this->*kTabRows[tab].show)();
}

void KVMain::FocusContentBoard()
{
    // When there is no tab bar, or its focus is on index 0, the download board gets focus;
    // otherwise the active tab's content board does. Either way the board must be on the root
    // board.
    UIBoard* content = m_top && m_top->GetFocusIndex() != 0 ? ContentBoard() : m_downloadBoard;
    if (content && content->GetParent())
        UIBoard::GetRoot()->SetFocusedChild(content, 1);
}

void KVMain::EnterCustomizeState()
{
    // The previous state is kept in m_savedState.
    m_savedState = m_screenState;
    m_screenState = kCustomize;
}

void KVMain::GetSavedChannelPositions(int32_t* channel, int32_t* item) const
{
    // Either pointer may be null, and only the non-null ones are written.
    if (channel)
        *channel = m_savedChannel;
    if (item)
        *item = m_savedItem;
}

// ---- menu, busy and notices ------------------------------------------------------------

void KVMain::SetMenuValue(uint32_t value)
{
    if (m_menu)
        m_menu->SetValue(value);
}

void KVMain::StepBusyAnimation()
{
    if (m_menu)
        m_menu->StepBusyAnimation();
}

void KVMain::StopBusyAnimation()
{
    if (m_menu)
        m_menu->StopBusyAnimation();
}

void KVMain::ShowOnlineNotice()
{
    ShowNotice(tip::kOnline);
}

void KVMain::ShowOfflineNotice()
{
    ShowNotice(tip::kOffline);
}

// The notice goes to the status line of the board the active tab shows.
void KVMain::ShowNotice(int tip)
{
    (this->*TabOf(AppMode()).notice)(home::TipText(tip));
}

void KVMain::HideStatusBoxes()
{
    // Clears the status lines of the list and RSS boards and the download tab's notice.
    if (m_listBoard)
        m_listBoard->SetStatusText(0, nullptr);
    if (m_rssTab)
        m_rssTab->SetStatusText(0, nullptr);
    DownloadTabNotice(nullptr);
}

// ---- notifications of the root board's controls ----------------------------------------

int KVMain::HandleUserMsg(uint32_t code, uint32_t id, uint32_t a, uint32_t)
{
    // Always answers 1. Exit-box answers count only while the box exists, and menu choices only
    // from the main menu's board id. Focus reports are ignored without a tab bar.
    switch (code) {
    case kNotifyMessageAnswered:
        if (m_exitBox)
            OnExitBoxAnswer(id);
        break;
    case kNotifyMenuChosen:
        if (id == KVMainMenu::kBoardId)
            OnMenuChoice(a);
        break;
    case kNotifyButtonClicked:
        HideStatusBoxes();
        OnCornerClick(id);
        break;
    case kNotifyButtonArrow: OnTabKey(a); break;
    case kNotifyFocusGained:
        if (m_top) {
            HideStatusBoxes();
            OnTabFocus(id);
        }
        break;
    default: break;
    }
    return 1;
}

void KVMain::OnExitBoxAnswer(uint32_t id)
{
    // Whichever way the question ends, the board under it has the routed messages again.
    EventRouter::Instance().SetHandler(m_boxHandler ? m_boxHandler : ContentHandler());
    // OK posts the purge-and-quit message and returns with the box still up. Any other answer
    // closes the box and rebuilds the home boards.
    if (id == kNotifyMessageOk) {
        PostUiMessage(kMsgPurgeAndQuit, 0, 0);
        return;
    }
    UIBoard* root = UIBoard::GetRoot();
    root->EndModal();
    Discard(m_exitBox);
    m_exitBox = nullptr;
    m_dialogOpen = 0;
    m_boxHandler = nullptr;
    if (m_menu)
        m_menu->Attach();
    RemoveHomeBoards();
    AddHomeBoards();
    if (m_top)
        m_top->SetFocus(0);
    if (UIBoard* content = ContentBoard())
        root->SetFocusedChild(content, 1);
    RepaintBackground();
}

void KVMain::OnMenuChoice(uint32_t item)
{
    StopBusyAnimation();
    HideStatusBoxes();
    if (m_menu)
        m_menu->OnMenuCommand(kNotifyMenuChosen, KVMainMenu::kMenuId, item);
    // An item past the table does nothing. With the Pocket PC table, item 0 toggles online, item 1
    // opens form variant 2, and item 4 opens the account screen with argument 1.
    const MenuRow row = item < kMenuRows ? g_build->menu[item] : MenuRow{kMenuNothing, 0};
    if (row.action == kMenuOnline) {
        if (m_menu)
            m_menu->ToggleOnline();
    } else if (row.action == kMenuForm) {
        // While a form is open, further form items are ignored.
        if (m_formBoard)
            return;
        m_screenState = kForm;
        RemoveHomeBoards();
        Discard(m_downloadBoard);
        m_downloadBoard = nullptr;
        if (m_menu) {
            m_menu->EnableItem(1);
            m_menu->Detach();
        }
        m_formBoard = HighLevel::Make(this, int(row.arg));
        UIBoard::GetRoot()->AddChild(0, 0, m_formBoard, 0, 1);
        UIBoard::GetRoot()->SetFocusedChild(m_formBoard, 1);
        // While m_rebuild is set, the ShowTab methods rebuild even the tab already shown.
        // OnFormBack clears it again.
        m_rebuild = 1;
        RepaintBackground();
    } else if (row.action == kMenuAccount) {
        AppController::Instance().ShowUserRegScreen(1, int(row.arg));
    }
}

void KVMain::OnCornerClick(uint32_t id)
{
    // Any id other than the two corner buttons is ignored, as is any click made without a tab bar.
    if ((id != kLeftCornerId && id != kRightCornerId) || !m_top)
        return;
    UIBoard* root = UIBoard::GetRoot();
    root->SetFocusedChild(m_top, 1);
    const int first = m_top->FindFocusedTab();
    if (id == kLeftCornerId) {
        if (first != 0) {
            m_top->FocusPreviousTab();
        } else {
            // Wrapping from the first tab to the last clears m_edgeTab, so OnTabFocus ignores the
            // focus report that follows once. The right button's wrap at 674 does the same.
            m_edgeTab = 0;
            m_top->SetActiveTab(MainTop::TabCount() - 1);
            root->InvalidateRect(10, 0, 230, 44);
        }
    } else {
        if (first != MainTop::TabCount() - 1) {
            m_top->FocusNextTab();
        } else {
            m_edgeTab = 0;
            m_top->SetActiveTab(0);
        }
    }
    ShowTabOfTop();
}

void KVMain::OnTabKey(uint32_t key)
{
    // Up and down are left to the focus keys, and nothing happens without a tab bar.
    if (key == kKeyUp || key == kKeyDown || !m_top)
        return;
    StopBusyAnimation();
    HideStatusBoxes();
    const int tab = m_top->GetFocusIndex();
    // Right on the last tab or left on the first is turned into an edge message for OnEdgeTab and
    // routed to the manager.
    if (key == kKeyRight && tab == MainTop::TabCount() - 1) {
        EventRouter::Instance().SetHandler(this);
        PostUiMessage(screenmsg::kEdgeRight, 0, 0);
    } else if (key == kKeyLeft && tab == 0) {
        EventRouter::Instance().SetHandler(this);
        PostUiMessage(screenmsg::kEdgeLeft, 0, 0);
    } else {
        ShowTabOfTop();
    }
}

void KVMain::OnTabFocus(uint32_t id)
{
    // Ids outside the tab range are ignored; kFirstTabId + 2 is tab 2.
    if (id < MainTop::kFirstTabId || id >= MainTop::kFirstTabId + MainTop::TabCount())
        return;
    const int tab = int(id - MainTop::kFirstTabId);
    // After a wrap, the first focus report on an end tab only sets m_edgeTab back to 1 and does
    // not switch.
    if ((tab == 0 || tab == MainTop::TabCount() - 1) && !m_edgeTab) {
        m_edgeTab = 1;
        return;
    }
    ShowTabAt(tab);
}

// ---- switch messages -------------------------------------------------------------------

int KVMain::OnEdgeTab(uint32_t code, uint32_t, uint32_t)
{
    // Right past the last tab wraps to the download tab without focusing it, and left past the
    // first wraps to the last tab.
    if (!m_top)
        return 1;
    m_edgeTab = 0;
    if (code == screenmsg::kEdgeRight) {
        m_top->SetActiveTab(0);
        ShowTab0(0);
    } else {
        // The last tab of this build's strip: a strip without the RSS tab wraps to its
        // last list tab.
        const int last = MainTop::TabCount() - 1;
        m_top->SetActiveTab(int16_t(last));
        ShowTabAt(last);
        UIBoard::GetRoot()->InvalidateRect(10, 0, 230, 44);
    }
    // The focus move above has been seen (or never reported): the next one counts again.
    m_edgeTab = 1;
    return 1;
}

int KVMain::OnFormBack(uint32_t, uint32_t, uint32_t)
{
    // Ignored when no form board is open.
    if (!m_formBoard)
        return 1;
    m_screenState = kHome;
    Discard(m_formBoard);
    m_formBoard = nullptr;
    m_rebuild = 0;
    UIBoard* root = UIBoard::GetRoot();
    if (m_menu) {
        m_menu->EnableItem(2);
        m_menu->Attach();
    }
    (this->*TabOf(AppMode()).back)();
    AddHomeBoards();
    UIBoard* content = ContentBoard();
    // A focused tab keeps the focus on the tab bar; otherwise the content board takes it.
    if (m_top && m_top->FindFocusedTab() >= 0)
        root->SetFocusedChild(m_top, 1);
    else if (content)
        root->SetFocusedChild(content, 1);
    RepaintBackground();
    return 1;
}

int KVMain::OnExitAsked(uint32_t, uint32_t, uint32_t)
{
    // Only one exit box at a time.
    if (m_exitBox)
        return 1;
    UIBoard* root = UIBoard::GetRoot();
    // The current content handler is kept so that OnExitBoxAnswer can hand the routed messages
    // back to it.
    m_boxHandler = ContentHandler();
    m_exitBox = new UIMessage(home::TipText(tip::kQuitAsked), kExitStyle, kExitBoxOwnerId);
    // OK and Cancel are placed at (5, 100) and (185, 100) inside the box, and the box itself at
    // (3, 196) on the root.
    m_exitBox->MoveChild(5, 100, UIMessage::kOkId);
    m_exitBox->MoveChild(185, 100, UIMessage::kCancelId);
    m_dialogOpen = 1;
    if (m_menu)
        m_menu->Detach();
    root->AddModalChild(3, 196, m_exitBox);
    root->SetFocusedChild(m_exitBox, 0);
    root->RedrawAll();
    return 1;
}

int KVMain::OnAccountAsked(uint32_t, uint32_t, uint32_t lParam)
{
    // A nonzero lParam opens the account screen with 3, and zero with 2.
    AppController::Instance().ShowUserRegScreen(lParam ? 3 : 2, 0);
    return 1;
}

int KVMain::OnReadingPage(uint32_t, uint32_t, uint32_t)
{
    ServiceHooks::Worker().CancelReadingDownload();
    return 1;
}

// ---- clock and painting ----------------------------------------------------------------

void KVMain::DispatchTick(uint32_t code, uint32_t minute, uint32_t hour, uint32_t)
{
    // Discarded controls are deleted on every tick, even while a dialog is open; the rest of the
    // tick is skipped while one is.
    DeleteDiscarded();
    if (m_dialogOpen)
        return;
    // The customisation board's clock goes through the online board; else the menu bar's.
    const int customizing = m_screenState == kCustomize && m_onlineBoard;
    if (code == kMsgClockTick && customizing)
        m_onlineBoard->OnClockTick(hour, minute);
    else if (code == kMsgClockTick && m_menu)
        m_menu->SetClock(hour, minute);
    // In the three online states, the online board gets the tick as well as the menu clock.
    if (m_screenState >= kOnlineFromMode1 && m_screenState <= kOnlineFromMode3 && m_onlineBoard)
        m_onlineBoard->OnClockTick(hour, minute);
    if (auto* form = static_cast<HighLevel*>(m_formBoard))
        form->OnClockTick(hour, minute);
    if (m_channels)
        m_channels->OnTick(code, minute, hour);
    if (m_viewer)
        m_viewer->OnClockTick(hour, minute);
    // The system-message viewer is the article viewer with a message in it.
    if (auto* message = dynamic_cast<RssBoard*>(m_viewerBoard))
        message->OnClockTick(hour, minute);
}

void KVMain::FillClipped(const Painter& painter, int rectIndex, int colourIndex)
{
    const LayoutTable& layout = AppController::Instance().GetLayoutTable();
    Rect r;
    layout.GetRect(&r, rectIndex);
    // Looks up the layout rectangle by index and fills it with the layout colour by index through
    // home::FillInClip.
    home::FillInClip(painter, r, LayoutColourRef(colourIndex));
}

// The full screens over the home screen: the title picture on the left and the shared frame
// around the rest; after the first paint the title is redrawn only where the clip meets it.
void KVMain::PaintTitle(const Painter& painter)
{
    const BuildTable& b = *g_build;
    FrameDecoration frame;
    frame.cell = m_frameImage;
    frame.destination = m_titlePaint ? b.titleFrame : b.laterTitleFrame;
    // The first paint draws the whole title, uses titleFrame and clears m_titlePaint. Later paints
    // redraw only the part of titleStrip inside the clip. For example, a clip of (50, 100, 100,
    // 50) meets the strip (5, 0, 78, 299) in (50, 100, 33, 50).
    if (m_titlePaint) {
        painter.DrawSprite(m_titleImage, b.titleX, b.titleY, nullptr);
        m_titlePaint = 0;
    } else {
        Rect part;
        IntersectRect(&part, painter.Clip(), b.titleStrip);
        if (part.w > 0 && part.h > 0) {
            const Rect onSurface = painter.OnSurface(part);
            painter.DrawSprite(m_titleImage, b.titleX, b.titleY, &onSurface);
        }
    }
    // With no frame image, DrawFrame is passed null.
    home::DrawFrame(painter, frame.cell ? &frame : nullptr);
}

void KVMain::PaintContentFrame(const Painter& painter)
{
    const uint32_t dark = MakeColour(36, 60, 113);
    // Each row is a line {x1, y1, x2, y2}. The short segments near (6..9, 45..48) and (231..233,
    // 45..48) step the two top corners.
    static const int32_t kLines[][4] = {{5, 48, 5, 299},     {9, 44, 231, 44},     {7, 45, 9, 45},
                                        {6, 46, 6, 48},      {5, 299, 234, 299},   {234, 299, 234, 47},
                                        {231, 45, 233, 45},  {233, 46, 233, 48}};
    for (const auto& l : kLines)
        painter.DrawLine(l[0], l[1], l[2], l[3], dark);
}

// A whole redraw paints the whole screen.
void KVMain::Show(const Painter& painter)
{
    const Rect screen = AppController::Instance().GetScreenRect();
    // Sets the clip to the whole screen and paints through ShowRect.
    ShowRect(painter.WithClip(Rect{0, 0, screen.w, screen.h}));
}

void KVMain::ShowRect(const Painter& painter)
{
    // States 1 to 4 paint the title screen and kHome paints the home screen. The customise, viewer
    // and form states paint nothing here.
    if (m_screenState >= kOnlineFromMode1 && m_screenState <= kChannels) {
        PaintTitle(painter);
        return;
    }
    if (m_screenState == kHome)
        PaintHome(painter);
}

void KVMain::PaintHome(const Painter& painter)
{
    // Draws a vertical line at x 63, three layout fills and light corner ticks, then the frame
    // through the virtual PaintContentFrame.
    painter.DrawLine(63, 45, 63, 300, MakeColour(156, 204, 244));
    FillClipped(painter, 2, 4);
    FillClipped(painter, 3, 6);
    FillClipped(painter, 4, 6);
    const uint32_t light = MakeColour(204, 236, 251);
    painter.DrawLine(5, 44, 5, 48, light);
    painter.DrawLine(5, 44, 9, 44, light);
    painter.DrawLine(234, 44, 234, 48, light);
    painter.DrawLine(230, 44, 234, 44, light);
    PaintContentFrame(painter);
}
