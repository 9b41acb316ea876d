// The file handle of every file access of the reader: fixed open modes, share modes
// and seek origins, file times as DateStamp, and the age-based purge of cache folders.
#pragma once

#include "DateStamp.h"
#include "platform/PlatformFile.h"

#include <cstdint>

// Longest path the reader builds, in UTF-16 units with the terminator.
constexpr uint32_t kMaxPath = 260;

class KVFile {
public:
    // Open modes (creation, access) and share modes are the platform's own numbers.
    using OpenMode = plat::FileOpenMode;
    using ShareMode = plat::FileShareMode;
    using enum plat::FileOpenMode;
    using enum plat::FileShareMode;
    enum SeekOrigin { kSeekBegin = 0, kSeekEnd = 1, kSeekCurrent = 2 };
    enum TimeKind { kTimeCreation = 0, kTimeLastAccess = 1, kTimeLastWrite = 2 };
    enum FolderResult { kFolderFailed = 0, kFolderCreated = 1, kFolderExisted = 2 };

    // What Close answers: 1 in every case (the default), or, in a build that asks for it,
    // 0 when nothing was open or the close failed.
    enum CloseRule { kCloseAlwaysAnswers1 = 0, kCloseReportsFailure = 1 };
    static void SetCloseRule(int rule);

    KVFile();
    ~KVFile();
    KVFile(const KVFile&) = delete;
    KVFile& operator=(const KVFile&) = delete;

    // 1 open. A NULL path answers 0 and keeps what is open; any other call closes the
    // open file first, and an unknown mode or share mode then touches nothing more.
    int Open(const char16_t* path, int mode, int share);
    int Close();
    int IsOpen() const { return m_file.IsOpen() ? 1 : 0; }
    uint32_t Read(void* buffer, uint32_t n);
    // Reads at an offset from the start; the position stays where it was.
    uint32_t ReadAt(uint32_t offset, void* buffer, uint32_t n);
    uint32_t Write(const void* buffer, uint32_t n);
    // Writes at an offset from the start; the position stays where it was.
    uint32_t WriteAt(uint32_t offset, const void* buffer, uint32_t n);
    uint32_t GetSize() const;
    // Cuts the file to size bytes (a write the storage cut short is taken back this way).
    int SetSize(uint32_t size);
    int Seek(int32_t offset, int origin);
    uint32_t GetPosition();
    int Flush();
    // All seven bytes 0 when the time cannot be read.
    int GetTime(DateStamp* out, int kind) const;
    const char16_t* GetPath() const { return m_path; }

    static void GetNow(DateStamp* out);
    // Deletes the file when it is older than `days` by day of the month.
    static int DeleteIfOlderThan(const char16_t* path, uint32_t days);
    // Deletes what is old in a folder (every file when days is 0), then the folder;
    // 0 when the folder still holds young files. Nothing is done through a link: a folder
    // that is one is left as it is (0), and so is a link inside, with its folder.
    static int PurgeFolder(const char16_t* folder, uint32_t days);

    // Why the storage refused this thread's last change since ClearStorageFault: no room
    // left, or a folder that cannot be written. A missing file is no storage fault.
    enum StorageFault { kStorageOk = 0, kStorageFull = 1, kStorageLocked = 2 };
    static int GetStorageFault();
    static void ClearStorageFault();

    static int MoveFile(const char16_t* from, const char16_t* to);
    static int DeleteFile(const char16_t* path);
    // kFolderCreated, kFolderExisted (no error) or kFolderFailed.
    static int CreateFolder(const char16_t* path);
    // 0 while the folder holds anything.
    static int RemoveFolder(const char16_t* path);

private:
    plat::FileHandle m_file;
    char16_t m_path[kMaxPath];
};
