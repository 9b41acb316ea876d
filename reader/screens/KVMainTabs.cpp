// The tabs of the home screen's strip, one row each: the download board, the three magazine
// lists and the RSS tab, and what showing, leaving and coming back to each of them means.
#include "KVMain.h"

#include "AllUIMan.h"
#include "DownloadBoardMaker.h"
#include "EventCodes.h"
#include "EventRouter.h"
#include "HomeCommon.h"
#include "MainTop.h"
#include "RssScreens.h"
#include "ServiceHooks.h"
#include "UIBoard.h"
#include "downUIBoard.h"
#include "WorkerRequests.h"

namespace {

// Adds a content board below the tab bar of the screen being built.
void AddContentBoard(UIBoard* board)
{
    const KVMain::BuildTable& build = KVMain::GetBuildTable();
    UIBoard::GetRoot()->AddChild(build.contentX, build.contentY, board, 1, 1);
}

}  // namespace

const KVMain::TabRow KVMain::kTabRows[] = {
    {&KVMain::ShowDownloadTab, &KVMain::StartDownloadTab, nullptr, &KVMain::BackToDownloadTab,
     &KVMain::DownloadTabBoard, &KVMain::DownloadTabHandler, &KVMain::DownloadTabNotice, false},
    {&KVMain::ShowTab1, &KVMain::StartListTab, &KVMain::LeaveListTab, &KVMain::BackToListTab, &KVMain::ListTabBoard,
     &KVMain::ListTabHandler, &KVMain::ListTabNotice, true},
    {&KVMain::ShowTab2, &KVMain::StartListTab, &KVMain::LeaveListTab, &KVMain::BackToListTab, &KVMain::ListTabBoard,
     &KVMain::ListTabHandler, &KVMain::ListTabNotice, true},
    {&KVMain::ShowTab3, &KVMain::StartListTab, &KVMain::LeaveListTab, &KVMain::BackToListTab, &KVMain::ListTabBoard,
     &KVMain::ListTabHandler, &KVMain::ListTabNotice, true},
    {&KVMain::ShowTab4, &KVMain::StartRssTab, &KVMain::LeaveRssTab, &KVMain::BackToRssTab, &KVMain::RssTabBoard,
     &KVMain::RssTabHandler, &KVMain::RssTabNotice, false},
};

const int KVMain::kTabRowCount = int(sizeof(kTabRows) / sizeof(kTabRows[0]));

const KVMain::TabRow& KVMain::TabOf(int mode)
{
    return kTabRows[mode >= 0 && mode < kTabRowCount ? mode : 1];
}

// What the tab showing now does before the content moves to the tab of mode.
void KVMain::LeaveTabFor(int mode)
{
    const int current = home::AppMode();
    if (current == mode)
        return;
    if (const auto leave = TabOf(current).leave)
        (this->*leave)();
}

void KVMain::ShowDownloadTab()
{
    ShowTab0(0);
}

// ---- the screen being built ------------------------------------------------------------

void KVMain::StartDownloadTab(int)
{
    m_downloadBoard = MakeDownloadBoard(0, 0);
    AddContentBoard(m_downloadBoard);
    if (m_returnRow >= 0)
        m_downloadBoard->ReturnToMenuRow(m_returnRow);
    m_listBoard = MakeListBoard();
    // The download board follows the worker's notifications (progress, completion, account
    // data, its message list) from the start, as it does after a switch to its tab.
    EventRouter::Instance().SetHandler(m_downloadBoard);
}

void KVMain::StartListTab(int tab)
{
    m_top->SetFocusIndex(tab);
    m_listBoard = MakeListBoard();
    AddContentBoard(m_listBoard);
}

void KVMain::StartRssTab(int tab)
{
    m_top->SetFocusIndex(tab);
    m_listBoard = MakeListBoard();
    m_rssBoard = MakeRssTab();
    AddContentBoard(m_rssBoard);
    EnterRssTab();
}

// ---- leaving a tab ---------------------------------------------------------------------

void KVMain::LeaveListTab()
{
    if (m_listBoard)
        m_listBoard->SaveViewState();
}

void KVMain::LeaveRssTab()
{
    ServiceHooks::Worker().PostRequest(request::kWakeUp, 0, 0, 4);
    if (m_rssTab)
        m_rssTab->SaveViewState();
}

// ---- back from a form page -------------------------------------------------------------

void KVMain::BackToDownloadTab()
{
    if (!m_downloadBoard)
        m_downloadBoard = MakeDownloadBoard(0, 0);
}

void KVMain::BackToListTab()
{
    if (m_listBoard)
        EventRouter::Instance().SetHandler(m_listBoard);
}

void KVMain::BackToRssTab()
{
    if (!m_rssBoard)
        m_rssBoard = MakeRssTab();
    if (m_rssTab)
        EventRouter::Instance().SetHandler(m_rssTab->GetRoutedHandler());
}

// ---- the content board, its handler and its status line --------------------------------

UIBoard* KVMain::DownloadTabBoard() const
{
    return m_downloadBoard;
}

UIBoard* KVMain::ListTabBoard() const
{
    return m_listBoard;
}

SysMSGInterface* KVMain::DownloadTabHandler() const
{
    return m_downloadBoard;
}

SysMSGInterface* KVMain::ListTabHandler() const
{
    return m_listBoard;
}

SysMSGInterface* KVMain::RssTabHandler() const
{
    return m_rssTab ? m_rssTab->GetRoutedHandler() : nullptr;
}

void KVMain::DownloadTabNotice(const char16_t* text)
{
    if (m_downloadBoard)
        m_downloadBoard->SetStatusText(text ? 1 : 0, text);
}

void KVMain::ListTabNotice(const char16_t* text)
{
    if (m_listBoard)
        m_listBoard->SetStatusText(1, text);
}

void KVMain::RssTabNotice(const char16_t* text)
{
    if (m_rssTab)
        m_rssTab->SetStatusText(1, text);
}
