// Every main screen of the Pocket PC and the Smartphone reader draws exactly the frame it drew
// when the table was recorded, so that a change meant to leave the screens alone shows at
// once which frame it moved. To record the table anew (after a change that is meant to move
// frames): QUILLORA_RECORD_FRAMES=1 ctest --test-dir build/test -R ScreenFrames
#include "RssStart.h"
#include "ScreenWalk.h"
#include "SmartphoneBuild.h"

namespace {

const ReaderBuild kPocketPcBuild{};

const std::vector<std::pair<uint32_t, const char*>> kForms = {{1, "recommend"}, {2, "help"}, {3, "settings"}};

TEST(ScreenFrames, EveryScreenOfThePocketPcAndSmartphoneReadersDrawsTheFrameItAlwaysDrew)
{
    {
        ScreenWalk walk(SCREEN_FRAMES_TABLE);
        walk.Walk(WalkedBuild{"ppc-", &kPocketPcBuild, 4, kForms, &InstallRssScreens});
        walk.Walk(WalkedBuild{"sp-", &kSmartphoneBuild, 4, kForms, &InstallRssScreens});
        walk.Finish();
    }
    KVMain::InstallRssMakers(nullptr);
}

}  // namespace
