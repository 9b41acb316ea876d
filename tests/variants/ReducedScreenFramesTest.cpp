// Every main screen of the reduced reader draws exactly the frame it drew when the table was
// recorded, so that a change meant to leave the screens alone shows at once which frame it
// moved. To record the table anew (after a change that is meant to move frames):
// QUILLORA_RECORD_FRAMES=1 ctest --test-dir build/test -R ScreenFrames
#include "ReducedBuild.h"
#include "ScreenWalk.h"

namespace {

TEST(ReducedScreenFrames, EveryScreenOfTheReducedReaderDrawsTheFrameItAlwaysDrew)
{
    ScreenWalk walk(REDUCED_SCREEN_FRAMES_TABLE);
    walk.Walk(WalkedBuild{"176-", &kReducedBuild, 3, {{0, "settings"}}, nullptr});
    walk.Finish();
}

}  // namespace
