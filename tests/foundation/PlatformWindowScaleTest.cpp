// The real window: the scale it starts with fits the display, and the pen follows the
// picture when the window system gives the window another size.
#include "platform/sdl/WindowScale.h"

#include <gtest/gtest.h>

using plat::Size;
using plat::WindowScale;

// A scale set to what is no scale is named and the window takes the usual one; the person
// who set it hears why instead of meeting a window of another size.
TEST(PlatformWindowScale, ASettingThatIsNoScaleIsNamedAndTheUsualOneTaken)
{
    const struct {
        const char* setting;
        int scale;
        bool named;
    } cases[] = {
        {nullptr, 2, false}, {"1", 1, false}, {"8", 8, false}, {"3", 3, false}, {"9", 2, true},
        {"0", 2, true},      {"abc", 2, true}, {"", 2, true},  {"3x", 2, true}, {"-2", 2, true},
        {"99999999999", 2, true},
    };
    for (const auto& c : cases) {
        std::string complaint;
        EXPECT_EQ(WindowScale::Parse(c.setting, &complaint), c.scale) << (c.setting ? c.setting : "(unset)");
        EXPECT_EQ(!complaint.empty(), c.named) << complaint;
        if (c.named) {
            EXPECT_NE(complaint.find(std::string("'") + c.setting + "'; using 2"), std::string::npos) << complaint;
        }
    }
}

TEST(PlatformWindowScale, TheScaleNeverMakesTheWindowLargerThanTheDisplay)
{
    const struct {
        int requested;
        Size screen, room;
        int scale;
    } cases[] = {
        {3, {240, 320}, {1024, 768}, 2},   // 960 rows do not fit 768
        {2, {240, 320}, {1024, 768}, 2},
        {8, {240, 320}, {1920, 1080}, 3},
        {8, {176, 220}, {1920, 1080}, 4},
        {3, {240, 320}, {1024, 960}, 3},   // exactly the room
        {2, {240, 320}, {200, 300}, 1},    // not even once: the smallest there is
        {1, {240, 320}, {4000, 4000}, 1},  // never larger than asked
        {4, {240, 320}, {0, 0}, 4},        // a room not known takes what was asked
    };
    for (const auto& c : cases)
        EXPECT_EQ(WindowScale::Fit(c.requested, c.screen, c.room), c.scale)
            << c.requested << " on " << c.room.cx << "x" << c.room.cy;
}

TEST(PlatformWindowScale, ThePenFollowsThePictureInAWindowOfAnySize)
{
    const Size screen{240, 320};
    const struct {
        int x, y;
        Size window;
        int sx, sy;
    } cases[] = {
        {460, 40, {480, 640}, 230, 20},    // the size asked for, scale 2
        {920, 80, {960, 1280}, 230, 20},   // made larger from outside
        {230, 20, {240, 320}, 230, 20},    // made smaller
        {150, 40, {300, 800}, 120, 16},    // stretched unevenly
        {479, 639, {480, 640}, 239, 319},  // the last pixel
        {-1, -3, {480, 640}, -1, -2},      // dragged out above and left of the window
        {7, 9, {0, 0}, 7, 9},              // a window of no size: left as it is
    };
    for (const auto& c : cases) {
        int sx = 0, sy = 0;
        WindowScale::ToScreen(c.x, c.y, c.window, screen, &sx, &sy);
        EXPECT_EQ(sx, c.sx) << c.x << "," << c.y << " in " << c.window.cx << "x" << c.window.cy;
        EXPECT_EQ(sy, c.sy) << c.x << "," << c.y << " in " << c.window.cx << "x" << c.window.cy;
    }
}
