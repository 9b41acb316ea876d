// The updater's and the installer extension's host over the platform layer: reader
// windows are found through the per-user window registry and closed by asking them and
// waiting for their process to end; programs start detached; message boxes are the
// platform's (scripted in headless runs).
#pragma once

#include "UpdaterHost.h"

namespace renovix {

class PlatformUpdaterHost : public UpdaterHost {
public:
    static PlatformUpdaterHost& Instance();

    WindowHandle FindWindowByTitle(const std::u16string& title) override;
    bool DestroyWindow(WindowHandle window) override;
    bool StartProgram(const std::filesystem::path& program) override;
    int ShowMessageBox(WindowHandle owner, uint32_t style, const std::u16string& text,
                       const std::u16string& caption) override;

    // How long a reader may take to save its state and end after being asked to close.
    static constexpr uint32_t kCloseTimeoutMs = 10000;
};

}  // namespace renovix
