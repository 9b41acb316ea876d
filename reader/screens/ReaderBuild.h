// Everything that makes one reader build differ from the shared code: its screen, its
// tables of numbers and flags, its hooks and the makers of the screens it replaces. A table
// left null and a maker left null keep the shared code's own, which are the Pocket PC
// build's: ReaderBuild{} describes that build. Each build keeps its whole description in
// one file of its own folder under reader/variants.
#pragma once

#include "ConnectionChoice.h"
#include "CustomizePerSon.h"
#include "DownloadBoardMaker.h"
#include "DrawHelpers.h"
#include "HighLevel.h"
#include "KVMagAddMark.h"
#include "KVMagBuildTable.h"
#include "KVMagDialog.h"
#include "KVMagMarkMenu.h"
#include "KVMagShow.h"
#include "KVMain.h"
#include "KVMainMenu.h"
#include "LayoutTable.h"
#include "MainTop.h"
#include "NewMagBoard.h"
#include "ServiceBuildTables.h"
#include "ShellBuildTable.h"
#include "SkinCellTable.h"
#include "UIDYMessageBox.h"
#include "UIMessage.h"

#include <cstdint>

class UIBoard;

struct ReaderBuild {
    // The screen in pixels; 0 keeps the platform's 240 x 320.
    int32_t screenW = 0;
    int32_t screenH = 0;

    // The worker and the wire.
    ConnectionStarter connectionStarter = nullptr;  // null: the connection-type choice
    bool accessPointFile = true;                    // "IAPID.dat" names the access point
    const CommBuildTable* comm = nullptr;
    const ProtocolBuildTable* protocol = nullptr;
    const WorkerBuildTable* worker = nullptr;
    // The viewer's visits are recorded and the worker uploads them.
    bool activityRecord = false;

    // The shell and the files.
    const ShellBuildTable* shell = nullptr;
    bool closeReportsFailure = false;  // a file's close answers whether it closed anything

    // The screen's layout rectangles, frame and bottom bar painters and control sheet.
    const LayoutTable::BuildRects* layout = nullptr;
    FramePainters painters{};
    const skin::SkinCell* controlCells = nullptr;
    uint32_t controlCellCount = 0;

    // The magazine, its viewer and the viewer's dialogs.
    const KVMagBuildTable* magazine = nullptr;
    const KVMagShow::BuildTable* viewer = nullptr;
    const KVMagDialog::ButtonTable* markButtons = nullptr;
    const KVMagAddMark::BuildTable* addMark = nullptr;
    const KVMagMarkMenu::BuildTable* markMenu = nullptr;

    // The shared message and choice boxes.
    const UIMessage::Layout* message = nullptr;
    const UIDYMessageBox::Layout* choice = nullptr;

    // The screens.
    const MainTop::BuildTable* top = nullptr;
    const KVMain::BuildTable* main = nullptr;
    const KVMainMenu::BuildTable* menu = nullptr;
    const CustomizePerSon::BuildTable* customize = nullptr;
    const HighLevel::BuildTable* options = nullptr;
    KVMain::Maker mainMaker = nullptr;
    NewMagBoard::Maker magBoardMaker = nullptr;
    DownloadBoardFactory downloadBoardMaker = nullptr;
    HighLevel::Maker optionsMaker = nullptr;
    // The account screen's maker; the shell, which makes that screen, installs it.
    UIBoard* (*userRegMaker)(int mode, int flag) = nullptr;
};

// Installs every table, hook and maker of build below the shell; runs before the worker
// starts. InstallReaderBuild(ReaderBuild{}) puts the shared code's own back.
void InstallReaderBuild(const ReaderBuild& build);
