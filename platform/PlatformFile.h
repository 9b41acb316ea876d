// An open file of the host, opened the way the phone opens files: seven open modes,
// four share modes (kept within this process), three seek origins, file times as
// local time.
#pragma once

#include "PlatformClock.h"

#include <cstdint>
#include <string>

namespace plat {

// Open modes (creation, access).
enum FileOpenMode : int {
    kCreateAlwaysWrite = 1,
    kOpenExistingRead = 2,
    kOpenExistingWrite = 3,
    kOpenExistingReadWrite = 4,
    kOpenAlwaysRead = 5,
    kOpenAlwaysWrite = 6,
    kOpenAlwaysReadWrite = 7,
};

// What other opens of the same file may do while this one is open.
enum FileShareMode : int {
    kShareRead = 1,
    kShareWrite = 2,
    kShareReadWrite = 3,
    kShareNone = 4,
};

enum class SeekFrom { Begin, Current, End };

enum class FileTimeKind { Creation, LastAccess, LastWrite };

// Why the storage refused the last change this thread asked of it: no room left, or a
// place that cannot be written (read-only, no permission). Other failures (a missing file)
// are not the storage's and leave it as it was.
enum class StorageFault { None, Full, Locked };
StorageFault LastStorageFault();
void ClearStorageFault();
// Notes the fault behind a host error number, if it is one of the storage's.
void NoteStorageFault(int hostError);

class FileHandle {
public:
    FileHandle() = default;
    ~FileHandle() { Close(); }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    // False for an unknown mode or share mode (nothing touched), a missing file where
    // the mode needs one, a folder, a conflict with another open's sharing, or a
    // host failure. Closes nothing: the caller closes first.
    bool Open(const char16_t* path, int mode, int share);
    // True when an open file was closed without a host error. The handle is given up
    // either way: the host has released the descriptor even when it reports an error.
    bool Close();
    bool IsOpen() const { return m_fd >= 0; }

    // Transfer as much as asked unless the file ends (read) or the host fails.
    bool Read(void* buffer, uint32_t count, uint32_t* done);
    // Reads at an offset without moving the position (one call where a seek and a read
    // would be two).
    bool ReadAt(uint64_t offset, void* buffer, uint32_t count, uint32_t* done);
    bool Write(const void* buffer, uint32_t count, uint32_t* done);
    // Writes at an offset without moving the position (one call where a seek and a write
    // would be two).
    bool WriteAt(uint64_t offset, const void* buffer, uint32_t count, uint32_t* done);
    // Cuts the file (or lengthens it) to size bytes; the position stays.
    bool SetSize(uint64_t size);
    // Moves the position; a position before the start fails and leaves it unchanged.
    bool Seek(int64_t offset, SeekFrom from, uint64_t* position);
    bool GetSize(uint64_t* size) const;
    bool Flush();
    bool GetTime(FileTimeKind kind, LocalTime* out) const;

private:
    // Reads at the offset, or at the position when there is none.
    bool ReadFrom(void* buffer, uint32_t count, uint32_t* done, const uint64_t* offset);
    // Writes at the offset, or at the position when there is none.
    bool WriteFrom(const void* buffer, uint32_t count, uint32_t* done, const uint64_t* offset);

    int m_fd = -1;
    uint64_t m_ticket = 0;
    std::string m_host;  // for the scripted faults of tests
};

}  // namespace plat
