#include "StatusWindow.h"

#include "StatusMessages.h"
#include "UpdateFileSystem.h"
#include "UpdateJob.h"
#include "UpdaterHost.h"
#include "UpdaterTexts.h"
#include "platform/AcceleratorTable.h"
#include "platform/Backend.h"
#include "platform/ImageCodec.h"
#include "platform/Shell.h"
#include "platform/Windowing.h"

namespace renovix {

StatusWindow* StatusWindow::s_current = nullptr;

namespace {

// Accelerator table 2 of the Pocket PC build: the soft keys.
plat::AcceleratorTable PocketPcAccelerators()
{
    return plat::AcceleratorTable({{plat::KeyF1, kCmdAbout}, {plat::KeyF2, kCmdClose}});
}

}  // namespace

StatusWindow::StatusWindow(UpdateJob& job, UpdaterHost& host, const UpdateInfo& info, UpdaterProfile profile)
    : m_job(job), m_host(host), m_info(info), m_profile(profile)
{
}

// After its loop the window goes quietly: nothing is left to end.
StatusWindow::~StatusWindow()
{
    if (s_current == this)
        s_current = nullptr;
    if (m_window && plat::IsWindow(m_window))
        plat::DestroyWindow(m_window);
}

StatusView StatusWindow::View() const
{
    return StatusView{m_phase, m_dots, m_job.Total(), m_job.Done()};
}

int StatusWindow::CreateStatusWindow()
{
    LoadLogo();
    const std::u16string title = texts::kStatusTitle;
    const std::u16string className = texts::kStatusClass;
    if (plat::Handle other = plat::FindWindow(&className, &title)) {
        plat::SetForegroundWindow(other);
        return 0;
    }
    if (s_current && s_current != this)
        return 0;
    s_current = this;
    plat::RegisterWindowClass(className, StatusWindowProc);
    // The screen of the phones whose program folder this build serves: the window and its
    // picture are made at that size.
    plat::SetScreenSize(m_profile.screen.cx, m_profile.screen.cy);
    m_window = plat::CreateWindow(className, title, plat::StyleVisible);
    if (!m_window)
        return 0;
    PlaceFullScreen();
    plat::ShowWindow(m_window, true);
    PaintNow();
    m_sender.SetTarget(m_window);
    m_job.SetWindow(&m_sender);
    if (!m_job.StartWorker()) {
        plat::DestroyWindow(m_window);
        m_window = nullptr;
        return 0;
    }
    return 1;
}

int StatusWindow::RunMessageLoop()
{
    const plat::AcceleratorTable accelerators = PocketPcAccelerators();
    plat::Message msg;
    while (plat::GetMessage(&msg)) {
        if (m_profile.HasPocketPcShell() && accelerators.Translate(m_window, msg))
            continue;
        plat::TranslateMessage(msg);
        plat::DispatchMessage(msg);
    }
    m_job.EndWorker();
    return static_cast<int>(msg.wparam);
}

void StatusWindow::LoadLogo()
{
    const auto path = m_job.ProgramFolder() / "icon" / "logo.png";
    if (m_job.Files().Kind(path) == FileKind::kFile) {
        // A logo that does not decode leaves the window without one.
        plat::ImageCodec::DecodeFile(path.string(), &m_logo);
        return;
    }
    m_host.ShowMessageBox(nullptr, kStyleOk | kIconInformation, texts::kLogoMissing, texts::kLogoMissingCaption);
}

// The window covers the screen with nothing of the shell showing; all but the first
// Smartphone build also raise it above every other window.
void StatusWindow::PlaceFullScreen()
{
    plat::Shell::Instance().SetFullScreen(true);
    const plat::Size screen = plat::ScreenSize();
    plat::MoveWindow(m_window, plat::Rect{0, 0, screen.cx, screen.cy});
    if (m_profile.RaisesWindow())
        plat::SetForegroundWindow(m_window);
}

void StatusWindow::SetPhase(int phase)
{
    m_phase = phase;
    plat::InvalidateWindow(m_window);
}

void StatusWindow::PaintNow()
{
    plat::Surface* surface = plat::BeginPaint(m_window);
    if (surface) {
        if (m_buffer.Width() != surface->Width() || m_buffer.Height() != surface->Height())
            m_buffer.Resize(surface->Width(), surface->Height());
        PaintStatus(m_buffer, m_logo, View());
        surface->Copy(0, 0, m_buffer, m_buffer.Bounds());
    }
    plat::EndPaint(m_window);
}

plat::Result StatusWindow::StatusWindowProc(plat::Handle window, uint32_t msg, plat::WParam wparam, plat::LParam lparam)
{
    if (!s_current)
        return plat::DefWindowProc(window, msg, wparam, lparam);
    return s_current->HandleMessage(window, msg, wparam, lparam);
}

plat::Result StatusWindow::HandleMessage(plat::Handle window, uint32_t msg, plat::WParam wparam, plat::LParam lparam)
{
    switch (msg) {
    case plat::MsgCreate:
        plat::SetTimer(window, kDotsTimer, kDotsPeriodMs);
        return 0;
    case plat::MsgEraseBackground:
        return 0;
    case plat::MsgTimer:
        if (wparam == kDotsTimer) {
            m_dots = (m_dots + 1) % 4;
            plat::InvalidateWindow(window);
        }
        return 0;
    case plat::MsgPaint:
        PaintNow();
        return 0;
    case plat::MsgActivate:
        // The Pocket PC shell keeps the screen full while the window is active.
        if (m_profile.HasPocketPcShell() && wparam != 0)
            plat::Shell::Instance().SetFullScreen(true);
        return 0;
    case plat::MsgSettingChange:
        if (m_profile.HasPocketPcShell())
            PlaceFullScreen();
        return 0;
    case plat::MsgCommand:
        OnCommand(window, msg, wparam, lparam);
        return 0;
    case plat::MsgClose:
        RequestClose();
        return 0;
    case plat::MsgDestroy:
        OnDestroy();
        return 0;
    case kMsgShowMessage:
        // The worker's questions carry the window's title, so a person sees which program asks.
        return m_host.ShowMessageBox(window, static_cast<uint32_t>(wparam),
                                     *reinterpret_cast<const std::u16string*>(lparam), texts::kStatusTitle);
    case kMsgBeginReplacing:
        m_dots = 0;
        SetPhase(1);
        return 0;
    case kMsgShowFile:
    case kMsgShowProgress:
        plat::InvalidateWindow(window);
        return 0;
    case kMsgComplete:
        OnComplete();
        return 0;
    case kMsgBeginRestoring:
        SetPhase(3);
        return 0;
    case kMsgBeginCleanup:
        SetPhase(4);
        return 0;
    default:
        return plat::DefWindowProc(window, msg, wparam, lparam);
    }
}

void StatusWindow::OnCommand(plat::Handle window, uint32_t msg, plat::WParam wparam, plat::LParam lparam)
{
    const uint16_t command = static_cast<uint16_t>(wparam & 0xFFFF);
    if (m_profile.HasPocketPcShell() && command == kCmdClose) {
        RequestClose();
    } else if (m_profile.HasPocketPcShell() && command == kCmdAbout) {
        m_host.ShowMessageBox(window, kStyleOk | kIconInformation, texts::kAboutText, texts::kAboutCaption);
    } else if (m_profile.IsSmartphone() && command == kCmdDestroy) {
        RequestClose();
    } else {
        plat::DefWindowProc(window, msg, wparam, lparam);
    }
}

// Closing while the worker runs would end the program with the folder half updated:
// the close is kept until the worker reports completion.
void StatusWindow::RequestClose()
{
    if (!m_completed) {
        m_closePending = true;
        return;
    }
    plat::DestroyWindow(m_window);
}

void StatusWindow::OnComplete()
{
    m_completed = true;
    m_phase = 2;
    plat::KillTimer(m_window, kDotsTimer);
    m_dots = 0;
    PaintNow();
    // The worker says it is done before it sends this, so the wait never stalls on it.
    m_job.WaitForWorker(kWorkerWaitMs);
    if (m_closePending) {
        // Closed during the update: the run ends here; only the builds that start the
        // reader after the loop still start it.
        plat::DestroyWindow(m_window);
        return;
    }
    if (m_profile.StartsReaderOnCompletion())
        m_startedReader = StartReader(m_job, m_host, m_info) == 1;
    plat::PostQuitMessage(0);
}

void StatusWindow::OnDestroy()
{
    plat::KillTimer(m_window, kDotsTimer);
    plat::PostQuitMessage(0);
    m_logo.Clear();
}

}  // namespace renovix
