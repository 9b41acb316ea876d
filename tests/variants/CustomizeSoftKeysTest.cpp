// The customisation board's soft keys on the Smartphone and the reduced screens: their light
// faces carry the caption once, in the build's caption colour, with no second copy one pixel
// off in another colour.
#include "AppController.h"
#include "CustomizePerSon.h"
#include "KVScreenImage.h"
#include "ReducedBuild.h"
#include "SmartphoneBuild.h"
#include "TempDir.h"
#include "UIBoard.h"
#include "../screens/ScreenTestSetUp.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Each case pairs a build with the screen size it runs on. The build's customize table supplies
// the soft-key rectangles and the caption colour.
struct SoftKeyCase {
    const char* name;
    const ReaderBuild* build;
    int32_t width, height;
};

class CustomizeSoftKeysTest : public ::testing::TestWithParam<SoftKeyCase> {
protected:
    // The screen size is set before LoadControlSkin, so the skin is loaded for this build's
    // screen.
    void SetUp() override
    {
        UseScreenProgramFolder(m_dir);
        UseScreenTextAndClock(5);
        ReaderShell::ResetForTests();
        ResetScreenSingletons();
        InstallReaderBuild(*GetParam().build);
        AppController::Instance().SetScreenSize(uint16_t(GetParam().width), uint16_t(GetParam().height));
        AppController::Instance().LoadControlSkin();
    }

    void TearDown() override
    {
        // The board is taken off the root before the unique_ptr destroys it, so the root never
        // holds a pointer to a deleted board.
        UIBoard::GetRoot()->RemoveChild(m_board.get(), 0, 0);
        m_board.reset();
        InstallReaderBuild(ReaderBuild{});
        ResetScreenSingletons();
        EndScreenTest();
    }

    TempDir m_dir;
    std::unique_ptr<CustomizePerSon> m_board;
};

TEST_P(CustomizeSoftKeysTest, CaptionIsDrawnOnceInTheCaptionColour)
{
    // No magazine file: the board still shows its frame and soft keys.
    m_board = std::make_unique<CustomizePerSon>(nullptr, 7001, 0);
    PutOnRoot(m_board.get());
    WriteScreenFrame("QUILLORA_TEST_FRAMES", std::string("customize-softkeys-") + GetParam().name);
    const CustomizePerSon::BuildTable& at = *GetParam().build->customize;
    // The expected caption colour comes from the build's own table, so both builds are checked
    // against their own colour.
    const plat::Color caption{at.softCaptionRgb[0], at.softCaptionRgb[1], at.softCaptionRgb[2]};
    for (const Rect& key : {at.softLeft, at.softRight}) {
        SCOPED_TRACE(key.x);
        EXPECT_GT(CountScreenPixels(key, [&](const plat::Color& c) { return c == caption; }), 6)
            << "the caption is drawn in its colour";
        // Any pixel darker than 60 in every channel, other than the caption colour itself, would
        // be a second copy of the caption drawn in a dark colour.
        EXPECT_EQ(CountScreenPixels(key,
                                    [&](const plat::Color& c) {
                                        return !(c == caption) && c.r < 60 && c.g < 60 && c.b < 60;
                                    }),
                  0)
            << "no second, darker copy of the caption";
    }
}

INSTANTIATE_TEST_SUITE_P(Builds, CustomizeSoftKeysTest,
                         ::testing::Values(SoftKeyCase{"Reduced", &kReducedBuild, 176, 220},
                                           SoftKeyCase{"Smartphone", &kSmartphoneBuild, 240, 320}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
