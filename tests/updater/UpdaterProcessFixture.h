// The updater run as a program, headless, in a temporary program folder: the reader is a
// small script that notes each start in "reader.log"; a stand-in reader can be running
// with the reader's window title; the registry of windows is the test's own.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ChildProcesses.h"
#include "ScopedEnv.h"
#include "TempDir.h"
#include "UpdatePackageBuilder.h"
#include "UpdaterFixture.h"

namespace updater_test {

struct Build {
    const char* name;
    const char* program;
};

const std::vector<Build>& AllBuilds();
void PrintTo(const Build& build, std::ostream* os);

class UpdaterProcessTest : public ::testing::Test {
public:
    // A reader script that notes "version" in reader.log when started.
    static std::vector<uint8_t> ReaderScript(const std::string& version);

protected:
    UpdaterProcessTest();

    const std::filesystem::path& Root() const { return m_dir.Path(); }
    void Put(const std::string& relative, const std::vector<uint8_t>& bytes,
             std::filesystem::perms perms = std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    void PutPackage(const updatepkg::UpdatePackageBuilder& builder);
    void PutPackage(const std::vector<uint8_t>& package);
    bool Has(const std::string& relative) const;
    std::string Text(const std::string& relative) const;

    // Starts the stand-in reader and waits until its window is registered.
    void StartRunningReader(const std::string& title = "\u7fbd\u9605");
    // Runs the updater and waits for it and for everything it started.
    ChildResult RunUpdater(const char* program, const std::map<std::string, std::string>& env = {});
    // Lines of reader.log: one per start of the reader.
    std::vector<std::string> ReaderStarts() const;
    // Every message box the run showed, as the headless platform reports them.
    static std::vector<std::string> MessageBoxes(const ChildResult& run);
    // The program folder with the "install" folder, links not followed.
    TreeSnapshot Snapshot(bool withInstall = false) const;

    TempDir m_dir{"prog"};  // the program folder, one level down: nothing may appear beside it
    TempDir m_runtime;
    // The registry of windows is per user; each test has its own so that parallel tests
    // never close each other's readers.
    ScopedEnv m_runtimeEnv{"XDG_RUNTIME_DIR", m_runtime.Str()};
    int m_readerPid = -1;
};

}  // namespace updater_test
