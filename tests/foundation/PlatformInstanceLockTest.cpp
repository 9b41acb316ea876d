// One running copy per program folder: the lock a running copy holds on the folder keeps
// the next one out however the folder is reached, a folder that cannot be opened or locked
// is held by a lock file inside it, copies of different users or started while the
// folder's mode changed meet on one lock, and where nothing can be locked no copy is kept
// from starting but each says it runs unlocked.
#include "platform/InstanceLock.h"
#include "platform/PlatformFileFaults.h"
#include "platform/PlatformPaths.h"

#include "ScopedEnv.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace {

namespace fs = std::filesystem;

// An unprivileged user for the cases that permission bits make: root passes them by.
constexpr uid_t kNobody = 65534;

// In a child: runs on as the user (nothing to do for -1, or for the user it already is).
void BecomeUser(uid_t user)
{
    if (user == uid_t(-1) || user == geteuid())
        return;
    if (setgroups(0, nullptr) != 0 || setgid(user) != 0 || setuid(user) != 0)
        _exit(2);
}

// A process that takes the lock of `folder`, says so on the pipe and waits to be killed.
pid_t StartHolder(const std::string& folder, uid_t user = uid_t(-1), mode_t mask = 022)
{
    int ready[2];
    if (pipe(ready) != 0)
        return -1;
    const pid_t child = fork();
    if (child == 0) {
        close(ready[0]);
        BecomeUser(user);
        umask(mask);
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

// Whether another process of the user gets the lock of `folder` (-1: the child failed).
int AcquiredBy(const std::string& folder, uid_t user)
{
    const pid_t child = fork();
    if (child == 0) {
        BecomeUser(user);
        plat::SetProgramFolder(folder);
        _exit(plat::InstanceLock::TryAcquire() ? 1 : 0);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) > 1)
        return -1;
    return WEXITSTATUS(status);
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
// from starting by it; each says on stderr that it runs unlocked.
TEST(PlatformInstanceLock, NoLockToBeMadeKeepsNoCopyFromStarting)
{
    const ProgramFolderReset reset;
    TempDir dir;
    for (const std::string& folder : {(dir.Path() / "missing").string(), dir.Str() + "/file"}) {
        std::ofstream(dir.Str() + "/file") << "x";
        plat::SetProgramFolder(folder);
        ::testing::internal::CaptureStderr();
        EXPECT_TRUE(plat::InstanceLock::TryAcquire()) << folder;
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("the program folder " + folder + " cannot be locked"), std::string::npos) << said;
        EXPECT_NE(said.find("runs without keeping a second one out"), std::string::npos) << said;
    }
}

// A folder one may enter and write but not list (mode 0300), as an unprivileged user (root
// opens any folder): the first copy holds it by the lock file inside, the next is kept out
// until the first ends, and the folder is then free again.
TEST(PlatformInstanceLock, AFolderThatCannotBeListedIsHeldByALockFileInside)
{
    const ProgramFolderReset reset;
    TempDir dir;
    const uid_t user = geteuid() == 0 ? kNobody : uid_t(-1);
    const fs::path folder = dir.Path() / "prog";
    fs::create_directories(folder);
    if (user != uid_t(-1)) {
        // The user must reach the folder through the test's own folders.
        for (fs::path p = folder.parent_path(); p != p.root_path() && p.string().rfind("/tmp", 0) == 0;
             p = p.parent_path())
            chmod(p.c_str(), 0711);
        ASSERT_EQ(chown(folder.c_str(), user, user), 0);
    }
    chmod(folder.c_str(), 0300);
    const pid_t holder = StartHolder(folder.string(), user);
    ASSERT_GT(holder, 0);
    EXPECT_EQ(AcquiredBy(folder.string(), user), 0) << "a second copy runs beside the first";
    EndHolder(holder);
    EXPECT_EQ(AcquiredBy(folder.string(), user), 1);
    chmod(folder.c_str(), 0700);
    EXPECT_TRUE(fs::exists(folder / plat::InstanceLock::kLockFileName));
}

// Whatever keeps the folder itself from being locked (it cannot be opened; the file system
// has no folder locks; it fails), the lock file holds it: no error lets two copies run.
TEST(PlatformInstanceLock, AnyFailureToLockTheFolderFallsBackToTheLockFile)
{
    const ProgramFolderReset reset;
    struct FaultsReset {
        ~FaultsReset() { plat::FileFaults::Reset(); }
    } faultsReset;
    for (const int error : {EACCES, ENOLCK, EIO}) {
        TempDir dir;
        const std::string folder = dir.Str();
        plat::FileFaults::ScriptFolderLockFailure(folder, error);
        const pid_t holder = StartHolder(folder);
        ASSERT_GT(holder, 0) << error;
        EXPECT_TRUE(dir.Exists(plat::InstanceLock::kLockFileName)) << error;
        plat::SetProgramFolder(folder);
        EXPECT_FALSE(plat::InstanceLock::TryAcquire()) << error;
        // A copy that can lock the folder itself is kept out by the file all the same.
        plat::FileFaults::Reset();
        EXPECT_FALSE(plat::InstanceLock::TryAcquire()) << error;
        EndHolder(holder);
        EXPECT_TRUE(plat::InstanceLock::TryAcquire()) << error;
        plat::SetProgramFolder((dir.Path() / "missing").string());
        ::testing::internal::CaptureStderr();
        EXPECT_TRUE(plat::InstanceLock::TryAcquire());
        ::testing::internal::GetCapturedStderr();
    }
}

namespace {

constexpr uid_t kRoot = 0, kOther = 65533;  // another unprivileged user

// The users can reach the folder through the test's own folders; the folder is nobody's.
void OpenTheWayTo(const fs::path& folder)
{
    for (fs::path p = folder.parent_path(); p != p.root_path() && p.string().rfind("/tmp", 0) == 0;
         p = p.parent_path())
        chmod(p.c_str(), 0711);
    ASSERT_EQ(chown(folder.c_str(), kNobody, kNobody), 0);
}

// How two copies come to one folder: who starts them, the folder's mode at each start, and
// what lies where the lock file goes before the first.
struct Pairing {
    const char* name;
    uid_t first;
    mode_t firstMode;
    mode_t firstMask;
    uid_t second;
    mode_t secondMode;
    std::function<void(const fs::path& folder, const fs::path& outside)> before;
};

void NothingBefore(const fs::path&, const fs::path&) {}

// A lock file that only its owner, root, may open.
void RootsPrivateLockFile(const fs::path& folder, const fs::path&)
{
    const fs::path file = folder / plat::InstanceLock::kLockFileName;
    std::ofstream(file) << "";
    chmod(file.c_str(), 0600);
}

// A lock file that can be read but not written.
void ReadOnlyLockFile(const fs::path& folder, const fs::path&)
{
    const fs::path file = folder / plat::InstanceLock::kLockFileName;
    std::ofstream(file) << "";
    chmod(file.c_str(), 0444);
}

// A link where the lock file goes, to a file that is not there yet in a folder anyone may write.
void LinkedLockFile(const fs::path& folder, const fs::path& outside)
{
    chmod(outside.c_str(), 0777);
    fs::create_directory_symlink(outside / "made", folder / plat::InstanceLock::kLockFileName);
}

const Pairing kPairings[] = {
    {"one user, the folder made unlistable between the starts", kNobody, 0755, 022, kNobody, 0333, NothingBefore},
    {"one user, the folder made listable between the starts", kNobody, 0333, 022, kNobody, 0755, NothingBefore},
    {"one user, the folder made unwritable between the starts", kNobody, 0755, 022, kNobody, 0555, NothingBefore},
    {"two users on a folder both may write but not list", kNobody, 0333, 022, kOther, 0333, NothingBefore},
    {"two users, the first under a umask that keeps others out", kNobody, 0333, 077, kOther, 0333, NothingBefore},
    {"two users, the second with a listable folder", kOther, 0333, 022, kNobody, 0755, NothingBefore},
    {"root, then the owner of a folder it may not list", kRoot, 0300, 022, kNobody, 0300, NothingBefore},
    {"the owner of a folder it may not list, then root", kNobody, 0300, 022, kRoot, 0300, NothingBefore},
    {"a lock file only root may open", kNobody, 0755, 022, kRoot, 0755, RootsPrivateLockFile},
    {"a lock file that cannot be written", kNobody, 0333, 022, kOther, 0333, ReadOnlyLockFile},
    {"a link where the lock file goes", kNobody, 0755, 022, kNobody, 0755, LinkedLockFile},
};

}  // namespace

// Two copies of one user, of two users, or one started after the folder's mode changed: the
// second is kept out while the first runs, whatever each may do with the folder, and gets
// the folder once the first has ended. Nothing is made through a link.
TEST(PlatformInstanceLock, CopiesThatMayDoDifferentThingsWithTheFolderMeetOnOneLock)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root: the copies run as other users, which only root can start";
    const ProgramFolderReset reset;
    for (const Pairing& pairing : kPairings) {
        SCOPED_TRACE(pairing.name);
        TempDir dir;
        const fs::path folder = dir.Path() / "prog", outside = dir.Path() / "outside";
        fs::create_directories(folder);
        fs::create_directories(outside);
        OpenTheWayTo(folder);
        pairing.before(folder, outside);
        chmod(folder.c_str(), pairing.firstMode);
        const pid_t holder = StartHolder(folder.string(), pairing.first, pairing.firstMask);
        ASSERT_GT(holder, 0);
        chmod(folder.c_str(), pairing.secondMode);
        EXPECT_EQ(AcquiredBy(folder.string(), pairing.second), 0) << "a second copy runs beside the first";
        EndHolder(holder);
        EXPECT_EQ(AcquiredBy(folder.string(), pairing.second), 1);
        EXPECT_FALSE(fs::exists(outside / "made"));
        chmod(folder.c_str(), 0755);
    }
}
