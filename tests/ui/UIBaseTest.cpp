/*
 * Tests the base control's behaviour. A notification goes first to the control's own listener,
 * whose answer is final; otherwise the parent boards' listeners are tried upwards until one
 * answers non-zero, and if none does, the notification is posted with its fourth value zeroed. The
 * tests also cover flag setters that answer the old value, hiding with and without a repaint, and
 * invalidating a control that is on no board. NotifyTest nests control 7 in an inner board inside
 * an outer board, and takes what the setup posted.
 */
#include "UiFixture.h"

namespace {

// Notifications: the control's listener, then the boards' listeners upwards, then posted.
class NotifyTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        m_outer.AddChild(0, 0, &m_inner, 0, 0);
        m_inner.AddChild(0, 0, &m_control, 0, 0);
        // Adding the children posts messages; taking them here leaves only what each test causes.
        TakePosted();
    }

    UIBoard m_outer{1, 240, 320, 0, 0};
    UIBoard m_inner{2, 100, 100, 0, 0};
    ProbeControl m_control{7, 10, 10};
};

TEST_F(NotifyTest, ControlListenerAnswerIsFinalEvenWhenZero)
{
    // A probe answers the number it was built with; own answers 0, and that still ends the chain.
    ListenerProbe own(0), board(1);
    m_control.SetListener(&own);
    m_inner.SetListener(&board);
    EXPECT_EQ(m_control.Notify(0x2003, 7, 5, 6), 0);
    EXPECT_EQ(own.messages, (std::vector<UiMessage>{{0x2003, 7, 5, 6}}));
    EXPECT_TRUE(board.messages.empty());
    EXPECT_TRUE(TakePosted().empty());
}

TEST_F(NotifyTest, ChainStopsAtTheFirstBoardThatTakesIt)
{
    ListenerProbe inner(0), outer(3);
    m_inner.SetListener(&inner);
    m_outer.SetListener(&outer);
    // Inner answers 0, which a board listener treats as not taken, so outer gets it and its 3 is
    // returned.
    EXPECT_EQ(m_control.Notify(0x2004, 7, 1, 2), 3);
    EXPECT_EQ(inner.messages.size(), 1u);
    EXPECT_EQ(outer.messages, (std::vector<UiMessage>{{0x2004, 7, 1, 2}}));
    EXPECT_TRUE(TakePosted().empty());
}

TEST_F(NotifyTest, UntakenNotificationIsPostedWithIdAndFirstValueOnly)
{
    ListenerProbe inner(0);
    m_inner.SetListener(&inner);
    m_control.Notify(0x20C9, 7, 4, 99);
    // The 99 in the fourth value is not carried; it is posted as 0.
    EXPECT_EQ(TakePosted(), (std::vector<UiMessage>{{0x20C9, 7, 4, 0}}));

    ProbeControl loose(8, 1, 1);  // no parent, no listener: straight to the window
    loose.Notify(0x2003, 8, 11, 12);
    EXPECT_EQ(TakePosted(), (std::vector<UiMessage>{{0x2003, 8, 11, 0}}));
}

TEST_F(NotifyTest, SetFocusNotifiesEveryTimeAndAnswersTheOldFlag)
{
    ListenerProbe own;
    m_control.SetListener(&own);
    // Answers 0, then 1 and 1, the flag before each call, and notifies even when the flag does not
    // change.
    EXPECT_EQ(m_control.SetFocus(1), 0);
    EXPECT_EQ(m_control.SetFocus(1), 1);  // again: hook and notification again
    EXPECT_EQ(m_control.SetFocus(0), 1);
    EXPECT_EQ(m_control.focusCalls, (std::vector<int>{1, 1, 0}));
    EXPECT_EQ(own.messages, (std::vector<UiMessage>{{kNotifyFocusGained, 7, 0, 0},
                                                    {kNotifyFocusGained, 7, 0, 0},
                                                    {kNotifyFocusLost, 7, 0, 0}}));
}

TEST_F(UiTest, FlagSettersAnswerTheOldValue)
{
    ProbeControl control(1, 5, 5);
    // A new control starts enabled and visible; SetState(1) makes IsRemembered answer 1.
    EXPECT_EQ(control.SetEnabled(0), 1);
    EXPECT_EQ(control.SetEnabled(1), 0);
    EXPECT_EQ(control.SetState(1), 0);
    EXPECT_EQ(control.IsRemembered(), 1);
    EXPECT_EQ(control.SetVisible(0, 0), 1);
    EXPECT_EQ(control.IsVisible(), 0);
}

TEST_F(UiTest, HidingWithoutRepaintLeavesTheOldPicture)
{
    UIBoard* root = UIBoard::GetRoot();
    ProbeControl control(1, 20, 20, MakeColour(200, 0, 0));
    // Added with 1 as the fourth argument, the control is painted straight away, as the first
    // pixel check shows.
    root->AddChild(10, 10, &control, 1, 0);
    EXPECT_EQ(PixelAt(15, 15), MakeColour(200, 0, 0));
    // With 0 as the second argument, hiding asks for no repaint, so the red stays on the surface.
    control.SetVisible(0, 0);
    EXPECT_EQ(PixelAt(15, 15), MakeColour(200, 0, 0));
    control.SetVisible(0, 1);  // a repaint finds no visible child there: the root fills nothing
    EXPECT_EQ(PixelAt(15, 15), MakeColour(200, 0, 0));
    root->ClearChildren();
}

TEST_F(UiTest, ControlOutsideABoardNeitherPaintsNorCrashes)
{
    ProbeControl control(1, 5, 5);
    // With no board above it, neither call reaches PaintRect, so no clip is recorded.
    control.Invalidate();
    control.InvalidateArea(1, 1, 2, 2);
    EXPECT_TRUE(control.clips.empty());
}

}  // namespace
