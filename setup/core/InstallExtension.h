// After the installer has copied the files, the shipped compressed updater is unpacked
// in place and started once.
#pragma once

#include <string>

#include "UpdaterHost.h"

namespace setup {

enum InstallExitCode { kInstallDone = 0, kInstallUndo = 1 };

// The folder comes as the installer gives it ('\' or '/' separated, a trailing one allowed).
int RunInstallExit(renovix::WindowHandle parent, const std::u16string& installFolder, renovix::UpdaterHost& host);

// The host the exported hooks use: the platform's, unless a test gives its own.
renovix::UpdaterHost& SetupHost();
void SetSetupHost(renovix::UpdaterHost* host);

}  // namespace setup
