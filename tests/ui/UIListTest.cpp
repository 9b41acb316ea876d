#include "ControlFixture.h"
#include "UiFixture.h"

#include "UICheckBox.h"
#include "UIList.h"
#include "UIScrollBar.h"

#include <string>

namespace {

constexpr uint32_t kRed = MakeColour(200, 0, 0);
constexpr uint32_t kGreen = MakeColour(0, 255, 0);
constexpr uint32_t kDark = MakeColour(17, 17, 17);
constexpr uint32_t kListId = 30;
constexpr TextStyle kRedText{11, 0, 200, 0, 0, 0};

std::u16string Name(int i)
{
    return std::u16string{u'i', char16_t(u'a' + i)};
}

// A focused 100 x 100 text list at (10, 20): rows of 20 pixels, five to a page.
class ListTest : public ControlTest {
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        m_screen.AddChild(10, 20, &m_list, 0, 0);
        Fill(m_list, 12);
        m_listener.messages.clear();
    }

    static void Fill(UIList& list, int count)
    {
        for (int i = 0; i < count; ++i)
            list.AddItem(Name(i).c_str(), nullptr, nullptr, nullptr, nullptr, nullptr);
    }
    int Key(UIList& list, uint32_t key) { return list.HandleEvent(kEventKeyUp, int32_t(key), 0, 9); }
    int Key(uint32_t key) { return Key(m_list, key); }
    int Tap(int32_t y) { return m_list.HandleEvent(kEventPenUp, 3, y, 9); }
    std::vector<UiMessage> Take() { return std::exchange(m_listener.messages, {}); }

    UIList m_list{kListId, 100, 100, 0, 0, UIList::kIconLeft};
};

TEST_F(ListTest, RowHeightAndPageFollowLayoutStyleAndIcons)
{
    struct Case {
        uint8_t layout;
        uint32_t iconH;
        uint8_t size;
        int16_t itemHeight;
        int16_t rows;
    };
    const Case cases[] = {{0, 0, 11, 20, 5}, {0, 16, 11, 25, 4}, {0, 16, 20, 29, 3}, {1, 40, 11, 60, 1}};
    for (const Case& c : cases) {
        UIList list(1, 100, 100, 20, c.iconH, c.layout);
        const TextStyle style{c.size, 0, 0, 0, 0, 0};
        list.SetTextStyle(&style);
        EXPECT_EQ(list.GetItemHeight(), c.itemHeight) << int(c.layout) << " " << c.iconH;
        EXPECT_EQ(list.GetRowsPerPage(), c.rows) << int(c.layout) << " " << c.iconH;
    }
    m_list.SetLayout(50, 50, 0, 0, 2);  // no such layout: nothing changes
    EXPECT_EQ(m_list.GetRect().w, 100);
    m_list.SetItemHeight(30);
    EXPECT_EQ(m_list.GetRowsPerPage(), 3);
}

TEST_F(ListTest, DownMovesByRowsAndScrollsByWholePages)
{
    EXPECT_EQ(Key(kKeyDown), 1);
    EXPECT_EQ(Take(), (std::vector<UiMessage>{{kNotifyListSelChanged, kListId, 1, 9}, {kNotifyListDown, kListId, 0, 0}}));
    for (int i = 0; i < 4; ++i)
        Key(kKeyDown);
    EXPECT_EQ(m_list.GetSelection(), 5);
    EXPECT_EQ(m_list.GetPage(), 1);
    EXPECT_EQ(m_list.GetFirstVisible(), 5);
    EXPECT_EQ(Key(kKeyUp), 1);
    EXPECT_EQ(m_list.GetPage(), 0);
    EXPECT_EQ(m_list.GetFirstVisible(), 0);
    const auto messages = Take();
    EXPECT_EQ(messages.back(), (UiMessage{kNotifyListUp, kListId, 5, 0}));
}

TEST_F(ListTest, DownOnTheLastRowWrapsATextListAndReportsTwice)
{
    for (int i = 0; i < 11; ++i)
        Key(kKeyDown);
    ASSERT_EQ(m_list.GetFirstVisible(), 10);
    Take();
    EXPECT_EQ(Key(kKeyDown), 1);
    EXPECT_EQ(Take(), (std::vector<UiMessage>{{kNotifyListDown, kListId, 11, 0},
                                              {kNotifyListSelChanged, kListId, 0, 9},
                                              {kNotifyListDown, kListId, 11, 0}}));
    EXPECT_EQ(m_list.GetSelection(), 0);
    EXPECT_EQ(m_list.GetPage(), 0);
    EXPECT_EQ(m_list.GetFirstVisible(), 0);
}

TEST_F(ListTest, ThumbnailListLeavesDownOnTheLastRowToTheBoard)
{
    UIList thumbs(31, 100, 100, 20, 20, UIList::kIconAbove);
    Fill(thumbs, 2);
    thumbs.SetListener(&m_listener);
    thumbs.SetSelection(1, 0);
    EXPECT_EQ(Key(thumbs, kKeyDown), 0);
    EXPECT_EQ(thumbs.GetSelection(), 1);
    EXPECT_EQ(Take(), (std::vector<UiMessage>{{kNotifyListDown, 31, 1, 0}}));
    TakePosted();
}

TEST_F(ListTest, UpOnTheFirstRowAndSideKeysAreLeftToTheBoard)
{
    EXPECT_EQ(Key(kKeyUp), 0);
    EXPECT_EQ(Key(kKeyLeft), 0);
    EXPECT_EQ(Key(kKeyRight), 0);
    EXPECT_EQ(Key(kKeySoftLeft), 0);
    EXPECT_EQ(Key(kKeyEnter), 1);
    EXPECT_EQ(m_list.HandleEvent(kEventKeyDown, int32_t(kKeyDown), 0, 9), 0);
    EXPECT_EQ(Take(), (std::vector<UiMessage>{{kNotifyListUp, kListId, 0, 0},
                                              {kNotifyListSideKey, kListId, uint32_t(kKeyLeft), 0},
                                              {kNotifyListSideKey, kListId, uint32_t(kKeyRight), 0},
                                              {kNotifyListEnter, kListId, 0, 0}}));
    EXPECT_EQ(m_list.GetSelection(), 0);
}

TEST_F(ListTest, TapsPickTheRowUnderThePen)
{
    EXPECT_EQ(Tap(45), 1);  // third row
    EXPECT_EQ(m_list.GetSelection(), 2);
    EXPECT_EQ(Take(), (std::vector<UiMessage>{{kNotifyListTapped, kListId, 2, 0}}));
    EXPECT_EQ(Tap(-1), 0);
    // The last page holds two rows: a tap on its third is swallowed.
    m_list.SetPage(2);
    m_list.SetFirstVisible(10, 0);
    EXPECT_EQ(Tap(45), 1);
    EXPECT_EQ(m_list.GetSelection(), 2);
    EXPECT_EQ(Tap(25), 1);
    EXPECT_EQ(m_list.GetSelection(), 11);
    EXPECT_EQ(Take(), (std::vector<UiMessage>{{kNotifyListTapped, kListId, 11, 0}}));
}

TEST_F(ListTest, ItemsAreAddedAndRemoved)
{
    EXPECT_EQ(m_list.AddItem(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(m_list.GetItemCount(), 12);
    EXPECT_EQ(m_list.GetCapacity(), 20);
    EXPECT_EQ(m_list.SetItemData(1, 5), 0u);
    EXPECT_EQ(m_list.GetItemData(1), 5u);
    m_list.RemoveItem(1);
    EXPECT_EQ(m_list.GetItemCount(), 11);
    EXPECT_EQ(std::u16string(m_list.GetItemText(1)), Name(2));
    EXPECT_EQ(m_list.SetItemData(40, 1), 0u);
}

// The rows in order by the letter of their text, each followed by its data word when it
// has one: "d7abc" is item d marked 7, then a, b and c.
std::string Order(const UIList& list)
{
    std::string out;
    for (int i = 0; i < list.GetItemCount(); ++i) {
        out += char(list.GetItemText(i)[1]);
        if (list.GetItemData(i))
            out += std::to_string(list.GetItemData(i));
    }
    return out;
}

TEST_F(ListTest, PromoteMovesTheRowToTheTopAndMarksItAlone)
{
    m_list.SetItemData(1, 5);
    m_list.SetItemData(6, 9);
    EXPECT_EQ(m_list.PromoteItem(3, 7), 0u);
    // The rows above it move down one place; every other data word is cleared.
    EXPECT_EQ(Order(m_list), "d7abcefghijkl");
    EXPECT_EQ(m_list.PromoteItem(5, 2), 0u);
    EXPECT_EQ(Order(m_list), "f2dabceghijkl");
    // 0 clears the word and moves nothing.
    EXPECT_EQ(m_list.PromoteItem(0, 0), 2u);
    m_list.SetItemData(11, 4);
    EXPECT_EQ(m_list.PromoteItem(11, 0), 4u);
    EXPECT_EQ(Order(m_list), "fdabceghijkl");
    // Out of range: nothing changes.
    m_list.SetItemData(2, 3);
    for (const int index : {12, 40, -1})
        EXPECT_EQ(m_list.PromoteItem(index, 1), 0u) << index;
    EXPECT_EQ(Order(m_list), "fda3bceghijkl");
}

TEST_F(ListTest, MovingARowSwapsItWithItsNeighbourButNeverPastTheEnds)
{
    struct Case {
        bool up;
        int index;
        const char* order;
    };
    const Case cases[] = {
        {false, 0, "bacd"}, {false, 2, "abdc"}, {false, 3, "abcd"}, {false, -1, "abcd"}, {false, 4, "abcd"},
        {true, 1, "bacd"},  {true, 3, "abdc"},  {true, 0, "abcd"},  {true, -1, "abcd"},  {true, 4, "abcd"},
    };
    for (const Case& c : cases) {
        UIList list(1, 100, 100, 0, 0, UIList::kIconLeft);
        Fill(list, 4);
        list.SetItemData(1, 6);
        if (c.up)
            list.MoveItemUp(c.index);
        else
            list.MoveItemDown(c.index);
        std::string expected = c.order;
        // The data word travels with its row.
        expected.insert(expected.find('b') + 1, 1, '6');
        EXPECT_EQ(Order(list), expected) << (c.up ? "up " : "down ") << c.index;
    }
}

TEST_F(ListTest, SelectionRepaintCoversOnlyTheTwoRowsUnlessThePageMoves)
{
    ProbeControl under(7, 100, 100);
    under.SetEnabled(0);
    m_screen.AddChild(10, 20, &under, 0, 0);
    m_list.SetSelection(3, 1);
    EXPECT_EQ(under.clips, (std::vector<Rect>{{0, 0, 100, 20}, {0, 60, 100, 20}}));
    under.clips.clear();
    m_list.SetSelection(3, 1);  // unchanged: no repaint
    m_list.SetSelection(12, 1);  // past the end: refused
    EXPECT_TRUE(under.clips.empty());
    m_list.SetFirstVisible(5, 1);
    EXPECT_EQ(under.clips, (std::vector<Rect>{{0, 0, 100, 100}}));
}

TEST_F(ListTest, SelectedRowIsFilledByFocusAndTextsStayInTheirWidths)
{
    m_list.SetTextStyle(&kRedText);
    m_list.SetSelection(1, 0);
    m_list.RemoveItem(0);
    m_list.AddItem(u"iiiiiiiiiiiiiiiiiiiiiiiiiiiii", nullptr, nullptr, u"jjjjjjjjjjjjjjjjjjjj", nullptr, nullptr);
    uint32_t widths[2] = {40, 20};
    m_list.ExchangeCellSize(&widths[0], &widths[1]);
    m_list.SetFirstVisible(10, 0);  // rows 10 and 11 (the long one) are shown
    m_list.Draw(m_list.WholePainter(*Surface()));
    EXPECT_EQ(PixelAt(12, 22), kPaper);
    const auto text = ColumnsOf(kRed, Rect{10, 40, 100, 20});
    EXPECT_EQ(text.first, 10);
    EXPECT_LE(text.last, 10 + 40 + 5 + 20);
    EXPECT_GE(text.last, 10 + 40 + 5);
    EXPECT_EQ(ColumnsOf(kRed, Rect{10 + 40, 40, 5, 20}).first, -1);  // the gap between the texts

    m_list.SetFirstVisible(0, 0);
    Paper();
    m_list.Draw(m_list.WholePainter(*Surface()));
    EXPECT_EQ(PixelAt(12, 42), kGreen);  // focused: the selection is green
    EXPECT_EQ(PixelAt(12, 22), kPaper);
    m_list.SetFocus(0);
    Paper();
    m_list.Draw(m_list.WholePainter(*Surface()));
    EXPECT_EQ(PixelAt(12, 42), kDark);
    m_list.SetHighlightEnabled(1, 0);
    Paper();
    m_list.Draw(m_list.WholePainter(*Surface()));
    EXPECT_EQ(PixelAt(12, 42), kPaper);
}

// Cell widths that add up to more than the list: both texts end at the row's right edge, where
// its highlight ends, whatever the indent, and a second text with no room left is not drawn.
TEST_F(ListTest, TextsEndWhereTheRowsHighlightEnds)
{
    const TextStyle style{12, 0, 200, 0, 0, 0};
    struct Case {
        int32_t width;
        uint32_t indent, text, text2;
    };
    for (const Case& c : {Case{90, 5, 50, 40}, Case{90, 0, 95, 40}, Case{60, 3, 40, 40}, Case{140, 5, 85, 40}}) {
        SCOPED_TRACE(c.width * 1000 + c.text);
        UIList list(1, c.width, 40, 9, 9, UIList::kIconLeft);
        list.SetTextStyle(&style);
        list.SetHighlightIndent(c.indent);
        uint32_t text = c.text, text2 = c.text2;
        list.ExchangeCellSize(&text, &text2);
        list.AddItem(u"WWWWWWWWWWWWWWWWWWWW", nullptr, nullptr, u"WWWWWWWWWWWWWWWWWWWW", nullptr, nullptr);
        m_screen.AddChild(10, 20, &list, 0, 0);
        Paper();
        list.Draw(list.WholePainter(*Surface()));
        m_screen.RemoveChild(&list, 0, 0);
        const auto ink = ColumnsOf(kRed, Rect{0, 20, 240, 20});
        ASSERT_GE(ink.first, 0);
        EXPECT_LT(ink.last, 10 + c.width) << "a text runs past the row's highlight";
        EXPECT_EQ(ColumnsOf(kRed, Rect{10 + c.width, 20, 100, 20}).first, -1);
    }
}

// A row without a second text gives its first text the whole row up to the highlight's end,
// past the first text's cell; with a second text the first keeps to its cell.
TEST_F(ListTest, ARowWithoutASecondTextGivesTheFirstTheWholeRow)
{
    const TextStyle style{12, 0, 200, 0, 0, 0};
    struct Case {
        const char16_t* text2;
        bool pastTheCell;
    };
    for (const Case& c : {Case{nullptr, true}, Case{u"", true}, Case{u"W", false}}) {
        SCOPED_TRACE(c.pastTheCell);
        UIList list(1, 120, 40, 9, 9, UIList::kIconLeft);
        list.SetTextStyle(&style);
        uint32_t text = 40, text2 = 40;
        list.ExchangeCellSize(&text, &text2);
        list.AddItem(u"WWWWWWWWWWWWWWWWWWWW", nullptr, nullptr, c.text2, nullptr, nullptr);
        m_screen.AddChild(10, 20, &list, 0, 0);
        Paper();
        list.Draw(list.WholePainter(*Surface()));
        m_screen.RemoveChild(&list, 0, 0);
        // The first text's cell ends 9 + 40 pixels into the row; the gap before the second
        // text stays blank unless the first text runs on.
        EXPECT_EQ(ColumnsOf(kRed, Rect{10 + 9 + 40 + 1, 20, 3, 20}).first >= 0, c.pastTheCell);
        EXPECT_LT(ColumnsOf(kRed, Rect{0, 20, 240, 20}).last, 10 + 120) << "inside the row";
    }
}

// Rows set as tall as their text or a little taller: the text stays inside its row (and its
// selection fill) instead of running into the next one; rows with room for the padding keep
// the text where it always stood.
TEST_F(ListTest, TextOfAShortRowStaysInsideTheRow)
{
    const TextStyle style{12, 0, 200, 0, 0, 0};
    struct Case {
        int16_t rowH;
        int32_t top;  // the text's top inside the row
    };
    for (const Case& c : {Case{12, 0}, Case{15, 1}, Case{20, 4}, Case{22, 4}}) {
        UIList list(1, 100, 100, 0, 0, UIList::kIconLeft);
        list.SetTextStyle(&style);
        list.SetItemHeight(c.rowH);
        list.AddItem(u"Wg", nullptr, nullptr, nullptr, nullptr, nullptr);
        m_screen.AddChild(10, 20, &list, 0, 0);
        Paper();
        list.Draw(list.WholePainter(*Surface()));
        m_screen.RemoveChild(&list, 0, 0);
        int32_t first = -1, last = -1;
        for (int32_t y = 20; y < 60; ++y)
            if (ColumnsOf(kRed, Rect{10, y, 100, 1}).first >= 0) {
                first = first < 0 ? y : first;
                last = y;
            }
        ASSERT_GE(first, 0) << c.rowH;
        EXPECT_GE(first, 20 + c.top) << c.rowH;
        if (c.rowH <= 15) {
            EXPECT_LT(last, 20 + c.rowH) << c.rowH;
        }
    }
}

TEST_F(ListTest, PartialPaintDrawsOnlyTheRowsInsideTheClip)
{
    m_list.SetTextStyle(&kRedText);
    m_list.PaintRect(PainterOf(m_list, Surface(), Rect{0, 45, 100, 10}));
    EXPECT_EQ(ColumnsOf(kRed, Rect{10, 20, 100, 40}).first, -1);
    EXPECT_GE(ColumnsOf(kRed, Rect{10, 60, 100, 20}).first, 0);
    EXPECT_EQ(ColumnsOf(kRed, Rect{10, 80, 100, 40}).first, -1);
}

TEST_F(ListTest, ThumbnailSelectionIsOutlinedAroundTheIconWhenFocused)
{
    UIList thumbs(31, 100, 100, 20, 20, UIList::kIconAbove);
    Fill(thumbs, 1);
    m_screen.AddChild(100, 150, &thumbs, 0, 0);
    thumbs.SetFocusedFlag(1);
    thumbs.Draw(thumbs.WholePainter(*Surface()));
    // Icon at (100 + 40, 154); margins 8 x 2 twice around it.
    const uint32_t blue = MakeColour(0, 0, 255);
    EXPECT_EQ(ColumnsOf(blue, Rect{100, 140, 100, 50}).first, 140 - 16);
    EXPECT_EQ(ColumnsOf(blue, Rect{100, 140, 100, 50}).last, 140 + 20 + 15);
}

// A picture list as wide as its pictures: the focus outline stands out of the list, and a
// change of focus paints all of it, so it appears whole and leaves nothing behind.
TEST_F(ListTest, ThumbnailFocusRepaintCoversTheWholeOutline)
{
    ProbeControl paper(7, 240, 320, kPaper);
    paper.SetEnabled(0);
    m_screen.ClearChildren();
    m_screen.AddChild(0, 0, &paper, 0, 0);
    UIList thumbs(31, 20, 100, 20, 20, UIList::kIconAbove);
    thumbs.SetHighlightMargins(4, 3);
    Fill(thumbs, 1);
    m_screen.AddChild(100, 150, &thumbs, 0, 0);
    m_screen.Draw(m_screen.WholePainter(*Surface()));
    const uint32_t blue = MakeColour(0, 0, 255);
    const Rect around{80, 130, 60, 80};
    thumbs.SetFocus(1);
    // Icon at (100, 154); the outline two margins out on every side.
    EXPECT_EQ(ColumnsOf(blue, around).first, 100 - 8);
    EXPECT_EQ(ColumnsOf(blue, around).last, 100 + 20 + 7);
    thumbs.SetFocus(0);
    EXPECT_EQ(ColumnsOf(blue, around).first, -1) << "a part of the outline stayed";
    m_screen.ClearChildren();
}

// ---- check list -----------------------------------------------------------------------

class CheckListTest : public ListTest {
protected:
    void SetUp() override
    {
        ListTest::SetUp();
        // Made once the skin is loaded: the lists take their looks when built.
        m_boxes = std::make_unique<UICheckBox>(40, 100, 100, 0);
        m_radio = std::make_unique<UICheckBox>(41, 100, 100, 1);
        m_screen.RemoveChild(&m_list, 0, 0);
        m_screen.AddChild(10, 20, m_boxes.get(), 0, 0);
        m_screen.AddChild(10, 150, m_radio.get(), 0, 0);
        for (int i = 0; i < 3; ++i) {
            ASSERT_EQ(m_boxes->AddItem(Name(i).c_str(), nullptr, i == 1), 1);
            ASSERT_EQ(m_radio->AddItem(Name(i).c_str(), nullptr, i == 0), 1);
        }
        Take();
    }
    std::vector<uint8_t> Flags(UICheckBox& list)
    {
        const uint8_t* flags = list.GetCheckedFlags();
        return std::vector<uint8_t>(flags, flags + list.GetItemCount());
    }

    std::unique_ptr<UICheckBox> m_boxes;
    std::unique_ptr<UICheckBox> m_radio;
};

TEST_F(CheckListTest, EnterTogglesABoxAndMovesTheRadioChoice)
{
    EXPECT_EQ(m_boxes->HandleEvent(kEventKeyUp, int32_t(kKeyEnter), 0, 0), 1);
    EXPECT_EQ(m_boxes->HandleEvent(kEventKeyUp, int32_t(kKeyEnter), 0, 0), 1);
    EXPECT_EQ(Take(), (std::vector<UiMessage>{{kNotifyCheckChecked, 40, 0, 0},
                                              {kNotifyListEnter, 40, 0, 0},
                                              {kNotifyCheckUnchecked, 40, 0, 0},
                                              {kNotifyListEnter, 40, 0, 0}}));
    EXPECT_EQ(Flags(*m_boxes), (std::vector<uint8_t>{0, 1, 0}));
    m_radio->SetSelection(2, 0);
    m_radio->HandleEvent(kEventKeyUp, int32_t(kKeyEnter), 0, 0);
    m_radio->HandleEvent(kEventKeyUp, int32_t(kKeyEnter), 0, 0);  // a radio row stays chosen
    EXPECT_EQ(Flags(*m_radio), (std::vector<uint8_t>{0, 0, 1}));
    EXPECT_EQ(Take().front(), (UiMessage{kNotifyCheckChecked, 41, 2, 0}));
}

TEST_F(CheckListTest, SideKeysAreReportedAndConsumed)
{
    m_boxes->SetSelection(2, 0);
    EXPECT_EQ(m_boxes->HandleEvent(kEventKeyUp, int32_t(kKeyLeft), 0, 0), 1);
    EXPECT_EQ(m_boxes->HandleEvent(kEventKeyUp, int32_t(kKeyRight), 0, 0), 1);
    EXPECT_EQ(m_boxes->HandleEvent(kEventKeyUp, int32_t(kKeyUp), 0, 0), 1);
    EXPECT_EQ(Take(), (std::vector<UiMessage>{{kNotifyCheckLeft, 40, 2, 0},
                                              {kNotifyCheckRight, 40, 2, 0},
                                              {kNotifyListSelChanged, 40, 1, 0},
                                              {kNotifyListUp, 40, 2, 0}}));
}

TEST_F(CheckListTest, TapOnTheBoxTogglesItAndRightOfItOnlyReports)
{
    const int32_t column = m_boxes->GetCheckColumnWidth();
    EXPECT_EQ(column, 15 + 5);
    EXPECT_EQ(m_boxes->HandleEvent(kEventPenUp, column, 30, 0), 1);  // the column's edge is still the box
    EXPECT_EQ(m_boxes->HandleEvent(kEventPenUp, column + 1, 5, 0), 1);
    EXPECT_EQ(Take(), (std::vector<UiMessage>{{kNotifyCheckUnchecked, 40, 1, 0},
                                              {kNotifyListTapped, 40, 1, 0},
                                              {kNotifyCheckRight, 40, 0, 0},
                                              {kNotifyListTapped, 40, 0, 0}}));
    EXPECT_EQ(Flags(*m_boxes), (std::vector<uint8_t>{0, 0, 0}));
    EXPECT_EQ(m_boxes->GetSelection(), 0);
    // In radio mode a tap anywhere on a row chooses it.
    m_radio->HandleEvent(kEventPenUp, column + 30, 55, 0);
    EXPECT_EQ(Flags(*m_radio), (std::vector<uint8_t>{0, 0, 1}));
    EXPECT_EQ(m_boxes->HandleEvent(kEventPenUp, 5, 90, 0), 1);  // below the rows
    EXPECT_EQ(Flags(*m_boxes), (std::vector<uint8_t>{0, 0, 0}));
}

TEST_F(CheckListTest, RowsShowTheLookOfTheirState)
{
    m_boxes->Draw(m_boxes->WholePainter(*Surface()));
    m_radio->Draw(m_radio->WholePainter(*Surface()));
    // 25-pixel rows; the 16-pixel box is centred in each.
    EXPECT_TRUE(ShowsCell(Cell(227), 10, 24, true));
    EXPECT_TRUE(ShowsCell(Cell(229), 10, 49, true));
    EXPECT_TRUE(ShowsCell(Cell(233), 10, 154, true));
    EXPECT_TRUE(ShowsCell(Cell(231), 10, 179, true));
    m_boxes->SetItemChecked(0, 1);
    m_boxes->Draw(m_boxes->WholePainter(*Surface()));
    EXPECT_TRUE(ShowsCell(Cell(229), 10, 24, true));
    EXPECT_EQ(m_boxes->SetItemChecked(3, 1), 0);
}

TEST_F(CheckListTest, RemovingARowKeepsTheOthersChecks)
{
    m_boxes->RemoveItem(0);
    EXPECT_EQ(Flags(*m_boxes), (std::vector<uint8_t>{1, 0}));
    EXPECT_TRUE(m_boxes->IsItemChecked(0));
}

TEST_F(UiTest, CheckListWithoutItsSkinAddsNoRow)
{
    UICheckBox boxes(40, 100, 100, 0);
    EXPECT_EQ(boxes.AddItem(u"a", nullptr, 1), 0);
    EXPECT_EQ(boxes.GetItemCount(), 0);
}

// ---- scroll bar -------------------------------------------------------------------------

// A 100-pixel bar over positions 0-10 beside a list it reports for.
class ScrollBarTest : public ListTest {
protected:
    void SetUp() override
    {
        ListTest::SetUp();
        m_skins->LoadControlSheets();
        m_bar = std::make_unique<UIScrollBar>(50, 0, 10);
        m_bar->SetExtent(LayoutSize{30, 100});
        m_bar->SetTarget(&m_list);
        m_screen.AddChild(200, 20, m_bar.get(), 0, 0);
        Take();
    }
    int Pen(uint32_t code, int32_t y) { return m_bar->HandleEvent(code, 5, y, 0); }
    UiMessage At(uint16_t position) { return UiMessage{kNotifyScrollPosition, kListId, position, 0}; }

    std::unique_ptr<UIScrollBar> m_bar;
};

TEST_F(ScrollBarTest, ShapeAndClampedPosition)
{
    UIScrollBar bar(5, 2, 8);
    EXPECT_EQ(bar.GetRect(), (Rect{0, 0, 12, 36}));
    EXPECT_FALSE(bar.IsTabStop());
    EXPECT_EQ(bar.GetPrevFocusKey(), int16_t(kKeyLeft));
    EXPECT_EQ(bar.GetPosition(), 2);
    bar.SetExtent(LayoutSize{40, 20});
    EXPECT_EQ(bar.GetRect(), (Rect{0, 0, 12, 36}));
    bar.SetPosition(9);
    EXPECT_EQ(bar.GetPosition(), 8);
    bar.SetPosition(0);
    EXPECT_EQ(bar.GetPosition(), 2);
    bar.SetTarget(&bar);  // refused: nothing to report for
    bar.HandleEvent(kEventKeyDown, int32_t(kKeyDown), 0, 0);
    EXPECT_TRUE(TakePosted().empty());
}

TEST_F(ScrollBarTest, ThumbLengthAndPlaceFollowRangePageAndPosition)
{
    struct Case {
        uint16_t page;
        uint16_t position;
        Rect thumb;
    };
    // Track 76 pixels from y 12; the thumb is at least 12 long.
    const Case cases[] = {{1, 0, {2, 12, 9, 12}},
                          {1, 5, {2, 44, 9, 12}},
                          {1, 10, {2, 76, 9, 12}},
                          {5, 10, {2, 54, 9, 34}},
                          {20, 7, {2, 12, 9, 76}}};
    for (const Case& c : cases) {
        m_bar->SetPageSize(c.page);
        m_bar->SetPosition(c.position);
        m_bar->Draw(m_bar->WholePainter(*Surface()));
        EXPECT_EQ(m_bar->GetThumbRect(), c.thumb) << c.page << " " << c.position;
    }
    m_bar->SetRange(10, 2);  // reversed: swapped at the next layout, position at the new min
    m_bar->Draw(m_bar->WholePainter(*Surface()));
    EXPECT_EQ(m_bar->GetMinimum(), 2);
    EXPECT_EQ(m_bar->GetPosition(), 2);
}

TEST_F(ScrollBarTest, ArrowsAndTrackStepAndReport)
{
    m_bar->SetStep(3);
    EXPECT_EQ(Pen(kEventPenDown, 90), 1);  // down arrow
    EXPECT_EQ(Pen(kEventPenUp, 90), 1);
    EXPECT_EQ(Pen(kEventPenDown, 86), 1);  // track below the thumb
    EXPECT_EQ(Pen(kEventPenDown, 86), 1);
    EXPECT_EQ(Pen(kEventPenDown, 86), 1);  // 9 + 3 would pass the end: the end
    EXPECT_EQ(Pen(kEventPenDown, 6), 1);   // up arrow
    EXPECT_EQ(Pen(kEventPenDown, 13), 1);  // track above the thumb
    EXPECT_EQ(Take(), (std::vector<UiMessage>{At(3), At(6), At(9), At(10), At(7), At(4)}));
    EXPECT_EQ(m_bar->HandleEvent(kEventPenDown, 12, 50, 0), 0);  // right of the bar
}

TEST_F(ScrollBarTest, WrapFlagTurnsAroundAtTheEnds)
{
    m_bar->SetWrap(1);
    m_bar->HandleEvent(kEventKeyDown, int32_t(kKeyUp), 0, 0);
    EXPECT_EQ(m_bar->GetPosition(), 10);
    m_bar->HandleEvent(kEventKeyDown, int32_t(kKeyDown), 0, 0);
    EXPECT_EQ(m_bar->GetPosition(), 0);
    EXPECT_EQ(m_bar->HandleEvent(kEventKeyDown, int32_t(kKeyLeft), 0, 0), 1);  // still reported
    EXPECT_EQ(Take(), (std::vector<UiMessage>{At(10), At(0), At(0)}));
    EXPECT_EQ(m_bar->HandleEvent(kEventKeyUp, int32_t(kKeyLeft), 0, 0), 0);
}

TEST_F(ScrollBarTest, DraggingMovesByThumbLengthsAndKeepsTheRest)
{
    EXPECT_EQ(Pen(kEventPenDown, 15), 1);  // on the thumb (12-23)
    EXPECT_TRUE(m_bar->IsDragging());
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(Pen(kEventPenMove, 15), 1);
    EXPECT_EQ(Pen(kEventPenMove, 45), 1);  // 30 pixels: two thumb lengths, 6 left over
    EXPECT_EQ(Pen(kEventPenMove, 51), 1);  // 6 + 6: one more
    EXPECT_EQ(Take(), (std::vector<UiMessage>{At(2), At(3)}));
    EXPECT_EQ(Pen(kEventPenMove, 300), 1);  // far past the end: clamped
    EXPECT_EQ(m_bar->GetPosition(), 10);
    Take();
    EXPECT_EQ(Pen(kEventPenMove, 310), 1);  // at the end, further down: nothing
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(Pen(kEventPenUp, 310), 1);
    EXPECT_FALSE(m_bar->IsDragging());
    EXPECT_EQ(Pen(kEventPenMove, 200), 0);
}

TEST_F(ScrollBarTest, DrawsTrackArrowsAndTheDraggedThumb)
{
    m_bar->Draw(m_bar->WholePainter(*Surface()));
    EXPECT_EQ(PixelAt(201, 60), MakeColour(255, 255, 255));
    EXPECT_EQ(PixelAt(200, 60), MakeColour(226, 234, 243));
    EXPECT_TRUE(ShowsCell(Cell(148), 202, 25));
    EXPECT_TRUE(ShowsCell(Cell(150), 202, 108));
    EXPECT_TRUE(ShowsCell(Cell(152), 202, 32));
    Pen(kEventPenDown, 15);
    m_bar->Draw(m_bar->WholePainter(*Surface()));
    EXPECT_TRUE(ShowsCell(Cell(162), 202, 32));
    EXPECT_TRUE(ShowsCell(Cell(164), 202, 42));
    Pen(kEventPenUp, 15);
    Pen(kEventPenDown, 6);
    m_bar->Draw(m_bar->WholePainter(*Surface()));
    EXPECT_TRUE(ShowsCell(Cell(149), 202, 25));
}

}  // namespace
