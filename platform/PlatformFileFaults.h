// Scripted faults of the host's file system, for tests of the storage cases: a folder
// that reports a chosen amount of free space (or fails to report it), a folder where
// every change fails as on a write-protected card, and a folder whose medium fills up.
// Folders are host paths; a rule covers the folder and everything below it.
#pragma once

#include <cstdint>
#include <string>

namespace plat {

class FileFaults {
public:
    static void ScriptFreeSpace(const std::string& hostFolder, uint64_t bytes);
    static void ScriptFreeSpaceFailure(const std::string& hostFolder);
    static void ScriptReadOnly(const std::string& hostFolder);
    // Writes of files in the folder take `room` bytes more in all; a write that needs more
    // is cut there and fails as on a full medium, until the rule is reset.
    static void ScriptFull(const std::string& hostFolder, uint64_t room);
    // Locking the folder itself fails with the error (EACCES: a folder one may enter and
    // write but not list, which permission bits cannot make for root; ENOLCK: a file system
    // without such locks). Only that folder, not what lies in it.
    static void ScriptFolderLockFailure(const std::string& hostFolder, int error);
    static void Reset();

    // Used by the file calls. FreeSpaceOverride answers true when a rule covers the
    // path; then *failed says whether the query fails, else *bytes holds the amount.
    static bool FreeSpaceOverride(const std::string& hostPath, bool* failed, uint64_t* bytes);
    static bool IsReadOnly(const std::string& hostPath);
    // How many of `count` bytes a write to the file may write (count without a rule); the
    // room of the rule shrinks by that.
    static uint32_t TakeWriteRoom(const std::string& hostPath, uint32_t count);
    // The error scripted for locking the folder, 0 for none.
    static int FolderLockFailure(const std::string& hostFolder);
};

}  // namespace plat
