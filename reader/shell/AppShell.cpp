#include "AppShell.h"

#include "ActivityRecord.h"
#include "AppController.h"
#include "EventCodes.h"
#include "EventRouter.h"
#include "KVEditor.h"
#include "platform/EditBox.h"
#include "KVFile.h"
#include "KVImage.h"
#include "KVMain.h"
#include "KVPath.h"
#include "KVScreenImage.h"
#include "MainWindow.h"
#include "ReaderShell.h"
#include "RecordFile.h"
#include "ShellBuildTable.h"
#include "StringHelpers.h"
#include "UIBoard.h"
#include "platform/AcceleratorTable.h"
#include "platform/Backend.h"
#include "platform/InstanceLock.h"
#include "platform/PlatformFileSystem.h"
#include "platform/PlatformPaths.h"
#include "platform/PlatformTicks.h"
#include "platform/Shell.h"
#include "platform/WindowRegistry.h"
#include "platform/Windowing.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

namespace {

const char16_t kSplashFolder[] = u"icon";
const char16_t kSplashFile[] = u"logo.png";
constexpr uint32_t kPurgeSaveDays = 20;
constexpr uint32_t kActivationRecordSize = 12;
constexpr uint32_t kLastKeyMessage = 0x0109;
constexpr uint32_t kFirstPenMessage = 0x0200;
constexpr uint32_t kLastPenMessage = 0x020A;
// Real time: the reader holding the lock is another process, off our virtual clock.
constexpr int kRunningReaderWaitMs = 10000;
constexpr int kRunningReaderPollMs = 10;

struct ActivationRecord {
    uint32_t size = 0;
    plat::Handle lastFocus = nullptr;
    uint32_t flags = 0;
};

struct ShellState {
    plat::Surface* screenDc = nullptr;
    ActivationRecord activation;
};

ShellState g;

void Route(uint32_t code, uint32_t first, uint32_t second, uint32_t tick)
{
    // The shell's own: whatever board is registered, the view state starts over here.
    if (code == notify::kReadingBegun) {
        KVMain::StartOverForReading();
        return;
    }
    EventRouter::Instance().Route(code, first, second, tick);
}

void ApplyFullScreen()
{
    plat::Shell::Instance().SetFullScreen(true);
    const plat::Size screen = plat::ScreenSize();
    plat::MoveWindow(GetMainWindow(), Rect{0, 0, screen.cx, screen.cy});
}

// The window found may be that of a reader in another program folder: one reader a session.
void SayBroughtForward()
{
    std::fprintf(stderr, "Quillora: a reader already runs; it was brought forward. Ending.\n");
}

void SayHeldElsewhere()
{
    std::fprintf(stderr,
                 "Quillora: a reader already runs in the program folder %s; its window is not to be found "
                 "from here (another session?). Ending.\n",
                 plat::ProgramFolderHost().c_str());
}

// This reader holds the program folder now: what killed readers left beside their records,
// and in the registry of windows, is nobody's.
void RemoveLeftovers()
{
    char16_t folder[kMaxPath] = {};
    if (plat::GetProgramFolder(folder, kMaxPath))
        RecordFile::RemoveLeftovers(folder);
    plat::WindowRegistry::Instance().RemoveStale();
}

// The check for a running reader and the window by which the next reader finds this one are
// one step for every other process: only the holder of the program folder's lock goes on. A
// reader that finds one running brings it forward and ends; while the holder has no window
// yet (or is ending) it waits a little for the window or the lock.
bool IsOnlyReader(const std::u16string& className, const std::u16string& title)
{
    for (int waited = 0;; waited += kRunningReaderPollMs) {
        const bool held = plat::InstanceLock::TryAcquire();
        if (plat::Handle running = plat::FindWindow(&className, &title)) {
            // The low bit also brings the running reader's own windows forward.
            plat::SetForegroundWindow(reinterpret_cast<plat::Handle>(reinterpret_cast<uintptr_t>(running) | 1));
            SayBroughtForward();
            return false;
        }
        if (held)
            return true;
        // A reader started with another run-time folder (another session) keeps its window
        // where this one cannot see it.
        if (waited >= kRunningReaderWaitMs) {
            SayHeldElsewhere();
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(kRunningReaderPollMs));
    }
}

void ShowSplash()
{
    KVPath path(KVPath::kBaseProgram, kSplashFolder, kSplashFile);
    KVImage splash;
    // A missing splash leaves the image empty; nothing is drawn and the start goes on.
    splash.LoadFile(path.GetFullPath());
    AppController& app = AppController::Instance();
    if (KVScreenImage* back = app.GetBackBuffer())
        back->DrawImageAt(&splash, 0, 0, nullptr);
    app.FlushAll();
}

uint32_t Tick()
{
    return plat::TickCount();
}

void OnUiTimerMessage(plat::WParam id, plat::LParam interval)
{
    const bool wasRunning = GetUiTimerId() != 0;
    if (wasRunning) {
        plat::KillTimer(GetMainWindow(), GetUiTimerId());
        SetUiTimerId(0);
    }
    if (interval == 0 && wasRunning)
        return;
    SetUiTimerId(uint32_t(id));
    plat::SetTimer(GetMainWindow(), id, uint32_t(interval));
}

void OnUiTimerExpired()
{
    const uint32_t id = GetUiTimerId();
    PostUiMessage(kMsgUiTimerExpired, id, 0);
    plat::KillTimer(GetMainWindow(), id);
    SetUiTimerId(0);
}

plat::Result OnCommand(plat::Handle window, uint32_t msg, plat::WParam wparam, plat::LParam lparam)
{
    const uint16_t notification = uint16_t(wparam >> 16);
    uint32_t value;
    if (notification == plat::NotifySetFocus) {
        KVEditor::GetInstance().SetFocusByWindow(reinterpret_cast<plat::Handle>(lparam));
        value = kEditFocusIn;
    } else if (notification == plat::NotifyKillFocus) {
        KVEditor::GetInstance().SetFocusIndex(-1);
        value = kEditFocusOut;
    } else if (notification == plat::EditBox::kNotifyChange) {
        value = KVEditor::kEditChanged;
    } else {
        return plat::DefWindowProc(window, msg, wparam, lparam);
    }
    Route(kEventEditFocus, value, uint32_t(lparam), Tick());
    return 0;
}

plat::Result OnKey(uint32_t msg, plat::WParam wparam)
{
    const uint32_t tick = Tick();
    if (const uint32_t key = MapVirtualKey(uint32_t(wparam)))
        Route(msg == plat::MsgKeyDown ? kEventKeyDown : kEventKeyUp, key, 0, tick);
    return 0;
}

plat::Result OnPen(uint32_t msg, plat::LParam lparam)
{
    const uint32_t tick = Tick();
    const uint32_t code = msg == plat::MsgMouseMove ? kEventPenMove
                          : msg == plat::MsgLButtonDown ? kEventPenDown
                                                        : kEventPenUp;
    Route(code, uint32_t(plat::LowSigned(lparam)), uint32_t(plat::HighSigned(lparam)), tick);
    return 0;
}

void ClockProc(plat::Handle, uint32_t, uintptr_t, uint32_t)
{
    DateStamp now;
    KVFile::GetNow(&now);
    AppController::Instance().HandleClockTick(kMsgClockTick, now.minute, now.hour, 0);
}

void PurgeProgramFolder(const char16_t* first, const char16_t* second, uint32_t days)
{
    KVPath path(KVPath::kBaseProgram, first, nullptr);
    // Nothing is purged through a link on the way: what it points to is not the program folder.
    if (second && plat::IsLink(path.GetFullPath()))
        return;
    if (second)
        path.AddFolder(second);
    if (path.GetFullPath()[0])
        KVFile::PurgeFolder(path.GetFullPath(), days);
}

bool IsKeyMessage(uint32_t msg)
{
    return msg >= plat::MsgKeyDown && msg <= kLastKeyMessage;
}

// Where the build says so, a key message taken while pen input waits behind it is
// dropped, so that the pen is served first. Only key messages: a worker notification,
// timer, paint or deferred deletion taken then must still be handled.
bool DropsForWaitingPen(const plat::Message& msg)
{
    if (!ShellBuildTable::Get().dropKeysBeforePen || !IsKeyMessage(msg.msg))
        return false;
    // A pending quit answers every filter: only a pen message itself counts.
    plat::Message waiting;
    return plat::PeekMessage(&waiting, nullptr, kFirstPenMessage, kLastPenMessage, plat::PeekNoRemove) &&
           waiting.msg >= kFirstPenMessage && waiting.msg <= kLastPenMessage;
}

// Keys the edit-box hook takes from the box for the screens.
bool IsScreenKey(uint32_t virtualKey)
{
    return virtualKey == plat::KeyReturn || virtualKey == plat::KeyUp || virtualKey == plat::KeyDown ||
           virtualKey == plat::KeyF1 || virtualKey == plat::KeyF2;
}

}  // namespace

uint32_t MapVirtualKey(uint32_t virtualKey)
{
    switch (virtualKey) {
    case plat::KeyUp: return kKeyUp;
    case plat::KeyDown: return kKeyDown;
    case plat::KeyLeft: return kKeyLeft;
    case plat::KeyRight: return kKeyRight;
    case plat::KeyReturn: return kKeyEnter;
    case plat::KeyF1: return kKeySoftLeft;
    case plat::KeyF2: return kKeySoftRight;
    default: return 0;
    }
}

uintptr_t StartClockTimer(uint32_t id, uint32_t intervalMs)
{
    return plat::SetTimer(nullptr, id, intervalMs, &ClockProc);
}

void StopClockTimer(uintptr_t id)
{
    plat::KillTimer(nullptr, id);
}

void PurgeCaches()
{
    const ShellBuildTable& build = ShellBuildTable::Get();
    PurgeProgramFolder(u"rss", nullptr, build.rssPurgeDays);
    if (build.purgeSaveFolders) {
        PurgeProgramFolder(u"save", u"cover", kPurgeSaveDays);
        PurgeProgramFolder(u"save", u"pic", kPurgeSaveDays);
    }
    PostToMainWindow(plat::MsgQuit, 0, 0);
}

void ResetShellForTests()
{
    ResetMainWindowForTests();
    g = ShellState();
}

int InitInstance(const AppInstance*, const char16_t* commandLine, int showMode)
{
    const std::u16string title = LoadResourceString(1);
    const std::u16string className = LoadResourceString(2);
    if (!IsOnlyReader(className, title))
        return 0;
    RemoveLeftovers();
    if (!plat::RegisterWindowClass(className, &MainWndProc))
        return 0;
    plat::Handle window = plat::CreateWindow(className, title, plat::StyleVisible);
    if (!window)
        return 0;
    if (plat::Handle found = plat::FindWindow(&title, nullptr))
        plat::ShowWindow(found, false);
    SetMainWindow(window);
    if (plat::Handle* slot = GetMainWindowSlot())
        *slot = window;
    g.screenDc = plat::GetWindowSurface(window);
    ApplyFullScreen();
    plat::ShowWindow(window, showMode != 0);
    plat::InvalidateWindow(window);
    const plat::Size screen = plat::ScreenSize();
    AppController::Instance().SetScreenSize(uint16_t(screen.cx), uint16_t(screen.cy));
    ShowSplash();
    for (const plat::InputMethod& method : plat::Shell::Instance().InputMethods())
        AppendInputMethod(method.name.data(), uint32_t(method.name.size()), method.classId.data());
    ReaderShell::Instance().StartApplication(commandLine && commandLine[0] ? commandLine : nullptr);
    return 1;
}

int WinMain(const AppInstance* instance, const AppInstance*, const char16_t* commandLine, int showMode)
{
    plat::Handle mainWindow = nullptr;
    SetMainWindowSlot(&mainWindow);
    if (!InitInstance(instance, commandLine, showMode))
        return 0;
    const int status = RunMessageLoop();
    // A page still shown when the reader ends was read until now.
    ActivityRecord::Instance().Flush();
    FreeInputMethods();
    SetMainWindowSlot(nullptr);
    return status;
}

int RunMessageLoop()
{
    // Accelerator table 2 of the reader binds no key.
    const plat::AcceleratorTable accelerators;
    plat::Message msg;
    while (plat::GetMessage(&msg)) {
        if (accelerators.Translate(msg.window, msg))
            continue;
        if (DropsForWaitingPen(msg))
            continue;
        PreTranslateEditMessage(msg);
        plat::DispatchMessage(msg);
    }
    return int(msg.wparam);
}

plat::Result MainWndProc(plat::Handle window, uint32_t msg, plat::WParam wparam, plat::LParam lparam)
{
    switch (msg) {
    case plat::MsgCreate:
        g.activation = ActivationRecord();
        g.activation.size = kActivationRecordSize;
        return 0;
    case plat::MsgDestroy:
        // The platform is destroying the window already; destroying it again from here
        // would only come back to this message.
        if (GetUiTimerId()) {
            plat::KillTimer(window, GetUiTimerId());
            SetUiTimerId(0);
        }
        plat::PostQuitMessage(0);
        return 0;
    case plat::MsgClose:
        // The close box of the window (or the updater closing the reader) takes the quit's
        // road without its question: a person closing the window expects to come back to
        // the page they were reading.
        ReaderShell::Instance().SaveForQuit();
        PurgeCaches();
        return plat::DefWindowProc(window, msg, wparam, lparam);
    case plat::MsgActivate:
        if (wparam)
            g.activation.lastFocus = plat::GetFocus();
        return 0;
    case plat::MsgPaint:
        plat::BeginPaint(window);
        AppController::Instance().FlushAll();
        plat::EndPaint(window);
        return 0;
    case plat::MsgEraseBackground:
        return 0;
    case plat::MsgSettingChange:
        // The input panel may be up for an edit box; the screen stays as it is.
        if (KVEditor::GetInstance().GetBoxCount() > 0)
            return 0;
        ApplyFullScreen();
        AppController::Instance().FlushAll();
        return 0;
    case plat::MsgKeyDown:
    case plat::MsgKeyUp:
        return OnKey(msg, wparam);
    case plat::MsgCommand:
        return OnCommand(window, msg, wparam, lparam);
    case plat::MsgTimer:
        OnUiTimerExpired();
        return 0;
    case plat::MsgMouseMove:
    case plat::MsgLButtonDown:
    case plat::MsgLButtonUp:
        return OnPen(msg, lparam);
    default:
        break;
    }
    if (msg < kMsgUserFirst || msg > kMsgUserLast)
        return plat::DefWindowProc(window, msg, wparam, lparam);
    switch (msg) {
    case kMsgPurgeAndQuit:
        PurgeCaches();
        return 0;
    case kMsgInputPanel:
        SetInputPanelPreference(wparam != 0);
        UIBoard::GetRoot()->RedrawAll();
        return 0;
    case kMsgUiTimer:
        OnUiTimerMessage(wparam, lparam);
        return 0;
    default:
        Route(msg, uint32_t(wparam), uint32_t(lparam), Tick());
        return 0;
    }
}

int PreTranslateEditMessage(const plat::Message& msg)
{
    KVEditor& editor = KVEditor::GetInstance();
    if (editor.GetBoxCount() == 0)
        return plat::TranslateMessage(msg);
    if (msg.msg == plat::MsgLButtonUp) {
        // Every slot is looked at: boxes need not be made in index order.
        for (int i = 0; i < KVEditor::kBoxes; ++i) {
            plat::Handle box = editor.GetBoxWindow(i);
            if (!box || box != msg.window)
                continue;
            editor.FocusBox(i, 1);
            Rect r;
            editor.GetBoxRect(&r, box);
            Route(kEventPenUp, uint32_t(plat::LowSigned(msg.lparam) + r.x), uint32_t(plat::HighSigned(msg.lparam) + r.y),
                  0);
            break;
        }
        editor.UpdateInputPanel();
        return plat::TranslateMessage(msg);
    }
    if (msg.msg == plat::MsgKeyUp && IsScreenKey(uint32_t(msg.wparam))) {
        const plat::Handle focus = plat::GetFocus();
        for (int i = 0; focus && i < KVEditor::kBoxes; ++i)
            if (editor.GetBoxWindow(i) == focus) {
                Route(kEventKeyUp, MapVirtualKey(uint32_t(msg.wparam)), 0, Tick());
                return 1;
            }
    }
    return plat::TranslateMessage(msg);
}
