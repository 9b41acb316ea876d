#include "RecordFile.h"

#include "KVFile.h"
#include "platform/PlatformFileSystem.h"
#include "platform/PlatformSync.h"

#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace {

// Saves of the same record from two threads would share the file beside it.
std::mutex g_saveLock;

const char16_t kSideEnd[] = u".new";
// Folders inside folders deeper than this are not searched (a linked folder may loop).
constexpr int kLeftoverDepth = 8;

std::u16string ProcessNumber(uint32_t pid)
{
    std::u16string number;
    for (char c : std::to_string(pid))
        number += char16_t(c);
    return number;
}

// "<record>.<process>.new" of a process other than this one.
bool IsOthersSideFile(const std::u16string& name)
{
    const std::u16string end(kSideEnd);
    if (name.size() <= end.size() || name.compare(name.size() - end.size(), end.size(), end) != 0)
        return false;
    const size_t last = name.size() - end.size();
    size_t first = last;
    while (first > 0 && name[first - 1] >= u'0' && name[first - 1] <= u'9')
        --first;
    if (first == last || first < 2 || name[first - 1] != u'.')
        return false;
    return name.compare(first, last - first, ProcessNumber(plat::CurrentProcessId())) != 0;
}

uint32_t RemoveLeftoversIn(const std::u16string& folder, int depth)
{
    plat::FindFiles find;
    plat::FindEntry entry;
    if (depth > kLeftoverDepth || !find.First((folder + u"\\*.*").c_str(), &entry))
        return 0;
    uint32_t removed = 0;
    do {
        const std::u16string path = folder + u"\\" + entry.name;
        if (entry.isFolder)
            removed += RemoveLeftoversIn(path, depth + 1);
        else if (IsOthersSideFile(entry.name) && KVFile::DeleteFile(path.c_str()))
            ++removed;
    } while (find.Next(&entry));
    find.Close();
    return removed;
}

// The file beside the record is this process's own: a save in another process (a second
// reader on the same folder) never empties or renames the file this one is writing.
std::u16string SideFile(const char16_t* path)
{
    return std::u16string(path) + u"." + ProcessNumber(plat::CurrentProcessId()) + kSideEnd;
}

int HoldsExactly(const char16_t* path, const void* bytes, uint32_t size)
{
    KVFile file;
    if (!file.Open(path, KVFile::kOpenExistingRead, KVFile::kShareReadWrite) || file.GetSize() != size)
        return 0;
    if (size == 0)
        return 1;
    std::vector<uint8_t> held(size);
    return file.Read(held.data(), size) == size && std::memcmp(held.data(), bytes, size) == 0;
}

int SaveHeld(const char16_t* path, const void* bytes, uint32_t size)
{
    if (HoldsExactly(path, bytes, size))
        return 1;
    const std::u16string fresh = SideFile(path);
    int ok = 0;
    {
        KVFile file;
        // Flushed before the rename: the record must be whole on the medium first.
        ok = file.Open(fresh.c_str(), KVFile::kCreateAlwaysWrite, KVFile::kShareNone) &&
             (size == 0 || file.Write(bytes, size) == size) && file.Flush();
    }
    if (ok && plat::ReplaceFile(fresh.c_str(), path))
        return 1;
    KVFile::DeleteFile(fresh.c_str());
    return 0;
}

}  // namespace

int RecordFile::Save(const char16_t* path, const void* bytes, uint32_t size)
{
    if (!path || !path[0] || (size && !bytes))
        return 0;
    std::lock_guard<std::mutex> guard(g_saveLock);
    return SaveHeld(path, bytes, size);
}

int RecordFile::SaveMade(const char16_t* path, uint32_t size, const std::function<int(uint8_t*)>& make)
{
    if (!path || !path[0] || !make)
        return 0;
    std::vector<uint8_t> bytes(size);
    std::lock_guard<std::mutex> guard(g_saveLock);
    if (!make(bytes.data()))
        return 0;
    return SaveHeld(path, bytes.data(), size);
}

uint32_t RecordFile::RemoveLeftovers(const char16_t* folder)
{
    return folder && folder[0] ? RemoveLeftoversIn(folder, 0) : 0;
}
