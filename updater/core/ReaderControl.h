// Closing the running reader before an update and starting it again afterwards.
#pragma once

#include <filesystem>

#include "UpdateInfo.h"

namespace renovix {

class UpdateJob;
class UpdaterHost;

// 1 when a package waits and no window titled like the reader is left; 0 when there is
// no package (the job's no-package flag is then set) or a window could not be closed.
int CloseRunningReader(UpdateJob& job, UpdaterHost& host, const UpdateInfo& info);
// 1 when the reader was started; else the user is told which program failed to start.
int StartReader(UpdateJob& job, UpdaterHost& host, const UpdateInfo& info);
std::filesystem::path GetReaderExePath(const UpdateJob& job, const UpdateInfo& info);
// The title the reader's windows carry, as "update.txt" names it (or the product name).
const std::u16string& GetReaderWindowTitle(const UpdateInfo& info);

}  // namespace renovix
