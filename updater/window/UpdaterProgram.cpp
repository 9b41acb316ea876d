/*
 * Sets up and drives one updater run. WinMain takes the platform's folder and host and adds the
 * fault hooks when the environment asks for them. RunUpdater closes the reader, shows the status
 * window while the worker applies the package, then starts the reader.
 */
#include "UpdaterProgram.h"

#include <memory>

#include "FaultHookFileSystem.h"
#include "PlatformUpdaterHost.h"
#include "ReaderControl.h"
#include "StatusWindow.h"
#include "UpdateInfo.h"
#include "UpdateJob.h"
#include "platform/PlatformPaths.h"

namespace renovix {

int WinMain(const UpdaterProfile& profile)
{
    const std::filesystem::path folder = plat::ProgramFolderHost();
    const std::unique_ptr<UpdateFileSystem> hooks = FaultHookFileSystem::FromEnvironment(folder);
    UpdateJob job(folder);
    if (hooks)
        job.SetFileSystem(hooks.get());
    return RunUpdater(job, PlatformUpdaterHost::Instance(), profile);
}

int RunUpdater(UpdateJob& job, UpdaterHost& host, const UpdaterProfile& profile)
{
    const UpdateInfo info = ReadUpdateInfo(job.ProgramFolder());
    int exitCode = 0;
    // If the reader is not closed, no window runs: the reader is started and 0 is returned.
    if (CloseRunningReader(job, host, info) == 1) {
        StatusWindow window(job, host, info, profile);
        if (!window.CreateStatusWindow())
            return 0;
        exitCode = window.RunMessageLoop();
        // That build has already started the reader in OnComplete.
        if (profile.StartsReaderOnCompletion())
            return exitCode;
    }
    StartReader(job, host, info);
    return exitCode;
}

}  // namespace renovix
