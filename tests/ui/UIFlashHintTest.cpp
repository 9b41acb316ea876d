/*
 * Tests the busy indicator and the hint balloon. For the indicator, they check its size against
 * its caption and width limit, its timer re-arm while running, and its frame count stepping once
 * per draw. For the hint, they check how its text is built from a title and a body, and what it
 * draws. CountColour counts matching pixels on the fixture surface so the caption ink can be
 * found.
 */
#include "SkinFixture.h"

#include "UIFlash.h"
#include "UIHint.h"

namespace {

constexpr uint32_t kCaptionColour = MakeColour(17, 17, 17);

// Counts every pixel in the area equal to colour. An area with zero or negative width or height
// yields 0.
int CountColour(uint32_t colour, const Rect& area)
{
    int n = 0;
    for (int32_t y = area.y; y < area.y + area.h; ++y)
        for (int32_t x = area.x; x < area.x + area.w; ++x)
            n += UiTest::PixelAt(x, y) == colour;
    return n;
}

TEST_F(SkinTest, FlashSizeFollowsItsCaption)
{
    UIFlash flash(0, 300);
    EXPECT_EQ(flash.GetId(), 5527u);
    const int32_t length = int32_t(flash.GetText().size());
    EXPECT_GT(length, 0);  // the "please wait" text of the table
    // Width is 14 per character plus 15, height 22. Ten characters give 10 * 14 + 15 = 155, as the
    // next check confirms.
    EXPECT_EQ(flash.GetRect(), (Rect{0, 0, length * 14 + 15, 22}));
    flash.SetText(u"0123456789");
    EXPECT_EQ(flash.GetRect(), (Rect{0, 0, 155, 22}));
    // A null text leaves the caption as it was.
    flash.SetText(nullptr);
    EXPECT_EQ(flash.GetText(), u"0123456789");
}

// On a narrow bar the indicator stops before the next button: the caption is cut there.
TEST_F(SkinTest, FlashWithAWidthLimitCutsItsCaption)
{
    UIFlash flash(0, 300);
    flash.SetMaxWidth(80);
    flash.SetText(u"0123456789");
    EXPECT_EQ(flash.GetRect(), (Rect{0, 0, 80, 22}));
    flash.Start();
    flash.Draw(flash.WholePainter(*Surface()));
    EXPECT_GT(CountColour(kCaptionColour, Rect{20, 5, 60, 17}), 0);
    // Nothing of the caption appears from the 80-pixel limit rightwards.
    EXPECT_EQ(CountColour(kCaptionColour, Rect{80, 0, 100, 30}), 0);
    // A limit of 0 removes the cap, and the width returns to 155.
    flash.SetMaxWidth(0);
    EXPECT_EQ(flash.GetRect(), (Rect{0, 0, 155, 22}));
    flash.Stop();
    TakePosted();
}

TEST_F(SkinTest, FlashRearmsTheTimerOnlyWhileRunning)
{
    UIFlash flash(0, 300);
    flash.Animate();
    EXPECT_TRUE(TakePosted().empty());
    flash.Start();
    flash.Animate();
    const UiMessage rearm{kMsgUiTimer, kBusyTimerId, 300, 0};
    // Start posts one re-arm and the running Animate another, both with the 300 given at
    // construction.
    EXPECT_EQ(TakePosted(), (std::vector<UiMessage>{rearm, rearm}));
    flash.Stop();
    flash.Animate();
    EXPECT_TRUE(TakePosted().empty());
}

TEST_F(SkinTest, FlashAdvancesOneFramePerPaintAndWraps)
{
    UIFlash flash(0, 300);
    flash.Draw(flash.WholePainter(*Surface()));  // stopped: nothing, no frame step
    EXPECT_EQ(flash.GetFrame(), 0u);
    flash.Start();
    for (int i = 0; i < 5; ++i)
        flash.Draw(flash.WholePainter(*Surface()));
    // Four frames here, so five draws wrap back and leave frame 1 as the next.
    EXPECT_EQ(flash.GetFrame(), 1u);  // frames 0 1 2 3 0 were drawn
    EXPECT_GT(CountColour(kCaptionColour, Rect{20, 5, 100, 17}), 0);
    flash.Stop();
    // Stopping resets the frame to 0.
    EXPECT_EQ(flash.GetFrame(), 0u);
    TakePosted();
}

TEST_F(SkinTest, MaskedFlashShowsSixFramesAndNoCaption)
{
    UIFlash flash(1, 300);
    flash.SetText(u"WAIT");
    flash.Start();
    for (int i = 0; i < 7; ++i)
        flash.Draw(flash.WholePainter(*Surface()));
    // Six frames: seven draws step 0 to 5, wrap to 0, and leave frame 1 as the next.
    EXPECT_EQ(flash.GetFrame(), 1u);
    EXPECT_EQ(CountColour(kCaptionColour, Rect{20, 0, 120, 30}), 0);
    TakePosted();
}

TEST_F(UiTest, HintBuildsItsTextFromTitleAndText)
{
    UIHint hint(100, 40, u"Title", nullptr);
    EXPECT_EQ(hint.GetId(), 9988u);
    // A title with no text becomes the title followed by a line break.
    EXPECT_EQ(hint.GetText(), u"Title\r\n");
    const UISize size{80, 30};
    hint.SetText(&size, nullptr, u"body");
    EXPECT_EQ(hint.GetText(), u"body");
    // The given size replaces the 100 x 40 from construction.
    EXPECT_EQ(hint.GetRect(), (Rect{0, 0, 80, 30}));
    hint.SetText(nullptr, nullptr, nullptr);
    EXPECT_EQ(hint.GetText(), u"");
    EXPECT_EQ(hint.HandleEvent(kEventKeyUp, int32_t(kKeyEnter), 0, 0), 1);
}

TEST_F(UiTest, HintDrawsABalloonWithTextOnlyWhenItHasText)
{
    UIHint hint(100, 40, nullptr, nullptr);
    hint.Draw(PainterOf(hint, Surface(), 10, 10));
    // With no text, nothing is drawn.
    EXPECT_EQ(PixelAt(60, 30), kPaper);
    hint.SetText(nullptr, u"Ti", u"text");
    hint.Draw(PainterOf(hint, Surface(), 10, 10));
    EXPECT_EQ(hint.GetDrawnRect(), (Rect{10, 10, 100, 40}));
    // Inside the balloon drawn at (10, 10), (100, 45) shows the fill and (60, 10) shows its top
    // edge.
    EXPECT_EQ(PixelAt(100, 45), MakeColour(239, 239, 239));
    EXPECT_EQ(PixelAt(60, 10), MakeColour(110, 110, 110));
    EXPECT_GT(CountColour(kCaptionColour, Rect{13, 15, 60, 13}), 0);  // the title line
    EXPECT_GT(CountColour(kCaptionColour, Rect{13, 28, 60, 20}), 0);  // the text below it
}

}  // namespace
