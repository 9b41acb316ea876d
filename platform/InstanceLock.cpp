#include "InstanceLock.h"

#include "PlatformFileFaults.h"
#include "PlatformPaths.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

namespace plat {

namespace {

// The folder this process holds. Closed on exec: a program the reader starts (the updater)
// does not inherit it.
struct Held {
    std::mutex mutex;
    std::string folder;
    int folderFd = -1;
    int fileFd = -1;
    bool unlocked = false;  // the folder could not be locked; said once

    bool Holds(const std::string& f) const { return folder == f && (folderFd >= 0 || fileFd >= 0 || unlocked); }
    void Release()
    {
        for (int* fd : {&folderFd, &fileFd}) {
            if (*fd >= 0)
                close(*fd);
            *fd = -1;
        }
        unlocked = false;
        folder.clear();
    }
    ~Held() { Release(); }
};

Held& State()
{
    static Held held;
    return held;
}

enum class Outcome { Held, Busy, Failed };

struct Attempt {
    Outcome outcome;
    int fd;
    int error;
};

Attempt Failed(int error)
{
    return Attempt{Outcome::Failed, -1, error};
}

// The folder itself: it only needs to be opened, not written.
Attempt LockFolder(const std::string& folder)
{
    if (const int scripted = FileFaults::FolderLockFailure(folder))
        return Failed(scripted);
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return Failed(errno);
    int locked;
    while ((locked = flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (locked == 0)
        return Attempt{Outcome::Held, fd, 0};
    const int error = errno;
    close(fd);
    return error == EWOULDBLOCK ? Attempt{Outcome::Busy, -1, error} : Failed(error);
}

// A record lock on a file inside: it needs the folder entered and written, not listed, and
// record locks work where folder locks may not. The file is never removed: a copy waiting on
// the old file and one that made a new one would both hold "the" lock.
Attempt LockFileInside(const std::string& folder, bool create)
{
    const std::string path = folder + "/" + InstanceLock::kLockFileName;
    const int fd = open(path.c_str(), O_RDWR | O_CLOEXEC | (create ? O_CREAT : 0), 0666);
    if (fd < 0)
        return Failed(errno);
    struct flock whole{};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    int locked;
    while ((locked = fcntl(fd, F_SETLK, &whole)) != 0 && errno == EINTR) {
    }
    if (locked == 0)
        return Attempt{Outcome::Held, fd, 0};
    const int error = errno;
    close(fd);
    return error == EACCES || error == EAGAIN ? Attempt{Outcome::Busy, -1, error} : Failed(error);
}

void SayUnlocked(const std::string& folder, int folderError, int fileError)
{
    std::fprintf(stderr,
                 "Quillora: the program folder %s cannot be locked (%s; its lock file %s: %s); this reader runs "
                 "without keeping a second one out of it.\n",
                 folder.c_str(), std::strerror(folderError), InstanceLock::kLockFileName, std::strerror(fileError));
}

}  // namespace

bool InstanceLock::TryAcquire()
{
    const std::string folder = ProgramFolderHost();
    Held& held = State();
    std::lock_guard<std::mutex> lock(held.mutex);
    if (held.Holds(folder))
        return true;
    // Only a test moves the program folder while a process runs.
    held.Release();
    const Attempt itself = LockFolder(folder);
    if (itself.outcome == Outcome::Busy)
        return false;
    // A copy that could not lock the folder itself holds the file inside; where the file is
    // there, a copy that locked the folder holds the file as well.
    const Attempt inside = LockFileInside(folder, itself.outcome == Outcome::Failed);
    if (inside.outcome == Outcome::Busy) {
        if (itself.fd >= 0)
            close(itself.fd);
        return false;
    }
    held.folder = folder;
    held.folderFd = itself.fd;
    held.fileFd = inside.fd;
    held.unlocked = itself.outcome == Outcome::Failed && inside.outcome == Outcome::Failed;
    if (held.unlocked)
        SayUnlocked(folder, itself.error, inside.error);
    return true;
}

}  // namespace plat
