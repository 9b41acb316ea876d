// The switch to a system message and back: the download board hands over the chosen
// message's id, the manager asks for the message and shows it full screen; the way back
// rebuilds the home screen on the message page with the row the user left.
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
#include "UIButton.h"
#include "downUIBoard.h"
#include "WorkerRequests.h"

#include <cstring>

namespace {

constexpr uint32_t kMessageQueryKind = 12;

}  // namespace

int KVMain::OnMessageChosen(uint32_t, uint32_t, uint32_t)
{
    downUIBoard* board = m_downloadBoard;
    const SystemMessageHooks* hooks = GetSystemMessages();
    if (!board || !hooks || m_viewerBoard || m_screenState != kHome)
        return 1;
    // The id must fit the buffer whole, and name a file inside the message folder: an id
    // that is cut or would lead elsewhere is refused here, before anything is torn down.
    const char* link = board->GetLinkBuffer();
    const size_t n = strnlen(link, downUIBoard::kLinkBufferSize);
    KVPath path;
    if (n == 0 || n >= sizeof m_messageId || !hooks->messagePath || !hooks->makeViewer ||
        !hooks->messagePath(link, &path)) {
        EventRouter::Instance().SetHandler(board);
        board->SetStatusText(1, home::TipText(tip::kFetchFailed));
        return 1;
    }
    std::memcpy(m_messageId, link, n + 1);
    m_messageRow = board->GetMessageSelection();
    RemoveHomeBoards();
    Discard(m_listBoard);
    Discard(m_top);
    Discard(m_leftCorner);
    Discard(m_rightCorner);
    Discard(m_downloadBoard);
    m_listBoard = nullptr;
    m_top = nullptr;
    m_leftCorner = m_rightCorner = nullptr;
    m_downloadBoard = nullptr;
    m_screenState = kViewer;
    StopBusyAnimation();
    if (m_menu)
        m_menu->Detach();
    const int answer = ServiceHooks::Worker().PostTextRequest(request::kWebContent, m_messageId,
                                                              kMessageQueryKind << 16, 2);
    m_viewerBoard = hooks->makeViewer(path, answer == WorkerRequests::kTaken ? 1 : 0);
    UIBoard* root = UIBoard::GetRoot();
    root->AddChild(0, 0, m_viewerBoard, 0, 1);
    root->SetFocusedChild(m_viewerBoard, 1);
    RepaintBackground();
    return 1;
}

// wParam 0 is the way back from an article to its channels, which the channel screens own.
int KVMain::OnViewerBack(uint32_t, uint32_t wParam, uint32_t)
{
    if (!m_viewerBoard || wParam == 0)
        return 1;
    m_screenState = kHome;
    m_titlePaint = 1;
    m_rebuild = 0;
    Discard(m_viewerBoard);
    m_viewerBoard = nullptr;
    if (m_menu)
        m_menu->Attach();
    CreateCornerButtons();
    m_top = new MainTop(this);
    m_top->SetNextFocusKey(int16_t(kKeyDown));
    // The message page belongs to the first tab: it is the active one again.
    m_top->SetFocusIndex(0);
    if (!m_listBoard)
        m_listBoard = MakeListBoard();
    m_downloadBoard = MakeDownloadBoard(0, 0);
    EventRouter::Instance().SetHandler(m_downloadBoard);
    AddHomeBoards();
    m_downloadBoard->FocusMessageList();
    UIBoard::GetRoot()->SetFocusedChild(m_downloadBoard, 1);
    RepaintBackground();
    return 1;
}
