// The screen manager's side of the RSS screens: the tab's board, made by the maker the build
// installed, and the switches to the channel manager and the article, which live with those
// boards above the shared screens and are reached through the same makers.
#include "EventCodes.h"
#include "EventRouter.h"
#include "KVMain.h"
#include "RssScreens.h"
#include "UIBoard.h"

namespace {

const RssMakers* g_rssMakers = nullptr;

}  // namespace

void KVMain::InstallRssMakers(const RssMakers* makers)
{
    g_rssMakers = makers;
}

const RssMakers* KVMain::InstalledRssMakers()
{
    return g_rssMakers;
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
    if (g_rssMakers && g_rssMakers->openChannelManager)
        g_rssMakers->openChannelManager(*this, back);
}

void KVMain::OpenArticle()
{
    if (g_rssMakers && g_rssMakers->openArticle)
        g_rssMakers->openArticle(*this);
}

void KVMain::CloseArticle(uint32_t kind)
{
    if (g_rssMakers && g_rssMakers->closeArticle)
        g_rssMakers->closeArticle(*this, kind);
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
