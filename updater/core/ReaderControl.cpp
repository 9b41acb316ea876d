/*
 * Closes the reader's windows before an update and starts the reader afterwards. Windows are
 * looked up by the title from the update info and closed one at a time through the host, and the
 * executable is resolved inside the program folder. Results are 1 for success and 0 otherwise.
 */
#include "ReaderControl.h"

#include "UpdateFileSystem.h"
#include "UpdateJob.h"
#include "UpdateWindow.h"
#include "UpdaterHost.h"
#include "UpdaterTexts.h"
#include "platform/PlatformText.h"

namespace renovix {

namespace {

// A reader that keeps opening new windows must not keep the updater waiting forever.
constexpr int kMostWindows = 64;

}  // namespace

int CloseRunningReader(UpdateJob& job, UpdaterHost& host, const UpdateInfo& info)
{
    // The package must be a regular file as the job's file system reports it; a link or a folder
    // at that path counts as no package.
    if (job.Files().Kind(job.PackagePath()) != FileKind::kFile) {
        job.SetNoPackage(true);
        return 0;
    }
    // Closing one window may leave another with the same title, so the lookup repeats. After
    // kMostWindows closes the answer is 0, even if no window is left.
    for (int i = 0; i < kMostWindows; ++i) {
        WindowHandle window = host.FindWindowByTitle(GetReaderWindowTitle(info));
        if (!window)
            return 1;
        if (!host.DestroyWindow(window))
            return 0;
    }
    return 0;
}

const std::u16string& GetReaderWindowTitle(const UpdateInfo& info)
{
    return info.title;
}

std::filesystem::path GetReaderExePath(const UpdateJob& job, const UpdateInfo& info)
{
    std::string name;
    // A name that cannot be converted, or is empty, falls back to the default executable.
    if (!plat::Utf16ToUtf8(info.executable.c_str(), &name) || name.empty())
        plat::Utf16ToUtf8(texts::kDefaultExecutable, &name);
    return job.ProgramFolder() / name;
}

int StartReader(UpdateJob& job, UpdaterHost& host, const UpdateInfo& info)
{
    if (host.StartProgram(GetReaderExePath(job, info)))
        return 1;
    // The message names the executable from the update info, not the fallback path.
    const std::u16string text = std::u16string(texts::kStartPrefix) + info.executable + texts::kStartSuffix;
    host.ShowMessageBox(nullptr, kIconError, text, u"");
    return 0;
}

}  // namespace renovix
