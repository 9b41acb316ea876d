/*
 * Carries out folder listing, free-space queries, moves and renames, deletes, folder creation and
 * removal, and setting write times on paths mapped to host paths. A listing reads the whole folder
 * at First and hands out entries through Next. Calls that change storage consult
 * FileFaults::IsReadOnly first, and those that rename or delete files also refuse a file open in
 * this process through OpenFiles.
 */
#include "PlatformFileSystem.h"

#include "PlatformFile.h"
#include "PlatformFileFaults.h"
#include "PlatformOpenFiles.h"
#include "PlatformPaths.h"
#include "PlatformText.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace plat {

namespace {

// Folds only ASCII letters, so other letters must match exactly.
char16_t Lower(char16_t c)
{
    return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

// '*' tries every remaining suffix, the empty one included, and '?' takes any one character.
// "a*.TXT" against "abc.txt" lets the star take "bc" before ".txt" matches case-insensitively.
bool Matches(const char16_t* pattern, const char16_t* name)
{
    if (*pattern == 0)
        return *name == 0;
    if (*pattern == u'*') {
        for (const char16_t* rest = name;; ++rest) {
            if (Matches(pattern + 1, rest))
                return true;
            if (*rest == 0)
                return false;
        }
    }
    if (*name == 0)
        return false;
    if (*pattern != u'?' && Lower(*pattern) != Lower(*name))
        return false;
    return Matches(pattern + 1, name + 1);
}

bool MatchesPattern(const std::u16string& pattern, const std::u16string& name)
{
    // "*.*" is short-circuited to match every name, names without a dot included.
    if (pattern == u"*.*" || pattern == u"*")
        return true;
    return Matches(pattern.c_str(), name.c_str());
}

// Copies a file to a new name on another volume, then removes the original.
bool CopyThenDelete(const std::string& from, const std::string& to)
{
    // The target is opened with O_EXCL, so an existing name is never overwritten. On any failure
    // the partial copy is removed, and the source is unlinked only after the copy has closed
    // cleanly.
    int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    struct stat st;
    int out = (fstat(in, &st) == 0 && S_ISREG(st.st_mode))
                  ? open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, st.st_mode & 0777)
                  : -1;
    bool ok = out >= 0;
    char buffer[65536];
    while (ok) {
        ssize_t n = read(in, buffer, sizeof(buffer));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        ok = write(out, buffer, static_cast<size_t>(n)) == n;
    }
    close(in);
    if (out >= 0 && close(out) != 0)
        ok = false;
    if (!ok) {
        if (out >= 0)
            unlink(to.c_str());
        return false;
    }
    return unlink(from.c_str()) == 0;
}

bool Exists(const std::string& host)
{
    struct stat st;
    return lstat(host.c_str(), &st) == 0;
}

}  // namespace

// Close drops any earlier results first. Without a backslash the pattern searches "." on the host
// side of the mapping.
bool FindFiles::First(const char16_t* pattern, FindEntry* out)
{
    Close();
    if (!pattern)
        return false;
    std::u16string full(pattern);
    // For "\\data\\*.txt" the folder is "\\data" and the wildcard is "*.txt".
    size_t slash = full.rfind(u'\\');
    // A pattern right under the root ("\\*") looks in the root.
    const std::u16string folder = slash == std::u16string::npos ? u"."
                                  : slash == 0                  ? u"\\"
                                                                : full.substr(0, slash);
    std::u16string wildcard = slash == std::u16string::npos ? full : full.substr(slash + 1);
    std::string host;
    if (!MapPath(folder.c_str(), &host))
        return false;
    DIR* dir = opendir(host.c_str());
    if (!dir)
        return false;
    while (dirent* e = readdir(dir)) {
        std::string name = e->d_name;
        if (name == "." || name == "..")
            continue;
        FindEntry entry;
        struct stat st;
        // Names that do not convert from UTF-8, or that vanish before lstat, are skipped. lstat
        // reports a link as a link rather than as its target.
        if (!Utf8ToUtf16(name, &entry.name) || lstat((host + "/" + name).c_str(), &st) != 0)
            continue;
        if (!MatchesPattern(wildcard, entry.name))
            continue;
        entry.isLink = S_ISLNK(st.st_mode);
        entry.isFolder = S_ISDIR(st.st_mode);
        // Folders, links and other non-regular entries report size 0.
        entry.size = S_ISREG(st.st_mode) ? static_cast<uint64_t>(st.st_size) : 0;
        m_entries.push_back(std::move(entry));
    }
    closedir(dir);
    return Next(out);
}

bool FindFiles::Next(FindEntry* out)
{
    if (m_next >= m_entries.size())
        return false;
    *out = m_entries[m_next++];
    return true;
}

void FindFiles::Close()
{
    m_entries.clear();
    m_next = 0;
}

bool GetFreeSpace(const char16_t* folder, uint64_t* available)
{
    std::string host;
    if (!MapPath(folder, &host))
        return false;
    bool failed = false;
    // A covering scripted rule wins over the host. A scripted failure returns false after writing
    // 0 into available.
    if (FileFaults::FreeSpaceOverride(host, &failed, available))
        return !failed;
    struct statvfs vfs;
    if (statvfs(host.c_str(), &vfs) != 0)
        return false;
    *available = static_cast<uint64_t>(vfs.f_bavail) * vfs.f_frsize;
    return true;
}

// Both host paths of a rename, when both map and neither lies where changes fail, and the
// source is there and not held open by this process.
static bool RenamePaths(const char16_t* from, const char16_t* to, std::string* hostFrom, std::string* hostTo)
{
    if (!MapPath(from, hostFrom) || !MapPath(to, hostTo))
        return false;
    if (FileFaults::IsReadOnly(*hostFrom) || FileFaults::IsReadOnly(*hostTo)) {
        NoteStorageFault(EROFS);
        return false;
    }
    return Exists(*hostFrom) && !OpenFiles::IsOpen(*hostFrom);
}

bool MoveFile(const char16_t* from, const char16_t* to)
{
    std::string hostFrom, hostTo;
    // An existing target, a dangling link included since Exists uses lstat, makes the move fail,
    // unlike ReplaceFile.
    if (!RenamePaths(from, to, &hostFrom, &hostTo) || Exists(hostTo))
        return false;
    if (rename(hostFrom.c_str(), hostTo.c_str()) == 0)
        return true;
    // rename cannot cross file systems; EXDEV falls back to copying and then deleting, and any
    // other error fails without noting a fault.
    return errno == EXDEV && CopyThenDelete(hostFrom, hostTo);
}

bool ReplaceFile(const char16_t* from, const char16_t* to)
{
    std::string hostFrom, hostTo;
    if (!RenamePaths(from, to, &hostFrom, &hostTo))
        return false;
    // rename replaces an existing target in one step.
    if (rename(hostFrom.c_str(), hostTo.c_str()) == 0)
        return true;
    NoteStorageFault(errno);
    return false;
}

bool IsLink(const char16_t* path)
{
    std::string host;
    struct stat st;
    return MapPath(path, &host) && lstat(host.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool DeleteFile(const char16_t* path)
{
    std::string host;
    struct stat st;
    // With lstat a link itself is deleted rather than its target, and folders are refused.
    if (!MapPath(path, &host) || lstat(host.c_str(), &st) != 0 || S_ISDIR(st.st_mode))
        return false;
    if (FileFaults::IsReadOnly(host) || OpenFiles::IsOpen(host))
        return false;
    return unlink(host.c_str()) == 0;
}

MakeFolderResult MakeFolder(const char16_t* path)
{
    std::string host;
    if (!MapPath(path, &host))
        return MakeFolderResult::Failed;
    // Trailing slashes are dropped so that stat and mkdir see the folder's own name.
    while (host.size() > 1 && host.back() == '/')
        host.pop_back();
    struct stat st;
    if (stat(host.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode) ? MakeFolderResult::AlreadyExists : MakeFolderResult::Failed;
    if (FileFaults::IsReadOnly(host) || mkdir(host.c_str(), 0755) != 0) {
        // A scripted read-only folder is reported as EROFS, which is Locked; otherwise mkdir's own
        // error decides.
        NoteStorageFault(FileFaults::IsReadOnly(host) ? EROFS : errno);
        return MakeFolderResult::Failed;
    }
    return MakeFolderResult::Created;
}

bool RemoveFolder(const char16_t* path)
{
    std::string host;
    if (!MapPath(path, &host) || FileFaults::IsReadOnly(host))
        return false;
    // rmdir removes only an empty folder, so a folder with contents fails.
    return rmdir(host.c_str()) == 0;
}

bool SetLastWriteTime(const char16_t* path, const LocalTime& time)
{
    std::string host;
    int64_t seconds;
    if (!MapPath(path, &host) || !HostFromLocalTime(time, &seconds))
        return false;
    timespec times[2];
    // The access and modification times are both set to the same whole second.
    times[0].tv_sec = static_cast<time_t>(seconds);
    times[0].tv_nsec = 0;
    times[1] = times[0];
    return utimensat(AT_FDCWD, host.c_str(), times, 0) == 0;
}

}  // namespace plat
