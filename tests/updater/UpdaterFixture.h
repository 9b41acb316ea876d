// A temporary program folder, a package builder, a scripted status window and a file
// system that fails where a test says.
#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ApplyUpdate.h"
#include "TempDir.h"
#include "UpdateFileSystem.h"
#include "UpdateJob.h"
#include "UpdatePackageBuilder.h"
#include "UpdateWindow.h"

namespace updater_test {

std::vector<uint8_t> Bytes(const std::string& text);

// Records every call as a line and answers message boxes from a script; an empty script
// answers as a headless run does.
class ScriptedWindow : public renovix::UpdateWindow {
public:
    std::deque<int> answers;
    std::vector<std::string> log;
    std::vector<std::u16string> messages;
    std::vector<std::pair<uint64_t, uint64_t>> progress;
    std::function<void()> onComplete;

    int ShowMessage(uint32_t style, const std::u16string& text) override;
    void BeginReplacing(uint32_t count) override { log.push_back("replacing " + std::to_string(count)); }
    void ShowFile(uint32_t index, const std::u16string&) override { log.push_back("file " + std::to_string(index)); }
    void Complete() override;
    void BeginRestoring() override { log.push_back("restoring"); }
    void BeginCleanup() override { log.push_back("cleanup"); }
    void ShowProgress(uint64_t total, uint64_t done) override { progress.emplace_back(total, done); }

    // The log with the restoring lines folded, for comparing the phase order.
    std::vector<std::string> Phases() const;
};

// Fails an operation when the test's predicate says so (operation name, first path).
class FaultyFileSystem : public renovix::UpdateFileSystem {
public:
    std::function<bool(const std::string& op, const std::filesystem::path& path)> fail;

    bool MakeFolder(const std::filesystem::path& path, std::filesystem::perms perms) override;
    bool Move(const std::filesystem::path& from, const std::filesystem::path& to) override;
    bool RemoveFile(const std::filesystem::path& path) override;
    bool WriteFile(const std::filesystem::path& path, renovix::UpdateContainer& container,
                   const renovix::ContainerEntry& entry, std::filesystem::perms perms) override;

private:
    bool Fails(const std::string& op, const std::filesystem::path& path) const { return fail && fail(op, path); }
};

struct FileState {
    std::string kind;
    std::vector<unsigned char> bytes;
    std::filesystem::perms perms;
    bool operator==(const FileState&) const = default;
};
using TreeSnapshot = std::map<std::string, FileState>;

class ProgramFolderTest : public ::testing::Test {
protected:
    ProgramFolderTest();

    const std::filesystem::path& Root() const { return m_dir.Path(); }
    void Put(const std::string& relative, const std::string& text,
             std::filesystem::perms perms = std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    std::string Text(const std::string& relative) const;
    bool Has(const std::string& relative) const;
    void PutPackage(const std::vector<uint8_t>& package);
    void PutPackage(const updatepkg::UpdatePackageBuilder& builder);
    // Everything below the program folder except the "install" folder, links not followed.
    TreeSnapshot Snapshot() const;
    renovix::UpdateOutcome Apply();

    TempDir m_dir;
    ScriptedWindow m_window;
    FaultyFileSystem m_files;
    renovix::UpdateJob m_job;
};

}  // namespace updater_test
