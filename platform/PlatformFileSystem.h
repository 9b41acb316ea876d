// Folder-level file calls in the phone's shape: find-first/next over a folder with a
// wildcard pattern, free space, move, delete, make and remove folders. Paths are the
// program's UTF-16 paths (see PlatformPaths.h).
#pragma once

#include "PlatformClock.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

struct FindEntry {
    std::u16string name;
    bool isFolder = false;
    // A link is reported as itself, never as what it points to (isFolder false, size 0):
    // a walk that enters folders or deletes files goes no further through it, so nothing
    // outside the folders walked is touched by way of a link.
    bool isLink = false;
    uint64_t size = 0;
};

// Walks the entries of one folder that match a pattern such as "*.*" or "*.hmag"
// ('*' any run, '?' one unit, letters compared without case; "*.*" matches every
// name, with or without a dot). "." and ".." are never reported; links are, as links.
class FindFiles {
public:
    // pattern: folder + '\' + wildcard. False when the folder cannot be read or
    // nothing matches.
    bool First(const char16_t* pattern, FindEntry* out);
    bool Next(FindEntry* out);
    void Close();

private:
    std::vector<FindEntry> m_entries;
    size_t m_next = 0;
};

enum class MakeFolderResult { Created, AlreadyExists, Failed };

// Bytes on the folder's volume that the caller may use; false when the query fails.
bool GetFreeSpace(const char16_t* folder, uint64_t* available);
// Fails when the target exists or the source is held open by this process.
bool MoveFile(const char16_t* from, const char16_t* to);
// Renames a file over another in one step (the target need not exist), so that anyone
// opening the target finds the old file or the new one, never neither; fails while this
// process holds the source open.
bool ReplaceFile(const char16_t* from, const char16_t* to);
// True when the path names a link itself (whatever it points to, or nothing).
bool IsLink(const char16_t* path);
// Deletes a file (never a folder); fails while this process holds it open.
bool DeleteFile(const char16_t* path);
MakeFolderResult MakeFolder(const char16_t* path);
// Fails while the folder holds anything.
bool RemoveFolder(const char16_t* path);
// Sets a file's last write (and last access) time, given as local time.
bool SetLastWriteTime(const char16_t* path, const LocalTime& time);

}  // namespace plat
