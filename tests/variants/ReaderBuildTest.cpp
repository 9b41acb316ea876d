// A build's description installed by one call and taken back by one call: every table,
// hook and maker it names is in force after the install, and the shared code's own is back
// after ReaderBuild{} is installed, so no build's value outlives it.
// The service tables are read as the service classes see them.
#include "ActivityRecord.h"
#include "AppController.h"
#include "KVCMNETComm.h"
#include "KVCommTransaction.h"
#include "ReducedBuild.h"
#include "SmartphoneBuild.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One table of the description: what is installed now, the build's own, the shared one.
struct TableCase {
    // Printed after each failed comparison, so the message says which table of the description
    // differs.
    const char* name;
    // Returns the address of the table now in force, read through the service class's own getter.
    const void* (*installed)();
    // Returns the build's own entry for this table, which is null when the build does not name
    // one.
    const void* (*ofBuild)(const ReaderBuild& build);
    // The value expected when the build names nothing. For connectionStarter it is nullptr, so a
    // build without a starter must leave none installed.
    const void* shared;
};

// Every getter and entry is cast to const void*, so tables of unrelated types can be compared by
// address alone in one loop.
const TableCase kTables[] = {
    {"comm", [] { return (const void*)&KVCMNETComm::GetBuildTable(); },
     [](const ReaderBuild& b) { return (const void*)b.comm; }, &KVCMNETComm::kPocketPc},
    {"worker", [] { return (const void*)&KVCommTransaction::GetBuildTable(); },
     [](const ReaderBuild& b) { return (const void*)b.worker; }, &KVCommTransaction::kPocketPc},
    {"shell", [] { return (const void*)&ShellBuildTable::Get(); },
     [](const ReaderBuild& b) { return (const void*)b.shell; }, &ShellBuildTable::kFull},
    {"magazine", [] { return (const void*)&KVMagBuildTable::Get(); },
     [](const ReaderBuild& b) { return (const void*)b.magazine; }, &KVMagBuildTable::kFull},
    {"viewer", [] { return (const void*)&KVMagShow::GetBuildTable(); },
     [](const ReaderBuild& b) { return (const void*)b.viewer; }, &KVMagShow::kPocketPc},
    {"markButtons", [] { return (const void*)&KVMagDialog::GetButtonTable(); },
     [](const ReaderBuild& b) { return (const void*)b.markButtons; }, &KVMagDialog::kFullScreenButtons},
    {"addMark", [] { return (const void*)&KVMagAddMark::GetBuildTable(); },
     [](const ReaderBuild& b) { return (const void*)b.addMark; }, &KVMagAddMark::kPocketPc},
    {"markMenu", [] { return (const void*)&KVMagMarkMenu::GetBuildTable(); },
     [](const ReaderBuild& b) { return (const void*)b.markMenu; }, &KVMagMarkMenu::kFullScreen},
    {"message", [] { return (const void*)&UIMessage::GetLayout(); },
     [](const ReaderBuild& b) { return (const void*)b.message; }, &UIMessage::kPocketPc},
    {"choice", [] { return (const void*)&UIDYMessageBox::GetLayout(); },
     [](const ReaderBuild& b) { return (const void*)b.choice; }, &UIDYMessageBox::kPocketPc},
    {"top", [] { return (const void*)&MainTop::GetBuildTable(); },
     [](const ReaderBuild& b) { return (const void*)b.top; }, &MainTop::kPocketPc},
    {"main", [] { return (const void*)&KVMain::GetBuildTable(); },
     [](const ReaderBuild& b) { return (const void*)b.main; }, &KVMain::kPocketPc},
    {"menu", [] { return (const void*)&KVMainMenu::GetBuildTable(); },
     [](const ReaderBuild& b) { return (const void*)b.menu; }, &KVMainMenu::kPocketPc},
    {"options", [] { return (const void*)&HighLevel::GetBuildTable(); },
     [](const ReaderBuild& b) { return (const void*)b.options; }, &HighLevel::kPocketPc},
    {"connectionStarter", [] { return (const void*)GetConnectionStarter(); },
     [](const ReaderBuild& b) { return (const void*)b.connectionStarter; }, nullptr},
};

// The name becomes the suffix of each instantiated test through the name generator given to
// INSTANTIATE_TEST_SUITE_P.
struct BuildCase {
    const char* name;
    const ReaderBuild* build;
};

class ReaderBuildTest : public ::testing::TestWithParam<BuildCase> {
protected:
    // The shared description is installed again even when an assertion stops the test midway, so
    // the next test starts without this build's tables.
    void TearDown() override { InstallReaderBuild(ReaderBuild{}); }
};

TEST_P(ReaderBuildTest, InstallPutsEveryTableInForceAndTheSharedDescriptionTakesThemAllBack)
{
    const ReaderBuild& build = *GetParam().build;
    InstallReaderBuild(build);
    for (const TableCase& t : kTables) {
        // A null entry falls back to the shared table. For example, a build whose comm is null
        // must leave &KVCMNETComm::kPocketPc installed.
        const void* own = t.ofBuild(build);
        EXPECT_EQ(t.installed(), own ? own : t.shared) << t.name;
    }
    // The recording state is compared as 1 or 0, so any non-null activityRecord hook must turn
    // recording on.
    EXPECT_EQ(ActivityRecord::IsRecording(), build.activityRecord ? 1 : 0);

    // A value-initialised ReaderBuild has every pointer null, so installing it must put back each
    // shared table and clear each hook.
    InstallReaderBuild(ReaderBuild{});
    for (const TableCase& t : kTables)
        EXPECT_EQ(t.installed(), t.shared) << t.name;
    EXPECT_EQ(ActivityRecord::IsRecording(), 0);
}

// Produces tests named Builds/ReaderBuildTest.<test>/Reduced and
// Builds/ReaderBuildTest.<test>/Smartphone.
INSTANTIATE_TEST_SUITE_P(Builds, ReaderBuildTest,
                         ::testing::Values(BuildCase{"Reduced", &kReducedBuild},
                                           BuildCase{"Smartphone", &kSmartphoneBuild}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
