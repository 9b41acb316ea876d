#include "InstanceLock.h"

#include "PlatformPaths.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <mutex>

namespace plat {

namespace {

// The lock this process holds. A clean end removes the file while still holding the lock,
// so the next copy makes a new one; a file left by a killed copy is simply locked again.
struct Held {
    std::mutex mutex;
    std::string path;
    int fd = -1;
    pid_t owner = 0;

    void Release()
    {
        if (fd < 0)
            return;
        // A forked child shares the lock but does not own the file.
        if (owner == getpid())
            unlink(path.c_str());
        close(fd);
        fd = -1;
        path.clear();
    }
    ~Held() { Release(); }
};

Held& State()
{
    static Held held;
    return held;
}

std::string Hex(uint64_t v)
{
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
    return text;
}

// FNV-1a: the folder's path is too long for a file name of its own.
uint64_t Hash(const std::string& text)
{
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

// The open, locked lock file; -1 when there is none, with *busy set when another process
// holds it (clear when the file cannot be made or locked at all).
int LockFile(const std::string& path, bool* busy)
{
    *busy = false;
    // A holder that ends removes the file after another copy opened it: that copy then holds
    // a lock on a file nobody else finds, so it tries again on the file that is there now.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0)
            return -1;
        int locked;
        while ((locked = flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
        }
        if (locked != 0) {
            *busy = errno == EWOULDBLOCK;
            close(fd);
            return -1;
        }
        struct stat held, named;
        if (fstat(fd, &held) == 0 && stat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
            held.st_ino == named.st_ino)
            return fd;
        close(fd);
    }
    *busy = true;
    return -1;
}

}  // namespace

std::string InstanceLock::PathFor(const std::string& program)
{
    std::error_code ec;
    std::filesystem::path folder = std::filesystem::weakly_canonical(ProgramFolderHost(), ec);
    if (ec)
        folder = ProgramFolderHost();
    return UserRuntimeFolder() + "/locks/" + program + "-" + Hex(Hash(folder.string())) + ".lock";
}

bool InstanceLock::TryAcquire(const std::string& program)
{
    const std::string path = PathFor(program);
    Held& held = State();
    std::lock_guard<std::mutex> lock(held.mutex);
    if (held.fd >= 0 && held.path == path)
        return true;
    // Only a test moves the program folder while a process runs.
    held.Release();
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::filesystem::create_directories(folder, ec);
    chmod(folder.c_str(), 0700);
    bool busy = false;
    const int fd = LockFile(path, &busy);
    if (fd < 0)
        // Where no lock can be made (a run-time folder that cannot be written) no other copy
        // holds one either: the caller's own check of a running copy decides alone.
        return !busy;
    held.fd = fd;
    held.path = path;
    held.owner = getpid();
    return true;
}

}  // namespace plat
