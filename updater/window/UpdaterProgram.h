// The updater's entry, shared by its three builds.
#pragma once

#include "UpdaterBuild.h"

namespace renovix {

class UpdateJob;
class UpdaterHost;

// WinMain: the program folder is the platform's, the host the platform's.
int WinMain(const UpdaterProfile& profile);
// One run: close the reader, apply a waiting package behind the status window, start
// the reader. Answers the message loop's exit code, 0 when no loop ran.
int RunUpdater(UpdateJob& job, UpdaterHost& host, const UpdaterProfile& profile);

}  // namespace renovix
