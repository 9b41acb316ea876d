// The screen manager's side of the RSS screens: the tab's board, the channel manager and
// the article viewer, all made by the makers the build installed.
#include "AllUIMan.h"
#include "EventCodes.h"
#include "EventRouter.h"
#include "HomeCommon.h"
#include "KVFile.h"
#include "KVMain.h"
#include "KVMainMenu.h"
#include "MainTop.h"
#include "RssScreens.h"
#include "ServiceHooks.h"
#include "StringHelpers.h"
#include "TextCut.h"
#include "TextIds.h"
#include "UIButton.h"
#include "UIBoard.h"
#include "WorkerRequests.h"

#include <cstring>

namespace {

const RssMakers* g_rssMakers = nullptr;

constexpr uint32_t kChannelListQuery = 0x10000;
constexpr uint32_t kArticleQuery = 0x30000;

// A text that fits its buffer whole with its terminator is copied; any other is refused.
int CopyWhole(char* out, const char* text, uint32_t size)
{
    if (!text || !text[0] || std::strlen(text) >= size)
        return 0;
    std::memcpy(out, text, std::strlen(text) + 1);
    return 1;
}

}  // namespace

void KVMain::InstallRssMakers(const RssMakers* makers)
{
    g_rssMakers = makers;
}

UIBoard* KVMain::MakeRssTab()
{
    if (!g_rssMakers || !g_rssMakers->makeGroups)
        return nullptr;
    m_rssTab = g_rssMakers->makeGroups(this);
    if (!m_rssTab)
        return nullptr;
    UIBoard* board = m_rssTab->GetBoard();
    board->SetPrevFocusKey(int16_t(kKeyUp));
    return board;
}

void KVMain::EnterRssTab()
{
    if (!m_rssTab)
        return;
    EventRouter::Instance().SetHandler(m_rssTab->GetRoutedHandler());
    m_rssTab->EnterRss();
}

void KVMain::DeleteRssBoards()
{
    UIBoard* root = UIBoard::GetRoot();
    if (m_channels) {
        root->RemoveChild(m_channels->GetBoard(), 0, 0);
        delete m_channels->GetBoard();
        m_channels = nullptr;
    }
    if (m_viewer) {
        root->RemoveChild(m_viewer->GetBoard(), 0, 0);
        delete m_viewer->GetBoard();
        m_viewer = nullptr;
    }
    // The tab's board itself goes with the other home boards.
    m_rssTab = nullptr;
}

int KVMain::OnChannelManager(uint32_t code, uint32_t, uint32_t)
{
    OpenChannelManager(code == screenmsg::kOpenChannels ? 0 : 1);
    return 1;
}

int KVMain::OnArticle(uint32_t code, uint32_t wParam, uint32_t)
{
    if (code == screenmsg::kArticleOpen)
        OpenArticle();
    else if (wParam != 0)
        OnViewerBack(code, wParam, 0);  // a system message goes back to the downloads tab
    else
        CloseArticle(wParam);
    return 1;
}

void KVMain::OpenChannelManager(int back)
{
    UIBoard* root = UIBoard::GetRoot();
    const RssMakers* makers = g_rssMakers;
    if (!makers)
        return;
    if (!back) {
        if (!m_rssTab || m_channels || m_screenState != kHome)
            return;
        char16_t path[kMaxPath] = {};
        // An id that does not fit, or that would not stay a plain file name in the
        // groups folder, is refused here: the tab says the fetch failed and stays.
        if (!CopyWhole(m_groupId, m_rssTab->GetLinkBuffer(), kRssTextBytes) ||
            !makers->cachePath(m_groupId, 1, path, kMaxPath)) {
            m_groupId[0] = 0;
            EventRouter::Instance().SetHandler(m_rssTab->GetRoutedHandler());
            m_rssTab->SetStatusText(1, home::TipText(tip::kFetchFailed));
            return;
        }
        if (m_menu)
            m_menu->Detach();
        m_screenState = kChannels;
        CopyCut(m_groupName, m_rssTab->GetTitleBuffer(), sizeof m_groupName / sizeof m_groupName[0]);
        m_rssTab->SaveViewState();
        RemoveHomeBoards();
        Discard(m_rssBoard);
        Discard(m_top);
        Discard(m_leftCorner);
        Discard(m_rightCorner);
        m_rssBoard = nullptr;
        m_rssTab = nullptr;
        m_top = nullptr;
        m_leftCorner = m_rightCorner = nullptr;
        makers->setRssParam(m_groupId);
        const int answer = ServiceHooks::Worker().PostTextRequest(request::kWebContentQuiet, m_groupId,
                                                                  kChannelListQuery, 2);
        m_channels = !makers->makeChannels ? nullptr : makers->makeChannels(this, path,
                                          answer == 1 ? RssChannelBoard::kAwaitingList : RssChannelBoard::kFromDevice);
        m_titlePaint = 1;
        if (m_channels) {
            root->AddChild(0, 0, m_channels->GetBoard(), 0, 1);
            root->SetFocusedChild(m_channels->GetBoard(), 1);
        }
        RepaintBackground();
        return;
    }
    if (!m_channels)
        return;
    if (m_menu)
        m_menu->Attach();
    m_screenState = kHome;
    m_titlePaint = 1;
    m_rebuild = 1;
    m_savedChannel = m_savedItem = 0;
    Discard(m_channels->GetBoard());
    m_channels = nullptr;
    m_top = new MainTop(this);
    m_top->SetNextFocusKey(int16_t(kKeyDown));
    m_top->SetFocusIndex(MainTop::TabCount() - 1);
    m_rssBoard = MakeRssTab();
    CreateCornerButtons();
    AddHomeBoards();
    EnterRssTab();
    if (m_rssBoard)
        root->SetFocusedChild(m_rssBoard, 1);
    RepaintBackground();
}

void KVMain::OpenArticle()
{
    const RssMakers* makers = g_rssMakers;
    if (!makers || !m_channels || m_viewer)
        return;
    char16_t path[kMaxPath] = {};
    if (!CopyWhole(m_articleAddress, m_channels->GetItemLink(), kRssTextBytes) ||
        !makers->cachePath(m_articleAddress, 3, path, kMaxPath)) {
        m_articleAddress[0] = 0;
        EventRouter::Instance().SetHandler(m_channels->GetRoutedHandler());
        m_channels->SetStatusText(1, home::TipText(tip::kFetchFailed));
        return;
    }
    char16_t groupPath[kMaxPath] = {};
    CopyCut(groupPath, m_channels->GetGroupPath(), kMaxPath);
    m_channels->GetPositions(&m_savedChannel, &m_savedItem);
    m_screenState = kViewer;
    Discard(m_channels->GetBoard());
    m_channels = nullptr;
    const int answer = ServiceHooks::Worker().PostTextRequest(request::kWebContentQuiet, m_articleAddress,
                                                              kArticleQuery, 2);
    m_viewer = makers->makeArticle ? makers->makeArticle(this, path, answer == 1 ? 1 : 0, 0) : nullptr;
    if (m_viewer) {
        m_viewer->SetText(groupPath);
        UIBoard::GetRoot()->AddChild(0, 0, m_viewer->GetBoard(), 0, 1);
        UIBoard::GetRoot()->SetFocusedChild(m_viewer->GetBoard(), 1);
    }
    RepaintBackground();
}

void KVMain::CloseArticle(uint32_t kind)
{
    // A system message goes back to the downloads tab; that screen is not here yet.
    const RssMakers* makers = g_rssMakers;
    if (kind != 0 || !m_viewer || !makers)
        return;
    char16_t groupPath[kMaxPath] = {};
    CopyCut(groupPath, m_viewer->GetText(), kMaxPath);
    m_screenState = kChannels;
    m_titlePaint = 1;
    Discard(m_viewer->GetBoard());
    m_viewer = nullptr;
    m_channels = makers->makeChannels ? makers->makeChannels(this, groupPath, RssChannelBoard::kReturning) : nullptr;
    if (m_channels) {
        UIBoard::GetRoot()->AddChild(0, 0, m_channels->GetBoard(), 0, 1);
        UIBoard::GetRoot()->SetFocusedChild(m_channels->GetBoard(), 1);
    }
    RepaintBackground();
}

std::string KVMain::DescribeRss() const
{
    if (m_viewer)
        return " | " + m_viewer->DescribeState();
    if (m_channels)
        return " | " + m_channels->DescribeState();
    if (m_rssTab && m_rssBoard && m_rssBoard->GetParent())
        return " | " + m_rssTab->DescribeState();
    return "";
}
