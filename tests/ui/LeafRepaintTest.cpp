// The leaf controls that have no clipped drawing (busy indicator, hint, status line, tree,
// edit boxes) share one repaint: asked to repaint a part, each draws itself whole through
// the painter it was handed, which the board has cut to that part.
#include "SkinFixture.h"

#include "ControlInk.h"
#include "KVEditor.h"
#include "UIFlash.h"
#include "UIHint.h"
#include "UIStatus.h"
#include "UITree.h"
#include "platform/Backend.h"
#include "platform/Windowing.h"

#include "ScopedEnv.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace {

struct DrawSeen {
    LayoutPoint origin;
    Rect clip;
    bool operator==(const DrawSeen&) const = default;
};

// The control as it is, with every Draw it is asked for written down.
template <class Control>
class Watched : public Control {
public:
    using Control::Control;
    void Draw(const Painter& painter) override
    {
        draws.push_back(DrawSeen{painter.Origin(), painter.Clip()});
        Control::Draw(painter);
    }
    std::vector<DrawSeen> draws;
};

struct Leaf {
    const char* name;
    std::function<std::unique_ptr<UIBase>()> make;
    // Puts the control back as it was before a paint (the indicator's frame moves on each).
    std::function<void(UIBase&)> rewind;
};

std::unique_ptr<UIBase> MakeTree()
{
    auto tree = std::make_unique<Watched<UITree>>(60u, 120, 80, uint8_t(0));
    tree->SetColours(MakeColour(17, 17, 17), MakeColour(240, 120, 40), MakeColour(255, 255, 255),
                     MakeColour(70, 130, 220), MakeColour(204, 204, 204), 5);
    auto* a = new TreeNode(1, u"Alpha", 0, 0);
    a->AddChild(new TreeNode(11, u"Beta", 0, 0));
    tree->GetRootNode()->AddChild(a);
    tree->GetRootNode()->AddChild(new TreeNode(2, u"Gamma", 0, 0));
    tree->SetCurrentIndex(0);
    tree->SetFocusedFlag(1);
    return tree;
}

const Leaf kLeaves[] = {
    {"busy indicator",
     [] {
         auto flash = std::make_unique<Watched<UIFlash>>(0u, 300u);
         flash->SetText(u"Wait");
         return flash;
     },
     [](UIBase& c) {
         auto& flash = static_cast<UIFlash&>(c);
         flash.Stop();
         flash.Start();
     }},
    {"hint", [] { return std::make_unique<Watched<UIHint>>(120, 50, u"Title", u"Some text"); }, nullptr},
    {"status line",
     [] {
         auto status = std::make_unique<Watched<UIStatus>>(120, 40);
         status->AddItem(u"Label ", u"value");
         return status;
     },
     nullptr},
    {"tree", &MakeTree, nullptr},
};

const std::vector<DrawSeen>& DrawsOf(UIBase& c)
{
    if (auto* w = dynamic_cast<Watched<UIFlash>*>(&c))
        return w->draws;
    if (auto* w = dynamic_cast<Watched<UIHint>*>(&c))
        return w->draws;
    if (auto* w = dynamic_cast<Watched<UIStatus>*>(&c))
        return w->draws;
    return dynamic_cast<Watched<UITree>&>(c).draws;
}

class LeafRepaintTest : public SkinTest {
protected:
    static plat::Surface Screen() { return *Surface()->GetSurface(); }
    static void Paper() { Surface()->FillRect(Rect{0, 0, 240, 320}, kPaper); }
};

// A repaint of a part of the control draws the control once, through a painter at the
// control's corner cut to that part: the part shows what a whole draw shows there, and
// nothing outside it changes. A repaint of the whole control is its whole draw.
TEST_F(LeafRepaintTest, ARepaintDrawsTheWholeControlThroughTheCutPainter)
{
    constexpr LayoutPoint kBoardAt{10, 30};
    constexpr LayoutPoint kAt{20, 40};
    for (const Leaf& leaf : kLeaves) {
        SCOPED_TRACE(leaf.name);
        UIBoard board(1, 200, 200, 0, 0);
        UIBoard::GetRoot()->AddChild(kBoardAt.x, kBoardAt.y, &board, 0, 0);
        std::unique_ptr<UIBase> control = leaf.make();
        board.AddChild(kAt.x, kAt.y, control.get(), 0, 0);
        const Rect r = control->GetRect();
        const LayoutPoint corner{kBoardAt.x + kAt.x, kBoardAt.y + kAt.y};

        auto paintWhole = [&] {
            if (leaf.rewind)
                leaf.rewind(*control);
            Paper();
            control->Draw(Painter(*Surface(), corner, Rect{0, 0, r.w, r.h}));
            return Screen();
        };
        const plat::Surface whole = paintWhole();

        if (leaf.rewind)
            leaf.rewind(*control);
        Paper();
        const size_t before = DrawsOf(*control).size();
        const Rect band{r.w / 4, 0, r.w / 2, r.h / 2};  // in the control's coordinates
        board.InvalidateRect(kAt.x + band.x, kAt.y + band.y, band.w, band.h);
        ASSERT_EQ(DrawsOf(*control).size(), before + 1) << "one draw per repaint";
        EXPECT_EQ(DrawsOf(*control).back(), (DrawSeen{corner, band}));
        const plat::Surface banded = Screen();
        int inked = 0;
        for (int32_t y = 0; y < 320; ++y)
            for (int32_t x = 0; x < 240; ++x) {
                const bool inBand = x >= corner.x + band.x && x < corner.x + band.x + band.w &&
                                    y >= corner.y + band.y && y < corner.y + band.y + band.h;
                const plat::Color expected = inBand ? whole.ColorAt(x, y) : plat::Color::FromRef(kPaper);
                ASSERT_EQ(banded.ColorAt(x, y), expected) << x << "," << y;
                inked += inBand && !(expected == plat::Color::FromRef(kPaper));
            }
        EXPECT_GT(inked, 0) << "the band shows some of the control";

        if (leaf.rewind)
            leaf.rewind(*control);
        Paper();
        board.InvalidateRect(kAt.x, kAt.y, r.w, r.h);
        EXPECT_EQ(DifferenceBounds(Screen(), whole), Rect{});

        board.ClearChildren();
        UIBoard::GetRoot()->ClearChildren();
        TakePosted();
    }
}

// The signs of a whole draw on a partial repaint: the indicator moves on one frame, and the
// hint remembers the whole balloon as drawn.
TEST_F(LeafRepaintTest, APartialRepaintStillStepsTheIndicatorAndPlacesTheHint)
{
    UIBoard::GetRoot()->SetScreen(Surface());
    UIFlash flash(0, 300);
    UIHint hint(100, 40, u"T", u"x");
    UIBoard::GetRoot()->AddChild(10, 10, &flash, 0, 0);
    UIBoard::GetRoot()->AddChild(10, 100, &hint, 0, 0);
    flash.Start();
    const uint32_t frame = flash.GetFrame();
    UIBoard::GetRoot()->InvalidateRect(12, 12, 2, 2);
    EXPECT_EQ(flash.GetFrame(), frame + 1);
    UIBoard::GetRoot()->InvalidateRect(50, 130, 3, 3);
    EXPECT_EQ(hint.GetDrawnRect(), (Rect{10, 100, 100, 40}));
    flash.Stop();
    UIBoard::GetRoot()->ClearChildren();
    TakePosted();
}

// The edit boxes float over the window: a repaint that touches the editor's place shows every
// box there is, hidden ones too.
TEST_F(LeafRepaintTest, ARepaintOfTheEditorShowsItsBoxes)
{
    ScopedEnv runtime("XDG_RUNTIME_DIR", m_dir.Str() + "/rt");
    plat::SelectBackend("headless");
    KVEditor::ResetForTests();
    KVEditor& editor = KVEditor::GetInstance();
    editor.SetText(1, u"typed");  // made hidden
    ASSERT_NE(editor.GetBoxWindow(1), nullptr);
    UIBoard::GetRoot()->SetScreen(Surface());
    editor.AddToBoard(UIBoard::GetRoot());
    UIBoard::GetRoot()->InvalidateRect(0, 0, 1, 1);
    EXPECT_TRUE(plat::ShowWindow(editor.GetBoxWindow(1), true)) << "the box was shown by the repaint";
    UIBoard::GetRoot()->ClearChildren();
    KVEditor::ResetForTests();
    TakePosted();
}

}  // namespace
