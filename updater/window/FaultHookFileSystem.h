// Test hooks for runs of the whole program, read from the environment:
//  - QUILLORA_UPDATER_KILL_AFTER=N kills the updater outright at its N-th change to the
//    file system, the way a flat battery would; a write at that step is cut off half way.
//  - QUILLORA_UPDATER_BUSY=NAME:COUNT makes moving the program file NAME (relative to the
//    program folder) aside fail COUNT times, as a file held open by another program does.
// Without either variable the host file system is used as is.
#pragma once

#include <memory>

#include "UpdateFileSystem.h"

namespace renovix {

class FaultHookFileSystem : public UpdateFileSystem {
public:
    // Null unless a hook is asked for.
    static std::unique_ptr<UpdateFileSystem> FromEnvironment(const std::filesystem::path& programFolder);

    bool MakeFolder(const std::filesystem::path& path, std::filesystem::perms perms) override;
    bool Move(const std::filesystem::path& from, const std::filesystem::path& to) override;
    bool RemoveFile(const std::filesystem::path& path) override;
    bool RemoveEmptyFolder(const std::filesystem::path& path) override;
    bool RemoveTree(const std::filesystem::path& path) override;
    bool WriteFile(const std::filesystem::path& path, UpdateContainer& container, const ContainerEntry& entry,
                   std::filesystem::perms perms) override;

private:
    // Counts a step that has been done; dies when it was the last one allowed.
    bool Stepped(bool result);
    bool IsKillStep() const { return m_stepsLeft == 1; }

    unsigned long m_stepsLeft = 0;  // 0: never killed
    std::filesystem::path m_busyFile;
    unsigned long m_busyCount = 0;
};

}  // namespace renovix
