/*
 * Installs one ReaderBuild into the shared code in three groups, in this order: what lies below
 * the screens (connection, service tables, shell, file close rule, layout, painters and control
 * cells), then the magazine viewer and its dialogs, then the screens' tables and makers. Each
 * table pointer goes through Or, so a null one installs the shared default named beside it. The
 * flags are turned into the installers' own values, and makers, painters and the control cells are
 * passed as they are.
 */
#include "ReaderBuild.h"

#include "ActivityRecord.h"
#include "AppController.h"
#include "KVFile.h"
#include "SkinLoader.h"

namespace {

// A table the build leaves null is the shared code's own.
template <typename T>
const T& Or(const T* table, const T& shared)
{
    // Returns a reference to the build's table when the pointer is non-null, otherwise to the
    // shared default passed in.
    return table ? *table : shared;
}

void InstallBelowTheScreens(const ReaderBuild& b)
{
    SetConnectionStarter(b.connectionStarter);
    // The bool is passed as 1 or 0.
    AppController::SetAccessPointFileUsed(b.accessPointFile ? 1 : 0);
    CommBuildTable::Install(Or(b.comm, CommBuildTable::kPocketPc));
    ProtocolBuildTable::Install(Or(b.protocol, ProtocolBuildTable::kPocketPc));
    WorkerBuildTable::Install(Or(b.worker, WorkerBuildTable::kPocketPc));
    // The service client's start installs the upload of what is recorded.
    ActivityRecord::SetRecording(b.activityRecord ? 1 : 0);
    ShellBuildTable::Install(Or(b.shell, ShellBuildTable::kFull));
    // The default false chooses kCloseAlwaysAnswers1; true chooses kCloseReportsFailure.
    KVFile::SetCloseRule(b.closeReportsFailure ? KVFile::kCloseReportsFailure : KVFile::kCloseAlwaysAnswers1);
    LayoutTable::InstallBuildRects(Or(b.layout, LayoutTable::kPocketPc));
    InstallFramePainters(b.painters);
    SkinLoader::InstallControlCells(b.controlCells, b.controlCellCount);
}

void InstallViewerAndDialogs(const ReaderBuild& b)
{
    KVMagBuildTable::Install(Or(b.magazine, KVMagBuildTable::kFull));
    KVMagShow::InstallBuildTable(Or(b.viewer, KVMagShow::kPocketPc));
    KVMagDialog::InstallButtonTable(Or(b.markButtons, KVMagDialog::kFullScreenButtons));
    KVMagAddMark::InstallBuildTable(Or(b.addMark, KVMagAddMark::kPocketPc));
    KVMagMarkMenu::InstallBuildTable(Or(b.markMenu, KVMagMarkMenu::kFullScreen));
    UIMessage::InstallLayout(Or(b.message, UIMessage::kPocketPc));
    UIDYMessageBox::InstallLayout(Or(b.choice, UIDYMessageBox::kPocketPc));
}

void InstallScreenTables(const ReaderBuild& b)
{
    MainTop::InstallBuildTable(Or(b.top, MainTop::kPocketPc));
    KVMain::InstallBuildTable(Or(b.main, KVMain::kPocketPc));
    KVMainMenu::InstallBuildTable(Or(b.menu, KVMainMenu::kPocketPc));
    CustomizePerSon::InstallBuildTable(Or(b.customize, CustomizePerSon::kPocketPc));
    HighLevel::InstallBuildTable(Or(b.options, HighLevel::kPocketPc));
    KVMain::InstallMaker(b.mainMaker);
    NewMagBoard::InstallMaker(b.magBoardMaker);
    InstallDownloadBoardMaker(b.downloadBoardMaker);
    HighLevel::InstallMaker(b.optionsMaker);
}

}  // namespace

void InstallReaderBuild(const ReaderBuild& build)
{
    // The three groups run in a fixed order, and every installer inside them runs on each call,
    // whatever the build leaves null.
    InstallBelowTheScreens(build);
    InstallViewerAndDialogs(build);
    InstallScreenTables(build);
}
