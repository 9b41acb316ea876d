// One running copy per program folder: the lock a running copy holds on the folder keeps
// the next one out however the folder is reached, and a folder that cannot be opened keeps
// no copy from starting.
#include "platform/InstanceLock.h"
#include "platform/PlatformPaths.h"

#include "ScopedEnv.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace {

namespace fs = std::filesystem;

// A process that takes the lock of `folder`, says so on the pipe and waits to be killed.
pid_t StartHolder(const std::string& folder)
{
    int ready[2];
    if (pipe(ready) != 0)
        return -1;
    const pid_t child = fork();
    if (child == 0) {
        close(ready[0]);
        plat::SetProgramFolder(folder);
        const char held = plat::InstanceLock::TryAcquire() ? 'y' : 'n';
        if (write(ready[1], &held, 1) != 1)
            _exit(1);
        for (;;)
            pause();
    }
    close(ready[1]);
    char held = 0;
    const bool told = child > 0 && read(ready[0], &held, 1) == 1;
    close(ready[0]);
    if (told && held == 'y')
        return child;
    if (child > 0) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    return -1;
}

void EndHolder(pid_t holder)
{
    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
}

struct ProgramFolderReset {
    ~ProgramFolderReset() { plat::SetProgramFolder(""); }
};

// The holder takes the folder under its own run-time folder; this process then reaches the
// same folder by the path the case makes (empty: the case cannot be made here).
struct Reach {
    const char* name;
    std::function<std::string(const fs::path& folder, const fs::path& scratch)> path;
};

const Reach kReaches[] = {
    {"the same path", [](const fs::path& folder, const fs::path&) { return folder.string(); }},
    {"a path with a trailing slash", [](const fs::path& folder, const fs::path&) { return folder.string() + "/"; }},
    {"a linked path",
     [](const fs::path& folder, const fs::path& scratch) {
         fs::create_directory_symlink(folder, scratch / "link");
         return (scratch / "link").string();
     }},
    {"a bind mount",
     [](const fs::path& folder, const fs::path& scratch) {
         fs::create_directories(scratch / "mounted");
         const std::string target = (scratch / "mounted").string();
         return mount(folder.c_str(), target.c_str(), nullptr, MS_BIND, nullptr) == 0 ? target : std::string();
     }},
};

}  // namespace

TEST(PlatformInstanceLock, ARunningCopyKeepsTheNextOutHoweverTheFolderIsReached)
{
    const ProgramFolderReset reset;
    for (const Reach& reach : kReaches) {
        TempDir dir;
        const fs::path folder = dir.Path() / "prog", scratch = dir.Path() / "scratch";
        fs::create_directories(folder);
        fs::create_directories(scratch);
        pid_t holder;
        {
            const ScopedEnv runtime("XDG_RUNTIME_DIR", (dir.Path() / "rt-holder").string());
            holder = StartHolder(folder.string());
        }
        ASSERT_GT(holder, 0) << reach.name;
        const std::string path = reach.path(folder, scratch);
        if (path.empty()) {
            EndHolder(holder);
            std::printf("%s: cannot be made here, not checked\n", reach.name);
            continue;
        }
        // Another run-time folder, and one where nothing can be written.
        const ScopedEnv runtime("XDG_RUNTIME_DIR", "/proc/quillora-nowhere");
        plat::SetProgramFolder(path);
        EXPECT_FALSE(plat::InstanceLock::TryAcquire()) << reach.name;
        EndHolder(holder);
        EXPECT_TRUE(plat::InstanceLock::TryAcquire()) << reach.name;
        // Moving on to a folder that is not there lets go of this one.
        plat::SetProgramFolder((scratch / "missing").string());
        EXPECT_TRUE(plat::InstanceLock::TryAcquire()) << reach.name;
        if (reach.name == std::string("a bind mount"))
            umount2(path.c_str(), MNT_DETACH);
    }
}

// A program folder that cannot be opened: no copy can hold a lock there, so none is kept
// from starting by it.
TEST(PlatformInstanceLock, NoLockToBeMadeKeepsNoCopyFromStarting)
{
    const ProgramFolderReset reset;
    TempDir dir;
    plat::SetProgramFolder((dir.Path() / "missing").string());
    EXPECT_TRUE(plat::InstanceLock::TryAcquire());
    std::ofstream(dir.Str() + "/file") << "x";
    plat::SetProgramFolder(dir.Str() + "/file");
    EXPECT_TRUE(plat::InstanceLock::TryAcquire());
}
