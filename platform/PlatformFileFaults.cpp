/*
 * Keeps scripted storage faults in one process-wide Rules object with four lists guarded by one
 * mutex. The object is built on first use, and building it reads QUILLORA_STORAGE_FAULT once. The
 * Script calls append rules, Reset empties every list, and the queries used by the file calls
 * match a rule when its folder covers the host path on a folder boundary.
 */
#include "PlatformFileFaults.h"

#include "PlatformEnv.h"
#include "PlatformPaths.h"

#include <cstdlib>
#include <mutex>
#include <sstream>
#include <vector>

namespace plat {

namespace {

// When fails is set, the free-space query fails and bytes is not used.
struct FreeSpaceRule {
    std::string folder;
    bool fails;
    uint64_t bytes;
};

// room shrinks as TakeWriteRoom hands out bytes and never grows again.
struct FullRule {
    std::string folder;
    uint64_t room;
};

struct LockRule {
    std::string folder;
    int error;
};

// Drops trailing slashes but keeps a lone "/", so "/a/b//" becomes "/a/b" and the root stays "/".
std::string Trimmed(std::string folder)
{
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

struct Rules {
    // Runs only once, on the first State call, so the environment's rule is not read again after
    // Reset clears it.
    Rules() { FromEnvironment(); }

    // A program started by a test: QUILLORA_STORAGE_FAULT is "readonly FOLDER" or
    // "full ROOM FOLDER", the folder relative to the program folder ("." for itself).
    void FromEnvironment()
    {
        std::string value;
        if (!ReadEnvSetting("QUILLORA_STORAGE_FAULT", &value))
            return;
        std::istringstream words(value);
        std::string kind, folder;
        uint64_t room = 0;
        // Malformed text adds no rule; a kind other than "readonly" or "full" is parsed and then
        // ignored. For example, "full 4096 data" gives a full rule of 4096 bytes on the data
        // folder under the program folder.
        if (!(words >> kind) || (kind == "full" && !(words >> room)) || !(words >> folder))
            return;
        const std::string host = Trimmed(ProgramFolderHost() + (folder == "." ? "" : "/" + folder));
        if (kind == "readonly")
            readOnly.push_back(host);
        else if (kind == "full")
            full.push_back({host, room});
    }

    std::mutex mutex;
    std::vector<FreeSpaceRule> freeSpace;
    std::vector<std::string> readOnly;
    std::vector<FullRule> full;
    std::vector<LockRule> folderLock;
};

Rules& State()
{
    // A function-local static is built once, even when the first calls race from several threads.
    static Rules rules;
    return rules;
}

// The match must end at a separator: "/a/b" covers "/a/b" and "/a/b/c" but not "/a/bc", and "/"
// covers every absolute path.
bool Covers(const std::string& folder, const std::string& path)
{
    if (path.compare(0, folder.size(), folder) != 0)
        return false;
    return path.size() == folder.size() || path[folder.size()] == '/' || folder == "/";
}

void AddFreeSpaceRule(const std::string& hostFolder, bool fails, uint64_t bytes)
{
    Rules& r = State();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.freeSpace.push_back({Trimmed(hostFolder), fails, bytes});
}

}  // namespace

void FileFaults::ScriptFreeSpace(const std::string& hostFolder, uint64_t bytes)
{
    AddFreeSpaceRule(hostFolder, false, bytes);
}

void FileFaults::ScriptFreeSpaceFailure(const std::string& hostFolder)
{
    AddFreeSpaceRule(hostFolder, true, 0);
}

void FileFaults::ScriptReadOnly(const std::string& hostFolder)
{
    Rules& r = State();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.readOnly.push_back(Trimmed(hostFolder));
}

void FileFaults::ScriptFull(const std::string& hostFolder, uint64_t room)
{
    Rules& r = State();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.full.push_back({Trimmed(hostFolder), room});
}

void FileFaults::ScriptFolderLockFailure(const std::string& hostFolder, int error)
{
    Rules& r = State();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.folderLock.push_back({Trimmed(hostFolder), error});
}

void FileFaults::Reset()
{
    Rules& r = State();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.freeSpace.clear();
    r.readOnly.clear();
    r.full.clear();
    r.folderLock.clear();
}

bool FileFaults::FreeSpaceOverride(const std::string& hostPath, bool* failed, uint64_t* bytes)
{
    Rules& r = State();
    std::lock_guard<std::mutex> lock(r.mutex);
    // The closest folder decides, so a test can script a card inside a scripted parent.
    const FreeSpaceRule* best = nullptr;
    for (const FreeSpaceRule& rule : r.freeSpace)
        if (Covers(rule.folder, hostPath) && (!best || rule.folder.size() >= best->folder.size()))
            best = &rule;
    if (!best)
        return false;
    *failed = best->fails;
    *bytes = best->bytes;
    return true;
}

bool FileFaults::IsReadOnly(const std::string& hostPath)
{
    Rules& r = State();
    std::lock_guard<std::mutex> lock(r.mutex);
    for (const std::string& folder : r.readOnly)
        if (Covers(folder, hostPath))
            return true;
    return false;
}

uint32_t FileFaults::TakeWriteRoom(const std::string& hostPath, uint32_t count)
{
    Rules& r = State();
    std::lock_guard<std::mutex> lock(r.mutex);
    for (FullRule& rule : r.full)
        if (!hostPath.empty() && Covers(rule.folder, hostPath)) {
            // The cast keeps every bit, because room is below count, which is itself a uint32_t.
            const uint32_t n = rule.room < count ? static_cast<uint32_t>(rule.room) : count;
            rule.room -= n;
            return n;
        }
    return count;
}

int FileFaults::FolderLockFailure(const std::string& hostFolder)
{
    Rules& r = State();
    std::lock_guard<std::mutex> lock(r.mutex);
    const std::string folder = Trimmed(hostFolder);
    // An exact folder match, not Covers, so only the folder itself fails and not the folders below
    // it.
    for (const LockRule& rule : r.folderLock)
        if (rule.folder == folder)
            return rule.error;
    return 0;
}

}  // namespace plat
