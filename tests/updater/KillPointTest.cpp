// The updater killed outright at each change it makes to the file system, then run again:
// no file is ever lost, and the second run ends with the package applied.
#include <csignal>
#include <iostream>

#include "UpdaterProcessFixture.h"

namespace fs = std::filesystem;
using namespace updater_test;

namespace {

const std::string kOldData(30000, 'o');
const std::string kNewData = std::string(30000, 'N') + "tail";

class KillPointTest : public UpdaterProcessTest, public ::testing::WithParamInterface<int> {
protected:
    KillPointTest()
    {
        Put("data.bin", Bytes(kOldData));
        Put("old.txt", Bytes("old file"));
        updatepkg::UpdatePackageBuilder builder;
        builder.Add(u"", u"Quillora.exe", ReaderScript("v2"));
        builder.Add(u"", u"data.bin", Bytes(kNewData));
        builder.Add(u"sub", u"new.txt", Bytes("new file"));
        builder.Add(u"", u"old.txt", {});  // removed by the update
        PutPackage(builder);
    }

    // Each old file is whole at its place or in the backup folder, or its new version is
    // whole at its place while the package still waits to be applied again.
    void ExpectNothingLost()
    {
        const std::map<std::string, std::pair<std::string, std::string>> files{
            {"Quillora.exe", {Str(ReaderScript("v1")), Str(ReaderScript("v2"))}},
            {"data.bin", {kOldData, kNewData}},
            {"old.txt", {"old file", ""}}};
        const bool packageWaits = Has("install/update.pkg");
        for (const auto& [name, versions] : files) {
            const bool oldHere = Has(name) && Text(name) == versions.first;
            const bool oldInBackup =
                Has("install/qorv_backup/" + name) && Text("install/qorv_backup/" + name) == versions.first;
            const bool newHere = versions.second.empty() ? !Has(name) : Has(name) && Text(name) == versions.second;
            EXPECT_TRUE(oldHere || oldInBackup || newHere) << name;
            if (!oldHere && !newHere) {
                EXPECT_TRUE(packageWaits) << name;
            }
        }
        if (!packageWaits)
            ExpectApplied();
    }

    void ExpectApplied()
    {
        EXPECT_EQ(Text("Quillora.exe"), Str(ReaderScript("v2")));
        EXPECT_EQ(Text("data.bin"), kNewData);
        EXPECT_EQ(Text("sub/new.txt"), "new file");
        EXPECT_FALSE(Has("old.txt"));
        EXPECT_FALSE(Has("install/update.pkg"));
        EXPECT_FALSE(Has("install/update.pkg~"));
    }

    // What the folder holds, one line per entry, for the record of each kill point.
    std::string Listing() const
    {
        std::string out;
        for (const auto& [path, state] : Snapshot(true))
            out += "  " + path + (state.kind == "file" ? " (" + std::to_string(state.bytes.size()) + " bytes)" : "/") +
                   "\n";
        return out;
    }

    static std::string Str(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }
};

TEST_P(KillPointTest, NothingIsLostAndTheNextRunFinishes)
{
    const int step = GetParam();
    const ChildResult killed = RunUpdater(RENOVIX_POCKETPC, {{"QUILLORA_UPDATER_KILL_AFTER", std::to_string(step)}});
    if (killed.signal != SIGKILL) {
        // Fewer steps than this: the run simply finished.
        EXPECT_EQ(killed.exitCode, 0) << killed.errors;
        ExpectApplied();
        return;
    }
    std::cout << "killed at step " << step << ":\n" << Listing();
    EXPECT_TRUE(ReaderStarts().empty());
    ExpectNothingLost();

    const ChildResult again = RunUpdater(RENOVIX_POCKETPC);

    EXPECT_EQ(again.exitCode, 0) << again.errors;
    EXPECT_TRUE(MessageBoxes(again).empty()) << again.errors;
    ExpectApplied();
    EXPECT_EQ(ReaderStarts(), std::vector<std::string>{"v2"});
}

INSTANTIATE_TEST_SUITE_P(Steps, KillPointTest, ::testing::Range(1, 18));

}  // namespace
