// Every main screen of the Pocket PC and the Smartphone reader draws exactly the frame it drew
// when the table was recorded, so that a change meant to leave the screens alone shows at
// once which frame it moved. To record the table anew (after a change that is meant to move
// frames): QUILLORA_RECORD_FRAMES=1 ctest --test-dir build/test -R ScreenFrames
#include "HighLevel.h"
#include "KVMagAddMark.h"
#include "KVUserRegSmartphone.h"
#include "RssStart.h"
#include "ScreenWalk.h"

namespace {

void InstallPocketPc()
{
    InstallRssScreens();
    HighLevel::InstallBuildTable(HighLevel::kPocketPc);
    KVMagAddMark::InstallBuildTable(KVMagAddMark::kPocketPc);
}

// What the Smartphone reader's start installs.
void InstallSmartphone()
{
    InstallRssScreens();
    HighLevel::InstallBuildTable(HighLevel::kSmartphone);
    KVMagAddMark::InstallBuildTable(KVMagAddMark::kSmartphone);
    ScreenFactory::SetUserRegMaker(&KVUserRegSmartphone::Make);
}

const std::vector<std::pair<uint32_t, const char*>> kForms = {{1, "recommend"}, {2, "help"}, {3, "settings"}};

TEST(ScreenFrames, EveryScreenOfThePocketPcAndSmartphoneReadersDrawsTheFrameItAlwaysDrew)
{
    {
        ScreenWalk walk(SCREEN_FRAMES_TABLE);
        walk.Walk(WalkedBuild{"ppc-", 240, 320, 4, kForms, &InstallPocketPc});
        walk.Walk(WalkedBuild{"sp-", 240, 320, 4, kForms, &InstallSmartphone});
        walk.Finish();
    }
    InstallPocketPc();
    KVMain::InstallRssMakers(nullptr);
}

}  // namespace
