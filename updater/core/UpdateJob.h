// The updater's one job, shared by the status window and the worker: where the package,
// the backups and the program files are, the progress of the current phase, and the worker.
#pragma once

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

#include "LzmaProgress.h"

namespace renovix {

class UpdateWindow;
class UpdateFileSystem;

class UpdateJob : public LzmaProgress {
public:
    // The package is "install/update.pkg" and the backups go to "install/qorv_backup",
    // both inside the program folder: nothing outside it is written, and moving a file
    // aside is a rename on one file system.
    explicit UpdateJob(const std::filesystem::path& programFolder);
    ~UpdateJob() override;
    UpdateJob(const UpdateJob&) = delete;
    UpdateJob& operator=(const UpdateJob&) = delete;

    const std::filesystem::path& ProgramFolder() const { return m_targetFolder; }
    const std::filesystem::path& PackagePath() const { return m_packagePath; }
    const std::filesystem::path& BackupFolder() const { return m_backupFolder; }
    std::filesystem::path UnpackedPath() const;
    std::filesystem::path SetAsidePath() const;

    void SetWindow(UpdateWindow* window) { m_window = window; }
    UpdateWindow& Window() const { return *m_window; }
    void SetFileSystem(UpdateFileSystem* files) { m_files = files; }
    UpdateFileSystem& Files() const { return *m_files; }

    bool NoPackage() const { return m_noPackage; }
    void SetNoPackage(bool value) { m_noPackage = value; }

    // total := value, done := 0.
    void SetTotal(uint64_t total) override;
    // done := value, then the window repaints the progress.
    void SetCompleted(uint64_t done) override;
    // Sets both without telling the window.
    void SetProgress(uint64_t total, uint64_t done);
    uint64_t Total() const { return m_total.load(); }
    uint64_t Done() const { return m_done.load(); }

    // Runs ApplyUpdate on a worker thread; false when no thread could be started.
    bool StartWorker();
    // True once the worker has finished its work (it says so before its last message to
    // the window, so a window waiting here while handling that message is not stalled).
    bool WaitForWorker(uint32_t timeoutMs);
    // Joins the worker, so no thread of ours outlives the window's loop (the reader started
    // after it is forked from a process without it). The loop ends only once the worker said
    // it is done, so only its return is left; a worker is never let go while it may still
    // write the program folder or use this job.
    void EndWorker();
    void MarkWorkDone();

private:
    std::filesystem::path m_targetFolder;
    std::filesystem::path m_packagePath;
    std::filesystem::path m_backupFolder;
    UpdateWindow* m_window = nullptr;
    UpdateFileSystem* m_files;
    bool m_noPackage = false;
    // The painter reads these while the worker writes them.
    std::atomic<uint64_t> m_total{0};
    std::atomic<uint64_t> m_done{0};

    std::thread m_worker;
    std::mutex m_mutex;
    std::condition_variable m_doneSignal;
    bool m_workDone = false;
};

}  // namespace renovix
