#include "ControlFixture.h"

#include "ControlPaint.h"
#include "DrawHelpers.h"
#include "UITree.h"

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kTreeId = 60;
enum NodeId : uint32_t { kA = 1, kA1 = 11, kA2 = 12, kB = 2, kC = 3, kC1 = 31 };

UiMessage Moved(uint32_t node)
{
    return UiMessage{kNotifyTreeMoved, kTreeId, node, 0};
}

UiMessage Note(uint32_t code, uint32_t node)
{
    return UiMessage{code, kTreeId, node, 0};
}

constexpr UiMessage kRowsAdded{kNotifyTreeRowsAdded, 0, 0, 0};
constexpr UiMessage kRowsRemoved{kNotifyTreeRowsRemoved, 0, 0, 0};

// Top-level A (A1, A2), B (a leaf) and C (C1), A and C collapsed, in a focused tree at
// (10, 10): rows 19 pixels apart, the first 3 pixels down, text bands 12 high 3 further.
class TreeTest : public ControlTest {
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        Build(m_tree);
        m_screen.AddChild(10, 10, &m_tree, 0, 0);
        m_listener.messages.clear();
    }
    void TearDown() override
    {
        m_screen.ClearChildren();
        ControlTest::TearDown();
    }

    static void Build(UITree& tree)
    {
        TreeNode* root = tree.GetRootNode();
        auto* a = new TreeNode(kA, u"A", 0, 0);
        a->AddChild(new TreeNode(kA1, u"A1", 0, 0));
        a->AddChild(new TreeNode(kA2, u"A2", 0, 0));
        a->SetExpanded(0);
        auto* c = new TreeNode(kC, u"C", 0, 0);
        c->AddChild(new TreeNode(kC1, u"C1", 0, 0));
        c->SetExpanded(0);
        root->AddChild(a);
        root->AddChild(new TreeNode(kB, u"B", 0, 0));
        root->AddChild(c);
    }
    int Key(uint32_t key) { return m_tree.HandleEvent(kEventKeyUp, int32_t(key), 0, 0); }
    int Tap(int32_t y) { return m_tree.HandleEvent(kEventPenUp, 40, y, 0); }
    // A y inside the text band of the row in that slot.
    static int32_t Band(int slot) { return 3 + 19 * slot + 3 + 5; }
    std::vector<UiMessage> Take() { return std::exchange(m_listener.messages, {}); }
    uint32_t Current() const { return m_tree.GetCurrentNode() ? m_tree.GetCurrentNode()->GetId() : 0; }

    UITree m_tree{kTreeId, 200, 200, 0};
};

TEST_F(TreeTest, FocusMakesTheFirstTopLevelNodeCurrent)
{
    EXPECT_TRUE(m_tree.IsFocused());
    EXPECT_EQ(Current(), uint32_t(kA));
    m_tree.SetCurrentIndex(2);
    EXPECT_EQ(Current(), uint32_t(kC));
    m_tree.SetCurrentIndex(3);  // no such node: unchanged
    EXPECT_EQ(Current(), uint32_t(kC));
}

TEST_F(TreeTest, EnterExpandsAndCollapsesTheCurrentNode)
{
    EXPECT_EQ(Key(kKeyEnter), 1);
    EXPECT_TRUE(m_tree.GetRootNode()->GetChild(0)->IsExpanded());
    EXPECT_EQ(Take(), (std::vector<UiMessage>{Note(kNotifyTreeExpanded, kA), kRowsAdded}));
    EXPECT_EQ(Key(kKeyEnter), 1);
    EXPECT_FALSE(m_tree.GetRootNode()->GetChild(0)->IsExpanded());
    EXPECT_EQ(Take(), (std::vector<UiMessage>{kRowsRemoved, Note(kNotifyTreeCollapsed, kA)}));
}

TEST_F(TreeTest, EnterOnALeafActivatesIt)
{
    Key(kKeyEnter);  // open A
    Key(kKeyDown);
    Take();
    EXPECT_EQ(Key(kKeyEnter), 1);
    EXPECT_EQ(Take(), (std::vector<UiMessage>{Note(kNotifyTreeLeaf, kA1)}));
    m_tree.SetCurrentIndex(1);
    Key(kKeyEnter);
    EXPECT_EQ(Take(), (std::vector<UiMessage>{Note(kNotifyTreeLeaf, kB)}));
}

TEST_F(TreeTest, ArrowsWalkInsideAnOpenNodeAndStayInIt)
{
    Key(kKeyEnter);
    Take();
    EXPECT_EQ(Key(kKeyDown), 1);
    EXPECT_EQ(Key(kKeyDown), 1);
    EXPECT_EQ(Key(kKeyDown), 1);  // the last child: kept, as the node stays open
    EXPECT_EQ(Current(), uint32_t(kA2));
    EXPECT_EQ(Key(kKeyUp), 1);
    EXPECT_EQ(Key(kKeyUp), 1);
    EXPECT_EQ(Current(), uint32_t(kA));
    EXPECT_EQ(Key(kKeyUp), 1);
    EXPECT_EQ(Take(), (std::vector<UiMessage>{Moved(kA1), Moved(kA2), Moved(kA1), Moved(kA)}));
}

TEST_F(TreeTest, ClosedNodesStepAndTheEndsAreLeftToTheBoard)
{
    EXPECT_EQ(Key(kKeyUp), 0);
    EXPECT_EQ(Key(kKeyDown), 1);
    EXPECT_EQ(Key(kKeyDown), 1);  // B, a leaf, is passed like a closed node
    EXPECT_EQ(Key(kKeyDown), 0);
    EXPECT_EQ(Key(kKeyLeft), 0);
    EXPECT_EQ(m_tree.HandleEvent(kEventKeyDown, int32_t(kKeyDown), 0, 0), 0);
    EXPECT_EQ(Take(), (std::vector<UiMessage>{Note(kNotifyTreeTopUp, kA), Moved(kB), Moved(kC),
                                              Note(kNotifyTreeBottomDown, kC)}));
}

TEST_F(TreeTest, OneBranchTreeClosesTheNodeItLeaves)
{
    UITree tree(kTreeId, 200, 200, 1);
    Build(tree);
    tree.SetListener(&m_listener);
    tree.SetCurrentIndex(0);
    auto key = [&](uint32_t k) { return tree.HandleEvent(kEventKeyUp, int32_t(k), 0, 0); };
    key(kKeyEnter);
    key(kKeyDown);
    key(kKeyDown);
    Take();
    EXPECT_EQ(key(kKeyDown), 1);
    EXPECT_FALSE(tree.GetRootNode()->GetChild(0)->IsExpanded());
    EXPECT_EQ(tree.GetCurrentNode()->GetId(), uint32_t(kB));
    EXPECT_EQ(key(kKeyUp), 1);
    EXPECT_EQ(Take(), (std::vector<UiMessage>{Moved(kB), Moved(kA)}));
    key(kKeyEnter);  // open again, its cursor still on A2
    key(kKeyUp);
    key(kKeyUp);
    EXPECT_EQ(tree.GetCurrentNode()->GetId(), uint32_t(kA));
    EXPECT_EQ(key(kKeyUp), 0);  // open first node on its own row: nothing above
    tree.SetCurrentIndex(2);
    key(kKeyEnter);
    Take();
    EXPECT_EQ(key(kKeyUp), 1);  // from the open C up to B, closing C
    EXPECT_FALSE(tree.GetRootNode()->GetChild(2)->IsExpanded());
    EXPECT_EQ(Take(), (std::vector<UiMessage>{Moved(kB)}));
    TakePosted();
}

TEST_F(TreeTest, TapsPickRowsOpenAndCloseNodesAndActivateLeaves)
{
    Key(kKeyEnter);  // rows: A, A1, A2, B, C
    Take();
    EXPECT_EQ(Tap(Band(2)), 1);
    EXPECT_EQ(Current(), uint32_t(kA2));
    EXPECT_EQ(Take(), (std::vector<UiMessage>{Note(kNotifyTreeLeaf, kA2)}));
    EXPECT_EQ(Tap(Band(4)), 1);  // C: opened, and A, left behind, is closed
    EXPECT_EQ(Take(), (std::vector<UiMessage>{kRowsAdded, Note(kNotifyTreeExpanded, kC)}));
    EXPECT_FALSE(m_tree.GetRootNode()->GetChild(0)->IsExpanded());
    EXPECT_EQ(Current(), uint32_t(kC));
    EXPECT_EQ(Tap(Band(2)), 1);  // rows now: A, B, C, C1
    EXPECT_EQ(Take(), (std::vector<UiMessage>{kRowsRemoved, Note(kNotifyTreeCollapsed, kC)}));
    EXPECT_EQ(Tap(3 + 19 + 1), 1);  // B's slot above its text band: selected only
    EXPECT_EQ(Current(), uint32_t(kB));
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(Tap(Band(3)), 0);  // below the rows
    EXPECT_EQ(Tap(1), 0);
}

TEST_F(TreeTest, EmptyTreeTakesNothing)
{
    UITree empty(1, 100, 100, 0);
    EXPECT_EQ(empty.HandleEvent(kEventKeyUp, int32_t(kKeyDown), 0, 0), 0);
    EXPECT_EQ(empty.HandleEvent(kEventPenUp, 5, 10, 0), 0);
    EXPECT_EQ(empty.GetCurrentNode(), nullptr);
}

TEST_F(TreeTest, DrawsIndentedRowsTheCurrentPathAndTheBranchOutline)
{
    constexpr uint32_t kText = MakeColour(200, 0, 0);
    constexpr uint32_t kOutline = MakeColour(0, 0, 200);
    constexpr uint32_t kCurrentText = MakeColour(255, 255, 255);
    constexpr uint32_t kFill = MakeColour(0, 200, 0);
    constexpr uint32_t kBranch = MakeColour(90, 90, 90);
    m_tree.SetColours(kText, kOutline, kCurrentText, kFill, kBranch, 5);
    m_tree.SetNodeIcons(Cell(264), nullptr, Cell(268), nullptr);
    Key(kKeyEnter);
    Key(kKeyDown);  // current row A1
    Paper();
    m_tree.Draw(m_tree.WholePainter(*Surface()));
    // Rows at 13 (A), 32 (A1), 51 (A2), 70 (B); bands 3 further down.
    EXPECT_EQ(PixelAt(100, 14), kFill);  // A is on the current path
    EXPECT_EQ(PixelAt(100, 33), kFill);
    EXPECT_EQ(PixelAt(100, 52), kPaper);
    EXPECT_EQ(PixelAt(11, 40), kOutline);  // around A and its children
    EXPECT_EQ(PixelAt(11, 80), kPaper);
    EXPECT_EQ(ColumnsOf(kText, Rect{10, 51, 200, 19}).first, 10 + 5 + 8 + 8);  // A2, one level in
    EXPECT_EQ(ColumnsOf(kText, Rect{10, 70, 200, 19}).first, 10 + 5 + 8);
    EXPECT_GE(ColumnsOf(kCurrentText, Rect{10, 32, 200, 19}).first, 10 + 5 + 8 + 8);
    EXPECT_TRUE(ShowsCell(Cell(264), 10 + 5, 13 + 3 + (12 - 9) / 2));  // A is open

    m_tree.SetFocus(0);
    m_tree.SetState(1);  // remembered: the branch keeps a quiet fill
    Paper();
    m_tree.Draw(m_tree.WholePainter(*Surface()));
    EXPECT_EQ(PixelAt(100, 52), kBranch);
    EXPECT_EQ(PixelAt(100, 71), kPaper);
    EXPECT_EQ(ColumnsOf(kOutline, Rect{10, 10, 200, 200}).first, -1);
}

TEST_F(TreeTest, RowsThatWouldPassTheBottomAreNotDrawn)
{
    constexpr uint32_t kText = MakeColour(200, 0, 0);
    UITree shortTree(1, 100, 50, 0);
    Build(shortTree);
    shortTree.SetColours(kText, 0, kText, 0, 0, 5);
    shortTree.Draw(shortTree.WholePainter(*Surface()));  // A at 3, B at 22; C would end at 60
    EXPECT_GE(ColumnsOf(kText, Rect{0, 22, 100, 19}).first, 0);
    EXPECT_EQ(ColumnsOf(kText, Rect{0, 41, 100, 30}).first, -1);
}

// A name longer than its row ends with the cut mark, the row drawing exactly what ShownText
// answers and nothing past the tree's right edge; a name that fits shows whole, and a child's
// row has less room by its indent.
TEST_F(TreeTest, ANameLongerThanItsRowEndsWithTheCutMark)
{
    constexpr uint32_t kText = MakeColour(200, 0, 0);
    constexpr int32_t kWidth = 66;
    UITree narrow(1, kWidth, 100, 0);
    TreeNode* root = narrow.GetRootNode();
    auto* open = new TreeNode(kA, u"杂志期刊", 0, 0);
    open->AddChild(new TreeNode(kA1, u"杂志期刊", 0, 0));
    root->AddChild(open);
    root->AddChild(new TreeNode(kB, u"BCDEFGHIJKLMNOP", 0, 0));
    narrow.SetColours(kText, 0, kText, 0, 0, 5);
    ASSERT_EQ(narrow.GetShownRowCount(), 3);  // A, A1, B at 3, 22, 41
    EXPECT_EQ(narrow.GetRowName(3), nullptr);
    EXPECT_EQ(narrow.ShownText(0), u"杂志期刊");
    const std::u16string child = narrow.ShownText(1);
    ASSERT_GE(child.size(), 2u);
    EXPECT_EQ(child.back(), kCutMark[0]) << "one level in, the same name no longer fits";
    EXPECT_EQ(std::u16string(u"杂志期刊").rfind(child.substr(0, child.size() - 1), 0), 0u);
    const std::u16string cut = narrow.ShownText(2);
    ASSERT_GE(cut.size(), 2u);
    EXPECT_EQ(cut.back(), kCutMark[0]);
    EXPECT_EQ(std::u16string(u"BCDEFGHIJKLMNOP").rfind(cut.substr(0, cut.size() - 1), 0), 0u);

    const auto rowInk = [&](int32_t top) {
        std::vector<uint32_t> ink;
        for (int32_t y = top; y < top + 19; ++y)
            for (int32_t x = 0; x < 240; ++x)
                ink.push_back(PixelAt(x, y) == kText);
        return ink;
    };
    Paper();
    narrow.Draw(narrow.WholePainter(*Surface()));
    const std::vector<uint32_t> drawn = rowInk(41);
    EXPECT_GE(ColumnsOf(kText, Rect{0, 41, 240, 19}).first, 0) << "the cut row shows its start";
    EXPECT_LT(ColumnsOf(kText, Rect{0, 0, 240, 100}).last, kWidth - 1) << "inside the tree";
    // The same row drawn from what ShownText answers, with room to spare.
    Paper();
    const TextStyle style = StyleInColour(TextStyle{12, 0, 0, 0, 0, 0}, kText);
    const Painter painter = narrow.WholePainter(*Surface());
    painter.DrawTextFit(&style, cut.c_str(), LayoutPoint{5 + 8, 41 + 3}, 240, painter.SurfaceArea());
    EXPECT_EQ(drawn, rowInk(41));
}

}  // namespace
