// Every main screen of the reduced reader draws exactly the frame it drew when the table was
// recorded, so that a change meant to leave the screens alone shows at once which frame it
// moved. To record the table anew (after a change that is meant to move frames):
// QUILLORA_RECORD_FRAMES=1 ctest --test-dir build/test -R ScreenFrames
#include "KVMainMenu.h"
#include "KVUserRegReduced.h"
#include "MainTop.h"
#include "ReducedBuildFixture.h"
#include "ScreenWalk.h"

namespace {

// What the reduced reader's start installs over the shared screens.
void InstallReduced()
{
    InstallReducedScreens();
    ScreenFactory::SetUserRegMaker(&KVUserRegReduced::Make);
}

TEST(ReducedScreenFrames, EveryScreenOfTheReducedReaderDrawsTheFrameItAlwaysDrew)
{
    {
        ReducedBuildInstalled build;
        ScreenWalk walk(REDUCED_SCREEN_FRAMES_TABLE);
        walk.Walk(WalkedBuild{"176-", 176, 220, 3, {{0, "settings"}}, &InstallReduced});
        walk.Finish();
    }
    // The shared screens' defaults for whatever runs next in this process.
    MainTop::InstallBuildTable(MainTop::kPocketPc);
    KVMain::InstallBuildTable(KVMain::kPocketPc);
    KVMainMenu::InstallBuildTable(KVMainMenu::kPocketPc);
    KVMain::InstallMaker(nullptr);
    KVCommTransaction::InstallBuildTable(KVCommTransaction::kPocketPc);
}

}  // namespace
