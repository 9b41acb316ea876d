#include "InstanceLock.h"

#include "PlatformFileFaults.h"
#include "PlatformPaths.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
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
    bool unlocked = false;  // neither lock could be had; said once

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

// Takes the lock on an open file or folder; closes it again unless the lock is held.
Attempt LockOpened(int fd)
{
    int locked;
    while ((locked = flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (locked == 0)
        return Attempt{Outcome::Held, fd, 0};
    const int error = errno;
    close(fd);
    return error == EWOULDBLOCK ? Attempt{Outcome::Busy, -1, error} : Failed(error);
}

// The folder itself: it only needs to be opened, not written.
Attempt LockFolder(const std::string& folder)
{
    if (const int scripted = FileFaults::FolderLockFailure(folder))
        return Failed(scripted);
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    return fd < 0 ? Failed(errno) : LockOpened(fd);
}

// The lock file, made when missing, else opened as this user may; never through a link (what
// it points to is not the reader's), and never anything but a plain file (a pipe of that name
// would hold the open up).
int OpenLockFile(const std::string& path)
{
    constexpr int kFlags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
    int fd = open(path.c_str(), O_RDWR | O_CREAT | kFlags, 0644);
    if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS)) {
        const int refused = errno;
        fd = open(path.c_str(), O_RDONLY | kFlags);
        // Not there, and it could not be made: say why it could not.
        if (fd < 0 && errno == ENOENT)
            errno = refused;
    }
    if (fd < 0)
        return -1;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        errno = EINVAL;
        return -1;
    }
    // Whoever made it (under whatever umask) lets every user of the folder open it to lock it.
    if (st.st_uid == geteuid() && (st.st_mode & 0444) != 0444)
        fchmod(fd, (st.st_mode & 07777) | 0444);
    return fd;
}

Attempt LockFileInside(const std::string& folder)
{
    const int fd = OpenLockFile(folder + "/" + InstanceLock::kLockFileName);
    return fd < 0 ? Failed(errno) : LockOpened(fd);
}

void SayUnlocked(const std::string& folder, int fileError, int folderError)
{
    std::fprintf(stderr,
                 "Quillora: the program folder %s cannot be locked (its lock file %s: %s; the folder: %s); this "
                 "reader runs without keeping a second one out of it.\n",
                 folder.c_str(), InstanceLock::kLockFileName, std::strerror(fileError), std::strerror(folderError));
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
    // Every lock this reader can take: a reader that can take only one of them still meets
    // every other reader that can take that one.
    const Attempt file = LockFileInside(folder);
    if (file.outcome == Outcome::Busy)
        return false;
    const Attempt itself = LockFolder(folder);
    if (itself.outcome == Outcome::Busy) {
        if (file.fd >= 0)
            close(file.fd);
        return false;
    }
    held.folder = folder;
    held.folderFd = itself.fd;
    held.fileFd = file.fd;
    held.unlocked = itself.outcome == Outcome::Failed && file.outcome == Outcome::Failed;
    if (held.unlocked)
        SayUnlocked(folder, file.error, itself.error);
    return true;
}

}  // namespace plat
