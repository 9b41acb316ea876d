/*
 * Tests the singleton edit-box editor on the headless backend. It covers per-index box text, the
 * cut to the shared buffer, digit filtering under a length limit, the input panel that follows
 * shown boxes, focus-index bookkeeping and the editor's place on a board. Each test starts from a
 * freshly reset editor and shell, with the runtime directory pointed under the fixture's temporary
 * directory. Teardown resets the editor again and takes what was posted, so no test sees another's
 * leftovers.
 */
#include "UiFixture.h"

#include "KVEditor.h"
#include "platform/Backend.h"
#include "platform/EditBox.h"
#include "platform/Shell.h"

#include "ScopedEnv.h"

#include <cstdlib>
#include <optional>

namespace {

class EditorTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        // The variable is held in an optional so it can be set here, after the base fixture has
        // made its directory, and it lasts as long as the fixture does.
        m_runtimeEnv.emplace("XDG_RUNTIME_DIR", m_dir.Str() + "/rt");
        // The backend is chosen before the editor and shell are reset, and each test repeats that
        // order.
        plat::SelectBackend("headless");
        KVEditor::ResetForTests();
        plat::Shell::Instance().ResetForTests();
    }
    void TearDown() override
    {
        KVEditor::ResetForTests();
        // Takes whatever the editor posted, so it does not reach the next test's checks.
        TakePosted();
        UiTest::TearDown();
    }
    // Lets the boxes take what was posted to them (the length limits).
    static void Deliver()
    {
        plat::Message m;
        // Drains the queue until it is empty; without this the limit posted by SetMaxLength would
        // not yet hold when characters arrive.
        while (plat::PeekMessage(&m, nullptr, 0, 0, plat::PeekRemove))
            plat::DispatchMessage(m);
    }
    KVEditor& E() { return KVEditor::GetInstance(); }

    std::optional<ScopedEnv> m_runtimeEnv;
};

TEST_F(EditorTest, TextOfMissingBoxIsNullOfEmptyBoxEmpty)
{
    // No box exists yet at either index. SetText then creates box 2 even for empty text, so the
    // count becomes 1 although the index is 2.
    EXPECT_EQ(E().GetText(2), nullptr);
    EXPECT_EQ(E().GetText(5), nullptr);
    E().SetText(2, u"");
    ASSERT_NE(E().GetText(2), nullptr);
    EXPECT_EQ(std::u16string(E().GetText(2)), u"");
    EXPECT_EQ(E().GetBoxCount(), 1);
}

TEST_F(EditorTest, LongTextIsCutToTheSharedBuffer)
{
    E().SetText(0, std::u16string(150, u'x').c_str());
    // 150 units go in and kTextUnits - 1 come back.
    EXPECT_EQ(std::u16string(E().GetText(0)).size(), KVEditor::kTextUnits - 1);
}

TEST_F(EditorTest, NumericBoxTakesDigitsOnlyAndLimitHolds)
{
    E().SetNumeric(1, 1);
    E().SetMaxLength(1, 3);
    E().ShowBox(1, 1);
    Deliver();
    // For "1a2345": '1' is kept, 'a' is refused as a non-digit, '2' and '3' are kept, and '4' and
    // '5' are refused by the limit of 3, giving "123".
    for (char16_t c : std::u16string(u"1a2345"))
        plat::SendMessage(E().GetBoxWindow(1), plat::MsgChar, c, 0);
    EXPECT_EQ(std::u16string(E().GetText(1)), u"123");
}

TEST_F(EditorTest, InputPanelFollowsTheBoxes)
{
    E().ShowBox(0, 1);
    EXPECT_TRUE(plat::Shell::Instance().IsInputPanelUp());
    // Hiding the only shown box drops the panel again, and showing and hiding box 0 leaves no
    // counted box.
    E().ShowBox(0, 0);
    EXPECT_FALSE(plat::Shell::Instance().IsInputPanelUp());
    EXPECT_EQ(E().GetBoxCount(), 0);
}

TEST_F(EditorTest, FocusIndexKeepsTheLastRealOne)
{
    E().SetFocusIndex(3);
    // Focus -1 clears the current index but keeps 3 as the last one; a null window answers 0.
    E().SetFocusIndex(-1);
    EXPECT_EQ(E().GetFocusIndex(), -1);
    EXPECT_EQ(E().GetLastFocusIndex(), 3);
    EXPECT_EQ(E().SetFocusByWindow(nullptr), 0);
}

TEST_F(EditorTest, EditorSitsOnABoardWithoutSizeOrEvents)
{
    UIBoard* root = UIBoard::GetRoot();
    E().AddToBoard(root);
    EXPECT_EQ(root->FindChild(KVEditor::kId), &E());
    // The editor has an empty rectangle and answers 0 to an Enter key-up, so it takes no key.
    EXPECT_EQ(E().GetRect(), (Rect{0, 0, 0, 0}));
    EXPECT_EQ(E().HandleEvent(kEventKeyUp, int32_t(kKeyEnter), 0, 0), 0);
    root->ClearChildren();
}

}  // namespace
