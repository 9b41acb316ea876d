#include "ReducedBuild.h"

#include "DrawHelpers.h"
#include "EventCodes.h"
#include "HighLevelReduced.h"
#include "KVMainReduced.h"
#include "KVUserRegReduced.h"
#include "NewMagBoardReduced.h"
#include "ReducedConnection.h"
#include "ReducedLayout.h"
#include "ReducedPainters.h"
#include "SkinCellTable176.h"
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

// The worker: shorter waits; a kept direct link serves while it is writable, a gateway link
// only within 10 seconds of its last whole reply.
const KVCMNETComm::BuildTable kComm{
    .sendWaitMs = 8000,
    .receiveWaitMs = 30000,
    .checkResponseMark = false,
    .sendIdleMinutes = -1,
    .receiveIdleMinutes = -1,
    .receiveIdleSeconds = 10,
};
// No "ipconfig.ini": the servers are found by name.
const KVCommProtocol::BuildTable kProtocol{.addressFile = false};
// The worker's own requests: the magazine choice, the list of kind 5 and the suggestions;
// no recommendation, a lean login and no update package looked for at start.
const KVCommTransaction::BuildTable kWorker{
    .listPhaseStep = 0,
    .ownRequests = true,
    .suggestions = true,
    .recommend = false,
    .leanLogin = true,
    .updatePackageAtStart = false,
};

// The shell's first-run values, its message loop and its exit purge.
const ShellBuildTable kShell{
    .firstVersion = 257,
    .firstClientWord = 258,
    .openNeedsLogin = true,
    .dropKeysBeforePen = true,
    .purgeSaveFolders = false,
    .rssPurgeDays = 1,
};

// The 176 x 220 screen's content area and bottom bar.
const LayoutTable::BuildRects kLayout{
    .content = {3, 36, 172, 172},
    .bottomBar = {0, 195, 176, 14},
    .bottomCap = {0, 195, 6, 14},
    .bottomStrip = {0, 1, 4, 14},
};

// Pages in the small screen's 3:4 picture box, elements with their aspect kept.
const KVMagBuildTable kMagazine{
    .areaActionSlots = 4,
    .keepAspect = true,
    .pictureMarginX = 3,
    .pictureMarginY = 16,
    .pictureBox = true,
    .backdropRows = 194,
    .catalogValueMask = 0xFFFF,
};

}  // namespace

const ReaderBuild kReducedBuild{
    .profile = BuildProfile::Reduced,
    .screenW = kScreenW,
    .screenH = kScreenH,
    // Its own GPRS rule in place of the connection-type choice, no "IAPID.dat".
    .connectionStarter = &EnsureGprsConnection,
    .accessPointFile = false,
    .comm = &kComm,
    .protocol = &kProtocol,
    .worker = &kWorker,
    .activityRecord = true,
    .shell = &kShell,
    .closeReportsFailure = true,
    .layout = &kLayout,
    .painters = {.frame = &kScreenFrame176, .bottomBar = &DrawBottomBar176},
    .controlCells = skin::kReducedControlCells,
    .controlCellCount = skin::kReducedControlCellCount,
    .magazine = &kMagazine,
    .viewer = &kViewer,
    .markButtons = &kMarkButtons,
    .addMark = &kAddMark,
    .markMenu = &kMarkMenu,
    .message = &kMessage,
    .choice = &kChoice,
    .top = &kTop,
    .main = &kMain,
    .menu = &kMenu,
    .customize = &kCustomize,
    .mainMaker = &MakeMain,
    .magBoardMaker = &NewMagBoardReduced::Make,
    .downloadBoardMaker = &downUIBoardReduced::Make,
    // One option board of the small screen, whichever menu item opens it.
    .optionsMaker = &HighLevelReduced::Make,
    .userRegMaker = &KVUserRegReduced::Make,
};
