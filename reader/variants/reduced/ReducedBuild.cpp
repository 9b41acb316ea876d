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
const MainTop::BuildTable kTop{
    .tabs = 4,
    .tabStep = kTabW,
    .tabW = kTabW,
    .tabH = kTabH,
    .stripW = 4 * kTabW,
    .stripH = kTabH,
    .pictureW = kPictureW,
    .pictureH = kPictureH,
    .markShift = {16, 16},
    .captionStep = kTabW,
    .captionX = 21,
    .captionY = 12,
};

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
    .lastAppMode = 3,
    .contentX = kContentX,
    .contentY = kContentY,
    .topFromLayout = false,
    .topX = kTopX,
    .topY = kTopY,
    .leftCorner = {kLeftCorner[0], kLeftCorner[1], kLeftCorner[2], kLeftCorner[3]},
    .rightCorner = {kRightCorner[0], kRightCorner[1], kRightCorner[2], kRightCorner[3]},
    .backgroundW = kPictureW,
    .backgroundH = kPictureH,
    .served = kServed,
    .servedCount = sizeof kServed / sizeof kServed[0],
    .menu = {{KVMain::kMenuForm, 0}, {KVMain::kMenuAccount, 1}, {KVMain::kMenuAccount, 0}},
    .titleX = 2,
    .titleY = 2,
    .titleStrip = {3, 0, 54, 208},
    .titleFrame = {44, 0, 127, 208},
    .laterTitleFrame = {55, 0, 117, 208},
};

// Three items on the bar's left end; the clock in size 12 in the bar's middle; the right
// soft key ends the program without a question.
const KVMainMenu::BuildTable kMenu{
    .stripY = kBarY,
    .stripW = kScreenW,
    .stripH = kBarH,
    .buttonW = kBarButtonW,
    .buttonH = kBarButtonH,
    .menuButtonX = kMenuButtonX,
    .menuButtonY = kBarButtonY,
    .exitButtonX = kExitButtonX,
    .exitButtonY = kBarButtonY,
    .menuX = kMenuX,
    .menuBottom = kBarY - 1,
    .menuW = kMenuW,
    .itemH = kMenuItemH,
    .itemCount = 3,
    .items = {{KVMainMenu::kUiText, 132}, {KVMainMenu::kUiText, 30}, {KVMainMenu::kUiText, 122}},
    .clockX = 73,
    .clockY = 207,
    .clockSize = 12,
    .softKeyRepaint = {0, 123, kScreenW, 107},
    .quitAtOnce = true,
    .closingLine = true,
    .pictureW = kPictureW,
    .pictureH = kPictureH,
    .busyX = kBusyX,
};

// The customisation board on the small screen: the title, the magazine and its edition bar
// in the top 52 rows, nine section rows (or the section's title, six article rows and the
// next section) of 16 pixels inside the frame, the soft keys and the clock on the bar.
const CustomizePerSon::BuildTable kCustomize{
    .routedBack = true,
    .width = kScreenW,
    .height = kScreenH,
    .frame = reduced::account::kFrameArea,
    .topArea = {0, 0, kScreenW, 52},
    .titleAt = {64, 3},
    .recordAt = {6, 18},
    .recordW = 164,
    .editionLabelAt = {6, 35},
    .edition1LabelAt = {61, 35},
    .edition2LabelAt = {123, 35},
    .editionBarAt = {38, 34},
    .editionBarW = 90,
    .edition2X = 67,
    .editionOutline = {40, 32, 124, 20},
    .sectionList = {8, 55, 140, 144},
    .sectionRowH = 16,
    .sectionOutline = {5, 52, 166, 152},
    .titleList = {38, 53, 110, 21},
    .itemList = {36, 74, 112, 96},
    .itemRowH = 16,
    .nextSection = {8, 175, 140, 25},
    .itemOutline = {34, 52, 137, 121},
    .selectAt = {6, 54},
    .sectionScrollAt = {158, 56},
    .sectionScrollH = 142,
    .itemScrollAt = {158, 75},
    .itemScrollH = 94,
    .sectionSpriteAt = {150, 58},
    .titleSpriteAt = {150, 58},
    .nextSpriteAt = {150, 183},
    .checkColumn = {148, 52, 12, 153},
    .listArea = {0, 52, kScreenW, 154},
    .itemArea = {0, 53, kScreenW, 120},
    .softLeft = {kMagSoftLeftX, kSoftKeyY, kMagSoftW, kSoftKeyH},
    .softRight = {kMagSoftRightX, kSoftKeyY, kMagSoftW, kSoftKeyH},
    .softCaptionX = 6,
    .softCaptionRgb = {36, 60, 113},
    .softCaptionEmbossed = false,
    .bar = {0, kSoftKeyY, kScreenW, 14},
    .clockAt = {kMagClockX, kMagClockY},
    .clockSize = 12,
    .clockArea = {kMagClockX, kMagClockY, 40, kSoftKeyH},
};

KVMain* MakeMain()
{
    return new KVMainReduced();
}

// The bookmark dialogs are driven by the soft keys; their buttons stand at the screen's foot.
const KVMagDialog::ButtonTable kMarkButtons{
    .ok = reduced::kMarkOk,
    .cancel = reduced::kMarkCancel,
};
const KVMagAddMark::BuildTable kAddMark{
    .inputMethods = false,
    .nameBox = reduced::kMarkNameBox,
    .panel = reduced::kMarkPanel,
};
// Four and five entries would run off the short screen below the bookmark entry.
const KVMagMarkMenu::BuildTable kMarkMenu{
    .firstRow = {5, 5, 4, 3},
};
// The bookmark menu's rows count from the top, so its last row ends above the page buttons.
const KVMagShow::BuildTable kViewer{
    .stayOnDeclinedCharge = true,
    .flagNamesMagazine = true,
    .markMenuFromTop = true,
    .statusBox = reduced::kViewerStatus,
    .statusTextX = reduced::kViewerStatusTextX,
    .statusTextY = reduced::kViewerStatusTextY,
};

// The shared dialogs on the small screen.
const UIMessage::Layout kMessage{
    .width = message::kW,
    .height = message::kH,
    .backgroundW = message::kW,
    .backgroundH = message::kH,
    .pictureX = message::kPictureX,
    .pictureY = message::kPictureY,
    .status = message::kStatus,
    .buttonW = message::kButtonW,
    .buttonH = message::kButtonH,
    .okX = message::kOkX,
    .cancelX = message::kCancelX,
    .buttonsY = message::kButtonsY,
    .footX = message::kFootX,
    .footY = message::kFootY,
    .footOkX = message::kOkX,
    .footCancelX = message::kCancelX,
    .footButtonsY = message::kButtonsY,
};
const UIDYMessageBox::Layout kChoice{
    .width = choice::kW,
    .height = choice::kH,
    .frameTop = choice::kTop,
    .backgroundW = choice::kW,
    .backgroundH = choice::kH,
    .buttonW = choice::kButtonW,
    .buttonH = choice::kButtonH,
    .buttonsY = choice::kButtonsY,
    .firstX = choice::kFirstX,
    .secondX = choice::kSecondX,
    .offers = choice::kOffers,
    .offerNameW = choice::kOfferNameW,
    .offerPriceW = choice::kOfferPriceW,
    .shortText = choice::kShortText,
    .mediumText = choice::kMediumText,
    .longText = choice::kLongText,
    .offerText = choice::kOfferText,
    .captioned = true,
};

// The worker: shorter waits; a kept direct link serves while it is writable, a gateway link
// only within 10 seconds of its last whole reply.
const CommBuildTable kComm{
    .sendWaitMs = 8000,
    .receiveWaitMs = 30000,
    .checkResponseMark = false,
    .sendIdleMinutes = -1,
    .receiveIdleMinutes = -1,
    .receiveIdleSeconds = 10,
};
// No "ipconfig.ini": the servers are found by name.
const ProtocolBuildTable kProtocol{.addressFile = false};
// The worker's own requests: the magazine choice, the list of kind 5 and the suggestions;
// no recommendation, a lean login and no update package looked for at start.
const WorkerBuildTable kWorker{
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
    .areaActionTable = true,
    .keepAspect = true,
    .pictureMarginX = 3,
    .pictureMarginY = 16,
    .pictureBox = true,
    .backdropRows = 194,
    .catalogValueMask = 0xFFFF,
};

}  // namespace

const ReaderBuild kReducedBuild{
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
    .painters = {.frame = &kScreenFrame176, .bottomBar = &kBottomBar176},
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
