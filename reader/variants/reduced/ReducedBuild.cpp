#include "ReducedBuild.h"

#include "ActivityRecord.h"
#include "ActivityUpload.h"
#include "AppController.h"
#include "ConnectionChoice.h"
#include "CustomizePerSon.h"
#include "DownloadBoardMaker.h"
#include "DrawHelpers.h"
#include "EventCodes.h"
#include "HighLevel.h"
#include "HighLevelReduced.h"
#include "KVCMNETComm.h"
#include "KVCommProtocol.h"
#include "KVCommTransaction.h"
#include "KVFile.h"
#include "KVMagAddMark.h"
#include "KVMagBuildTable.h"
#include "KVMagDialog.h"
#include "KVMagMarkMenu.h"
#include "KVMagShow.h"
#include "KVMain.h"
#include "KVMainMenu.h"
#include "KVMainReduced.h"
#include "LayoutTable.h"
#include "MainTop.h"
#include "NewMagBoard.h"
#include "NewMagBoardReduced.h"
#include "ReducedConnection.h"
#include "ReducedLayout.h"
#include "ReducedPainters.h"
#include "ShellBuildTable.h"
#include "SkinCellTable176.h"
#include "SkinLoader.h"
#include "UIDYMessageBox.h"
#include "UIMessage.h"
#include "downUIBoardReduced.h"

namespace {

using namespace reduced;

// Four tabs of 36 x 35 (no RSS tab); the active mark and the captions drawn in screen
// coordinates, where the strip stands 16 pixels in.
const MainTop::BuildTable kTop{4, kTabW, kTabW, kTabH, 4 * kTabW, kTabH, kPictureW, kPictureH, {16, 16}, kTabW, 21, 12};

// The screen switches of the screens this build has: the online magazine board and back,
// the customisation board, the home frame's edge tabs, the form pages' way back, the
// online board's boxes and the page progress. No RSS screens, net-content viewer, system
// messages or exit question.
const KVMain::SwitchRange kServed[] = {
    {screenmsg::kListChosen, screenmsg::kOnlineBoardBack},
    {screenmsg::kBoardLeft, screenmsg::kBoardLeft},
    {screenmsg::kCustomizeShown, screenmsg::kCustomizeShown},
    {screenmsg::kEdgeRight, screenmsg::kFormBack},
    {screenmsg::kOffersAsked, screenmsg::kBoxSecond},
    {notify::kReadingPage, notify::kReadingPage},
};

// The menu: the option pages and the two account items.
const KVMain::BuildTable kMain{
    3,
    kContentX,
    kContentY,
    0,
    kTopX,
    kTopY,
    {kLeftCorner[0], kLeftCorner[1], kLeftCorner[2], kLeftCorner[3]},
    {kRightCorner[0], kRightCorner[1], kRightCorner[2], kRightCorner[3]},
    kPictureW,
    kPictureH,
    kServed,
    sizeof kServed / sizeof kServed[0],
    {{KVMain::kMenuForm, 0}, {KVMain::kMenuAccount, 1}, {KVMain::kMenuAccount, 0}},
};

// Three items on the bar's left end; the clock in size 12 in the bar's middle; the right
// soft key ends the program without a question.
const KVMainMenu::BuildTable kMenu{
    kBarY,
    kScreenW,
    kBarH,
    kBarButtonW,
    kBarButtonH,
    kMenuButtonX,
    kBarButtonY,
    kExitButtonX,
    kBarButtonY,
    kMenuX,
    kBarY - 1,
    kMenuW,
    kMenuItemH,
    3,
    {{KVMainMenu::kUiText, 132}, {KVMainMenu::kUiText, 30}, {KVMainMenu::kUiText, 122}},
    73,
    207,
    12,
    {0, 123, kScreenW, 107},
    1,
    1,
    kPictureW,
    kPictureH,
    kBusyX,
};

// The customisation board on the small screen: the title, the magazine and its edition bar
// in the top 52 rows, nine section rows (or the section's title, six article rows and the
// next section) of 16 pixels inside the frame, the soft keys and the clock on the bar.
const CustomizePerSon::BuildTable kCustomize{
    1, kScreenW, kScreenH, reduced::account::kFrameArea, {0, 0, kScreenW, 52}, {64, 3}, {6, 18}, 164,
    {6, 35}, {61, 35}, {123, 35}, {38, 34}, 90, 67, {40, 32, 124, 20},
    {8, 55, 140, 144}, 16, {5, 52, 166, 152},
    {38, 53, 110, 21}, {36, 74, 112, 96}, 16, {8, 175, 140, 25}, {34, 52, 137, 121},
    {6, 54}, {158, 56}, 142, {158, 75}, 94,
    {150, 58}, {150, 58}, {150, 183},
    {148, 52, 12, 153}, {0, 52, kScreenW, 154}, {0, 53, kScreenW, 120},
    {kMagSoftLeftX, kSoftKeyY, kMagSoftW, kSoftKeyH}, {kMagSoftRightX, kSoftKeyY, kMagSoftW, kSoftKeyH}, 6, {36, 60, 113},
    {0, kSoftKeyY, kScreenW, 14}, {kMagClockX, kMagClockY}, 12, {kMagClockX, kMagClockY, 40, kSoftKeyH},
};

KVMain* MakeMain()
{
    return new KVMainReduced();
}

// The bookmark dialogs are driven by the soft keys; their buttons stand at the screen's foot.
const KVMagDialog::ButtonTable kMarkButtons{reduced::kMarkOk, reduced::kMarkCancel};
const KVMagAddMark::BuildTable kAddMark{0, reduced::kMarkNameBox, reduced::kMarkPanel};
// Four and five entries would run off the short screen below the bookmark entry.
const KVMagMarkMenu::BuildTable kMarkMenu{{5, 5, 4, 3}};
// The bookmark menu's rows count from the top, so its last row ends above the page buttons.
const KVMagShow::BuildTable kViewer{1, 1, 1, reduced::kViewerStatus, reduced::kViewerStatusTextX,
                                    reduced::kViewerStatusTextY};

// The shared dialogs on the small screen.
const UIMessage::Layout kMessage{
    message::kW, message::kH, message::kW, message::kH, message::kPictureX, message::kPictureY, message::kStatus,
    message::kButtonW, message::kButtonH, message::kOkX, message::kCancelX, message::kButtonsY,
    message::kFootX, message::kFootY, message::kOkX, message::kCancelX, message::kButtonsY,
};
const UIDYMessageBox::Layout kChoice{
    choice::kW, choice::kH, choice::kTop, choice::kW, choice::kH,
    choice::kButtonW, choice::kButtonH, choice::kButtonsY, choice::kFirstX, choice::kSecondX,
    choice::kOffers, choice::kOfferNameW, choice::kOfferPriceW,
    choice::kShortText, choice::kMediumText, choice::kLongText, choice::kOfferText, 1,
};

}  // namespace

void InstallReducedBuild()
{
    // Its own GPRS rule in place of the connection-type choice, no "IAPID.dat", servers
    // found by name (no "ipconfig.ini"), shorter waits, and the worker's own requests.
    SetConnectionStarter(&EnsureGprsConnection);
    AppController::SetAccessPointFileUsed(0);
    KVCMNETComm::InstallBuildTable(KVCMNETComm::kReduced);
    KVCommProtocol::InstallBuildTable(KVCommProtocol::kReduced);
    KVCommTransaction::InstallBuildTable(KVCommTransaction::kReduced);
    // The shell's first-run values, its exit purge and its message loop; a file's close
    // answers whether it closed anything.
    ShellBuildTable::Install(ShellBuildTable::kReduced);
    KVFile::SetCloseRule(KVFile::kCloseReportsFailure);
    // The 176 x 220 screen: its layout rectangles, frame, bottom bar and control sheet.
    LayoutTable::InstallBuildRects(LayoutTable::kReduced);
    FramePainters painters;
    painters.frame = &DrawScreenFrame176;
    painters.bottomBar = &DrawBottomBar176;
    InstallFramePainters(painters);
    SkinLoader::InstallControlCells(skin::kReducedControlCells, skin::kReducedControlCellCount);
    // Pages in the small screen's 3:4 picture box, elements with their aspect kept.
    KVMagBuildTable::Install(KVMagBuildTable::kReduced);
    // Usage statistics: the viewer's visits are recorded and the worker uploads them.
    ActivityRecord::SetRecording(1);
    ActivityUpload::Install();
    // One option board of the small screen, whichever menu item opens it.
    HighLevel::InstallMaker(&HighLevelReduced::Make);
    KVMagDialog::InstallButtonTable(kMarkButtons);
    KVMagAddMark::InstallBuildTable(kAddMark);
    KVMagMarkMenu::InstallBuildTable(kMarkMenu);
    KVMagShow::InstallBuildTable(kViewer);
    UIMessage::InstallLayout(kMessage);
    UIDYMessageBox::InstallLayout(kChoice);
}

void InstallReducedScreens()
{
    MainTop::InstallBuildTable(kTop);
    KVMain::InstallBuildTable(kMain);
    KVMainMenu::InstallBuildTable(kMenu);
    CustomizePerSon::InstallBuildTable(kCustomize);
    KVMain::InstallMaker(&MakeMain);
    NewMagBoard::InstallMaker(&NewMagBoardReduced::Make);
    InstallDownloadBoardMaker(&downUIBoardReduced::Make);
}
