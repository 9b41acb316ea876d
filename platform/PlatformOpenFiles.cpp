/*
 * Keeps a process-wide table of open files, keyed by device and inode, with the access, sharing
 * and ticket of each open. An opener locks Mutex(), asks Conflicts, and calls Add while still
 * holding the lock. Remove drops an entry by its ticket. IsOpen lets the delete and move calls
 * refuse a file that is still listed.
 */
#include "PlatformOpenFiles.h"

#include <sys/stat.h>
#include <vector>

namespace plat {

namespace {

struct Entry {
    uint64_t ticket;
    FileIdentity id;
    unsigned access;
    unsigned share;
};

std::vector<Entry>& Entries()
{
    static std::vector<Entry> entries;
    return entries;
}

bool Same(const FileIdentity& a, const FileIdentity& b)
{
    return a.device == b.device && a.inode == b.inode;
}

}  // namespace

std::mutex& OpenFiles::Mutex()
{
    static std::mutex mutex;
    return mutex;
}

// Example: an entry opened for read that shares only read, and a new open for write: 2 & ~1 = 2,
// so they conflict. Two reads that share read pass both tests.
bool OpenFiles::Conflicts(const FileIdentity& id, unsigned access, unsigned share)
{
    for (const Entry& e : Entries()) {
        if (!Same(e.id, id))
            continue;
        // Each side must allow what the other side does.
        if ((access & ~e.share) != 0 || (e.access & ~share) != 0)
            return true;
    }
    return false;
}

uint64_t OpenFiles::Add(const FileIdentity& id, unsigned access, unsigned share)
{
    // Tickets start at 1 and grow by one with each Add. The caller's hold on Mutex() keeps two
    // Adds from taking the same number.
    static uint64_t next = 1;
    uint64_t ticket = next++;
    Entries().push_back({ticket, id, access, share});
    return ticket;
}

void OpenFiles::Remove(uint64_t ticket)
{
    std::lock_guard<std::mutex> lock(Mutex());
    std::vector<Entry>& entries = Entries();
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].ticket == ticket) {
            entries.erase(entries.begin() + static_cast<long>(i));
            return;
        }
    }
}

// Compares by device and inode, so a file open under another name counts as open. A path that
// cannot be stat'ed counts as not open.
bool OpenFiles::IsOpen(const std::string& hostPath)
{
    struct stat st;
    if (stat(hostPath.c_str(), &st) != 0)
        return false;
    std::lock_guard<std::mutex> lock(Mutex());
    FileIdentity id{st.st_dev, st.st_ino};
    for (const Entry& e : Entries())
        if (Same(e.id, id))
            return true;
    return false;
}

}  // namespace plat
