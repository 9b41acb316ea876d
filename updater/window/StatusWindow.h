// The updater's full-screen status window: creates itself (one per user), starts the
// worker, shows the phase and progress the worker sends, and ends its loop when the
// worker is done. A request to close waits until then, so the program folder is never
// left half updated because someone closed the window.
#pragma once

#include "ReaderControl.h"
#include "SentUpdateWindow.h"
#include "StatusPainter.h"
#include "UpdaterBuild.h"
#include "platform/PlatformTypes.h"
#include "platform/Surface.h"

namespace renovix {

class UpdateJob;
class UpdaterHost;

class StatusWindow {
public:
    StatusWindow(UpdateJob& job, UpdaterHost& host, const UpdateInfo& info, UpdaterProfile profile);
    ~StatusWindow();
    StatusWindow(const StatusWindow&) = delete;
    StatusWindow& operator=(const StatusWindow&) = delete;

    // 1 when the window is up and the worker started; 0 when another updater's window is
    // there (it is brought forward) or anything failed.
    int CreateStatusWindow();
    // Until the window ends the loop; then ends the worker. Answers the loop's exit code.
    int RunMessageLoop();

    plat::Handle Window() const { return m_window; }
    StatusView View() const;
    bool HasLogo() const { return !m_logo.IsEmpty(); }
    // The first Smartphone build starts the reader from the completion message.
    bool StartedReader() const { return m_startedReader; }

    static plat::Result StatusWindowProc(plat::Handle window, uint32_t msg, plat::WParam wparam, plat::LParam lparam);

private:
    plat::Result HandleMessage(plat::Handle window, uint32_t msg, plat::WParam wparam, plat::LParam lparam);
    void LoadLogo();
    void PlaceFullScreen();
    void SetPhase(int phase);
    void PaintNow();
    void OnCommand(plat::Handle window, uint32_t msg, plat::WParam wparam, plat::LParam lparam);
    void RequestClose();
    void OnComplete();
    void OnDestroy();

    UpdateJob& m_job;
    UpdaterHost& m_host;
    UpdateInfo m_info;
    UpdaterProfile m_profile;
    SentUpdateWindow m_sender;
    plat::Handle m_window = nullptr;
    plat::Surface m_logo;
    plat::Surface m_buffer;
    int m_phase = 0;
    int m_dots = 0;
    bool m_completed = false;
    bool m_closePending = false;
    bool m_startedReader = false;

    static StatusWindow* s_current;
};

}  // namespace renovix
