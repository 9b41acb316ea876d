// The files this process holds open, with the access and sharing each open asked
// for. Opens that conflict with another open's sharing fail, and open files cannot
// be deleted or moved, as on the phone.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <sys/types.h>

namespace plat {

enum : unsigned { kAccessRead = 1, kAccessWrite = 2 };

struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
};

class OpenFiles {
public:
    // Held while an open checks for conflicts and opens, so no other open slips between.
    static std::mutex& Mutex();
    // Callers hold Mutex().
    static bool Conflicts(const FileIdentity& id, unsigned access, unsigned share);
    static uint64_t Add(const FileIdentity& id, unsigned access, unsigned share);
    static void Remove(uint64_t ticket);
    // True when the host path names a file this process holds open.
    static bool IsOpen(const std::string& hostPath);
};

}  // namespace plat
