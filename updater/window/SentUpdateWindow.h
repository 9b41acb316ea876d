// The worker's side of the status window: each call becomes one message sent to the
// window, and the worker waits until the window's thread has handled it.
#pragma once

#include "UpdateWindow.h"
#include "platform/PlatformTypes.h"

namespace renovix {

class SentUpdateWindow : public UpdateWindow {
public:
    void SetTarget(plat::Handle window) { m_window = window; }

    // A window that is gone answers 0, which the worker takes as abort.
    int ShowMessage(uint32_t style, const std::u16string& text) override;
    void BeginReplacing(uint32_t fileCount) override;
    void ShowFile(uint32_t index, const std::u16string& path) override;
    void Complete() override;
    void BeginRestoring() override;
    void BeginCleanup() override;
    void ShowProgress(uint64_t total, uint64_t done) override;

private:
    plat::Result Send(uint32_t msg, plat::WParam wparam, plat::LParam lparam);

    plat::Handle m_window = nullptr;
};

}  // namespace renovix
