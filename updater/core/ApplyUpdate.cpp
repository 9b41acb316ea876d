#include "ApplyUpdate.h"

#include <algorithm>

#include "DecodeLzmaFile.h"
#include "UpdateFileSystem.h"
#include "platform/PlatformText.h"
#include "UpdateJob.h"
#include "UpdateWindow.h"
#include "UpdaterTexts.h"

namespace fs = std::filesystem;

namespace renovix {

namespace {

constexpr fs::perms kPrivateFolder = fs::perms::owner_all;
constexpr fs::perms kProgramFolder = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                     fs::perms::others_read | fs::perms::others_exec;

enum EntryResult { kEntryFailed = 0, kEntryDone = 1, kEntrySkipped = 2 };

bool StartsWith(const fs::path& path, const fs::path& prefix)
{
    auto p = path.begin();
    for (auto q = prefix.begin(); q != prefix.end(); ++q, ++p)
        if (p == path.end() || *p != *q)
            return false;
    return true;
}

}  // namespace

UpdateOutcome ApplyUpdate(UpdateJob& job)
{
    UpdateApplier applier(job);
    UpdateOutcome outcome;
    try {
        outcome = applier.Run();
    } catch (...) {
        outcome = applier.Abandon();
    }
    job.MarkWorkDone();
    job.Window().Complete();
    return outcome;
}

UpdateOutcome UpdateApplier::Run()
{
    if (!RecoverLeftovers())
        return UpdateOutcome::kRecoveryFailed;
    if (!DecodeLzmaFile(m_job.PackagePath(), m_job.UnpackedPath(), &m_job) ||
        !m_container.Open(m_job.UnpackedPath()) || !CheckTargets())
        return FailUnpacking();

    const uint32_t count = m_container.Count();
    m_job.SetProgress(count, 0);
    // The backups of the last run were put back above; what is left is empty folders.
    m_job.Files().RemoveTree(m_job.BackupFolder());
    m_changing = true;
    m_job.Window().BeginReplacing(count);
    const bool replaced = ReplaceAll();
    if (!replaced)
        Restore();
    CleanUp(!replaced);
    return replaced ? UpdateOutcome::kApplied : UpdateOutcome::kRestored;
}

UpdateOutcome UpdateApplier::Abandon()
{
    try {
        if (!m_changing) {
            m_container.Close();
            m_job.Files().RemoveFile(m_job.UnpackedPath());
            return UpdateOutcome::kRestored;
        }
        Restore();
        CleanUp(true);
    } catch (...) {
        // Whatever is still in the backup folder is put back at the next run.
    }
    return UpdateOutcome::kRestored;
}

// A run that was killed half way leaves old files in the backup folder while the package
// is still there; they go back before anything else happens, so none of them is lost.
bool UpdateApplier::RecoverLeftovers()
{
    auto& files = m_job.Files();
    bool recovered = true;
    for (const auto& relative : files.ListFiles(m_job.BackupFolder())) {
        const auto target = m_job.ProgramFolder() / relative;
        if (!files.Move(m_job.BackupFolder() / relative, target)) {
            recovered = false;
            Report(kIconError, target, texts::kRestoreFailed);
        }
    }
    return recovered;
}

// Everything that can be known before the first change is checked here, so that a
// hostile or damaged package changes nothing at all.
bool UpdateApplier::CheckTargets() const
{
    auto& files = m_job.Files();
    for (const auto& entry : m_container.Entries()) {
        if (IsReserved(entry.relative) || !HasNoLinkOnTheWay(entry.folder))
            return false;
        const FileKind kind = files.Kind(m_job.ProgramFolder() / entry.relative);
        if (kind == FileKind::kFolder || kind == FileKind::kOther)
            return false;
    }
    return true;
}

// The package, its unpacked copy and the backups are the updater's own.
bool UpdateApplier::IsReserved(const fs::path& relative) const
{
    const auto& root = m_job.ProgramFolder();
    const fs::path own[] = {m_job.PackagePath(), m_job.UnpackedPath(), m_job.SetAsidePath()};
    for (const auto& path : own)
        if (relative == path.lexically_relative(root))
            return true;
    return StartsWith(relative, m_job.BackupFolder().lexically_relative(root));
}

bool UpdateApplier::HasNoLinkOnTheWay(const fs::path& folder) const
{
    fs::path path = m_job.ProgramFolder();
    for (const auto& part : folder) {
        path /= part;
        const FileKind kind = m_job.Files().Kind(path);
        if (kind == FileKind::kNone)
            return true;
        if (kind != FileKind::kFolder)
            return false;
    }
    return true;
}

// Nothing was changed; a package that cannot be read is moved out of the way so that
// the reader fetches it again instead of this failing at every start.
UpdateOutcome UpdateApplier::FailUnpacking()
{
    m_job.Window().ShowMessage(kIconError, texts::kUnpackFailed);
    m_container.Close();
    auto& files = m_job.Files();
    files.RemoveFile(m_job.UnpackedPath());
    files.RemoveFile(m_job.SetAsidePath());
    files.Move(m_job.PackagePath(), m_job.SetAsidePath());
    return UpdateOutcome::kUnpackFailed;
}

bool UpdateApplier::ReplaceAll()
{
    const auto& entries = m_container.Entries();
    for (uint32_t i = 0; i < entries.size(); ++i)
        if (ReplaceEntry(i, entries[i]) == kEntryFailed)
            return false;
    m_job.SetProgress(m_job.Total(), m_job.Total());
    return true;
}

int UpdateApplier::ReplaceEntry(uint32_t index, const ContainerEntry& entry)
{
    auto& files = m_job.Files();
    if (!MakeFolders(m_job.ProgramFolder(), entry.folder, kProgramFolder, true) ||
        !MakeFolders(m_job.BackupFolder().parent_path(), m_job.BackupFolder().filename() / entry.folder,
                     kPrivateFolder, false)) {
        m_job.Window().ShowMessage(kIconError, texts::kReadFailed);
        return kEntryFailed;
    }
    const auto target = m_job.ProgramFolder() / entry.relative;
    m_job.SetProgress(m_job.Total(), index);
    m_job.Window().ShowFile(index, plat::Utf8ToUtf16(target.string()));

    const fs::perms perms = files.Permissions(target);
    if (files.Kind(target) == FileKind::kNone) {
        m_records.push_back({target, {}, false, false});
    } else {
        const auto backup = m_job.BackupFolder() / entry.relative;
        for (;;) {
            if (files.Move(target, backup)) {
                m_records.push_back({target, backup, true, false});
                break;
            }
            const int answer = Report(kStyleAbortRetryIgnore | kIconQuestion, target, texts::kUpdateFailed);
            if (answer == kAnswerIgnore)
                return kEntrySkipped;
            if (answer != kAnswerRetry)
                return kEntryFailed;
        }
    }
    // An entry without data removes the file: the old one stays only as the backup.
    if (entry.size > 0 && !files.WriteFile(target, m_container, entry, perms)) {
        Report(kIconError, target, texts::kUpdateFailed);
        return kEntryFailed;
    }
    return kEntryDone;
}

// Creates the missing folders of root/relative one by one; a link or a file in the way
// fails. Folders made in the program folder are remembered so a restore removes them.
bool UpdateApplier::MakeFolders(const fs::path& root, const fs::path& relative, fs::perms perms, bool remember)
{
    auto& files = m_job.Files();
    fs::path path = root;
    for (const auto& part : relative) {
        path /= part;
        const FileKind kind = files.Kind(path);
        if (kind == FileKind::kFolder)
            continue;
        if (kind != FileKind::kNone || !files.MakeFolder(path, perms))
            return false;
        if (remember)
            m_createdFolders.push_back(path);
    }
    return true;
}

void UpdateApplier::Restore()
{
    auto& files = m_job.Files();
    const uint64_t count = m_records.size();
    m_job.SetProgress(count, count);
    m_job.Window().BeginRestoring();
    std::vector<fs::path> failed;
    for (auto& record : m_records) {
        const bool ok = record.moved ? files.Move(record.backup, record.target) : files.RemoveFile(record.target);
        if (!ok) {
            record.keepBackup = record.moved;
            failed.push_back(record.target);
        }
        m_job.SetProgress(count, m_job.Done() - 1);
        m_job.Window().BeginRestoring();
    }
    std::for_each(m_createdFolders.rbegin(), m_createdFolders.rend(),
                  [&files](const fs::path& folder) { files.RemoveEmptyFolder(folder); });
    for (const auto& target : failed)
        Report(kIconError, target, texts::kRestoreFailed);
}

void UpdateApplier::CleanUp(bool restored)
{
    auto& files = m_job.Files();
    m_container.Close();
    m_job.Window().BeginCleanup();
    bool backupsGone = true;
    for (const auto& record : m_records)
        if (record.moved && (record.keepBackup || !files.RemoveFile(record.backup)))
            backupsGone = false;
    files.RemoveFile(m_job.UnpackedPath());
    // With every backup gone only empty folders are left in the backup folder: nothing of
    // the run stays behind. A kept backup keeps its folder for the next run.
    if (backupsGone)
        files.RemoveTree(m_job.BackupFolder());
    // While an old file waits in the backup folder the package must stay, so that the
    // next run, which puts the backup back first, applies the package again.
    if (!restored && backupsGone)
        files.RemoveFile(m_job.PackagePath());
}

int UpdateApplier::Report(uint32_t style, const fs::path& path, const char16_t* text)
{
    return m_job.Window().ShowMessage(style, plat::Utf8ToUtf16(path.string()) + text);
}

}  // namespace renovix
