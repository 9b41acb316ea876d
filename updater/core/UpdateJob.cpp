/*
 * Holds the updater's paths and progress, and owns the worker thread that runs ApplyUpdate on this
 * job. The worker reports through SetTotal and SetCompleted and signals its end with MarkWorkDone.
 * The window waits with WaitForWorker before EndWorker joins the thread.
 */
#include "UpdateJob.h"

#include <chrono>
#include <system_error>

#include "ApplyUpdate.h"
#include "UpdateFileSystem.h"
#include "UpdateWindow.h"

namespace renovix {

UpdateJob::UpdateJob(const std::filesystem::path& programFolder)
    : m_targetFolder(programFolder),
      m_packagePath(programFolder / "install" / "update.pkg"),
      m_backupFolder(programFolder / "install" / "qorv_backup"),
      m_files(&UpdateFileSystem::Host())
{
}

UpdateJob::~UpdateJob()
{
    // Joining here keeps the worker from using a destroyed job; destroying a joinable std::thread
    // would terminate the process.
    EndWorker();
}

std::filesystem::path UpdateJob::UnpackedPath() const
{
    // update.pkg becomes update.pkg~, in the same folder as the package.
    return std::filesystem::path(m_packagePath).concat("~");
}

std::filesystem::path UpdateJob::SetAsidePath() const
{
    return std::filesystem::path(m_packagePath).concat(".bad");
}

void UpdateJob::SetTotal(uint64_t total)
{
    SetProgress(total, 0);
}

void UpdateJob::SetCompleted(uint64_t done)
{
    m_done = done;
    // Progress is shown against m_total, which SetTotal or SetProgress must already have set; the
    // window is told only if one has been set.
    if (m_window)
        m_window->ShowProgress(m_total, done);
}

void UpdateJob::SetProgress(uint64_t total, uint64_t done)
{
    m_total = total;
    m_done = done;
}

bool UpdateJob::StartWorker()
{
    // Refused while an earlier worker thread has not been joined.
    if (m_worker.joinable())
        return false;
    try {
        m_worker = std::thread([this] { ApplyUpdate(*this); });
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

bool UpdateJob::WaitForWorker(uint32_t timeoutMs)
{
    std::unique_lock lock(m_mutex);
    // The predicate covers a signal sent before the wait began, and spurious wakeups.
    return m_doneSignal.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return m_workDone; });
}

void UpdateJob::EndWorker()
{
    if (m_worker.joinable())
        m_worker.join();
}

void UpdateJob::MarkWorkDone()
{
    {
        std::lock_guard lock(m_mutex);
        m_workDone = true;
    }
    // Notifying after the lock is released lets the woken waiter take the mutex at once.
    m_doneSignal.notify_all();
}

}  // namespace renovix
