// One running copy per program folder: the lock a running copy holds keeps the next one
// out, and a run-time folder where no lock can be made keeps no copy from starting.
#include "platform/InstanceLock.h"

#include "ScopedEnv.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

namespace {

// A process that takes the lock of `program`, says so on the pipe and waits to be killed.
pid_t StartHolder(const std::string& program)
{
    int ready[2];
    if (pipe(ready) != 0)
        return -1;
    const pid_t child = fork();
    if (child == 0) {
        close(ready[0]);
        const char held = plat::InstanceLock::TryAcquire(program) ? 'y' : 'n';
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

}  // namespace

TEST(PlatformInstanceLock, ARunningCopyKeepsTheNextOutUntilItEnds)
{
    TempDir dir;
    const ScopedEnv runtime("XDG_RUNTIME_DIR", dir.Str());
    const pid_t holder = StartHolder("locktest-held");
    ASSERT_GT(holder, 0);
    EXPECT_FALSE(plat::InstanceLock::TryAcquire("locktest-held"));
    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
    EXPECT_TRUE(plat::InstanceLock::TryAcquire("locktest-held"));
}

// A run-time folder that cannot be made (here a file stands where it should be): no copy
// can hold a lock there, so none is kept from starting by it.
TEST(PlatformInstanceLock, NoLockToBeMadeKeepsNoCopyFromStarting)
{
    TempDir dir;
    std::ofstream(dir.Str() + "/file") << "x";
    const ScopedEnv runtime("XDG_RUNTIME_DIR", dir.Str() + "/file");
    EXPECT_TRUE(plat::InstanceLock::TryAcquire("locktest-nowhere"));
}
