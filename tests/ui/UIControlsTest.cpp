/*
 * Tests a button, a two-option toggle, a static layer and a status line by drawing them onto the
 * fixture's surface and inspecting pixels, and by feeding pen and key events and comparing what
 * the listener records. Each fixture builds its control after the base SetUp has run. It adds the
 * control to m_screen, then empties the listener so a test sees only its own reports. Paper()
 * resets the surface between draws so an earlier image cannot satisfy a later check. The tests
 * read a first column of -1 from ColumnsOf as "no pixel of that colour".
 */
#include "ControlFixture.h"

#include "KVImage.h"
#include "UIButton.h"
#include "UICheckBoxHL.h"
#include "UIStatic.h"
#include "UIStatus.h"

#include <cstdlib>

namespace {

// Inks set on captions and text so ColumnsOf can find exactly the pixels drawn in them.
constexpr uint32_t kRed = MakeColour(200, 0, 0);
constexpr uint32_t kBlue = MakeColour(0, 0, 200);

// m_button stands at (50, 100), so its pixels on the surface are offset by that origin in every
// check below.
class ButtonTest : public ControlTest {
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        // Stops the test if the skin lacks the cell, since every check below draws and compares
        // it.
        ASSERT_NE(Cell(200), nullptr);
        // Cells 200, 243 and 273 are the images the tests expect for normal, focused and disabled;
        // the third slot stays empty.
        m_button.SetStateImages(Cell(200), Cell(243), nullptr, Cell(273));
        m_screen.AddChild(0, 0, &m_first, 0, 0);  // takes the focus
        m_screen.AddChild(50, 100, &m_button, 0, 0);
        // Reports produced while the children were added would otherwise head every expected
        // message list.
        m_listener.messages.clear();
    }

    UIButton m_first{5, 10, 10, 1, nullptr};
    // Id 9 is the sender in every expected notification; 42 x 21 is the face the centring test
    // measures against.
    UIButton m_button{9, 42, 21, 0, nullptr};
};

TEST_F(ButtonTest, EachStateDrawsItsImageAndFocusShiftsLeft)
{
    m_button.Draw(m_button.WholePainter(*Surface()));
    EXPECT_TRUE(ShowsCell(Cell(200), 50, 100));
    m_button.SetFocus(1);
    // Without repapering, the unfocused image left at x 50 would still be on the surface during
    // the next check.
    Paper();
    m_button.Draw(m_button.WholePainter(*Surface()));
    // The focused image stands 4 pixels left of the button's x of 50; the disabled image returns
    // to 50.
    EXPECT_TRUE(ShowsCell(Cell(243), 46, 100));
    m_button.SetEnabled(0);
    Paper();
    m_button.Draw(m_button.WholePainter(*Surface()));
    EXPECT_TRUE(ShowsCell(Cell(273), 50, 100));
}

TEST_F(ButtonTest, MissingStateImagesDefaultToNormalAndCaptionOnlyButtonHasNoSize)
{
    UIButton plain(3, 42, 21, 1, Cell(200));
    plain.SetFocus(1);
    plain.SetEnabled(0);
    plain.Draw(plain.WholePainter(*Surface()));
    // Focused and disabled with no images of their own, the button still draws the normal cell.
    EXPECT_TRUE(ShowsCell(Cell(200), 0, 0));
    UIButton caption(4, 42, 21, 1, nullptr);
    // With no image the button has no size; setting one gives it the 42 x 21 passed at
    // construction.
    EXPECT_EQ(caption.GetRect(), (Rect{0, 0, 0, 0}));
    caption.SetStateImages(Cell(200), nullptr, nullptr, nullptr);
    EXPECT_EQ(caption.GetRect(), (Rect{0, 0, 42, 21}));
    TakePosted();
}

TEST_F(ButtonTest, RepaintCoversTheShiftedFocusImage)
{
    ProbeControl under(7, 5, 5, kBlue);
    under.SetEnabled(0);
    m_screen.AddChild(45, 105, &under, 0, 0);  // left of the button, under the shifted image
    m_button.Invalidate();
    // The probe spans x 45 to 49, outside the button's own rectangle, yet the unfocused button's
    // invalidation reaches it once.
    EXPECT_EQ(under.clips.size(), 1u);
    m_button.SetRepaintSuppressed(1);
    m_button.Invalidate();
    // With repaint suppressed, Invalidate adds no clip to the probe.
    EXPECT_EQ(under.clips.size(), 1u);
}

TEST_F(ButtonTest, PartialRepaintCopiesOnlyTheClippedPart)
{
    m_button.PaintRect(PainterOf(m_button, Surface(), Rect{10, 5, 8, 4}));
    const plat::Surface& sheet = Cell(200)->image->GetDecoded()->GetBitmap();
    // The clip starts 10 right and 5 down from the button's origin (50, 100), so surface pixel
    // (60, 105) must equal the sheet pixel 10 and 5 into cell 200.
    EXPECT_EQ(Surface()->GetSurface()->PixelAt(60, 105), sheet.PixelAt(Cell(200)->x + 10, Cell(200)->y + 5));
    // The other three checks sit one pixel past the clip's left, right and bottom edges: 59, 60 +
    // 8 and 105 + 4.
    EXPECT_EQ(PixelAt(59, 105), kPaper);
    EXPECT_EQ(PixelAt(68, 105), kPaper);
    EXPECT_EQ(PixelAt(60, 109), kPaper);
}

TEST_F(ButtonTest, TapInsideWhileEnabledClicks)
{
    EXPECT_EQ(m_button.HandleEvent(kEventPenUp, 42, 21, 77), 1);  // edges count
    EXPECT_TRUE(m_button.IsFocused());
    // The click carries the event's last two arguments, 21 and 77, after the sender id 9.
    EXPECT_EQ(m_listener.messages, (std::vector<UiMessage>{{kNotifyButtonClicked, 9, 21, 77}}));
    // x 43 is one past the 42-wide face, so the tap is not taken.
    EXPECT_EQ(m_button.HandleEvent(kEventPenUp, 43, 0, 77), 0);
    m_button.SetEnabled(0);
    EXPECT_EQ(m_button.HandleEvent(kEventPenUp, 5, 5, 77), 0);
    EXPECT_EQ(m_listener.messages.size(), 1u);
}

TEST_F(ButtonTest, KeysClickOrReportArrows)
{
    m_button.SetEnabled(0);  // Enter still clicks a disabled button
    EXPECT_EQ(m_button.HandleEvent(kEventKeyUp, int32_t(kKeyEnter), 3, 8), 1);
    // Down is reported as an arrow with the key code in place of the event's third argument, yet
    // it returns 0 and stays unconsumed.
    EXPECT_EQ(m_button.HandleEvent(kEventKeyUp, int32_t(kKeyDown), 0, 8), 0);
    // SoftLeft is neither reported nor consumed, and a key-down Enter is ignored; only key-up
    // acts.
    EXPECT_EQ(m_button.HandleEvent(kEventKeyUp, int32_t(kKeySoftLeft), 0, 8), 0);
    EXPECT_EQ(m_button.HandleEvent(kEventKeyDown, int32_t(kKeyEnter), 0, 8), 0);
    EXPECT_EQ(m_listener.messages, (std::vector<UiMessage>{{kNotifyButtonClicked, 9, 3, 8},
                                                           {kNotifyButtonArrow, 9, uint32_t(kKeyDown), 8}}));
}

TEST_F(ButtonTest, CaptionTakesTheColourOfTheState)
{
    UIButton button(3, 0, 0, 1, nullptr);
    button.SetSize(80, 20);
    button.SetCaption(u"OK");
    const uint32_t focused = kRed, disabled = kBlue;
    button.SetCaptionColours(&focused, nullptr, nullptr, &disabled);  // normal stays the focused one
    const Rect area{0, 0, 80, 20};
    button.Draw(button.WholePainter(*Surface()));
    // The button is drawn unfocused, and red still appears because the normal colour falls back to
    // the focused one.
    EXPECT_GE(ColumnsOf(kRed, area).first, 0);
    Paper();
    button.SetEnabled(0);
    button.Draw(button.WholePainter(*Surface()));
    // Disabled, the caption takes the disabled ink instead: no red remains.
    EXPECT_EQ(ColumnsOf(kRed, area).first, -1);
    EXPECT_GE(ColumnsOf(kBlue, area).first, 0);
    Paper();
    button.SetCaptionMaxWidth(1);  // not even one character fits
    button.Draw(button.WholePainter(*Surface()));
    EXPECT_EQ(ColumnsOf(kBlue, area).first, -1);
}

// A centred caption stands in the middle of its face, clear of both borders, and where the
// focused face moves left the caption moves with it; a caption-only button does not shift.
TEST_F(ButtonTest, ACentredCaptionStaysInTheMiddleOfItsFaceFocusedOrNot)
{
    const uint32_t ink = kRed;
    struct Case {
        const char16_t* caption;
        int focused;
    } cases[] = {{u"WWWW", 0}, {u"WWWW", 1}, {u"WW", 0}, {u"WW", 1}};
    for (const Case& c : cases) {
        // The case index names the failing case.
        SCOPED_TRACE(&c - cases);
        m_button.SetCaption(c.caption);
        m_button.SetCaptionColours(&ink, nullptr, nullptr, nullptr);
        m_button.CentreCaption(m_button.GetRect().w);
        m_button.SetFocus(c.focused);
        Paper();
        m_button.Draw(m_button.WholePainter(*Surface()));
        // The face's left edge is 50 unfocused and 50 - kFocusShift focused, so margins are
        // measured against where the face was drawn.
        const int32_t face = 50 - (c.focused ? UIButton::kFocusShift : 0);
        // Searching the full row band finds the caption wherever the shift placed it.
        const auto text = ColumnsOf(kRed, Rect{0, 100, 240, 21});
        ASSERT_GE(text.first, 0);
        // Margins from each border of the 42-wide face. For example, ink from 60 to 81 on the
        // unfocused face gives left 10 and right 50 + 41 - 81 = 10.
        const int32_t left = text.first - face, right = face + 42 - 1 - text.last;
        EXPECT_GE(left, 3) << "the caption touches the face's left border";
        EXPECT_GE(right, 3) << "the caption runs onto the face's right border";
        EXPECT_LE(std::abs(left - right), 4) << "the caption is not in the middle";
    }
    UIButton plain(3, 0, 0, 1, nullptr);
    plain.SetSize(42, 21);
    plain.SetCaption(u"W");
    plain.SetCaptionColours(&ink, nullptr, nullptr, nullptr);
    // A caption-only button set 10 in and focused must still start its ink at column 10 or later,
    // showing it is not pulled left.
    plain.SetCaptionOffsetX(10);
    plain.SetFocus(1);
    Paper();
    plain.Draw(plain.WholePainter(*Surface()));
    EXPECT_GE(ColumnsOf(kRed, Rect{0, 0, 42, 21}).first, 10);
}

TEST_F(ButtonTest, EmbossDrawsTheCaptionAgainUpAndLeft)
{
    UIButton button(3, 0, 0, 1, nullptr);
    button.SetSize(80, 20);
    button.SetCaption(u"I");
    const uint32_t normal = kRed;
    button.SetCaptionColours(&normal, nullptr, nullptr, nullptr);
    // The emboss copy's ink is the one searched as kBlue; only its colour tells the two copies
    // apart.
    const TextStyle emboss{13, 0, 0, 0, 200, 0};
    button.SetCaptionEmbossStyle(&emboss);
    button.Draw(PainterOf(button, Surface(), 10, 10));
    // The area covers the button drawn at (10, 10) with room on every side for the emboss copy.
    const Rect area{0, 0, 120, 50};
    EXPECT_EQ(ColumnsOf(kBlue, area).first + 1, ColumnsOf(kRed, area).first);
}

class ToggleTest : public ControlTest {
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        ASSERT_NE(Cell(227), nullptr);
        // Labels A and B sit beside the boxes from cells 227 and 229, which swap places when the
        // state changes.
        m_toggle.SetContent(Cell(227), Cell(229), nullptr, u"A", u"B");
        m_screen.AddChild(10, 10, &m_toggle, 0, 0);
        m_listener.messages.clear();
    }
    UICheckBoxHL m_toggle{4, 100, 16};
};

TEST_F(ToggleTest, OnlyStatesZeroAndOneAreTaken)
{
    m_toggle.SetState(2);
    EXPECT_EQ(m_toggle.GetState(), 0);
    m_toggle.SetState(1);
    EXPECT_EQ(m_toggle.GetState(), 1);
    EXPECT_TRUE(m_listener.messages.empty());  // setting the state is not reported
}

TEST_F(ToggleTest, TapsPickASideAndReportOnlyChanges)
{
    // Taps count from the toggle's left. x 80 lies right of the middle of 100, so the state
    // becomes 1 and is reported with its new value.
    EXPECT_EQ(m_toggle.HandleEvent(kEventPenUp, 80, 3, 0), 1);
    EXPECT_EQ(m_toggle.HandleEvent(kEventPenUp, 90, 3, 0), 1);  // no change: no report
    EXPECT_EQ(m_toggle.HandleEvent(kEventPenUp, 50, 3, 0), 1);  // the middle belongs to the left
    EXPECT_EQ(m_listener.messages,
              (std::vector<UiMessage>{{kNotifyToggleChanged, 4, 1, 0}, {kNotifyToggleChanged, 4, 0, 0}}));
}

TEST_F(ToggleTest, KeysToggleOrReport)
{
    // Enter flips the state to 1 and reports it. Left is reported and consumed. Up and Down are
    // reported but return 0. Right is neither reported nor consumed.
    EXPECT_EQ(m_toggle.HandleEvent(kEventKeyUp, int32_t(kKeyEnter), 0, 0), 1);
    EXPECT_EQ(m_toggle.HandleEvent(kEventKeyUp, int32_t(kKeyLeft), 0, 0), 1);
    EXPECT_EQ(m_toggle.HandleEvent(kEventKeyUp, int32_t(kKeyUp), 0, 0), 0);
    EXPECT_EQ(m_toggle.HandleEvent(kEventKeyUp, int32_t(kKeyDown), 0, 0), 0);
    EXPECT_EQ(m_toggle.HandleEvent(kEventKeyUp, int32_t(kKeyRight), 0, 0), 0);
    // Every report carries the current state, which is 1 from the Enter onward.
    EXPECT_EQ(m_listener.messages, (std::vector<UiMessage>{{kNotifyToggleChanged, 4, 1, 0},
                                                           {kNotifyToggleLeft, 4, 1, 0},
                                                           {kNotifyToggleUp, 4, 1, 0},
                                                           {kNotifyToggleDown, 4, 1, 0}}));
}

TEST_F(ToggleTest, PaintSwapsTheBoxesAndFillsWhenFocused)
{
    m_toggle.Draw(m_toggle.WholePainter(*Surface()));
    EXPECT_TRUE(ShowsCell(Cell(227), 10, 10));
    EXPECT_TRUE(ShowsCell(Cell(229), 60, 10));
    m_toggle.SetState(1);
    m_toggle.SetFocus(1);
    Paper();
    // A repaint of one pixel changes no other; a repaint of the whole shows the new state.
    m_toggle.PaintRect(PainterOf(m_toggle, Surface(), Rect{0, 0, 1, 1}));
    // (109, 25) is the toggle's bottom-right pixel, outside the 1 x 1 clip at its top-left, so
    // neither the focus fill nor the labels may appear yet.
    EXPECT_EQ(PixelAt(109, 25), kPaper);
    EXPECT_EQ(ColumnsOf(MakeColour(17, 17, 17), Rect{10, 10, 100, 16}).first, -1);
    m_toggle.PaintRect(PainterOf(m_toggle, Surface(), Rect{0, 0, 100, 16}));
    EXPECT_TRUE(ShowsCell(Cell(229), 10, 10));
    EXPECT_TRUE(ShowsCell(Cell(227), 60, 10));
    // Repainted whole while focused, the fill now reaches that corner.
    EXPECT_EQ(PixelAt(109, 25), MakeColour(132, 188, 255));
    const uint32_t label = MakeColour(17, 17, 17);
    // Each label starts within 30 pixels, 15 right of its half's left edge: 10 for the first half,
    // 60 for the second.
    EXPECT_GE(ColumnsOf(label, Rect{10 + 15, 10, 30, 16}).first, 0);
    EXPECT_GE(ColumnsOf(label, Rect{60 + 15, 10, 30, 16}).first, 0);
}

// Each option owns its half whatever its label: the second box stands at the middle even
// when the first label is wider than its half, and every tap right of the middle is the
// second option's, one on the middle the first's (taps count from the toggle's left).
TEST_F(ToggleTest, TheSecondOptionAlwaysStandsAtTheMiddle)
{
    for (const char16_t* first : {u"A", u"WWWWWWWWWWWW"}) {
        // Narrows each char16_t unit to a char; the labels are plain ASCII, so the trace reads as
        // written.
        SCOPED_TRACE(std::string(first, first + std::char_traits<char16_t>::length(first)));
        m_toggle.SetContent(Cell(227), Cell(229), nullptr, first, u"B");
        m_toggle.SetState(0);
        Paper();
        m_toggle.Draw(m_toggle.WholePainter(*Surface()));
        // A long first label is drawn over the second box: its pixels are let pass.
        const int64_t label = MakeColour(17, 17, 17);
        // The label colour is passed so its pixels over the boxes do not fail the comparison.
        EXPECT_TRUE(ShowsCell(Cell(227), 10, 10, false, label));
        EXPECT_TRUE(ShowsCell(Cell(229), 60, 10, false, label));
        const struct {
            int32_t x;
            uint16_t state;
        } taps[] = {{51, 1}, {50, 0}, {99, 1}, {0, 0}, {52, 1}, {49, 0}};
        for (const auto& tap : taps) {
            m_toggle.HandleEvent(kEventPenUp, tap.x, 3, 0);
            EXPECT_EQ(m_toggle.GetState(), tap.state) << tap.x;
        }
    }
}

// A toggle of odd width: the second box and the taps both count from w / 2.
TEST_F(ControlTest, AnOddWidthToggleSplitsAtHalfItsWidth)
{
    UICheckBoxHL toggle(5, 61, 16);
    toggle.SetContent(Cell(227), Cell(229), nullptr, u"A", u"B");
    m_screen.AddChild(0, 0, &toggle, 0, 0);
    toggle.Draw(toggle.WholePainter(*Surface()));
    // With a width of 61, w / 2 is 30 in integer division, so the second box stands at x 30.
    EXPECT_TRUE(ShowsCell(Cell(229), 30, 0));
    toggle.HandleEvent(kEventPenUp, 30, 3, 0);
    // A tap on 30 is on the middle and stays with the first option; 31 is the first column of the
    // second.
    EXPECT_EQ(toggle.GetState(), 0);
    toggle.HandleEvent(kEventPenUp, 31, 3, 0);
    EXPECT_EQ(toggle.GetState(), 1);
    // The screen holds a pointer to the local toggle, so it is removed before the toggle goes out
    // of scope.
    m_screen.RemoveChild(&toggle, 0, 0);
    TakePosted();
}

class ShowRecorder : public ShowInterface {
public:
    void ShowRect(const Painter& p) override
    {
        // Records each partial show as origin x, origin y, then clip x, y, w and h, so a test can
        // compare both placements at once.
        rects.push_back({p.Origin().x, p.Origin().y, p.Clip().x, p.Clip().y, p.Clip().w, p.Clip().h});
    }
    void Show(const Painter& p) override { shows.push_back({p.Origin().x, p.Origin().y}); }
    std::vector<std::vector<int32_t>> rects;
    std::vector<std::vector<int32_t>> shows;
};

TEST_F(ControlTest, StaticForwardsPaintingAndNeverTakesFocusOrTaps)
{
    ShowRecorder inner;
    UIStatic layer(&inner, 6, 240, 320);
    m_screen.AddChild(0, 0, &layer, 0, 0);
    // The static starts disabled, so it never becomes the screen's focus, even after a pen-down
    // over it.
    EXPECT_FALSE(layer.IsEnabled());
    EXPECT_EQ(m_screen.GetFocusIndex(), -1);
    m_screen.HandleEvent(kEventPenDown, 10, 10, 0);
    EXPECT_EQ(m_screen.GetFocusIndex(), -1);
    m_screen.InvalidateRect(1, 2, 3, 4);
    m_screen.RedrawAll();
    // The static sits at the screen's origin, so the invalidated rectangle reaches the inner
    // interface unchanged, and the full redraw adds exactly one Show.
    EXPECT_EQ(inner.rects, (std::vector<std::vector<int32_t>>{{0, 0, 1, 2, 3, 4}}));
    EXPECT_EQ(inner.shows, (std::vector<std::vector<int32_t>>{{0, 0}}));
}

// A static's page stands at fixed places of the screen: it paints the screen and no more,
// seen from wherever its board stands, and a repaint anywhere on the screen reaches it, even
// far from the static's own rectangle.
TEST_F(ControlTest, StaticPaintsTheScreenWhereverItsBoardStands)
{
    ShowRecorder inner;
    UIBoard panel(7, 100, 100, 0, 0);
    UIStatic layer(&inner, 6, 20, 20);
    m_screen.AddChild(10, 20, &panel, 0, 0);
    panel.AddChild(5, 6, &layer, 0, 0);
    const Rect screen = m_screen.GetRect();
    // The static stands 10 + 5 and 20 + 6 from the screen's corner. With the screen at (0, 0), x
    // is 15 and y is 26.
    const int32_t x = screen.x + 15, y = screen.y + 26;
    // The whole 240 x 320 screen as seen from the static: with x 15 and y 26 this is {-15, -26,
    // 240, 320}.
    EXPECT_EQ(layer.PaintArea(), (Rect{-x, -y, 240, 320}));
    inner.rects.clear();
    // The rectangle is given in screen-local coordinates, so the screen's position is subtracted
    // to land on absolute (200, 300).
    m_screen.InvalidateRect(200 - screen.x, 300 - screen.y, 4, 4);  // the screen's far corner
    // With x 15 and y 26 the recorded clip is {185, 274, 4, 4}, far outside the static's 20 x 20.
    EXPECT_EQ(inner.rects, (std::vector<std::vector<int32_t>>{{x, y, 200 - x, 300 - y, 4, 4}}));
    // The board is emptied and removed before the local controls are destroyed, since both
    // containers hold pointers to them.
    panel.ClearChildren();
    m_screen.RemoveChild(&panel, 0, 0);
}

TEST_F(ControlTest, StatusLineKeepsAtMostTenItems)
{
    UIStatus status(200, 20);
    EXPECT_EQ(status.GetId(), 9987u);
    EXPECT_FALSE(status.IsEnabled());
    EXPECT_EQ(status.SetItem(3, u"a", u"b"), 0);  // an empty line takes it as item 0
    EXPECT_EQ(status.GetItemCount(), 1);
    // The line now holds one item, so index 3 is refused; index 0 is replaced in place.
    EXPECT_EQ(status.SetItem(3, u"a", u"b"), -1);
    EXPECT_EQ(status.SetItem(0, u"c", u"d"), 0);
    for (int i = 1; i < 10; ++i)
        EXPECT_EQ(status.AddItem(u"x", nullptr), i);
    // An eleventh item is refused and the count stays at ten.
    EXPECT_EQ(status.AddItem(u"x", nullptr), -1);
    EXPECT_EQ(status.GetItemCount(), 10);
}

TEST_F(ControlTest, StatusLineDrawsLabelThenValueWithAGap)
{
    UIStatus status(200, 20);
    UIStatusStyles styles;
    styles.label = TextStyle{11, 0, 200, 0, 0, 0};
    styles.value = TextStyle{0, 0, 0, 0, 200, 0};  // size 0: not taken
    status.SetStyles(&styles);
    const TextStyle blue{11, 0, 0, 0, 200, 0};
    status.SetValueStyle(&blue);
    status.AddItem(u"AB", u"C");
    status.AddItem(nullptr, u"D");  // no label: no gap for it
    m_screen.AddChild(10, 50, &status, 0, 0);
    status.Draw(status.WholePainter(*Surface()));
    const Rect area{10, 50, 200, 20};
    plat::Size label;
    Surface()->MeasureText(u"AB", 0, 2, &styles.label, &label);
    const auto red = ColumnsOf(kRed, area);
    const auto value = ColumnsOf(kBlue, area);
    ASSERT_GE(red.first, 0);
    ASSERT_GE(value.first, 0);
    // The test expects a gap of at least 8 * 11 / 5 = 17 pixels (integer division) for size-11
    // text, so the value starts no nearer than 10 + label.cx + 17.
    EXPECT_GE(value.first, 10 + label.cx + 8 * 11 / 5);
    EXPECT_LT(red.last, value.first);
}

// The gap follows every text that drew something, also one that ended its line, so the
// value after "AB\r\n" starts a gap into the new line; an empty text draws nothing and
// leaves none. With one item a line, the next item starts at the left edge.
TEST_F(ControlTest, StatusLineGapFollowsEveryTextThatDrew)
{
    const TextStyle red{11, 0, 200, 0, 0, 0};
    const TextStyle blue{11, 0, 0, 0, 200, 0};
    const Rect area{10, 50, 200, 40};
    // 17 pixels for size-11 text, the same gap the previous test expects.
    const int32_t gap = 8 * 11 / 5;
    const struct {
        const char16_t* label;
        const char16_t* value;
        int itemPerLine;
        int32_t valueX;
    } cases[] = {{u"AB\r\n", u"C", 0, gap}, {u"", u"C", 0, 0}, {u"AB", nullptr, 1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.itemPerLine << " " << c.valueX);
        Paper();
        UIStatus status(200, 40);
        status.SetLabelStyle(&red);
        status.SetValueStyle(&blue);
        status.SetItemPerLine(c.itemPerLine);
        status.AddItem(c.label, c.value);
        // The third case's first item has no value, so a second item supplies the blue text whose
        // column is checked.
        if (!c.value)
            status.AddItem(nullptr, u"C");
        m_screen.AddChild(area.x, area.y, &status, 0, 0);
        status.Draw(status.WholePainter(*Surface()));
        // Removed before the loop ends, because the screen would otherwise keep a pointer to the
        // status object after it goes out of scope.
        m_screen.RemoveChild(&status, 0, 0);
        const auto value = ColumnsOf(kBlue, area);
        ASSERT_GE(value.first, 0);
        EXPECT_GE(value.first, area.x + c.valueX);
        // The value must start within 2 pixels to the right of its expected column.
        EXPECT_LE(value.first, area.x + c.valueX + 2);
    }
}

}  // namespace
