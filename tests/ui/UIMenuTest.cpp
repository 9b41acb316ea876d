#include "ControlFixture.h"

#include "UIMenu.h"

#include <memory>

namespace {

constexpr uint32_t kCommand = 3100;

// A four-item menu 100 wide with 21-pixel rows (the tiles' height), open as the screen's modal child at (20, 40).
class MenuTest : public ControlTest {
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        m_menu = Build(kCommand, 4);
        m_screen.AddChild(0, 0, &m_other, 0, 0);
        m_screen.AddModalChild(20, 40, m_menu.get());
        m_listener.messages.clear();
    }
    void TearDown() override
    {
        m_screen.ClearChildren();
        ControlTest::TearDown();
    }

    static std::unique_ptr<UIMenu> Build(uint32_t command, int items)
    {
        auto menu = std::make_unique<UIMenu>(9, 100, 21, command);
        const char16_t* names[] = {u"a", u"b", u"c", u"d"};
        for (int i = 0; i < items; ++i)
            menu->AddItem(names[i]);
        return menu;
    }
    int Key(uint32_t key) { return m_menu->HandleEvent(kEventKeyUp, int32_t(key), 0, 0); }
    std::vector<UiMessage> Take() { return std::exchange(m_listener.messages, {}); }

    std::unique_ptr<UIMenu> m_menu;
    ProbeControl m_other{8, 240, 320};
};

TEST_F(MenuTest, ChoiceCarriesTheCodeAndCommandOfTheMenu)
{
    EXPECT_TRUE(m_menu->HasPenAndSoftKeys());
    EXPECT_EQ(m_menu->GetRect(), (Rect{20, 40, 100, 84}));
    m_menu->AddItem(nullptr);
    EXPECT_EQ(m_menu->GetItemCount(), 4u);
    EXPECT_EQ(Key(kKeyEnter), 0);  // never consumed
    auto main = Build(UIMenu::kMainMenuCommand, 2);
    main->SetListener(&m_listener);
    main->SetCurrentItem(1);
    main->HandleEvent(kEventKeyUp, int32_t(kKeyEnter), 0, 0);
    EXPECT_EQ(Take(), (std::vector<UiMessage>{{kNotifyMenuChosen, kCommand, 0, 0},
                                              {kNotifyMenuChosenMain, UIMenu::kMainMenuCommand, 1, 0}}));
}

TEST_F(MenuTest, ArrowsWrapAndSkipDisabledItems)
{
    m_menu->SetItemState(3, UIMenu::kDisabled);
    Key(kKeyUp);
    EXPECT_EQ(m_menu->GetCurrentItem(), 2);  // from the first to the last enabled
    Key(kKeyDown);
    EXPECT_EQ(m_menu->GetCurrentItem(), 0);  // over the disabled last to the first
    Key(kKeyDown);
    EXPECT_EQ(m_menu->GetCurrentItem(), 1);
    for (int i : {0, 2})
        m_menu->SetItemState(i, UIMenu::kDisabled);
    Key(kKeyDown);  // nothing else is enabled
    EXPECT_EQ(m_menu->GetCurrentItem(), 1);
    EXPECT_TRUE(Take().empty());

    auto single = Build(kCommand, 1);
    single->HandleEvent(kEventKeyUp, int32_t(kKeyDown), 0, 0);
    single->HandleEvent(kEventKeyUp, int32_t(kKeyUp), 0, 0);
    EXPECT_EQ(single->GetCurrentItem(), 0);
}

TEST_F(MenuTest, DisabledItemIsRefusedUntilTheNextChoice)
{
    m_menu->SetItemState(0, UIMenu::kDisabled);
    Key(kKeyEnter);
    EXPECT_EQ(m_menu->WasItemChosen(), 0);
    m_menu->HandleEvent(kEventPenUp, 50, 5, 0);  // the same disabled row by the pen
    EXPECT_EQ(m_menu->WasItemChosen(), 0);
    EXPECT_TRUE(Take().empty());
    m_menu->EnableItem(0);
    m_menu->HandleEvent(kEventPenUp, 50, 5, 0);
    EXPECT_EQ(m_menu->WasItemChosen(), 1);
    EXPECT_EQ(Take(), (std::vector<UiMessage>{{kNotifyMenuChosen, kCommand, 0, 0}}));
}

TEST_F(MenuTest, TapsThroughTheScreenChooseTheRowUnderThePen)
{
    m_screen.HandleEvent(kEventPenUp, 20 + 50, 40 + 45, 0);
    EXPECT_EQ(m_menu->GetCurrentItem(), 2);
    m_screen.HandleEvent(kEventPenUp, 20 + 50, 40 + 85, 0);  // below the menu: dropped
    m_screen.HandleEvent(kEventKeyUp, int32_t(kKeyDown), 0, 0);
    m_screen.HandleEvent(kEventKeyUp, int32_t(kKeyEnter), 0, 0);
    EXPECT_EQ(Take(), (std::vector<UiMessage>{{kNotifyMenuChosen, kCommand, 2, 0}, {kNotifyMenuChosen, kCommand, 3, 0}}));
    EXPECT_TRUE(m_other.events.empty());
}

TEST_F(MenuTest, DrawsTilesFirstRowImagesTextAndOutline)
{
    m_menu->SetRowImages(0, Cell(245), Cell(246), nullptr, nullptr, UIMenu::kMiddleRows, nullptr);
    m_menu->SetCurrentItem(1);
    m_screen.RedrawAll();
    EXPECT_EQ(m_menu->GetDrawnRect(), (Rect{20, 40, 100, 84}));
    EXPECT_EQ(PixelAt(20, 70), MakeColour(180, 100, 100));
    EXPECT_EQ(PixelAt(119, 70), MakeColour(180, 100, 100));
    // 36-pixel tiles from the left, the selected ones on the current row; the third is cut.
    // Parts clear of the text and of the outline.
    const ImageCell part{Cell(246)->image, Cell(246)->x, Cell(246)->y, 20, 4};
    EXPECT_TRUE(ShowsCell(&part, 20 + 36, 61));
    EXPECT_TRUE(ShowsCell(&part, 20 + 72, 61));
    const ImageCell normal{Cell(245)->image, Cell(245)->x + 1, Cell(245)->y, 20, 4};
    EXPECT_TRUE(ShowsCell(&normal, 21, 82));
    // The text centred, its main colour drawn one pixel up and left of the shadow.
    const auto main = ColumnsOf(MakeColour(37, 71, 113), Rect{20, 82, 100, 21});
    const auto shadow = ColumnsOf(MakeColour(32, 132, 67), Rect{20, 82, 100, 21});
    ASSERT_GE(main.first, 0);
    EXPECT_EQ(main.first + 1, shadow.first);
    EXPECT_NEAR(main.first - 20, 100 - (main.last + 1 - 20) - 1, 2);

    m_menu->SetRowImages(0, Cell(272), Cell(273), Cell(274), Cell(274), UIMenu::kFirstRow, u"z");
    EXPECT_EQ(std::u16string(m_menu->GetItemText(0)), u"z");
    m_menu->SetCurrentItem(0);
    m_screen.RedrawAll();
    const ImageCell left{Cell(273)->image, Cell(273)->x, Cell(273)->y, 20, 21};  // clear of the text
    EXPECT_TRUE(ShowsCell(&left, 20, 40, true));
    EXPECT_NE(PixelAt(20, 45), MakeColour(180, 100, 100));  // no outline around the first row
    EXPECT_EQ(PixelAt(20, 65), MakeColour(180, 100, 100));
}

// Every row's text is shadowed in its row's style: the current row in its own, the default
// one (size 0, black) included, the others in the ordinary shadow; the main colour stands a
// pixel up and left of the shadow.
TEST_F(MenuTest, EachRowsTextIsShadowedInItsOwnStyle)
{
    const uint32_t kMain = MakeColour(37, 71, 113), kOrdinary = MakeColour(32, 132, 67);
    const struct {
        bool styled;
        uint32_t current;
    } cases[] = {{false, MakeColour(0, 0, 0)}, {true, MakeColour(200, 0, 200)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.styled);
        if (c.styled) {
            UIMenuStyles styles;
            styles.main = TextStyle{12, 0, 37, 71, 113, 0};
            styles.shadow = TextStyle{12, 0, 32, 132, 67, 0};
            styles.currentShadow = TextStyle{12, 0, 200, 0, 200, 0};
            m_menu->SetTextStyles(&styles);
        }
        m_menu->SetCurrentItem(1);
        Paper();
        m_menu->Draw(m_menu->WholePainter(Surface()));
        // Inside the outline: row 1 is current, row 2 ordinary.
        const Rect current{21, 61, 98, 21}, ordinary{21, 82, 98, 21};
        const auto main = ColumnsOf(kMain, current);
        ASSERT_GE(main.first, 0);
        EXPECT_EQ(ColumnsOf(c.current, current).first, main.first + 1);
        EXPECT_EQ(ColumnsOf(kOrdinary, current).first, -1);
        EXPECT_EQ(ColumnsOf(kOrdinary, ordinary).first, ColumnsOf(kMain, ordinary).first + 1);
        EXPECT_EQ(ColumnsOf(c.current, ordinary).first, -1);
    }
}

TEST_F(MenuTest, PaintMovesACurrentDisabledItemForward)
{
    m_menu->SetCurrentItem(3);
    m_menu->SetItemState(3, UIMenu::kDisabled);
    m_menu->Draw(m_menu->WholePainter(Surface()));
    EXPECT_EQ(m_menu->GetCurrentItem(), 0);
}

}  // namespace
