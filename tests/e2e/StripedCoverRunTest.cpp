// A cover of fine stripes, as the service sends it, in the covers of the built reader's first
// list: shrunk to its place it is the stripes' mean grey, not a pattern of black and white.
#include "HomeRunFixture.h"
#include "platform/ImageCodec.h"
#include "platform/Surface.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace e2e;

class StripedCoverRunTest : public HomeRunFixture {};

// One-pixel black and white columns at twice the size of the list's cover place (60 x 80):
// each pixel drawn takes two of each.
TEST_F(StripedCoverRunTest, AStripedCoverIsShownInTheStripesMeanColour)
{
    plat::Surface stripes(120, 160, plat::Color{0, 0, 0});
    for (int32_t x = 0; x < 120; x += 2)
        stripes.FillRect(plat::Rect{x, 0, 1, 160}, plat::Color{255, 255, 255});
    const fs::path picture = m_dir.Path() / "stripes.png";
    ASSERT_TRUE(plat::ImageCodec::WritePngFile(stripes, picture.string()));
    StartDouble({"--picture", picture.string()});
    const ReaderRun run = RunReader("key press Right;" + kTab1Ready + ";wait 300;frame covers;quit");
    ASSERT_EQ(run.status, 0) << run.errors;
    const plat::Surface frame = Frame("covers");
    int grey = 0, pure = 0;
    for (int32_t y = 0; y < frame.Height(); ++y)
        for (int32_t x = 0; x < frame.Width(); ++x) {
            const plat::Color c = frame.ColorAt(x, y);
            grey += c == plat::Color{128, 128, 128};
            pure += c == plat::Color{0, 0, 0};
        }
    // Two covers are in sight, each whole.
    EXPECT_GE(grey, 2 * 60 * 80);
    EXPECT_LT(pure, 60 * 80) << "a cover is drawn in the stripes' black";
}

}  // namespace
