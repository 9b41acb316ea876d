// Scripted faults of the host's file system, for tests of the storage-card cases:
// a folder that reports a chosen amount of free space (or fails to report it), and a
// folder where every change fails as on a write-protected card. Folders are host
// paths; a rule covers the folder and everything below it.
#pragma once

#include <cstdint>
#include <string>

namespace plat {

class FileFaults {
public:
    static void ScriptFreeSpace(const std::string& hostFolder, uint64_t bytes);
    static void ScriptFreeSpaceFailure(const std::string& hostFolder);
    static void ScriptReadOnly(const std::string& hostFolder);
    static void Reset();

    // Used by the file calls. FreeSpaceOverride answers true when a rule covers the
    // path; then *failed says whether the query fails, else *bytes holds the amount.
    static bool FreeSpaceOverride(const std::string& hostPath, bool* failed, uint64_t* bytes);
    static bool IsReadOnly(const std::string& hostPath);
};

}  // namespace plat
