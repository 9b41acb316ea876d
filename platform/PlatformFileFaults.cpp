#include "PlatformFileFaults.h"

#include <mutex>
#include <vector>

namespace plat {

namespace {

struct FreeSpaceRule {
    std::string folder;
    bool fails;
    uint64_t bytes;
};

struct Rules {
    std::mutex mutex;
    std::vector<FreeSpaceRule> freeSpace;
    std::vector<std::string> readOnly;
};

Rules& State()
{
    static Rules rules;
    return rules;
}

std::string Trimmed(std::string folder)
{
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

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

void FileFaults::Reset()
{
    Rules& r = State();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.freeSpace.clear();
    r.readOnly.clear();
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

}  // namespace plat
