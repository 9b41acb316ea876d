/*
 * Tests two modal dialogs: UIMessage, an OK/Cancel box, and UIDYMessageBox, a box with one or two
 * buttons and optionally a radio list of offers. Each fixture opens a box as the screen board's
 * modal child over a probe control. It then drives the box directly with HandleEvent or through
 * the screen. Tests check the answers the listener records or that are posted, child rectangles,
 * focus and drawn pixels. OfferBoxTest also points the EventRouter at a second handler after
 * opening, so tests can see the box hand the registration back to its own handler; TearDown resets
 * the router singleton.
 */
#include "ControlFixture.h"

#include "EventRouter.h"
#include "SysMSGInterface.h"
#include "UIButton.h"
#include "UICheckBox.h"
#include "UIDYMessageBox.h"
#include "UIMessage.h"

#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr uint8_t kOkOnly = UIMessage::kOkButton;
constexpr uint8_t kBoth = UIMessage::kOkButton | UIMessage::kCancelButton;
// Key sends 4 and 9 as the event's last two arguments and a key answer echoes them; a tap's answer
// carries the tap's y and 9 instead, as the tap tests show.
constexpr UiMessage kOk{kNotifyMessageAnswered, kNotifyMessageOk, 4, 9};
constexpr UiMessage kCancel{kNotifyMessageAnswered, kNotifyMessageCancel, 4, 9};

// A message box shown as the modal child of the screen board, over another control.
class MessageTest : public ControlTest {
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        m_skins->LoadControlSheets();
        // The probe covers the whole screen beneath the box, so any event leaking past the modal
        // box would show up in its list.
        m_screen.AddChild(0, 0, &m_other, 0, 0);
    }
    void TearDown() override
    {
        // The screen drops its pointer to the box before the unique_ptr destroys the box.
        m_screen.ClearChildren();
        m_box.reset();
        ControlTest::TearDown();
    }

    // Every box stands at (3, 196); messages produced while building and showing it are cleared so
    // Answers sees only what the test itself causes.
    UIMessage& Open(uint8_t style, const char16_t* text = u"text")
    {
        m_box = std::make_unique<UIMessage>(text, style, 77);
        m_screen.AddModalChild(3, 196, m_box.get());
        m_listener.messages.clear();
        return *m_box;
    }
    int Key(uint32_t key) { return m_box->HandleEvent(kEventKeyUp, int32_t(key), 4, 9); }
    int Tap(int32_t x, int32_t y) { return m_box->HandleEvent(kEventPenUp, x, y, 9); }
    // Only answer notifications are kept, and the listener is drained on each call, so consecutive
    // checks see disjoint batches.
    std::vector<UiMessage> Answers()
    {
        std::vector<UiMessage> out;
        for (const UiMessage& m : std::exchange(m_listener.messages, {}))
            if (m.code == kNotifyMessageAnswered)
                out.push_back(m);
        return out;
    }

    ProbeControl m_other{8, 240, 320};
    std::unique_ptr<UIMessage> m_box;
};

TEST_F(MessageTest, BuildsItsChildrenByStyle)
{
    UIMessage& box = Open(kBoth);
    EXPECT_EQ(box.GetId(), 2011u);
    EXPECT_EQ(box.GetRect(), (Rect{3, 196, 234, 124}));
    EXPECT_EQ(box.GetChild(0)->GetId(), 2005u);
    EXPECT_EQ(box.FindChild(2002)->GetRect(), (Rect{8, 96, 42, 21}));
    EXPECT_EQ(box.FindChild(2003)->GetRect(), (Rect{188, 96, 42, 21}));
    EXPECT_EQ(box.FindChild(9987)->GetRect(), (Rect{93, 36, 136, 48}));
    EXPECT_EQ(box.GetRememberedButton(), box.GetOkButton());
    EXPECT_TRUE(box.GetOkButton()->IsFocused());
    // A box never shown centres its lone OK button: (234 - 42) / 2 = 96.
    UIMessage alone(u"x", kOkOnly, 0);
    EXPECT_EQ(alone.FindChild(2002)->GetRect(), (Rect{96, 0, 42, 21}));
    EXPECT_EQ(alone.FindChild(2003), nullptr);
}

TEST_F(MessageTest, TextOfEightyCharactersIsNotShown)
{
    // 79 characters are kept whole, but 80 empty the text rather than cut it, unlike the offer
    // box, which truncates.
    const std::u16string fits(79, u'a');
    EXPECT_EQ(std::u16string(UIMessage(fits.c_str(), kOkOnly, 0).GetText()), fits);
    const std::u16string tooLong(80, u'a');
    EXPECT_EQ(std::u16string(UIMessage(tooLong.c_str(), kOkOnly, 0).GetText()), u"");
}

TEST_F(MessageTest, OkAloneAnswersAnyKeyOrTap)
{
    Open(kOkOnly);
    // With OK alone, keys that are not Enter still answer OK.
    for (uint32_t key : {kKeyUp, kKeyLeft, kKeySoftRight}) {
        EXPECT_EQ(Key(key), 1);
        EXPECT_EQ(Answers(), (std::vector<UiMessage>{kOk}));
        // The answer let OK go: the next key only brings it back.
        EXPECT_EQ(Key(kKeyEnter), 0);
        EXPECT_TRUE(Answers().empty());
    }
    EXPECT_EQ(Tap(200, 5), 1);  // a tap answers with its y
    EXPECT_EQ(Answers(), (std::vector<UiMessage>{{kNotifyMessageAnswered, kNotifyMessageOk, 5, 9}}));
}

TEST_F(MessageTest, ShownModallyItTakesEveryEventOfTheScreen)
{
    Open(kOkOnly);
    EXPECT_EQ(m_screen.HandleEvent(kEventKeyUp, int32_t(kKeyDown), 4, 9), 1);
    EXPECT_EQ(Answers(), (std::vector<UiMessage>{kOk}));
    // Pen-down and key-down also stop at the box, so the probe below receives nothing.
    m_screen.HandleEvent(kEventPenDown, 10, 10, 9);
    m_screen.HandleEvent(kEventKeyDown, int32_t(kKeyDown), 4, 9);
    EXPECT_TRUE(m_other.events.empty());
    m_screen.RemoveChild(m_box.get(), 0, 0);  // closed: the screen has its keys again
    m_screen.HandleEvent(kEventKeyDown, int32_t(kKeyDown), 4, 9);
    EXPECT_EQ(m_other.events.size(), 1u);
}

TEST_F(MessageTest, ArrowsMoveBetweenTheButtonsAndEnterAnswersTheFocusedOne)
{
    UIMessage& box = Open(kBoth);
    // Left on the leftmost button is not consumed; the later Up and key-down Enter are not
    // consumed either.
    EXPECT_EQ(box.HandleEvent(kEventKeyUp, int32_t(kKeyLeft), 4, 9), 0);  // already on OK
    EXPECT_EQ(box.HandleEvent(kEventKeyUp, int32_t(kKeyRight), 4, 9), 1);
    EXPECT_TRUE(box.GetCancelButton()->IsFocused());
    EXPECT_FALSE(box.GetOkButton()->IsFocused());
    EXPECT_EQ(box.HandleEvent(kEventKeyUp, int32_t(kKeyEnter), 4, 9), 1);
    EXPECT_EQ(Answers(), (std::vector<UiMessage>{kCancel}));
    EXPECT_EQ(box.HandleEvent(kEventKeyUp, int32_t(kKeyLeft), 4, 9), 1);
    EXPECT_EQ(box.HandleEvent(kEventKeyUp, int32_t(kKeyEnter), 4, 9), 1);
    EXPECT_EQ(Answers(), (std::vector<UiMessage>{kOk}));
    EXPECT_EQ(box.HandleEvent(kEventKeyUp, int32_t(kKeyUp), 4, 9), 0);
    EXPECT_EQ(box.HandleEvent(kEventKeyDown, int32_t(kKeyEnter), 4, 9), 0);
}

TEST_F(MessageTest, SoftKeysAnswerOkAndCancelAndLeaveCancelRemembered)
{
    UIMessage& box = Open(kBoth);
    // The right soft key answers Cancel and moves the remembered button to it; the left soft key
    // then answers OK without moving it back.
    EXPECT_EQ(Key(kKeySoftRight), 1);
    EXPECT_EQ(box.GetRememberedButton(), box.GetCancelButton());
    EXPECT_FALSE(box.GetOkButton()->IsFocused());
    EXPECT_EQ(Key(kKeySoftLeft), 1);
    EXPECT_EQ(Answers(), (std::vector<UiMessage>{kCancel, kOk}));
    EXPECT_EQ(box.GetRememberedButton(), box.GetCancelButton());
}

TEST_F(MessageTest, TapsAnswerTheButtonUnderThePen)
{
    UIMessage& box = Open(kBoth);
    // (190, 100) lies in Cancel's rect {188, 96, 42, 21}, (10, 100) in OK's {8, 96, 42, 21}, and
    // (100, 60) in child 9987's {93, 36, 136, 48}, which answers nothing.
    EXPECT_EQ(Tap(190, 100), 1);
    EXPECT_EQ(box.GetRememberedButton(), box.GetCancelButton());
    EXPECT_EQ(Tap(10, 100), 1);
    EXPECT_EQ(Tap(100, 60), 0);  // on the text
    EXPECT_EQ(Answers(), (std::vector<UiMessage>{{kNotifyMessageAnswered, kNotifyMessageCancel, 100, 9},
                                                 {kNotifyMessageAnswered, kNotifyMessageOk, 100, 9}}));
    // Through the screen the tap is made relative to the box.
    m_screen.HandleEvent(kEventPenUp, 3 + 190, 196 + 100, 9);
    EXPECT_EQ(Answers().size(), 1u);
}

TEST_F(MessageTest, ButtonClickIsPostedOnlyWhileTheBoxIsOnABoard)
{
    UIMessage& box = Open(kBoth);
    // Drain whatever opening posted, so only the click below is counted.
    TakePosted();
    box.GetCancelButton()->HandleEvent(kEventKeyUp, int32_t(kKeyEnter), 0, 0);
    EXPECT_EQ(TakePosted(), (std::vector<UiMessage>{{kNotifyMessageAnswered, kNotifyMessageCancel, 0, 0}}));
    // A click notification from an id that is neither button returns 0.
    EXPECT_EQ(box.HandleUserMsg(kNotifyButtonClicked, 5, 0, 0), 0);
    m_screen.RemoveChild(&box, 0, 0);
    // Removed from the screen and parentless, the box posts nothing even for OK's own id.
    box.SetParent(nullptr);
    EXPECT_EQ(box.HandleUserMsg(kNotifyButtonClicked, 2002, 0, 0), 0);
    EXPECT_TRUE(TakePosted().empty());
}

TEST_F(MessageTest, StyleAddsAndRemovesButtonsAndChildrenMove)
{
    UIMessage& box = Open(kBoth);
    // Dropping Cancel removes the child; restoring the style rebuilds it at its first place, so
    // MoveChild below starts from {188, 96}.
    box.SetStyle(kOkOnly);
    EXPECT_EQ(box.FindChild(2003), nullptr);
    EXPECT_EQ(box.GetCancelButton(), nullptr);
    box.SetStyle(kBoth);
    EXPECT_EQ(box.FindChild(2003)->GetRect(), (Rect{188, 96, 42, 21}));
    // MoveChild returns 1 when a child has that id and 0 otherwise.
    EXPECT_EQ(box.MoveChild(185, 100, 2003), 1);
    EXPECT_EQ(box.FindChild(2003)->GetRect(), (Rect{185, 100, 42, 21}));
    EXPECT_EQ(box.MoveChild(1, 1, 4444), 0);
}

TEST_F(MessageTest, ResizeChildSizesTheChildOfThatIdWhereItStands)
{
    UIMessage& box = Open(kBoth);
    // Only the size changes; the child keeps its position and OK is untouched.
    EXPECT_EQ(box.ResizeChild(60, 30, 2003), 1);
    EXPECT_EQ(box.FindChild(2003)->GetRect(), (Rect{188, 96, 60, 30}));
    EXPECT_EQ(box.FindChild(2002)->GetRect(), (Rect{8, 96, 42, 21}));
    // The new size is what the pen hits: below the old face, inside the new one.
    EXPECT_EQ(Tap(200, 122), 1);
    EXPECT_EQ(Answers(), (std::vector<UiMessage>{{kNotifyMessageAnswered, kNotifyMessageCancel, 122, 9}}));
    // No child of that id: nothing is resized.
    EXPECT_EQ(box.ResizeChild(1, 1, 4444), 0);
    // Guards that an unknown id did not fall through to some other child.
    for (uint32_t i = 0; i < box.GetChildCount(); ++i)
        EXPECT_NE(box.GetChild(i)->GetRect().w, 1) << i;
}

TEST_F(MessageTest, LosingFocusMarksTheRememberedButton)
{
    UIMessage& box = Open(kBoth);
    // Losing focus unfocuses OK but keeps it remembered, so regaining focus returns to it.
    box.SetFocus(0);
    EXPECT_FALSE(box.GetOkButton()->IsFocused());
    EXPECT_TRUE(box.GetOkButton()->IsRemembered());
    box.SetFocus(1);
    EXPECT_TRUE(box.GetOkButton()->IsFocused());
}

TEST_F(MessageTest, DrawsFramePictureAndStatusText)
{
    UIMessage& box = Open(kBoth);
    box.SetStatusText(u"ab", u"cd");
    m_screen.RedrawAll();
    EXPECT_EQ(PixelAt(3, 196 + 60), MakeColour(34, 61, 111));
    EXPECT_EQ(PixelAt(4, 196 + 60), MakeColour(193, 225, 251));
    EXPECT_EQ(PixelAt(3 + 20, 196 + 20), MakeColour(246, 249, 254));
    EXPECT_EQ(PixelAt(3, 196), MakeColour(153, 204, 255));  // outside the rounded corner
    EXPECT_TRUE(ShowsCell(Cell(111), 3 + 28, 196 + 30, true));
    // Child 9987's rect shifted by the box origin: 3 + 93 = 96 and 196 + 36 = 232.
    EXPECT_GE(ColumnsOf(MakeColour(255, 0, 0), Rect{96, 232, 136, 48}).first, 0);
    // The faces, OK focused, under their captions.
    const uint32_t caption = MakeColour(0, 82, 169);
    const int64_t captionPixel = plat::Color{0, 82, 169}.ToPixel();
    EXPECT_TRUE(ShowsCell(Cell(201), 3 + 8, 196 + 96, true, captionPixel));
    EXPECT_TRUE(ShowsCell(Cell(203), 3 + 188, 196 + 96, true, captionPixel));
    // Each caption stands in the middle of its face, clear of the face's border.
    for (int32_t x : {3 + 8, 3 + 188}) {
        const Columns columns = ColumnsOf(caption, Rect{x, 196 + 96, 42, 21});
        EXPECT_GE(columns.first, x + 4);
        EXPECT_LE(std::abs((columns.first - x) - (x + 41 - columns.last)), 4);
    }
    // Captions come from the UI text table: 95 for OK and 94 for Cancel.
    EXPECT_EQ(std::u16string(box.GetOkButton()->GetCaption()), AppController::Instance().GetUiText(95));
    EXPECT_EQ(std::u16string(box.GetCancelButton()->GetCaption()), AppController::Instance().GetUiText(94));

    box.SetStyle(kBoth | UIMessage::kNoPicture);
    box.SetBackground(0);  // black: no frame either
    Paper();
    // The painter's origin is the box's place and its clip, offset by the same amount, covers the
    // whole 240 by 320 surface.
    box.Show(Painter(*Surface(), LayoutPoint{3, 196}, Rect{-3, -196, 240, 320}));
    // No frame colour appears anywhere over the box's area.
    EXPECT_EQ(ColumnsOf(MakeColour(34, 61, 111), Rect{0, 190, 240, 130}).first, -1);
    // A near-black background, unlike 0, brings the fill back.
    box.SetBackground(MakeColour(1, 1, 1));
    box.Show(Painter(*Surface(), LayoutPoint{3, 196}, Rect{-3, -196, 240, 320}));
    EXPECT_EQ(PixelAt(3 + 40, 196 + 40), MakeColour(246, 249, 254));
}

// ---- box with offers ----------------------------------------------------------------------

class HandlerProbe : public SysMSGInterface {
public:
    // Accepts every system message; two instances let the tests tell the box's handler from the
    // router's other one.
    int HandleSysMsg(uint32_t, uint32_t, uint32_t, uint32_t) override { return 1; }
};

class OfferBoxTest : public ControlTest {
protected:
    void TearDown() override
    {
        m_screen.ClearChildren();
        m_box.reset();
        // The router singleton would otherwise keep a pointer to this fixture's probe after it is
        // destroyed.
        EventRouter::ResetForTests();
        ControlTest::TearDown();
    }

    UIDYMessageBox& Open(uint8_t kind, const char16_t* text = u"text", const uint32_t* record = nullptr)
    {
        m_screen.ClearChildren();  // a box opened before goes first
        // The id 5573 comes back as the first parameter of each posted choice.
        m_box = std::make_unique<UIDYMessageBox>(5573, &m_handler, kind, text, record);
        m_box->SetButtonImages(Cell(201), Cell(200), Cell(204), Cell(203), Cell(202));
        m_box->CreateButtons();
        m_screen.AddModalChild(0, 190, m_box.get());
        // After the box is open the router points elsewhere, so a test can see an answer restore
        // the box's own handler.
        EventRouter::Instance().SetHandler(&m_other);
        TakePosted();
        return *m_box;
    }
    static std::u16string Tip(int index) { return AppController::Instance().GetTipText(index); }

    HandlerProbe m_handler;
    HandlerProbe m_other;
    std::unique_ptr<UIDYMessageBox> m_box;
};

TEST_F(OfferBoxTest, ButtonsByKind)
{
    // Kind 0 builds one button at x 20; kind 1 adds a second at x 180. With no offer list the
    // checked index is -1.
    UIDYMessageBox one(1, &m_handler, 0, u"a", nullptr);
    one.CreateButtons();
    EXPECT_EQ(one.FindChild(5612)->GetRect(), (Rect{20, 105, 42, 21}));
    EXPECT_EQ(one.FindChild(5613), nullptr);
    EXPECT_EQ(one.GetCheckedIndex(), -1);
    EXPECT_EQ(one.GetFocusedChild(), one.GetFirstButton());
    UIDYMessageBox& two = Open(1);
    EXPECT_EQ(two.GetRect(), (Rect{0, 190, 240, 130}));
    EXPECT_EQ(two.FindChild(5613)->GetRect(), (Rect{180, 105, 42, 21}));
    EXPECT_EQ(two.GetCheckedIndex(), -1);
    EXPECT_EQ(two.GetChild(0)->GetId(), 5504u);
}

TEST_F(OfferBoxTest, SoftKeysAndClicksHandBackTheRegistrationAndPostTheChoice)
{
    Open(1);
    m_screen.HandleEvent(kEventKeyUp, int32_t(kKeySoftLeft), 0, 0);
    EXPECT_EQ(EventRouter::Instance().GetHandler(), &m_handler);
    EXPECT_EQ(TakePosted(), (std::vector<UiMessage>{{kNotifyBoxFirst, 5573, 0, 0}}));
    EventRouter::Instance().SetHandler(&m_other);
    m_screen.HandleEvent(kEventKeyUp, int32_t(kKeySoftRight), 0, 0);
    EXPECT_EQ(EventRouter::Instance().GetHandler(), &m_handler);
    EXPECT_EQ(TakePosted(), (std::vector<UiMessage>{{kNotifyBoxSecond, 5573, 0, 0}}));
    // Enter clicks the focused first button; a tap on the second clicks that one.
    m_screen.HandleEvent(kEventKeyUp, int32_t(kKeyEnter), 0, 0);
    // Box-relative (185, 110) lies inside the second button's rect {180, 105, 42, 21}; the press
    // comes before the release.
    m_screen.HandleEvent(kEventPenDown, 185, 190 + 110, 0);
    m_screen.HandleEvent(kEventPenUp, 185, 190 + 110, 0);
    EXPECT_EQ(TakePosted(), (std::vector<UiMessage>{{kNotifyBoxFirst, 5573, 0, 0}, {kNotifyBoxSecond, 5573, 0, 0}}));
}

TEST_F(OfferBoxTest, OfferListShowsPricesAndSavingsAndReportsTheChoice)
{
    // Prices 5.00, 11.00 and 1.28 against a single issue of 2.00.
    const uint32_t record[4] = {0x0500, 0x0B00, 0x0080, 0x0200};
    UIDYMessageBox& box = Open(2, u"offers", record);
    UICheckBox* offers = box.GetOfferList();
    ASSERT_NE(offers, nullptr);
    EXPECT_EQ(offers->GetId(), 5505u);
    EXPECT_EQ(offers->GetRect(), (Rect{30, 25, 180, 80}));
    EXPECT_TRUE(offers->IsRadio());
    EXPECT_EQ(box.GetFocusedChild(), offers);
    // Tip 56 follows every amount and tip 71 opens the saving inside the brackets.
    const std::u16string unit = Tip(56);
    EXPECT_EQ(std::u16string(box.GetOfferText(0)), u"5.00" + unit + u"(" + Tip(71) + u"1.00" + unit + u")");
    EXPECT_EQ(std::u16string(box.GetOfferText(1)), u"11.00" + unit + u"(" + Tip(71) + u"1.00" + unit + u")");
    EXPECT_EQ(std::u16string(box.GetOfferText(2)), u"1.28" + unit + u"(" + Tip(71) + u"22.72" + unit + u")");
    // Each row shows tip 69 as its first line and the offer text as its second.
    EXPECT_EQ(std::u16string(offers->GetItemText(1)), Tip(69));
    EXPECT_EQ(std::u16string(offers->GetItemText2(1)), box.GetOfferText(1));
    EXPECT_EQ(box.GetCheckedIndex(), 0);
    m_screen.HandleEvent(kEventKeyUp, int32_t(kKeyDown), 0, 0);
    m_screen.HandleEvent(kEventKeyUp, int32_t(kKeyEnter), 0, 0);
    EXPECT_EQ(box.GetCheckedIndex(), 1);
    // Once row 1 is unchecked, the box reports row 0 again.
    offers->SetItemChecked(1, 0);
    EXPECT_EQ(box.GetCheckedIndex(), 0);
    EXPECT_TRUE(TakePosted().empty());  // the box listens to its list itself
}

// Every amount of the box is read as whole units above the low byte and hundredths in it,
// and every saving is counted in hundredths, so a row's price and its saving agree with the
// single issue's price: 12 issues at 2.50 for 24.00 save 6.00, never a sum of packed words.
TEST_F(OfferBoxTest, OfferPricesAndSavingsAddUpInHundredths)
{
    struct Case {
        const char* what;
        uint32_t record[4];
        const char16_t* price[3];
        const char16_t* saving[3];  // null: no bracket
    };
    // For example, 0x0263 is 2.99 and 0x0101 is 1.01, so the rows save 3.03 - 2.99 = 0.04, 6.06 -
    // 5.00 = 1.06 and 12.12 - 10.00 = 2.12.
    const Case cases[] = {
        {"the service's offers of a 2.50 issue", {0x0732, 0x0D32, 0x1800, 0x0232},
         {u"7.50", u"13.50", u"24.00"}, {nullptr, u"1.50", u"6.00"}},
        {"fractions carry at a hundred", {0x0263, 0x0500, 0x0A00, 0x0101},
         {u"2.99", u"5.00", u"10.00"}, {u"0.04", u"1.06", u"2.12"}},
        {"a saving out of proportion is not shown", {0x0500, 0x0B00, 0x0032, 0x0200},
         {u"5.00", u"11.00", u"0.50"}, {u"1.00", u"1.00", nullptr}},
        {"offers dearer than single issues save nothing", {0x0A00, 0x1400, 0x2800, 0x0100},
         {u"10.00", u"20.00", u"40.00"}, {nullptr, nullptr, nullptr}},
    };
    const std::u16string unit = Tip(56);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UIDYMessageBox& box = Open(2, u"offers", c.record);
        for (int i = 0; i < 3; ++i) {
            // The unit always follows the price; the bracket is added only when the case gives a
            // saving.
            std::u16string expected = c.price[i] + unit;
            if (c.saving[i]) {
                // Appended piece by piece: GCC 12 takes "literal" + std::u16string for an
                // overlapping copy under -O2 (-Wrestrict).
                expected += u"(";
                expected += Tip(71);
                expected += c.saving[i];
                expected += unit;
                expected += u")";
            }
            EXPECT_EQ(std::u16string(box.GetOfferText(i)), expected) << i;
        }
    }
}

// The check goes with the highlight, so the soft key answers with the offer the person sees
// chosen; the list wraps from its last row to the first.
TEST_F(OfferBoxTest, TheCheckFollowsTheHighlightAndTheSoftKeyAnswersWithIt)
{
    struct Case {
        std::vector<int32_t> keys;
        int checked;
    };
    // Down wraps from row 2 to row 0, but Up on row 0 stays there. Enter leaves the highlighted
    // row checked.
    const Case cases[] = {{{}, 0},
                          {{kKeyDown}, 1},
                          {{kKeyDown, kKeyDown}, 2},
                          {{kKeyDown, kKeyDown, kKeyUp}, 1},
                          {{kKeyDown, kKeyDown, kKeyDown}, 0},
                          {{kKeyUp}, 0},
                          {{kKeyDown, kKeyEnter}, 1}};
    const uint32_t record[4] = {0x0500, 0x0B00, 0x1800, 0x0200};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.keys));
        UIDYMessageBox& box = Open(2, u"offers", record);
        for (int32_t key : c.keys)
            m_screen.HandleEvent(kEventKeyUp, key, 0, 0);
        UICheckBox* offers = box.GetOfferList();
        EXPECT_EQ(offers->GetSelection(), c.checked);
        for (int row = 0; row < 3; ++row)
            EXPECT_EQ(offers->IsItemChecked(row), row == c.checked ? 1 : 0) << row;
        // The posted choice carries the box id only; the chosen offer is read back through
        // GetCheckedIndex.
        m_screen.HandleEvent(kEventKeyUp, int32_t(kKeySoftLeft), 0, 0);
        EXPECT_EQ(TakePosted(), (std::vector<UiMessage>{{kNotifyBoxFirst, 5573, 0, 0}}));
        EXPECT_EQ(box.GetCheckedIndex(), c.checked);
        m_screen.ClearChildren();
    }
}

TEST_F(OfferBoxTest, FrameStandsAtTheBottomAndTheTextPlaceFollowsItsLength)
{
    struct Case {
        std::u16string text;
        int32_t left;
    };
    // The text's leftmost ink column moves left as the text grows: 5 characters start at 50, 12 at
    // 30 and 30 at 15.
    const Case cases[] = {{u"short", 50}, {std::u16string(12, u'm'), 30}, {std::u16string(30, u'm'), 15}};
    const uint32_t ink = MakeColour(65, 80, 123);
    for (const Case& c : cases) {
        UIDYMessageBox box(1, &m_handler, 1, c.text.c_str(), nullptr);
        Paper();
        box.Show(Painter(*Surface(), LayoutPoint{}, Rect{0, 0, 240, 320}));  // the origin does not move the frame
        EXPECT_EQ(PixelAt(0, 190 + 60), MakeColour(34, 61, 111));
        EXPECT_EQ(ColumnsOf(ink, Rect{0, 190, 240, 130}).first, c.left) << c.left;
    }
    // 60 characters are cut to their first 49 rather than dropped.
    const std::u16string tooLong(60, u'm');
    EXPECT_EQ(std::u16string(UIDYMessageBox(1, &m_handler, 0, tooLong.c_str(), nullptr).GetText()),
              std::u16string(49, u'm'));
}

}  // namespace
