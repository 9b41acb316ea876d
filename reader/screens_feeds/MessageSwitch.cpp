/*
 * Switches the manager between the home screen and a full-screen system message. OpenMessage
 * copies the download board's id, tears down the home boards, asks the worker for the message and
 * adds the viewer the hooks make. BackToMessages discards that viewer and rebuilds the home
 * boards. Both always return 1.
 */
#include "MessageSwitch.h"

#include "AllUIMan.h"
#include "DownloadBoardMaker.h"
#include "EventCodes.h"
#include "EventRouter.h"
#include "HomeCommon.h"
#include "KVMain.h"
#include "KVMainMenu.h"
#include "KVPath.h"
#include "MainTop.h"
#include "ServiceHooks.h"
#include "SystemMessages.h"
#include "TextIds.h"
#include "UIBoard.h"
#include "downUIBoard.h"
#include "WorkerRequests.h"

#include <cstring>

namespace {

constexpr uint32_t kMessageQueryKind = 12;

}  // namespace

int MessageSwitch::OpenMessage(KVMain& manager)
{
    downUIBoard* board = manager.m_downloadBoard;
    const SystemMessageHooks* hooks = GetSystemMessages();
    // Nothing happens off the home screen, with a viewer already up, or without a download board
    // or hooks.
    if (!board || !hooks || manager.m_viewerBoard || manager.m_screenState != KVMain::kHome)
        return 1;
    // The id must fit the buffer whole, and name a file inside the message folder: an id
    // that is cut or would lead elsewhere is refused here, before anything is torn down.
    const char* link = board->GetLinkBuffer();
    // Bounded by the buffer, so an unterminated buffer gives n equal to its size rather than
    // reading past it.
    const size_t n = strnlen(link, downUIBoard::kLinkBufferSize);
    KVPath path;
    if (n == 0 || n >= sizeof manager.m_messageId || !hooks->messagePath || !hooks->makeViewer ||
        !hooks->messagePath(link, &path)) {
        EventRouter::Instance().SetHandler(board);
        board->SetStatusText(1, home::TipText(tip::kFetchFailed));
        return 1;
    }
    // The n + 1 bytes carry the terminator; the check above keeps them within m_messageId.
    std::memcpy(manager.m_messageId, link, n + 1);
    manager.m_messageRow = board->GetMessageSelection();
    manager.LeaveHomeScreen(manager.m_listBoard);
    // Each discarded board's pointer is cleared, so BackToMessages finds no list board and makes a
    // new one.
    manager.Discard(manager.m_downloadBoard);
    manager.m_listBoard = nullptr;
    manager.m_downloadBoard = nullptr;
    manager.m_screenState = KVMain::kViewer;
    manager.StopBusyAnimation();
    if (manager.m_menu)
        manager.m_menu->Detach();
    // The manager's copy of the id is posted, since the download board that held the link is gone;
    // the kind 12 goes in the upper 16 bits.
    const int answer = ServiceHooks::Worker().PostTextRequest(request::kWebContent, manager.m_messageId,
                                                              kMessageQueryKind << 16, 2);
    // The viewer is told the message is loading only when the worker took the request.
    manager.m_viewerBoard = hooks->makeViewer(path, answer == WorkerRequests::kTaken ? 1 : 0);
    UIBoard* root = UIBoard::GetRoot();
    root->AddChild(0, 0, manager.m_viewerBoard, 0, 1);
    root->SetFocusedChild(manager.m_viewerBoard, 1);
    manager.RepaintBackground();
    return 1;
}

int MessageSwitch::BackToMessages(KVMain& manager)
{
    if (!manager.m_viewerBoard)
        return 1;
    manager.m_screenState = KVMain::kHome;
    manager.m_titlePaint = 1;
    manager.m_rebuild = 0;
    manager.Discard(manager.m_viewerBoard);
    manager.m_viewerBoard = nullptr;
    if (manager.m_menu)
        manager.m_menu->Attach();
    manager.CreateCornerButtons();
    manager.m_top = new MainTop(&manager);
    manager.m_top->SetNextFocusKey(int16_t(kKeyDown));
    // The message page belongs to the first tab: it is the active one again.
    manager.m_top->SetFocusIndex(0);
    if (!manager.m_listBoard)
        manager.m_listBoard = manager.MakeListBoard();
    manager.m_downloadBoard = MakeDownloadBoard(0, 0);
    EventRouter::Instance().SetHandler(manager.m_downloadBoard);
    manager.AddHomeBoards();
    manager.m_downloadBoard->FocusMessageList();
    UIBoard::GetRoot()->SetFocusedChild(manager.m_downloadBoard, 1);
    manager.RepaintBackground();
    return 1;
}
