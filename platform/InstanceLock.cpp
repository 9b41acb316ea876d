#include "InstanceLock.h"

#include "PlatformPaths.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <string>

namespace plat {

namespace {

// The folder this process holds. Closed on exec: a program the reader starts (the updater)
// does not inherit it.
struct Held {
    std::mutex mutex;
    std::string folder;
    int fd = -1;

    void Release()
    {
        if (fd >= 0)
            close(fd);
        fd = -1;
        folder.clear();
    }
    ~Held() { Release(); }
};

Held& State()
{
    static Held held;
    return held;
}

}  // namespace

bool InstanceLock::TryAcquire()
{
    const std::string folder = ProgramFolderHost();
    Held& held = State();
    std::lock_guard<std::mutex> lock(held.mutex);
    if (held.fd >= 0 && held.folder == folder)
        return true;
    // Only a test moves the program folder while a process runs.
    held.Release();
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return true;
    int locked;
    while ((locked = flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (locked != 0) {
        const bool busy = errno == EWOULDBLOCK;
        close(fd);
        return !busy;
    }
    held.fd = fd;
    held.folder = folder;
    return true;
}

}  // namespace plat
