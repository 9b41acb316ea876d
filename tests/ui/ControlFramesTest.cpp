// Every kind of control on a board set off from the screen's corner draws exactly the frame
// it always drew: a whole redraw, the focused look,
// and repaints of parts that cut controls in two. The frames are pinned by hash
// (ControlFrames.txt).
#include "ControlFixture.h"
#include "FrameTable.h"

#include "UIButton.h"
#include "UICheckBoxHL.h"
#include "UIFlash.h"
#include "UIHint.h"
#include "UIList.h"
#include "UIMenu.h"
#include "UIScrollBar.h"
#include "UIStatus.h"
#include "UITree.h"

#include <string>

namespace {

// Sets the controls on a pale panel placed at (13, 27) on the screen board, so every control must
// draw at its panel offset plus the panel's own.
class ControlFramesTest : public ControlTest {
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        // Loaded before the builders, which take their images from the skin's cells.
        m_skins->LoadControlSheets();
        m_screen.AddChild(13, 27, &m_panel, 0, 0);
        BuildButton();
        BuildList();
        BuildTree();
        BuildOthers();
        TakePosted();
    }
    void TearDown() override
    {
        // The flash was started in BuildOthers; it is stopped before the boards drop their
        // children.
        m_flash.Stop();
        // The panel is cleared before the screen it sits on.
        m_panel.ClearChildren();
        m_screen.ClearChildren();
        TakePosted();
        ControlTest::TearDown();
    }

    void BuildButton()
    {
        m_button.SetStateImages(Cell(200), Cell(243), nullptr, Cell(273));
        m_button.SetCaption(u"OK");
        const TextStyle emboss{12, 0, 200, 200, 200, 0};
        m_button.SetCaptionEmbossStyle(&emboss);
        m_panel.AddChild(4, 6, &m_button, 0, 0);
    }
    void BuildList()
    {
        const TextStyle style{12, 0, 20, 20, 120, 0};
        m_list.SetTextStyle(&style);
        for (int i = 0; i < 12; ++i) {
            const std::u16string name = u"row " + std::u16string(1, char16_t(u'a' + i));
            m_list.AddItem(name.c_str(), nullptr, nullptr, u"x", nullptr, nullptr);
        }
        // Row index 2, the one captioned "row c", is selected.
        m_list.SetSelection(2, 0);
        m_panel.AddChild(60, 4, &m_list, 0, 0);
        // The bar is as tall as the list, 100, and is tied to it as its target.
        m_bar.SetExtent(LayoutSize{30, 100});
        m_bar.SetTarget(&m_list);
        m_panel.AddChild(165, 4, &m_bar, 0, 0);
    }
    void BuildTree()
    {
        // The tree holds A, with children A1 and A2, followed by B, all under the root node.
        TreeNode* root = m_tree.GetRootNode();
        auto* a = new TreeNode(1, u"A", 0, 0);
        a->AddChild(new TreeNode(2, u"A1", 0, 0));
        a->AddChild(new TreeNode(3, u"A2", 0, 0));
        root->AddChild(a);
        root->AddChild(new TreeNode(4, u"B", 0, 0));
        m_panel.AddChild(4, 110, &m_tree, 0, 0);
    }
    void BuildOthers()
    {
        for (const char16_t* name : {u"one", u"two", u"three"})
            m_menu.AddItem(name);
        m_panel.AddChild(110, 110, &m_menu, 0, 0);
        m_status.AddItem(u"AB", u"C");
        m_status.AddItem(u"DE", u"FG");
        m_panel.AddChild(4, 200, &m_status, 0, 0);
        m_hint.SetText(nullptr, u"Ti", u"a hint text");
        m_panel.AddChild(110, 190, &m_hint, 0, 0);
        m_toggle.SetContent(Cell(227), Cell(229), nullptr, u"A", u"B");
        m_panel.AddChild(4, 232, &m_toggle, 0, 0);
        m_flash.SetText(u"wait");
        m_flash.Start();
        m_panel.AddChild(110, 240, &m_flash, 0, 0);
    }

    // At 220x280 from (13, 27), the panel ends at (233, 307), inside the 240x320 screen.
    UIBoard m_panel{2, 220, 280, MakeColour(230, 240, 200), 0};
    UIButton m_button{10, 42, 21, 0, nullptr};
    UIList m_list{11, 100, 100, 0, 0, UIList::kIconLeft};
    UIScrollBar m_bar{12, 0, 10};
    UITree m_tree{13, 100, 80, 0};
    UIMenu m_menu{14, 90, 21, 0};
    UIStatus m_status{100, 30};
    UIHint m_hint{100, 40};
    UICheckBoxHL m_toggle{15, 100, 16};
    UIFlash m_flash{0, 300};
};

TEST_F(ControlFramesTest, EveryControlDrawsTheFrameItAlwaysDrew)
{
    FrameTable table(CONTROL_FRAMES_TABLE);
    UIBoard* root = UIBoard::GetRoot();
    const auto take = [&](const char* name) { table.Take(name, *Surface()->GetSurface()); };

    // Paper covers everything left from earlier, so pixels that the redraw does not touch show
    // paper.
    Paper();
    root->RedrawAll();
    take("whole");

    // No redraw comes between these calls and the take, so "focused" holds only what setting the
    // focus drew. "focused-whole" then redraws everything with focus on.
    for (UIBase* control : {static_cast<UIBase*>(&m_button), static_cast<UIBase*>(&m_list),
                            static_cast<UIBase*>(&m_tree), static_cast<UIBase*>(&m_toggle)})
        control->SetFocus(1);
    take("focused");

    Paper();
    root->RedrawAll();
    take("focused-whole");

    // Each repaint cuts controls in two, across and down.
    const Rect parts[] = {{0, 0, 120, 60}, {90, 50, 60, 40}, {170, 20, 30, 50}, {0, 160, 240, 40},
                          {120, 250, 120, 40}, {30, 255, 40, 10}};
    // The frame is taken right after the invalidations, with no whole redraw, so pixels outside
    // every part stay paper.
    Paper();
    for (const Rect& r : parts)
        root->InvalidateRect(r.x, r.y, r.w, r.h);
    take("parts");
    // Checks that every row of the table was taken; when recording, writes the table anew instead.
    table.Finish();
}

}  // namespace
