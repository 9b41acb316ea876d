/*
 * Moves the screen manager between the home RSS tab, a group's channel board and an article board.
 * Each move discards the board it leaves and builds the next one through the installed RSS makers.
 * Each function returns early, changing nothing, when no makers are installed or the manager is
 * not in the state the move starts from. Opening channels or an article copies the chosen link
 * into the manager's fixed buffer and resolves its cache path. It then posts a quiet web fetch of
 * that link to the worker, and tells the new board to wait for the fetch or read the cached file
 * now.
 */
#include "RssSwitch.h"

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
#include "UIBoard.h"
#include "WorkerRequests.h"

#include <cstring>

namespace {

// Third argument of the worker request that fetches a group's channel list; UINetMan passes
// 0x20000 plus a channel index in the same place for its item fetches.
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

void RssSwitch::OpenChannelManager(KVMain& manager, int back)
{
    UIBoard* root = UIBoard::GetRoot();
    const RssMakers* makers = KVMain::InstalledRssMakers();
    if (!makers)
        return;
    // The forward move needs a live RSS tab, no channel board yet and the home state, so a
    // repeated call while channels are open does nothing.
    if (!back) {
        if (!manager.m_rssTab || manager.m_channels || manager.m_screenState != KVMain::kHome)
            return;
        char16_t path[kMaxPath] = {};
        // An id that does not fit, or that would not stay a plain file name in the
        // groups folder, is refused here: the tab says the fetch failed and stays.
        if (!CopyWhole(manager.m_groupId, manager.m_rssTab->GetLinkBuffer(), KVMain::kRssTextBytes) ||
            !makers->cachePath(manager.m_groupId, 1, path, kMaxPath)) {
            // Cleared so no partial id stays behind; routing goes back to the tab so it can show
            // the failure tip and keep handling keys.
            manager.m_groupId[0] = 0;
            EventRouter::Instance().SetHandler(manager.m_rssTab->GetRoutedHandler());
            manager.m_rssTab->SetStatusText(1, home::TipText(tip::kFetchFailed));
            return;
        }
        if (manager.m_menu)
            manager.m_menu->Detach();
        manager.m_screenState = KVMain::kChannels;
        // The name is only shown, so it is cut to fit, unlike the id, which is refused when too
        // long.
        CopyCut(manager.m_groupName, manager.m_rssTab->GetTitleBuffer(),
                sizeof manager.m_groupName / sizeof manager.m_groupName[0]);
        // Done before the home boards are left, because the tab pointer is dropped two lines
        // later.
        manager.m_rssTab->SaveViewState();
        manager.LeaveHomeScreen(manager.m_rssBoard);
        manager.m_rssBoard = nullptr;
        manager.m_rssTab = nullptr;
        makers->setRssParam(manager.m_groupId);
        // An answer of 1 makes the channel board wait for the list (kAwaitingList); any other
        // answer makes it read the group file already on the device.
        const int answer = ServiceHooks::Worker().PostTextRequest(request::kWebContentQuiet, manager.m_groupId,
                                                                  kChannelListQuery, 2);
        manager.m_channels = !makers->makeChannels ? nullptr : makers->makeChannels(&manager, path,
                                          answer == 1 ? RssChannelBoard::kAwaitingList : RssChannelBoard::kFromDevice);
        manager.m_titlePaint = 1;
        if (manager.m_channels) {
            root->AddChild(0, 0, manager.m_channels->GetBoard(), 0, 1);
            root->SetFocusedChild(manager.m_channels->GetBoard(), 1);
        }
        manager.RepaintBackground();
        return;
    }
    // Going back needs a channel board to discard. After discarding it, the home screen is rebuilt
    // with a new top bar, corner buttons and the RSS tab focused.
    if (!manager.m_channels)
        return;
    if (manager.m_menu)
        manager.m_menu->Attach();
    manager.m_screenState = KVMain::kHome;
    manager.m_titlePaint = 1;
    manager.m_rebuild = 1;
    // The saved positions belong to the group being left, so they are zeroed.
    manager.m_savedChannel = manager.m_savedItem = 0;
    manager.Discard(manager.m_channels->GetBoard());
    manager.m_channels = nullptr;
    manager.m_top = new MainTop(&manager);
    manager.m_top->SetNextFocusKey(int16_t(kKeyDown));
    // Focus starts on the last tab index, TabCount() - 1; with four tabs that is index 3.
    manager.m_top->SetFocusIndex(MainTop::TabCount() - 1);
    manager.m_rssBoard = manager.MakeRssTab();
    manager.CreateCornerButtons();
    manager.AddHomeBoards();
    manager.EnterRssTab();
    if (manager.m_rssBoard)
        root->SetFocusedChild(manager.m_rssBoard, 1);
    manager.RepaintBackground();
}

void RssSwitch::OpenArticle(KVMain& manager)
{
    const RssMakers* makers = KVMain::InstalledRssMakers();
    // Needs a channel board and no viewer already open.
    if (!makers || !manager.m_channels || manager.m_viewer)
        return;
    char16_t path[kMaxPath] = {};
    // The item link is resolved with cache kind 3. On failure the channel board takes the routing
    // back and shows the fetch-failed tip.
    if (!CopyWhole(manager.m_articleAddress, manager.m_channels->GetItemLink(), KVMain::kRssTextBytes) ||
        !makers->cachePath(manager.m_articleAddress, 3, path, kMaxPath)) {
        manager.m_articleAddress[0] = 0;
        EventRouter::Instance().SetHandler(manager.m_channels->GetRoutedHandler());
        manager.m_channels->SetStatusText(1, home::TipText(tip::kFetchFailed));
        return;
    }
    // The group path and the list positions are read before the channel board is discarded, since
    // nothing can be asked of it afterwards.
    char16_t groupPath[kMaxPath] = {};
    CopyCut(groupPath, manager.m_channels->GetGroupPath(), kMaxPath);
    manager.m_channels->GetPositions(&manager.m_savedChannel, &manager.m_savedItem);
    manager.m_screenState = KVMain::kViewer;
    manager.Discard(manager.m_channels->GetBoard());
    manager.m_channels = nullptr;
    const int answer = ServiceHooks::Worker().PostTextRequest(request::kWebContentQuiet, manager.m_articleAddress,
                                                              kArticleQuery, 2);
    // Loading is 1 only when the worker answers 1. The return kind is 0, the only kind
    // CloseArticle acts on.
    manager.m_viewer = makers->makeArticle ? makers->makeArticle(&manager, path, answer == 1 ? 1 : 0, 0) : nullptr;
    if (manager.m_viewer) {
        // The group path rides on the viewer as its text, so CloseArticle can rebuild the channel
        // board for the same group.
        manager.m_viewer->SetText(groupPath);
        UIBoard::GetRoot()->AddChild(0, 0, manager.m_viewer->GetBoard(), 0, 1);
        UIBoard::GetRoot()->SetFocusedChild(manager.m_viewer->GetBoard(), 1);
    }
    manager.RepaintBackground();
}

void RssSwitch::CloseArticle(KVMain& manager, uint32_t kind)
{
    // A system message goes back to the downloads tab; that screen is not here yet.
    const RssMakers* makers = KVMain::InstalledRssMakers();
    // Any kind other than 0, a missing viewer or no installed makers leaves every screen as it is.
    if (kind != 0 || !manager.m_viewer || !makers)
        return;
    char16_t groupPath[kMaxPath] = {};
    // Copied out before the viewer is discarded, because the viewer holds the only copy.
    CopyCut(groupPath, manager.m_viewer->GetText(), kMaxPath);
    manager.m_screenState = KVMain::kChannels;
    manager.m_titlePaint = 1;
    manager.Discard(manager.m_viewer->GetBoard());
    manager.m_viewer = nullptr;
    // kReturning makes the channel board restore the channel and item saved when the article
    // opened.
    manager.m_channels = makers->makeChannels ? makers->makeChannels(&manager, groupPath, RssChannelBoard::kReturning)
                                              : nullptr;
    if (manager.m_channels) {
        UIBoard::GetRoot()->AddChild(0, 0, manager.m_channels->GetBoard(), 0, 1);
        UIBoard::GetRoot()->SetFocusedChild(manager.m_channels->GetBoard(), 1);
    }
    manager.RepaintBackground();
}
