/*
 * Routes events and program window messages. Screen switch and delete codes go to the controller,
 * UI events go to the root board, and other messages go to the one installed handler. It also owns
 * the shared hint, which starts hidden, and the busy flash.
 */
#include "EventRouter.h"

#include "AppController.h"
#include "EventCodes.h"
#include "UIBoard.h"
#include "UIFlash.h"
#include "UIHint.h"


namespace {

constexpr int32_t kHintSize = 10;
constexpr uint32_t kFlashInterval = 1000;
constexpr uint16_t kBackFromViewerValue = 0xFFFF;

std::unique_ptr<EventRouter>& Holder()
{
    static std::unique_ptr<EventRouter> holder;
    return holder;
}

}  // namespace

EventRouter& EventRouter::Instance()
{
    std::unique_ptr<EventRouter>& holder = Holder();
    // The router is stored before its flash is built, so the flash is made only once the router
    // exists.
    if (!holder) {
        holder.reset(new EventRouter());
        holder->CreateBusyFlash();
    }
    return *holder;
}

void EventRouter::ResetForTests()
{
    Holder().reset();
    // The shared lists are reset too, so a test starts with empty data lists as well as a fresh
    // router.
    SharedLists::ResetForTests();
}

EventRouter::EventRouter()
{
    m_hint = std::make_unique<UIHint>(kHintSize, kHintSize);
    m_hint->SetVisible(0, 0);
}

void EventRouter::CreateBusyFlash()
{
    m_flash = std::make_unique<UIFlash>(0, kFlashInterval);
}

EventRouter::~EventRouter() = default;

void EventRouter::ClearHandler(SysMSGInterface* handler)
{
    // A screen that goes away clears only its own registration and leaves a newer handler in
    // place.
    if (m_handler == handler)
        m_handler = nullptr;
}

void EventRouter::Route(uint32_t code, uint32_t first, uint32_t second, uint32_t tick)
{
    AppController& app = AppController::Instance();
    switch (code) {
    // Switch and delete codes are served first, since they may fall inside the event range below.
    case kEventBackToMain:
        app.ShowMainScreen(nullptr, 0, kBackFromViewerValue, 1);
        return;
    case kEventDeleteUserReg:
        app.DeleteUserRegScreen();
        return;
    case kEventDeleteMain:
        app.DeleteMainScreen();
        return;
    case kEventDeleteViewer:
        app.DeleteViewerScreen();
        return;
    default:
        break;
    }
    if (code >= kEventFirst && code <= kEventLast) {
        // UI events reach the root board with both values read as signed.
        UIBoard::GetRoot()->HandleEvent(code, int32_t(first), int32_t(second), tick);
        return;
    }
    if (code >= kMsgRequestFirst && code <= kMsgRequestLast)
        return;  // requests never travel as window messages
    if (m_handler)
        m_handler->HandleSysMsg(code, first, second, tick);
}

void EventRouter::ShowHint(UIBoard* board, const char16_t* first, const char16_t* second, int32_t x, int32_t y,
                           int32_t w, int32_t h)
{
    const UISize size{w, h};
    m_hint->SetText(&size, first, second);
    m_hint->SetVisible(1, 0);
    // Without a board the hint is still marked visible and shown but is attached nowhere.
    if (board)
        board->AddChild(x, y, m_hint.get(), 1, 1);
    m_hintShown = 1;
}
