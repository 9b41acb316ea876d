// Applies the downloaded package to the program folder on the worker thread: unpack,
// check every entry, move the old files aside, write the new ones, put the old ones back
// when anything fails, clean up, and tell the window it is over.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "UpdateContainer.h"

namespace renovix {

class UpdateJob;

enum class UpdateOutcome {
    kApplied,        // every file written (or skipped by the user); the package is gone
    kRestored,       // aborted or failed; the old files are back and the package stays
    kUnpackFailed,   // nothing changed; the package is set aside to be fetched again
    kRecoveryFailed, // backups of an interrupted run could not all be put back; nothing applied
};

UpdateOutcome ApplyUpdate(UpdateJob& job);

struct BackupRecord {
    std::filesystem::path target;
    std::filesystem::path backup;  // empty for a file that had no old version
    bool moved = false;
    bool keepBackup = false;       // its restore failed: the backup is all that is left
};

class UpdateApplier {
public:
    explicit UpdateApplier(UpdateJob& job) : m_job(job) {}
    UpdateOutcome Run();
    // After an unexpected failure: undo whatever was done so far.
    UpdateOutcome Abandon();

private:
    bool RecoverLeftovers();
    bool CheckTargets() const;
    bool IsReserved(const std::filesystem::path& relative) const;
    bool HasNoLinkOnTheWay(const std::filesystem::path& folder) const;
    UpdateOutcome FailUnpacking();
    bool ReplaceAll();
    int ReplaceEntry(uint32_t index, const ContainerEntry& entry);
    bool MoveAside(const std::filesystem::path& target, const std::filesystem::path& backup);
    bool MakeFolders(const std::filesystem::path& root, const std::filesystem::path& relative,
                     std::filesystem::perms perms, bool remember);
    void Restore();
    void CleanUp(bool restored);
    int Report(uint32_t style, const std::filesystem::path& path, const char16_t* text);

    UpdateJob& m_job;
    UpdateContainer m_container;
    std::vector<BackupRecord> m_records;
    std::vector<std::filesystem::path> m_createdFolders;
    bool m_changing = false;
};

}  // namespace renovix
