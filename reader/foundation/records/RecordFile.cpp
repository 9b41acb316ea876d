#include "RecordFile.h"

#include "KVFile.h"
#include "platform/PlatformFileSystem.h"
#include "platform/PlatformSync.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace {

// Saves of the same record from two threads would share the file beside it.
std::mutex g_saveLock;

const char16_t kSideEnd[] = u".new";
// Folders inside folders deeper than this are not searched.
constexpr int kLeftoverDepth = 8;

// The records saved through this class, by name: only a file beside one of these, named as a
// save names it, is the reader's to remove; anything else of the same shape is someone
// else's and stays. Numbered: decimal digits, then the text (a magazine's flag and page
// states).
struct RecordName {
    const char16_t* text;
    bool numbered;
};
const RecordName kRecordNames[] = {
    {u"mainini.dat", false}, {u"login.dat", false},    {u"privateini.dat", false}, {u"actrec.dat", false},
    {u"actrec.up", false},   {u"LoadList.dat", false}, {u".dat", true},            {u".ini", true},
};

std::u16string ProcessNumber(uint32_t pid)
{
    std::u16string number;
    for (char c : std::to_string(pid))
        number += char16_t(c);
    return number;
}

bool IsDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

bool EndsWith(const std::u16string& name, const std::u16string& end)
{
    return name.size() >= end.size() && name.compare(name.size() - end.size(), end.size(), end) == 0;
}

bool IsRecordName(const std::u16string& name)
{
    for (const RecordName& record : kRecordNames) {
        const std::u16string text(record.text);
        if (!record.numbered && name == text)
            return true;
        if (record.numbered && name.size() > text.size() && EndsWith(name, text) &&
            std::all_of(name.begin(), name.end() - long(text.size()), IsDigit))
            return true;
    }
    return false;
}

// "<record>.<process>.new" exactly as a save names it, of a record the reader saves, left by a
// process that no longer runs (a save under way in a running one is its own).
bool IsLeftoverSideFile(const std::u16string& name)
{
    const std::u16string end(kSideEnd);
    if (name.size() <= end.size() || !EndsWith(name, end))
        return false;
    const size_t last = name.size() - end.size();
    size_t first = last;
    while (first > 0 && IsDigit(name[first - 1]))
        --first;
    // A process number has no leading zero and fits its 32 bits.
    if (first == last || first < 2 || name[first - 1] != u'.' || name[first] == u'0' || last - first > 10)
        return false;
    uint64_t process = 0;
    for (size_t i = first; i < last; ++i)
        process = process * 10 + uint64_t(name[i] - u'0');
    if (process > UINT32_MAX || process == plat::CurrentProcessId())
        return false;
    return IsRecordName(name.substr(0, first - 1)) && !plat::ProcessRuns(uint32_t(process));
}

// Links are never followed, nor removed: what one points to is not the reader's.
uint32_t RemoveLeftoversIn(const std::u16string& folder, int depth)
{
    plat::FindFiles find;
    plat::FindEntry entry;
    if (depth > kLeftoverDepth || !find.First((folder + u"\\*.*").c_str(), &entry))
        return 0;
    uint32_t removed = 0;
    do {
        const std::u16string path = folder + u"\\" + entry.name;
        if (entry.isLink)
            continue;
        if (entry.isFolder)
            removed += RemoveLeftoversIn(path, depth + 1);
        else if (IsLeftoverSideFile(entry.name) && KVFile::DeleteFile(path.c_str()))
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
