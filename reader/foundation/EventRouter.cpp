/*
 * Routes each event code to its receiver. Deferred screen deletions and the return from the viewer
 * go to AppController, the event range goes to the root board, and other codes go to the one
 * installed SysMSGInterface handler. The router is a lazily built singleton that owns the four
 * shared lists, the hint and the busy indicator. StartApplication fixes the settings before it
 * chooses the connection and the first screen, and it opens the command-line magazine last.
 */
#include "EventRouter.h"

#include "AppController.h"
#include "ConnectionChoice.h"
#include "DataFolders.h"
#include "DeviceId.h"
#include "EventCodes.h"
#include "ServiceHooks.h"
#include "StringHelpers.h"
#include "UIBoard.h"
#include "UIFlash.h"
#include "UIHint.h"

#include <cstring>
#include <string>

namespace {

constexpr int32_t kHintSize = 10;
constexpr uint32_t kFlashInterval = 1000;
constexpr uint16_t kFirstVersion = 258;
constexpr uint32_t kShortestDeviceId = 9;
constexpr uint16_t kBackFromViewerValue = 0xFFFF;

std::unique_ptr<EventRouter>& Holder()
{
    // Built on the first Instance call. ResetForTests drops it, so the next call builds a fresh
    // router.
    static std::unique_ptr<EventRouter> holder;
    return holder;
}

}  // namespace

uint8_t ScreenClassForWidth(uint16_t width)
{
    // Any width not listed falls to class 4; for example, a width of 240 answers 4.
    switch (width) {
    case 176: return 1;
    case 208: return 3;
    case 320: return 5;
    case 352: return 6;
    case 360: return 7;
    default: return 4;
    }
}

EventRouter& EventRouter::Instance()
{
    std::unique_ptr<EventRouter>& holder = Holder();
    if (!holder)
        holder.reset(new EventRouter());
    return *holder;
}

void EventRouter::ResetForTests()
{
    Holder().reset();
}

EventRouter::EventRouter()
{
    for (auto& list : m_lists)
        list = std::make_unique<LockedPtrList>();
    // The hint is made once and kept hidden until ShowHint places it.
    m_hint = std::make_unique<UIHint>(kHintSize, kHintSize);
    m_hint->SetVisible(0, 0);
    m_flash = std::make_unique<UIFlash>(0, kFlashInterval);
}

EventRouter::~EventRouter() = default;

LockedPtrList* EventRouter::GetList(int index)
{
    // Indexes are 1-based, so kListCatalog (1) answers m_lists[0] and 0 or 5 answers null.
    return index >= kListCatalog && index <= kListDownloads ? m_lists[index - 1].get() : nullptr;
}

void EventRouter::ClearHandler(SysMSGInterface* handler)
{
    if (m_handler == handler)
        m_handler = nullptr;
}

void EventRouter::Route(uint32_t code, uint32_t first, uint32_t second, uint32_t tick)
{
    AppController& app = AppController::Instance();
    // These four codes lie inside 0x1000-0x1FFF, so they must be taken here, before the range test
    // would hand them to the root board.
    switch (code) {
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
        UIBoard::GetRoot()->HandleEvent(code, int32_t(first), int32_t(second), tick);
        return;
    }
    if (code >= kMsgRequestFirst && code <= kMsgRequestLast)
        return;  // requests never travel as window messages
    // With no handler installed, any code outside the ranges above is dropped.
    if (m_handler)
        m_handler->HandleSysMsg(code, first, second, tick);
}

void EventRouter::ShowHint(UIBoard* board, const char16_t* first, const char16_t* second, int32_t x, int32_t y,
                           int32_t w, int32_t h)
{
    const UISize size{w, h};
    m_hint->SetText(&size, first, second);
    m_hint->SetVisible(1, 0);
    // With a null board the hint is made visible and counted as shown, but it is placed nowhere.
    if (board)
        board->AddChild(x, y, m_hint.get(), 1, 1);
    m_hintShown = 1;
}

void EventRouter::ApplyFirstRunDefaults()
{
    Settings& settings = AppController::Instance().GetSettings();
    // Only a never-configured connection type marks a first run; on later starts the user's
    // choices are kept.
    if (settings.connectionType != Settings::kConnectionUnset)
        return;
    settings.connectionType = Settings::kConnectionInternet;
    settings.storageChoice = Settings::kStorageCard;
    DataFolders::Instance().GetPrivateSettings()->autoDownload = 1;
    settings.installedVersion = kFirstVersion;
    settings.newestVersion = kFirstVersion;
}

void EventRouter::ShowFirstScreen()
{
    AppController& app = AppController::Instance();
    LoginRecord login;
    if (!DataFolders::Instance().LoadLogin(&login)) {
        app.ShowUserRegScreen(0, 1);  // no account on the device
        return;
    }
    if (DataFolders::Instance().GetPrivateSettings()->autoLogin) {
        // Auto-login sends the login request and shows the main screens at once, without waiting
        // for the answer.
        ServiceHooks::RequestLogin(1, login.userId, reinterpret_cast<const char*>(login.password), nullptr);
        app.ShowMainScreen(nullptr, 0, 0, 1);
        return;
    }
    app.ShowUserRegScreen(0, 0);
}

void EventRouter::StartApplication(const char16_t* commandLine)
{
    AppController& app = AppController::Instance();
    Settings& settings = app.GetSettings();
    ApplyFirstRunDefaults();
    // strnlen is bounded by the field size, so an unterminated id is still measured safely; any id
    // shorter than 9 characters is read again from the device.
    if (strnlen(settings.deviceId, Settings::kDeviceIdSize) < kShortestDeviceId)
        ReadDeviceId(settings.deviceId);
    if (settings.clientWord == 0)
        settings.clientWord = 1;
    // The screen class is derived only once; after that the stored value wins over the current
    // width.
    if (settings.screenClass == 0) {
        uint16_t w = 0, h = 0;
        app.GetScreenSize(&w, &h);
        settings.screenClass = ScreenClassForWidth(w);
    }
    // The defaults, device id and online state must be in place before the connection is chosen
    // and the first screen reads them.
    settings.onlineState = Settings::kOnlineStart;
    ChooseConnectionType();
    ShowFirstScreen();
    // The magazine is opened after the first screen exists, so the viewer comes up on top of it.
    if (commandLine && commandLine[0])
        app.OpenMagazine(commandLine, 0, 0, 0);
}
