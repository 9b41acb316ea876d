/*
 * Wraps the platform file handle with the reader's int results, checked mode ranges and byte-count
 * returns, and adds purging of folders by age. Open checks the path length and the modes before
 * the platform call; Read, Write and their At forms return the byte count the platform reports.
 * PurgeFolder walks a folder recursively, deleting files outright or through DeleteIfOlderThan,
 * and removes each emptied folder. One process-wide rule, set by SetCloseRule, decides what Close
 * answers.
 */
#include "KVFile.h"

#include "StringHelpers.h"
#include "platform/PlatformFileSystem.h"

#include <atomic>

namespace {

// Atomic, so a rule set on one thread is seen by the Close of every KVFile.
std::atomic<int> g_closeRule{KVFile::kCloseAlwaysAnswers1};

}  // namespace

void KVFile::SetCloseRule(int rule)
{
    g_closeRule.store(rule);
}

KVFile::KVFile()
{
    m_path[0] = 0;
}

KVFile::~KVFile()
{
    // Closing in the destructor means a handle never outlives its KVFile.
    Close();
}

int KVFile::Open(const char16_t* path, int mode, int share)
{
    if (!path)
        return 0;
    Close();
    // Relies on the platform enums running contiguously from kCreateAlwaysWrite to
    // kOpenAlwaysReadWrite and from kShareRead to kShareNone.
    if (mode < kCreateAlwaysWrite || mode > kOpenAlwaysReadWrite || share < kShareRead || share > kShareNone)
        return 0;
    // A path too long for the reader's buffers is refused rather than cut.
    if (!WStrCopyBounded(m_path, path, kMaxPath)) {
        // Cleared so GetPath shows no partial path.
        m_path[0] = 0;
        return 0;
    }
    return m_file.Open(path, mode, share) ? 1 : 0;
}

int KVFile::Close()
{
    const bool closed = m_file.Close();
    // Under the default rule a failed close still answers 1.
    return closed || g_closeRule.load() == kCloseAlwaysAnswers1 ? 1 : 0;
}

uint32_t KVFile::Read(void* buffer, uint32_t n)
{
    uint32_t done = 0;
    // done starts at 0, so a read for which the platform reports no bytes counts as none.
    m_file.Read(buffer, n, &done);
    return done;
}

uint32_t KVFile::ReadAt(uint32_t offset, void* buffer, uint32_t n)
{
    uint32_t done = 0;
    m_file.ReadAt(offset, buffer, n, &done);
    return done;
}

uint32_t KVFile::Write(const void* buffer, uint32_t n)
{
    uint32_t done = 0;
    m_file.Write(buffer, n, &done);
    return done;
}

uint32_t KVFile::WriteAt(uint32_t offset, const void* buffer, uint32_t n)
{
    uint32_t done = 0;
    m_file.WriteAt(offset, buffer, n, &done);
    return done;
}

int KVFile::SetSize(uint32_t size)
{
    return m_file.SetSize(size) ? 1 : 0;
}

int KVFile::GetStorageFault()
{
    switch (plat::LastStorageFault()) {
    case plat::StorageFault::Full: return kStorageFull;
    case plat::StorageFault::Locked: return kStorageLocked;
    default: return kStorageOk;
    }
}

void KVFile::ClearStorageFault()
{
    plat::ClearStorageFault();
}

uint32_t KVFile::GetSize() const
{
    uint64_t size = 0;
    if (!m_file.GetSize(&size))
        return 0;
    // Sizes over 4 GiB clamp to 0xFFFFFFFF; a failed query reads as an empty file.
    return size > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(size);
}

int KVFile::Seek(int32_t offset, int origin)
{
    plat::SeekFrom from;
    switch (origin) {
    case kSeekBegin: from = plat::SeekFrom::Begin; break;
    case kSeekEnd: from = plat::SeekFrom::End; break;
    case kSeekCurrent: from = plat::SeekFrom::Current; break;
    default: return 0;
    }
    return m_file.Seek(offset, from, nullptr) ? 1 : 0;
}

uint32_t KVFile::GetPosition()
{
    uint64_t position = 0;
    if (!m_file.Seek(0, plat::SeekFrom::Current, &position))
        return 0;
    // Positions past 4 GiB keep only their low 32 bits; a failed query reads as 0.
    return static_cast<uint32_t>(position);
}

int KVFile::Flush()
{
    return m_file.Flush() ? 1 : 0;
}

int KVFile::GetTime(DateStamp* out, int kind) const
{
    // Any kind other than creation or last access reads the last write time.
    plat::FileTimeKind which = kind == kTimeCreation     ? plat::FileTimeKind::Creation
                               : kind == kTimeLastAccess ? plat::FileTimeKind::LastAccess
                                                         : plat::FileTimeKind::LastWrite;
    plat::LocalTime t;
    if (!m_file.GetTime(which, &t)) {
        *out = DateStamp{};
        return 0;
    }
    *out = DateStamp::FromLocalTime(t);
    return 1;
}

void KVFile::GetNow(DateStamp* out)
{
    *out = DateStamp::FromLocalTime(plat::Clock::Now());
}

int KVFile::DeleteIfOlderThan(const char16_t* path, uint32_t days)
{
    KVFile file;
    DateStamp written;
    if (!file.Open(path, kOpenExistingRead, kShareReadWrite) || !file.GetTime(&written, kTimeLastWrite))
        return 0;
    // Closed before the delete, so this handle is not open on the file.
    file.Close();
    DateStamp now;
    GetNow(&now);
    // Ages count by day of the month only: the caches are purged often enough that
    // a file from an earlier month simply waits until its day comes round.
    int age = static_cast<int>(now.day) - static_cast<int>(written.day);
    // For example, days 3 gives limit 2, so a file written on day 10 and checked on day 13 has age
    // 3 and is deleted. Days 0 and 1 both give limit 0, and a file from an earlier month with a
    // later day has a negative age and stays.
    int limit = static_cast<int>(days > 1 ? days : 1) - 1;
    if (age > limit)
        return DeleteFile(path);
    return 0;
}

int KVFile::PurgeFolder(const char16_t* folder, uint32_t days)
{
    char16_t pattern[kMaxPath];
    // The pattern folder\*.* must fit in kMaxPath; otherwise nothing is touched.
    if (!folder || !WStrCopyBounded(pattern, folder, kMaxPath) || !WStrAppendBounded(pattern, u"\\*.*", kMaxPath))
        return 0;
    // A folder that is a link is not the cache's own: nothing through it is purged.
    if (plat::IsLink(folder))
        return 0;
    plat::FindFiles find;
    plat::FindEntry entry;
    // A failed first search answers 1 and leaves the folder in place.
    if (!find.First(pattern, &entry))
        return 1;
    do {
        // A link stays, and so does the folder: what it points to is not the cache's.
        if (entry.name == u"." || entry.name == u".." || entry.isLink)
            continue;
        char16_t path[kMaxPath];
        if (!WStrCopyBounded(path, folder, kMaxPath) || !WStrAppendBounded(path, u"\\", kMaxPath) ||
            !WStrAppendBounded(path, entry.name.c_str(), kMaxPath))
            continue;  // a name we cannot address stays, and so does the folder
        if (entry.isFolder) {
            // Subfolders are purged with the same days, then removed; RemoveFolder answers 0 and
            // leaves a folder that still holds young files.
            PurgeFolder(path, days);
            RemoveFolder(path);
        } else if (days == 0) {
            DeleteFile(path);
        } else {
            DeleteIfOlderThan(path, days);
        }
    } while (find.Next(&entry));
    find.Close();
    // Succeeds only when every entry went, so any kept file or link makes this 0.
    return RemoveFolder(folder);
}

int KVFile::MoveFile(const char16_t* from, const char16_t* to)
{
    return plat::MoveFile(from, to) ? 1 : 0;
}

int KVFile::DeleteFile(const char16_t* path)
{
    return plat::DeleteFile(path) ? 1 : 0;
}

int KVFile::CreateFolder(const char16_t* path)
{
    switch (plat::MakeFolder(path)) {
    case plat::MakeFolderResult::Created: return kFolderCreated;
    case plat::MakeFolderResult::AlreadyExists: return kFolderExisted;
    default: return kFolderFailed;
    }
}

int KVFile::RemoveFolder(const char16_t* path)
{
    return plat::RemoveFolder(path) ? 1 : 0;
}
