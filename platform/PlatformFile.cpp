/*
 * Opens host files with the phone's open and share modes. The sharing rules are kept in this
 * process by registering each open with OpenFiles. Open turns the mode and share values into
 * access bits and create and truncate choices, maps the path, and then checks the file under the
 * OpenFiles mutex. Reads and writes loop until the count is done, and writes are capped by any
 * scripted full-disk room. Host errors that belong to the storage are recorded per thread, so that
 * callers can ask LastStorageFault after a failed change.
 */
#include "PlatformFile.h"

#include "PlatformFileFaults.h"
#include "PlatformOpenFiles.h"
#include "PlatformPaths.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

namespace {

struct ModeInfo {
    unsigned access;
    bool create;    // creates the file when missing
    bool truncate;  // empties an existing file
};

// An unknown mode returns false and leaves info untouched; for example kOpenAlwaysRead gives read
// access, create, and no truncate.
bool DescribeMode(int mode, ModeInfo* info)
{
    switch (mode) {
    case kCreateAlwaysWrite: *info = {kAccessWrite, true, true}; return true;
    case kOpenExistingRead: *info = {kAccessRead, false, false}; return true;
    case kOpenExistingWrite: *info = {kAccessWrite, false, false}; return true;
    case kOpenExistingReadWrite: *info = {kAccessRead | kAccessWrite, false, false}; return true;
    case kOpenAlwaysRead: *info = {kAccessRead, true, false}; return true;
    case kOpenAlwaysWrite: *info = {kAccessWrite, true, false}; return true;
    case kOpenAlwaysReadWrite: *info = {kAccessRead | kAccessWrite, true, false}; return true;
    default: return false;
    }
}

bool DescribeShare(int share, unsigned* allowed)
{
    switch (share) {
    case kShareRead: *allowed = kAccessRead; return true;
    case kShareWrite: *allowed = kAccessWrite; return true;
    case kShareReadWrite: *allowed = kAccessRead | kAccessWrite; return true;
    case kShareNone: *allowed = 0; return true;
    default: return false;
    }
}

// O_TRUNC is never set here, because Open truncates with ftruncate only after the sharing check
// has passed on the opened descriptor.
int HostFlags(const ModeInfo& info)
{
    int flags = O_CLOEXEC;
    if (info.access == (kAccessRead | kAccessWrite))
        flags |= O_RDWR;
    else if (info.access == kAccessWrite)
        flags |= O_WRONLY;
    else
        flags |= O_RDONLY;
    if (info.create)
        flags |= O_CREAT;
    return flags;
}

LocalTime FromTimestamp(const statx_timestamp& ts)
{
    return LocalTimeFromHost(ts.tv_sec, ts.tv_nsec);
}

// Because this is thread_local, each thread sees the fault of its own calls. Only NoteStorageFault
// sets it, and a later success does not reset it; only ClearStorageFault does.
thread_local StorageFault t_storageFault = StorageFault::None;

}  // namespace

StorageFault LastStorageFault()
{
    return t_storageFault;
}

void ClearStorageFault()
{
    t_storageFault = StorageFault::None;
}

// Errors outside these five, such as ENOENT, leave the recorded fault as it was.
void NoteStorageFault(int hostError)
{
    switch (hostError) {
    case ENOSPC:
    case EDQUOT: t_storageFault = StorageFault::Full; break;
    case EROFS:
    case EACCES:
    case EPERM: t_storageFault = StorageFault::Locked; break;
    default: break;
    }
}

bool FileHandle::Open(const char16_t* path, int mode, int share)
{
    ModeInfo info;
    unsigned allowed;
    // A handle that is already open is refused, and mode and share are checked before any path
    // mapping or host call.
    if (m_fd >= 0 || !DescribeMode(mode, &info) || !DescribeShare(share, &allowed))
        return false;
    std::string host;
    if (!MapPath(path, &host))
        return false;

    // The lock is held from the stat through OpenFiles::Add, so two opens in this process cannot
    // both pass the sharing check before either is registered.
    std::lock_guard<std::mutex> lock(OpenFiles::Mutex());
    struct stat st;
    bool exists = stat(host.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode))
        return false;
    if (!exists && !info.create)
        return false;
    // Creating a missing file counts as a change even for a read mode; kOpenAlwaysRead on a
    // missing file in a scripted read-only folder fails with Locked.
    if ((info.access & kAccessWrite || !exists) && FileFaults::IsReadOnly(host)) {
        NoteStorageFault(EROFS);
        return false;
    }
    // Check sharing before the open, which may already empty the file.
    if (exists && OpenFiles::Conflicts({st.st_dev, st.st_ino}, info.access, allowed))
        return false;

    int fd = open(host.c_str(), HostFlags(info), 0644);
    if (fd < 0) {
        NoteStorageFault(errno);
        return false;
    }
    // The check is repeated by the descriptor's own device and inode, since the open may have
    // created the file or met a different one than the stat saw. Truncation comes only after this
    // check, so a refused open never empties a file that another handle shares.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        OpenFiles::Conflicts({st.st_dev, st.st_ino}, info.access, allowed) ||
        (info.truncate && ftruncate(fd, 0) != 0)) {
        close(fd);
        return false;
    }
    m_fd = fd;
    // Close hands this ticket back to OpenFiles::Remove to end the registration.
    m_ticket = OpenFiles::Add({st.st_dev, st.st_ino}, info.access, allowed);
    m_host = host;
    return true;
}

bool FileHandle::Close()
{
    if (m_fd < 0)
        return false;
    // The registration ends and the descriptor is given up before the result of close is known, so
    // a failing close still leaves the handle closed.
    OpenFiles::Remove(m_ticket);
    const bool closed = close(m_fd) == 0;
    m_fd = -1;
    m_ticket = 0;
    m_host.clear();
    return closed;
}

bool FileHandle::Read(void* buffer, uint32_t count, uint32_t* done)
{
    return ReadFrom(buffer, count, done, nullptr);
}

bool FileHandle::ReadAt(uint64_t offset, void* buffer, uint32_t count, uint32_t* done)
{
    return ReadFrom(buffer, count, done, &offset);
}

bool FileHandle::ReadFrom(void* buffer, uint32_t count, uint32_t* done, const uint64_t* offset)
{
    *done = 0;
    if (m_fd < 0)
        return false;
    char* p = static_cast<char*>(buffer);
    // Short transfers keep looping, and a zero read means end of file, which still returns true.
    // Asking for 100 bytes with 40 left gives done 40 and true.
    while (*done < count) {
        const uint32_t left = count - *done;
        // The offset moves on by done on each pass, so pread keeps filling at the right place
        // without touching the position.
        ssize_t n = offset ? pread(m_fd, p + *done, left, static_cast<off_t>(*offset + *done))
                           : read(m_fd, p + *done, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            break;
        *done += static_cast<uint32_t>(n);
    }
    return true;
}

bool FileHandle::Write(const void* buffer, uint32_t count, uint32_t* done)
{
    return WriteFrom(buffer, count, done, nullptr);
}

bool FileHandle::WriteAt(uint64_t offset, const void* buffer, uint32_t count, uint32_t* done)
{
    return WriteFrom(buffer, count, done, &offset);
}

bool FileHandle::WriteFrom(const void* buffer, uint32_t count, uint32_t* done, const uint64_t* offset)
{
    *done = 0;
    if (m_fd < 0)
        return false;
    const char* p = static_cast<const char*>(buffer);
    // A scripted full disk takes what room is left, then refuses the rest as the host does.
    const uint32_t room = FileFaults::TakeWriteRoom(m_host, count);
    while (*done < room) {
        const uint32_t left = room - *done;
        ssize_t n = offset ? pwrite(m_fd, p + *done, left, static_cast<off_t>(*offset + *done))
                           : write(m_fd, p + *done, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A write that moves nothing without an error has met a full medium.
            NoteStorageFault(n < 0 ? errno : ENOSPC);
            return false;
        }
        *done += static_cast<uint32_t>(n);
    }
    if (room < count) {
        NoteStorageFault(ENOSPC);
        return false;
    }
    return true;
}

bool FileHandle::SetSize(uint64_t size)
{
    if (m_fd < 0)
        return false;
    if (ftruncate(m_fd, static_cast<off_t>(size)) == 0)
        return true;
    NoteStorageFault(errno);
    return false;
}

bool FileHandle::Seek(int64_t offset, SeekFrom from, uint64_t* position)
{
    if (m_fd < 0)
        return false;
    // Any value other than Begin or End is taken as relative to the current position.
    int whence = from == SeekFrom::Begin ? SEEK_SET : from == SeekFrom::End ? SEEK_END : SEEK_CUR;
    off_t at = lseek(m_fd, static_cast<off_t>(offset), whence);
    if (at < 0)
        return false;
    // position may be null when the caller only wants to move.
    if (position)
        *position = static_cast<uint64_t>(at);
    return true;
}

bool FileHandle::GetSize(uint64_t* size) const
{
    struct stat st;
    if (m_fd < 0 || fstat(m_fd, &st) != 0)
        return false;
    *size = static_cast<uint64_t>(st.st_size);
    return true;
}

bool FileHandle::Flush()
{
    // fsync pushes both the data and the metadata to the medium before it returns true.
    return m_fd >= 0 && fsync(m_fd) == 0;
}

bool FileHandle::GetTime(FileTimeKind kind, LocalTime* out) const
{
    struct statx sx;
    // An empty path with AT_EMPTY_PATH makes statx describe the open descriptor itself, so the
    // times follow the open file even if it was renamed.
    if (m_fd < 0 || statx(m_fd, "", AT_EMPTY_PATH, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0)
        return false;
    switch (kind) {
    case FileTimeKind::Creation:
        // Not every file system keeps a birth time; the last change stands in for it.
        *out = FromTimestamp((sx.stx_mask & STATX_BTIME) ? sx.stx_btime : sx.stx_ctime);
        break;
    case FileTimeKind::LastAccess: *out = FromTimestamp(sx.stx_atime); break;
    case FileTimeKind::LastWrite: *out = FromTimestamp(sx.stx_mtime); break;
    }
    return true;
}

}  // namespace plat
