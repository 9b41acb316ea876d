#include "UiFixture.h"
#include "MainWindow.h"
#include "QueueDrain.h"

#include <algorithm>
#include <memory>

namespace {

// A board of three side-by-side 50 x 40 controls, focused like a screen on the root.
class BoardTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        m_board.SetListener(&m_listener);
        m_board.SetFocusedFlag(1);
        for (int i = 0; i < 3; ++i) {
            m_controls[i] =
                std::make_unique<ProbeControl>(10 + i, 50, 40, MakeColour(uint8_t(40 * (i + 1)), 0, 0), 0);
            m_controls[i]->SetPrevFocusKey(int16_t(kKeyLeft));
            m_controls[i]->SetNextFocusKey(int16_t(kKeyRight));
            m_board.AddChild(60 * i, 0, m_controls[i].get(), 0, 0);
        }
        m_listener.messages.clear();
    }

    ProbeControl& C(int i) { return *m_controls[i]; }
    void Pen(uint32_t code, int32_t x, int32_t y) { m_board.HandleEvent(code, x, y, 5); }
    int Key(uint32_t key) { return m_board.HandleEvent(kEventKeyUp, int32_t(key), 0, 5); }

    ListenerProbe m_listener{1};
    UIBoard m_board{1, 240, 100, 0, 0};
    std::unique_ptr<ProbeControl> m_controls[3];
};

TEST_F(BoardTest, FirstEnabledShownChildTakesTheFocusWhenAdded)
{
    EXPECT_EQ(m_board.GetFocusIndex(), 0);
    EXPECT_TRUE(C(0).IsFocused());
    EXPECT_FALSE(C(1).IsFocused());
}

TEST_F(BoardTest, PenDownFocusesTheHitChildAndHandsItRelativePosition)
{
    Pen(kEventPenDown, 75, 12);
    EXPECT_EQ(m_board.GetFocusIndex(), 1);
    EXPECT_FALSE(C(0).IsFocused());
    EXPECT_EQ(C(1).events, (std::vector<UiEvent>{{kEventPenDown, 15, 12, 5}}));
    EXPECT_EQ(m_listener.messages, (std::vector<UiMessage>{{kNotifyFocusLost, 10, 0, 0}, {kNotifyFocusGained, 11, 0, 0}}));
}

TEST_F(BoardTest, TapSkipsDisabledChildAndTakesHiddenEnabledOne)
{
    ProbeControl cover(20, 50, 40);
    cover.SetEnabled(0);
    m_board.AddChild(120, 0, &cover, 0, 0);  // lies over the hidden one below it in order
    C(2).SetVisible(0, 0);
    Pen(kEventPenDown, 130, 10);
    EXPECT_TRUE(cover.events.empty());
    EXPECT_EQ(m_board.GetFocusIndex(), 2);
    EXPECT_EQ(C(2).events.size(), 1u);
}

TEST_F(BoardTest, PenAndSoftKeyChildGetsTapsWithoutTheFocus)
{
    C(2).SetPenAndSoftKeys(1);
    C(2).consume = 1;
    Pen(kEventPenDown, 125, 5);
    Pen(kEventPenUp, 125, 5);
    EXPECT_EQ(m_board.GetFocusIndex(), 0);
    EXPECT_EQ(C(2).events.size(), 2u);
    // Soft keys go to it first, whoever has the focus.
    EXPECT_EQ(Key(kKeySoftLeft), 1);
    EXPECT_EQ(C(2).events.back(), (UiEvent{kEventKeyUp, int32_t(kKeySoftLeft), 0, 5}));
    EXPECT_TRUE(C(0).events.empty());
}

TEST_F(BoardTest, PenMoveOutsideEveryChildGoesToTheFocusedOneUnlessBeyondIt)
{
    Pen(kEventPenMove, 30, 90);  // below the focused child: dropped
    EXPECT_TRUE(C(0).events.empty());
    Pen(kEventPenMove, -5, 10);  // left of it still counts
    EXPECT_EQ(C(0).events, (std::vector<UiEvent>{{kEventPenMove, -5, 10, 5}}));
}

TEST_F(BoardTest, ModalChildTakesEverythingAndSwallowsTapsBeyondIt)
{
    ProbeControl modal(30, 40, 30, 0, 0);
    m_board.AddModalChild(100, 50, &modal);
    EXPECT_EQ(m_board.GetModalIndex(), 3);
    EXPECT_EQ(m_board.GetFocusIndex(), 3);
    EXPECT_EQ(m_board.HandleEvent(kEventPenDown, 145, 60, 1), 1);  // right of it: swallowed
    EXPECT_EQ(m_board.HandleEvent(kEventPenDown, 10, 10, 1), 1);   // over a sibling: relative, to the modal
    EXPECT_EQ(Key(kKeyRight), 1);
    EXPECT_EQ(modal.events, (std::vector<UiEvent>{{kEventPenDown, -90, -40, 1}, {kEventKeyUp, int32_t(kKeyRight), 0, 5}}));
    EXPECT_TRUE(C(0).events.empty());

    m_board.RemoveChild(&modal, 0, 0);  // ends modality, the saved focus is not restored
    EXPECT_EQ(m_board.GetModalIndex(), -1);
    EXPECT_EQ(m_board.GetFocusIndex(), 2);
}

TEST_F(BoardTest, BeginAndEndModalRestoreTheSavedFocus)
{
    m_board.SetFocusIndex(1);
    m_board.BeginModal(&C(2));
    EXPECT_EQ(m_board.GetFocusIndex(), 2);
    m_board.EndModal();
    EXPECT_EQ(m_board.GetFocusIndex(), 1);
}

TEST_F(BoardTest, FocusKeysMoveToFocusableNeighbours)
{
    C(1).SetTabStop(0);
    EXPECT_EQ(Key(kKeyRight), 1);  // the unconsumed key moves on, skipping the non-stop
    EXPECT_EQ(m_board.GetFocusIndex(), 2);
    EXPECT_TRUE(C(2).IsFocused());
    EXPECT_EQ(Key(kKeyRight), 0);  // nothing right of the last
    EXPECT_EQ(Key(kKeyLeft), 1);
    EXPECT_EQ(m_board.GetFocusIndex(), 0);
    EXPECT_EQ(C(0).events.size(), 1u);  // each key was offered to the focused child first
}

TEST_F(BoardTest, ConsumedKeyMovesNoFocus)
{
    ProbeControl eater(40, 10, 10, 0, 1);
    eater.SetNextFocusKey(int16_t(kKeyRight));
    m_board.ClearChildren();
    m_board.AddChild(0, 0, &eater, 0, 0);
    m_board.AddChild(20, 0, &C(1), 0, 0);
    EXPECT_EQ(m_board.GetFocusIndex(), 0);
    EXPECT_EQ(Key(kKeyRight), 1);
    EXPECT_EQ(m_board.GetFocusIndex(), 0);
}

TEST_F(BoardTest, FirstKeyWithoutValidFocusOnlyFocuses)
{
    C(0).SetEnabled(0);
    EXPECT_EQ(Key(kKeyEnter), 0);
    EXPECT_EQ(m_board.GetFocusIndex(), 1);
    EXPECT_TRUE(C(1).events.empty());  // the key is lost
    C(1).consume = 1;
    EXPECT_EQ(Key(kKeyEnter), 1);  // now delivered
    EXPECT_EQ(C(1).events.size(), 1u);
}

TEST_F(BoardTest, KeyDownGoesToTheFocusedChildAndNeverMovesFocus)
{
    EXPECT_EQ(m_board.HandleEvent(kEventKeyDown, int32_t(kKeyRight), 3, 9), 0);  // the child's answer
    EXPECT_EQ(C(0).events, (std::vector<UiEvent>{{kEventKeyDown, int32_t(kKeyRight), 3, 9}}));
    EXPECT_EQ(m_board.GetFocusIndex(), 0);
}

TEST_F(UiTest, UpHoldKeepsUpUnlessOnTheFirstChild)
{
    UIBoard board(1, 100, 100, 0, 1);
    board.SetFocusedFlag(1);
    ProbeControl a(1, 10, 10, 0, 0), b(2, 10, 10, 0, 0);
    board.AddChild(0, 0, &a, 0, 0);
    board.AddChild(0, 20, &b, 0, 0);
    EXPECT_EQ(board.HandleEvent(kEventKeyUp, int32_t(kKeyUp), 0, 0), 0);
    board.SetFocusIndex(1);
    EXPECT_EQ(board.HandleEvent(kEventKeyUp, int32_t(kKeyUp), 0, 0), 1);
    EXPECT_EQ(board.HandleEvent(kEventKeyUp, int32_t(kKeyDown), 0, 0), 0);
    EXPECT_EQ(board.GetFocusIndex(), 1);
    board.ClearChildren();
    TakePosted();
}

TEST_F(UiTest, EleventhChildGrowsTheArrayAndKeepsOrder)
{
    UIBoard board(1, 100, 100, 0, 0);
    std::vector<std::unique_ptr<ProbeControl>> children;
    for (uint32_t i = 0; i < 11; ++i) {
        children.push_back(std::make_unique<ProbeControl>(i, 1, 1));
        board.AddChild(0, 0, children.back().get(), 0, 0);
    }
    EXPECT_EQ(board.GetCapacity(), 20u);
    for (uint32_t i = 0; i < 11; ++i)
        EXPECT_EQ(board.GetChild(i)->GetId(), i);
    EXPECT_EQ(board.FindChild(7), children[7].get());
    EXPECT_EQ(board.FindChild(77), nullptr);
}

TEST_F(BoardTest, RemovingKeepsModalAndFocusIndexesInStep)
{
    m_board.SetFocusIndex(2);
    m_board.RemoveChild(&C(0), 0, 0);
    EXPECT_EQ(m_board.GetFocusIndex(), 1);  // focus past the end falls back to the last shown one
    EXPECT_EQ(m_board.GetChild(0), &C(1));
    EXPECT_EQ(C(0).GetParent(), nullptr);  // off the board: no parent to answer
    m_board.RemoveChild(&C(0), 0, 0);       // not a child any more: nothing
    EXPECT_EQ(m_board.GetChildCount(), 2u);
}

TEST_F(BoardTest, ReplaceChildTakesSlotAndPosition)
{
    ProbeControl other(50, 5, 5);
    EXPECT_EQ(m_board.ReplaceChild(&C(1), &other), &C(1));
    EXPECT_EQ(m_board.GetChild(1), &other);
    EXPECT_EQ(other.GetRect().x, 60);
    EXPECT_EQ(other.GetParent(), &m_board);
    EXPECT_EQ(C(1).GetParent(), nullptr);
    EXPECT_EQ(m_board.ReplaceChild(&C(1), &other), nullptr);
}

TEST_F(BoardTest, SetFocusedChildNotifiesOnlyWhenAsked)
{
    EXPECT_EQ(m_board.SetFocusedChild(&C(2), 0), &C(0));
    EXPECT_EQ(m_board.GetFocusIndex(), 2);
    EXPECT_TRUE(m_listener.messages.empty());
    EXPECT_EQ(m_board.SetFocusedChild(&C(1), 1), &C(2));
    EXPECT_EQ(m_listener.messages, (std::vector<UiMessage>{{kNotifyFocusLost, 12, 0, 0}, {kNotifyFocusGained, 11, 0, 0}}));
}

TEST_F(BoardTest, LosingFocusRemembersTheFocusedChild)
{
    m_board.SetFocus(0);
    EXPECT_FALSE(C(0).IsFocused());
    EXPECT_EQ(C(0).IsRemembered(), 1);
    m_board.SetFocus(1);
    EXPECT_TRUE(C(0).IsFocused());
}

// Painting: only the children that overlap the rectangle repaint it, then it reaches
// the surface; the root fills nothing of its own.
TEST_F(UiTest, InvalidateRepaintsOnlyOverlappingChildrenThroughTheRoot)
{
    UIBoard* root = UIBoard::GetRoot();
    UIBoard screen(1, 240, 320, 0, 0);
    root->AddChild(0, 0, &screen, 0, 0);
    ProbeControl left(1, 50, 50, MakeColour(0, 0, 200)), right(2, 50, 50, MakeColour(0, 200, 0));
    screen.SetPosition(5, 0);  // boards pass their own offset on
    screen.AddChild(10, 100, &left, 0, 0);
    screen.AddChild(100, 100, &right, 0, 0);
    Surface()->FillRect(Rect{0, 0, 240, 320}, kPaper);
    left.clips.clear();  // the focus it took on arrival repainted it
    screen.InvalidateRect(20, 110, 10, 10);
    EXPECT_EQ(left.clips, (std::vector<Rect>{{10, 10, 10, 10}}));
    EXPECT_TRUE(right.clips.empty());
    EXPECT_EQ(PixelAt(30, 115), MakeColour(0, 0, 200));
    EXPECT_EQ(PixelAt(24, 115), kPaper);  // outside the rectangle: untouched
    root->ClearChildren();
}

// A board taken off the screen is off it: it answers no parent (the boards ask that to
// know what is shown), and a repaint it asks for later draws nothing over what replaced it.
TEST_F(UiTest, RemovedBoardHasNoParentAndPaintsNothing)
{
    UIBoard* root = UIBoard::GetRoot();
    UIBoard panel(1, 100, 100, 0, 0);
    ProbeControl inner(2, 50, 50, MakeColour(0, 0, 200));
    panel.AddChild(0, 0, &inner, 0, 0);
    root->AddChild(20, 20, &panel, 0, 0);
    ASSERT_EQ(inner.GetParent(), &panel);
    root->RemoveChild(&panel, 1, 1);
    EXPECT_EQ(panel.GetParent(), nullptr);
    EXPECT_EQ(panel.GetScreen(), nullptr);
    EXPECT_EQ(inner.GetScreen(), nullptr);
    Surface()->FillRect(Rect{0, 0, 240, 320}, kPaper);
    inner.clips.clear();
    inner.Invalidate();
    panel.InvalidateRect(0, 0, 100, 100);
    EXPECT_TRUE(inner.clips.empty());
    EXPECT_EQ(PixelAt(10, 10), kPaper);
    EXPECT_EQ(PixelAt(30, 30), kPaper);
    // Added again, it is on the screen again.
    root->AddChild(20, 20, &panel, 0, 0);
    EXPECT_EQ(panel.GetParent(), root);
    EXPECT_EQ(inner.GetScreen(), Surface());
    root->ClearChildren();
}

TEST_F(UiTest, ModalChildRepaintsLastAndWithoutTheOverlapTest)
{
    UIBoard* root = UIBoard::GetRoot();
    ProbeControl under(1, 100, 100, MakeColour(0, 0, 200)), modal(2, 10, 10, MakeColour(0, 200, 0));
    root->AddChild(0, 0, &under, 0, 0);
    root->AddModalChild(50, 50, &modal);
    modal.clips.clear();
    // Asked even where the part repainted does not reach it, and handed only its own part.
    root->InvalidateRect(0, 0, 20, 20);
    root->InvalidateRect(45, 45, 10, 10);
    EXPECT_EQ(modal.clips, (std::vector<Rect>{{}, {0, 0, 5, 5}}));
    root->ClearChildren();
}

TEST_F(UiTest, DrawFillsBackgroundExceptBlackAndDrawsModalLast)
{
    UIBoard black(1, 30, 30, 0, 0), red(2, 30, 30, MakeColour(200, 0, 0), 0);
    black.SetScreen(Surface());
    red.SetScreen(Surface());
    black.Draw(black.WholePainter(*Surface()));
    EXPECT_EQ(PixelAt(5, 5), kPaper);
    red.SetPosition(40, 0);
    ProbeControl hidden(1, 5, 5, MakeColour(0, 0, 9));
    hidden.SetVisible(0, 0);
    red.AddModalChild(2, 2, &hidden);  // the modal child is drawn even when hidden
    red.Draw(red.WholePainter(*Surface()));
    EXPECT_EQ(PixelAt(45, 25), MakeColour(200, 0, 0));
    EXPECT_EQ(PixelAt(43, 3), MakeColour(0, 0, 9));
    TakePosted();
}

TEST_F(UiTest, RootRedrawAllDrawsEveryBoard)
{
    UIBoard* root = UIBoard::GetRoot();
    EXPECT_TRUE(root->IsFocused());
    EXPECT_EQ(root->GetRect(), (Rect{0, 0, 240, 320}));
    UIBoard screen(1, 240, 320, MakeColour(0, 100, 0), 0);
    root->AddChild(0, 0, &screen, 0, 0);
    EXPECT_EQ(root->HandleEvent(kEventRedrawAll, 0, 0, 0), 1);
    EXPECT_EQ(PixelAt(200, 300), MakeColour(0, 100, 0));
    root->ClearChildren();
}

}  // namespace

namespace {

// A screen change repaints the whole screen once; a repaint that could not be posted (the
// window's queue is gone) does not hold back the next one for good.
TEST_F(UiTest, RootRepaintThatCouldNotBePostedIsPostedAtTheNextChange)
{
    UIBoard* root = UIBoard::GetRoot();
    ProbeControl first(1, 10, 10, MakeColour(1, 2, 3), 0);
    ProbeControl second(2, 10, 10, MakeColour(1, 2, 3), 0);
    DrainQueue();
    SetMainWindow(reinterpret_cast<plat::Handle>(uintptr_t(0x7777)));  // no such window
    root->AddChild(0, 0, &first, 0, 0);
    SetMainWindow(nullptr);  // posts reach this thread's own queue again
    root->AddChild(20, 0, &second, 0, 0);
    const std::vector<uint32_t> posted = DrainQueue();
    EXPECT_EQ(std::count(posted.begin(), posted.end(), uint32_t(kEventRedrawAll)), 1);
    root->ClearChildren();
    DrainQueue();
}

}  // namespace

namespace {

// A control painted through a painter: records what it was handed and fills its clip.
class PainterProbe : public ProbeControl {
public:
    using ProbeControl::ProbeControl;
    void PaintRect(const Painter& painter) override
    {
        origins.push_back(painter.Origin());
        clips.push_back(painter.Clip());
        painter.Surface().FillRect(painter.SurfaceClip(), MakeColour(0, 150, 0));
    }
    std::vector<LayoutPoint> origins;
};

}  // namespace

// Boards hand each child a painter moved to the child's corner through every level of
// nesting and cut to the child: each control gets the part of the repaint that falls on it,
// in its own coordinates.
TEST_F(UiTest, NestedBoardsHandEachChildAPainterMovedToIt)
{
    struct Case {
        const char* name;
        LayoutPoint screenAt, panelAt, childAt;
        Rect repaint;  // in the panel's coordinates
        LayoutPoint origin;
        Rect clip;
    };
    const Case cases[] = {
        {"board at the corner", {0, 0}, {0, 0}, {10, 20}, {12, 22, 4, 4}, {10, 20}, {2, 2, 4, 4}},
        {"screen moved", {5, 0}, {0, 0}, {10, 100}, {20, 110, 10, 10}, {15, 100}, {10, 10, 10, 10}},
        {"two levels moved", {5, 3}, {30, 40}, {7, 9}, {10, 12, 6, 6}, {42, 52}, {3, 3, 6, 6}},
        {"repaint over the child's edge", {0, 0}, {20, 20}, {50, 50}, {40, 40, 20, 20}, {70, 70}, {0, 0, 10, 10}},
    };
    UIBoard* root = UIBoard::GetRoot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UIBoard screen(1, 240, 320, 0, 0), panel(2, 200, 200, 0, 0);
        PainterProbe painted(3, 30, 30, 0, 0);
        ProbeControl legacy(4, 30, 30, MakeColour(0, 150, 0), 0);
        root->AddChild(c.screenAt.x, c.screenAt.y, &screen, 0, 0);
        screen.AddChild(c.panelAt.x, c.panelAt.y, &panel, 0, 0);
        for (UIBase* child : {static_cast<UIBase*>(&painted), static_cast<UIBase*>(&legacy)}) {
            panel.ClearChildren();
            panel.AddChild(c.childAt.x, c.childAt.y, child, 0, 0);
            if (child == &painted)
                painted.origins.clear();
            static_cast<ProbeControl*>(child)->clips.clear();  // the focus it took repainted it
            Surface()->FillRect(Rect{0, 0, 240, 320}, kPaper);
            panel.InvalidateRect(c.repaint.x, c.repaint.y, c.repaint.w, c.repaint.h);
            const Rect onScreen{c.origin.x + c.clip.x, c.origin.y + c.clip.y, c.clip.w, c.clip.h};
            EXPECT_EQ(PixelAt(onScreen.x + 1, onScreen.y + 1), MakeColour(0, 150, 0));
            EXPECT_EQ(PixelAt(onScreen.x + onScreen.w, onScreen.y + onScreen.h), kPaper);
        }
        EXPECT_EQ(painted.origins, (std::vector<LayoutPoint>{c.origin}));
        EXPECT_EQ(painted.clips, (std::vector<Rect>{c.clip}));
        EXPECT_EQ(legacy.clips, (std::vector<Rect>{c.clip}));
        panel.ClearChildren();
        root->ClearChildren();
    }
}

namespace {

// A control that fills a square reaching past its rectangle, and says so or not.
class OverhangProbe : public ProbeControl {
public:
    OverhangProbe(const Rect& fill, const Rect& area) : ProbeControl(5, 10, 10), m_fill(fill), m_area(area) {}
    void Draw(const Painter& painter) override { painter.FillRect(m_fill, MakeColour(0, 0, 160)); }
    Rect PaintArea() const override { return m_area; }

private:
    Rect m_fill;
    Rect m_area;
};

}  // namespace

// What a control draws lands only inside the part it says it paints: its rectangle unless it
// declares more. A board paints what its children paint past it.
TEST_F(UiTest, ChildrenAreCutToThePartTheyPaint)
{
    struct Case {
        const char* name;
        Rect area;            // the probe's declared part, in its coordinates
        LayoutPoint inside;   // a screen pixel the fill reaches that must show it or not
        bool shows;
    };
    const Rect fill{-4, -4, 18, 18};  // 4 pixels past the 10 x 10 probe on every side
    const Case cases[] = {
        {"inside its rectangle", {0, 0, 10, 10}, {55, 55}, true},
        {"past its rectangle, undeclared", {0, 0, 10, 10}, {47, 47}, false},
        {"past its rectangle, declared", {-4, -4, 18, 18}, {47, 47}, true},
        {"past the declared part", {-2, -2, 14, 14}, {47, 47}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UIBoard board(1, 100, 100, 0, 0);
        OverhangProbe probe(fill, c.area);
        board.AddChild(50, 50, &probe, 0, 0);
        board.SetScreen(Surface());
        Surface()->FillRect(Rect{0, 0, 240, 320}, kPaper);
        board.Draw(board.WholePainter(*Surface()));
        EXPECT_EQ(PixelAt(c.inside.x, c.inside.y) == MakeColour(0, 0, 160), c.shows);
        const Rect paints = board.PaintArea();
        EXPECT_EQ(paints, (Rect{0, 0, 100, 100}));  // the probe stays inside the board
        board.ClearChildren();
    }
    UIBoard board(1, 20, 20, 0, 0);
    OverhangProbe probe(fill, fill);
    board.AddChild(10, 10, &probe, 0, 0);
    EXPECT_EQ(board.PaintArea(), (Rect{0, 0, 24, 24}));
    probe.SetVisible(0, 0);
    EXPECT_EQ(board.PaintArea(), (Rect{0, 0, 20, 20}));
    board.ClearChildren();
    TakePosted();
}

// A repaint that touches only what a child draws past its rectangle (a focused face moved
// left, an outline) repaints that child, cut to the touched part; a child that declares no
// such part is left alone.
TEST_F(UiTest, ARepaintOfAChildsOverhangRepaintsTheChild)
{
    const Rect fill{-4, -4, 18, 18};
    struct Case {
        const char* name;
        Rect area;
        std::vector<Rect> clips;
    } cases[] = {
        {"declared overhang", fill, {{-4, -4, 2, 2}}},
        {"nothing declared past it", {0, 0, 10, 10}, {}},
    };
    UIBoard* root = UIBoard::GetRoot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UIBoard screen(1, 240, 320, 0, 0);
        root->AddChild(0, 0, &screen, 0, 0);
        OverhangProbe probe(fill, c.area);
        screen.AddChild(50, 50, &probe, 0, 0);
        probe.clips.clear();  // the focus it took on arrival repainted it
        Surface()->FillRect(Rect{0, 0, 240, 320}, kPaper);
        screen.InvalidateRect(46, 46, 2, 2);  // above and left of the probe's rectangle
        EXPECT_EQ(probe.clips, c.clips);
        EXPECT_EQ(PixelAt(47, 47) == kPaper, c.clips.empty());
        EXPECT_EQ(PixelAt(45, 45), kPaper);  // outside the repaint
        screen.ClearChildren();
        root->ClearChildren();
    }
}
