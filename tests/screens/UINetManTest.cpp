// The channel manager over group and channel files in the program folder's cache, with the
// request queue replaced: its two start modes, the cap on channels, notifications for
// channels it does not have, and fetching each channel once; and the RSS tab's wait for
// its group document.
#include "AllUIManRss.h"
#include "AppController.h"
#include "BottomTimer.h"
#include "DrawHelpers.h"
#include "EventCodes.h"
#include "EventRouter.h"
#include "FeedBoardFixture.h"
#include "KVMain.h"
#include "LastError.h"
#include "RssStart.h"
#include "ScreenFactory.h"
#include "ScreenMakers.h"
#include "UIHint.h"
#include "platform/PlatformClock.h"
#include "UIList.h"
#include "UINetMan.h"
#include "UINotifyCodes.h"
#include "UIScrollBar.h"

#include <string>
#include <vector>

namespace {

class UINetManTest : public FeedBoardFixture {
protected:
    void TearDown() override
    {
        delete m_board;
        FeedBoardFixture::TearDown();
    }

    static std::vector<std::string> Texts()
    {
        std::vector<std::string> out;
        for (const FeedTextRequest& r : Requests())
            out.push_back(r.text);
        return out;
    }

    // A group of n channels c0, c1, ... at http://t/c<i>.xml.
    void WriteGroup(int n)
    {
        std::vector<std::string> names;
        for (int i = 0; i < n; ++i)
            names.push_back(std::string("c").append(std::to_string(i)));  // not "c" + (-Wrestrict)
        WriteNamedGroup(names);
    }
    // A group of channels with these names, the i-th at http://t/c<i>.xml.
    void WriteNamedGroup(const std::vector<std::string>& names)
    {
        std::string channels;
        for (size_t i = 0; i < names.size(); ++i)
            channels += "<channel><title>" + names[i] + "</title><link>http://t/c" + std::to_string(i) +
                        ".xml</link></channel>";
        Write(Rss("groups/7.xml"), "<group><name>g</name>" + channels + "</group>");
    }

    void WriteChannel(int channel, int items)
    {
        std::string text;
        for (int i = 0; i < items; ++i)
            text += "<item><title>i" + std::to_string(i) + "</title><link>http://t/a" + std::to_string(i) +
                    ".xml</link><date>2026-05-0" + std::to_string(i % 9 + 1) + "</date></item>";
        Write(Rss("t/c" + std::to_string(channel) + ".xml"), "<channel>" + text + "</channel>");
    }

    UINetMan* Open(int mode)
    {
        const std::string path = Rss("groups/7.xml");
        const std::u16string wide(path.begin(), path.end());
        m_board = new UINetMan(nullptr, wide.c_str(), mode);
        return m_board;
    }

    // The board on the screen, focused, as the manager shows it.
    UINetMan* Show(int mode)
    {
        Open(mode);
        UIBoard::GetRoot()->AddChild(0, 0, m_board, 0, 1);
        UIBoard::GetRoot()->SetFocusedChild(m_board, 1);
        return m_board;
    }

    // One channel of that many items, from the device, on the screen.
    UINetMan* ShowOneChannelOf(int items)
    {
        WriteGroup(1);
        WriteChannel(0, items);
        Answer() = 0;
        return Show(RssChannelBoard::kFromDevice);
    }

    // A whole redraw a control asked for is done, as the window does it when the message
    // comes.
    static void Settle()
    {
        for (uint32_t code : DrainQueue())
            if (code == kEventRedrawAll)
                EventRouter::Instance().Route(code, 0, 0, 0);
    }

    static void Key(int32_t key)
    {
        UIBoard::GetRoot()->HandleEvent(kEventKeyDown, key, 0, 0);
        UIBoard::GetRoot()->HandleEvent(kEventKeyUp, key, 0, 0);
        DrainQueue();
        UIBoard::GetRoot()->RedrawAll();
    }

    // The colour the screen shows now at (x, y), painted only where something was invalidated.
    static plat::Color At(int32_t x, int32_t y)
    {
        return KVScreenImage::GetBackBuffer()->GetSurface()->ColorAt(x, y);
    }

    // The screen manager's messages the board posted since the last look (redraws and the
    // like left out).
    static std::vector<uint32_t> ScreenMessages()
    {
        std::vector<uint32_t> out;
        for (uint32_t code : DrainQueue())
            if (code == screenmsg::kArticleOpen || code == screenmsg::kChannelsBack)
                out.push_back(code);
        return out;
    }

    static std::u16string HintText()
    {
        const UIHint* hint = EventRouter::Instance().GetHint();
        return hint && hint->GetParent() ? hint->GetText() : std::u16string();
    }

    UINetMan* m_board = nullptr;
};

// Where the lists' first rows are painted: inside the highlight, clear of the texts.
constexpr int32_t kChannelRowX = 9, kChannelRowY = 27;
constexpr int32_t kItemRowX = 210, kItemRowY = 32;
const plat::Color kFocusedFill{132, 188, 255};
const plat::Color kRestingFill{204, 204, 204};

// What the page shows as the user moves between its two lists: the highlight of the list
// with the focus, the hint with the channel's whole name (its column may cut a long one) or
// the item's title and date, the scroll bar of a long channel from the first paint on, and
// names that keep to their column.
TEST_F(UINetManTest, ThePageShowsWhereTheFocusIsAndWhatTheColumnCutsOff)
{
    WriteNamedGroup({"headline news", "sports"});
    WriteChannel(0, 11);
    // As the manager opens it: the page painted whole while the channel list comes, then the
    // list and the first channel's items arrive.
    Show(RssChannelBoard::kAwaitingList);
    UIBoard::GetRoot()->RedrawAll();
    m_board->HandleSysMsg(notify::kWebContentReady, 1, 0, 0);
    m_board->HandleSysMsg(notify::kWebContentReady, 2, 0, 0);
    Settle();
    ASSERT_EQ(m_board->GetItemList()->GetItemCount(), 11);

    // The scroll bar stands on the first paint, without a later whole redraw.
    int scrollInk = 0;
    for (int32_t y = 10; y < 290; ++y)
        scrollInk += !(At(225, y) == At(200, y));
    EXPECT_GT(scrollInk, 100) << "the scroll bar is not painted";

    struct Step {
        const char* what;
        int32_t key;  // 0: the page as it opened
        bool channelsFocused;
        std::u16string hint;
    } steps[] = {
        {"opened", 0, true, u"headline news"},
        {"right to the items", int32_t(kKeyRight), false, u"i0\r\n2026-05-01"},
        {"down an item", int32_t(kKeyDown), false, u"i1\r\n2026-05-02"},
        {"left to the channels", int32_t(kKeyLeft), true, u"headline news"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.key)
            Key(step.key);
        EXPECT_EQ(At(kChannelRowX, kChannelRowY), step.channelsFocused ? kFocusedFill : kRestingFill);
        const int32_t itemY = kItemRowY + m_board->GetItemList()->GetSelection() * 22;
        EXPECT_EQ(At(kItemRowX, itemY), step.channelsFocused ? kRestingFill : kFocusedFill);
        EXPECT_EQ(HintText(), step.hint);
    }
    // Down on the channels: the next channel's whole name.
    Key(int32_t(kKeyDown));
    EXPECT_EQ(HintText(), u"sports");

    // No channel name reaches into the gap before the item list.
    UIBoard::GetRoot()->RemoveChild(EventRouter::Instance().GetHint(), 0, 0);
    UIBoard::GetRoot()->RedrawAll();
    const plat::Color channelText{17, 17, 17};
    for (int32_t y = 25; y < 25 + 2 * 22; ++y)
        for (int32_t x = 41; x < 48; ++x)
            EXPECT_FALSE(At(x, y) == channelText) << x << "," << y;
}

// The channel column shows each name readably: a two-character name whole (with an icon's
// room kept empty it showed only its first character), a longer one cut with the cut mark.
TEST_F(UINetManTest, ChannelNamesShowWholeOrEndWithTheCutMark)
{
    WriteNamedGroup({"要闻", "体育", "headline news"});
    WriteChannel(0, 3);
    Show(RssChannelBoard::kAwaitingList);
    m_board->HandleSysMsg(notify::kWebContentReady, 1, 0, 0);
    m_board->HandleSysMsg(notify::kWebContentReady, 2, 0, 0);
    Settle();
    const UIList* column = m_board->GetChannelList();
    ASSERT_EQ(column->GetItemCount(), 3);
    EXPECT_EQ(column->ShownText(0), u"要闻");
    EXPECT_EQ(column->ShownText(1), u"体育");
    const std::u16string cut = column->ShownText(2);
    ASSERT_GE(cut.size(), 2u);
    EXPECT_EQ(cut.back(), kCutMark[0]) << "a name too long for the column ends with the mark";
    EXPECT_EQ(std::u16string(u"headline news").rfind(cut.substr(0, cut.size() - 1), 0), 0u);

    // The second character of the resting row below the focused one is drawn: ink in its half
    // of the column.
    UIBoard::GetRoot()->RemoveChild(EventRouter::Instance().GetHint(), 0, 0);
    UIBoard::GetRoot()->RedrawAll();
    const plat::Color channelText{17, 17, 17};
    int ink = 0;
    for (int32_t y = 25 + 22; y < 25 + 2 * 22; ++y)
        for (int32_t x = 7 + 3 + 12; x < 40; ++x)
            ink += At(x, y) == channelText;
    EXPECT_GT(ink, 4) << "the second character of 体育";
}

// The fetch-failed box: shown over what the device has when the shown channel's fetch fails,
// gone once the channel's items are there, and never shown for a channel the user has left.
TEST_F(UINetManTest, AFailedFetchIsReportedOnlyOverItsChannelAndNotOverAListFilledSince)
{
    WriteGroup(2);
    WriteChannel(0, 3);
    WriteChannel(1, 2);
    Show(RssChannelBoard::kAwaitingList);
    m_board->HandleSysMsg(notify::kWebContentReady, 1, 0, 0);
    m_board->HandleSysMsg(notify::kError, notify::ErrorParam(0, 2), request::kWebContentQuiet, 0);
    ASSERT_NE(m_board->GetStatusText(), nullptr) << "channel 0 failed while shown";
    m_board->HandleSysMsg(notify::kWebContentReady, 2, 0, 0);
    EXPECT_EQ(m_board->GetStatusText(), nullptr) << "its items came after all";

    // Channel 1 is asked for, the user goes back to channel 0, then channel 1's fetch fails.
    Key(int32_t(kKeyDown));
    ASSERT_EQ(Texts().back(), "http://t/c1.xml");
    Key(int32_t(kKeyUp));
    m_board->HandleSysMsg(notify::kError, notify::ErrorParam(0, 2), request::kWebContentQuiet, 0);
    EXPECT_EQ(m_board->GetStatusText(), nullptr);
    EXPECT_EQ(m_board->GetItemList()->GetItemCount(), 3);
    EXPECT_TRUE(m_board->NeedsFetch(1)) << "asked for again when chosen again";
}

TEST_F(UINetManTest, ListTakenByTheQueueWaitsThenShowsItsChannels)
{
    WriteGroup(2);
    WriteChannel(0, 3);
    Open(RssChannelBoard::kAwaitingList);
    EXPECT_TRUE(m_board->IsLoading());
    EXPECT_TRUE(m_board->IsBusy());
    EXPECT_EQ(m_board->GetChannelList()->GetItemCount(), 0) << "the old file is not shown while the list comes";
    m_board->HandleSysMsg(notify::kWebContentReady, 1, 0, 0);
    EXPECT_FALSE(m_board->IsLoading());
    EXPECT_EQ(m_board->GetChannelList()->GetItemCount(), 2);
    ASSERT_EQ(Texts().size(), 1u);
    EXPECT_EQ(Texts()[0], "http://t/c0.xml") << "the first channel's items are asked for";
    m_board->HandleSysMsg(notify::kWebContentReady, 2, 0, 0);
    EXPECT_FALSE(m_board->IsBusy());
    EXPECT_EQ(m_board->GetItemList()->GetItemCount(), 3);
    EXPECT_FALSE(m_board->NeedsFetch(0));
}

// The screen manager's tick comes as (code, minute, hour); the clock bar shows hour:minute.
// (The bar starts at the minute of the clock, and a tick within the shown minute changes
// nothing, so the ticks take two other minutes.)
TEST_F(UINetManTest, TheClockTickReachesTheClockBar)
{
    WriteGroup(1);
    WriteChannel(0, 1);
    Open(RssChannelBoard::kFromDevice);
    RssChannelBoard* board = m_board;
    ASSERT_NE(m_board->GetClockStrip(), nullptr);
    const uint32_t now = plat::Clock::Now().minute;
    for (uint32_t step : {1u, 2u}) {
        const uint32_t minute = (now + step) % 60;
        board->OnTick(kMsgClockTick, minute, 10 + step);
        const std::string expected = std::to_string(10 + step) + ":" + (minute < 10 ? "0" : "") + std::to_string(minute);
        EXPECT_EQ(std::u16string(m_board->GetClockStrip()->GetText()), std::u16string(expected.begin(), expected.end()));
    }
}

TEST_F(UINetManTest, ListNotTakenUsesTheFileAtOnceAndAFailedListFallsBackToIt)
{
    WriteGroup(2);
    WriteChannel(0, 11);
    Answer() = 2;  // the channel is fetched again, its old file shown meanwhile
    Open(RssChannelBoard::kFromDevice);
    EXPECT_FALSE(m_board->IsLoading()) << "never waits for a list that was not asked for";
    EXPECT_FALSE(m_board->IsBusy());
    EXPECT_EQ(m_board->GetChannelList()->GetItemCount(), 2);
    EXPECT_EQ(m_board->GetItemList()->GetItemCount(), 11);
    EXPECT_TRUE(m_board->GetScrollBar()->IsVisible()) << "eleven items: two pages";
    EXPECT_EQ(m_board->GetScrollBar()->GetMaximum(), 2);
    delete m_board;
    m_board = nullptr;

    Answer() = 1;
    Open(RssChannelBoard::kAwaitingList);
    // An article's picture that did not come is not the list the board waits for.
    m_board->HandleSysMsg(notify::kError, notify::ErrorParam(0, 4), request::kWebContentQuiet, 0);
    EXPECT_TRUE(m_board->IsLoading());
    EXPECT_TRUE(m_board->IsBusy());
    m_board->HandleSysMsg(notify::kError, notify::ErrorParam(0, 1), request::kWebContentQuiet, 0);
    EXPECT_FALSE(m_board->IsLoading());
    EXPECT_FALSE(m_board->IsBusy());
    EXPECT_EQ(m_board->GetChannelList()->GetItemCount(), 2);
    ASSERT_NE(m_board->GetStatusText(), nullptr);
    EXPECT_EQ(std::u16string(m_board->GetStatusText()), std::u16string(home::TipText(88)));
}

// An entry whose channel list was never fetched, opened when the list cannot be asked for
// (offline): the board says the fetch failed rather than stand empty. With a file it says
// nothing.
TEST_F(UINetManTest, ListNeitherAskedForNorOnTheDeviceSaysTheFetchFailed)
{
    Answer() = 2;
    Show(RssChannelBoard::kFromDevice);
    EXPECT_EQ(m_board->GetChannelList()->GetItemCount(), 0);
    ASSERT_NE(m_board->GetStatusText(), nullptr);
    EXPECT_EQ(std::u16string(m_board->GetStatusText()), std::u16string(home::TipText(88)));
    EXPECT_GT(InkIn(Rect{100, 260, 130, 30}), 20) << "the box is drawn over the empty page";
    WriteScreenFrame("QUILLORA_TEST_FRAMES", "channels-not-fetched");
    UIBoard::GetRoot()->RemoveChild(m_board, 0, 0);
    delete m_board;
    m_board = nullptr;

    WriteGroup(1);
    Open(RssChannelBoard::kFromDevice);
    EXPECT_EQ(m_board->GetChannelList()->GetItemCount(), 1);
    EXPECT_EQ(m_board->GetStatusText(), nullptr);
}

TEST_F(UINetManTest, AtMost150ChannelsAndNoticesForOthersAreIgnored)
{
    WriteGroup(160);
    Open(RssChannelBoard::kAwaitingList);
    m_board->HandleSysMsg(notify::kWebContentReady, 1, 0, 0);
    EXPECT_EQ(m_board->GetChannelList()->GetItemCount(), UINetMan::kMaxChannels);
    for (uint32_t stray : {150u, 155u, 255u, 0xFFFFFFFFu})
        m_board->HandleSysMsg(notify::kWebContentReady, 2, stray, 0);
    EXPECT_TRUE(m_board->IsBusy()) << "still waiting for channel 0";
    EXPECT_TRUE(m_board->NeedsFetch(0));
}

TEST_F(UINetManTest, ChannelFetchedOnceIsNotAskedForAgain)
{
    WriteGroup(2);
    WriteChannel(0, 2);
    WriteChannel(1, 2);
    Open(RssChannelBoard::kAwaitingList);
    m_board->HandleSysMsg(notify::kWebContentReady, 1, 0, 0);
    m_board->HandleSysMsg(notify::kWebContentReady, 2, 0, 0);
    m_board->GetChannelList()->SetSelection(1, 0);
    m_board->HandleUserMsg(0x20CB, UINetMan::kChannelListId, 1, 0);
    m_board->HandleSysMsg(notify::kWebContentReady, 2, 1, 0);
    m_board->GetChannelList()->SetSelection(0, 0);
    m_board->HandleUserMsg(0x20CA, UINetMan::kChannelListId, 0, 0);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"http://t/c0.xml", "http://t/c1.xml"}));
    EXPECT_EQ(m_board->GetItemList()->GetItemCount(), 2);
    EXPECT_FALSE(m_board->IsBusy());
}

// Ten items fill one page and need no scroll bar; from eleven on the bar has a page per ten
// items and stands on the first.
TEST_F(UINetManTest, AScrollBarOnlyForMoreThanTenItems)
{
    struct Case {
        int items;
        bool bar;
        int pages;
    } cases[] = {{1, false, 0}, {10, false, 0}, {11, true, 2}, {20, true, 2}, {21, true, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.items);
        WriteGroup(1);
        WriteChannel(0, c.items);
        Answer() = 0;
        Open(RssChannelBoard::kFromDevice);
        EXPECT_EQ(m_board->GetItemList()->GetItemCount(), c.items);
        EXPECT_EQ(m_board->GetScrollBar()->IsVisible(), c.bar);
        if (c.bar) {
            EXPECT_EQ(m_board->GetScrollBar()->GetMinimum(), 1);
            EXPECT_EQ(m_board->GetScrollBar()->GetMaximum(), c.pages);
            EXPECT_EQ(m_board->GetScrollBar()->GetPosition(), 1);
        }
        delete m_board;
        m_board = nullptr;
    }
}

// The scroll bar pages the item list by ten rows and the channel remembers where it was; the
// item list's own steps across a page edge move the bar. A focused scroll bar hands the focus
// to the item list on whatever key comes.
TEST_F(UINetManTest, TheScrollBarPagesTheItemsAndGivesTheFocusAway)
{
    ShowOneChannelOf(25);
    UIList* items = m_board->GetItemList();
    UIScrollBar* bar = m_board->GetScrollBar();
    ASSERT_TRUE(bar->IsVisible());

    struct Step {
        const char* what;
        uint32_t code;
        uint32_t id;
        int selectFirst;  // the item list's own selection before the notice (-1: untouched)
        int selection;
        int firstVisible;
        int position;
    } steps[] = {
        {"bar to page 3", kNotifyScrollPosition, UINetMan::kBoardId, -1, 20, 20, 3},
        {"bar back to page 2", kNotifyScrollPosition, UINetMan::kBoardId, -1, 10, 10, 2},
        {"up across the page edge", kNotifyListUp, UINetMan::kItemListId, 9, 9, -1, 1},
        {"down across it again", kNotifyListDown, UINetMan::kItemListId, 10, 10, -1, 2},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.selectFirst >= 0)
            items->SetSelection(step.selectFirst, 0);
        const uint32_t a = step.code == kNotifyScrollPosition ? uint32_t(step.position) : uint32_t(step.selectFirst);
        if (step.code == kNotifyScrollPosition)
            bar->SetPosition(uint16_t(step.position));
        m_board->HandleUserMsg(step.code, step.id, a, 0);
        EXPECT_EQ(items->GetSelection(), step.selection);
        if (step.firstVisible >= 0) {
            EXPECT_EQ(items->GetFirstVisible(), step.firstVisible);
        }
        EXPECT_EQ(bar->GetPosition(), step.position);
        int32_t channel = -1, item = -1;
        m_board->GetPositions(&channel, &item);
        EXPECT_EQ(item, step.selection);
    }

    for (int32_t key : {int32_t(kKeyUp), int32_t(kKeyDown), int32_t(kKeyLeft), int32_t(kKeyEnter)}) {
        SCOPED_TRACE(key);
        m_board->SetFocusedChild(bar, 0);
        m_board->HandleEvent(kEventKeyUp, key, 0, 0);
        EXPECT_EQ(m_board->GetFocusedChild(), items);
        EXPECT_NE(m_board->DescribeState().find("focusarea=2"), std::string::npos);
    }
}

// As a person does it: a tap on the scroll bar gives it the focus; Down then steps the bar a
// page on its press, and on its release the focus goes to the item list and the key goes on
// to it, moving the selection one row further.
TEST_F(UINetManTest, DownOnATappedScrollBarPagesThenMovesTheSelection)
{
    ShowOneChannelOf(25);
    UIList* items = m_board->GetItemList();
    UIScrollBar* bar = m_board->GetScrollBar();
    ASSERT_TRUE(bar->IsVisible());
    const Rect r = bar->GetRect();
    UIBoard::GetRoot()->HandleEvent(kEventPenDown, r.x + r.w / 2, r.y + 3, 0);  // on the up arrow
    UIBoard::GetRoot()->HandleEvent(kEventPenUp, r.x + r.w / 2, r.y + 3, 0);
    DrainQueue();
    ASSERT_EQ(m_board->GetFocusedChild(), bar);
    EXPECT_EQ(bar->GetPosition(), 1);
    EXPECT_EQ(items->GetSelection(), 0);

    Key(kKeyDown);
    EXPECT_EQ(bar->GetPosition(), 2);
    EXPECT_EQ(m_board->GetFocusedChild(), items);
    EXPECT_EQ(items->GetSelection(), 11);
    int32_t channel = -1, item = -1;
    m_board->GetPositions(&channel, &item);
    EXPECT_EQ(item, 11);
    EXPECT_NE(m_board->DescribeState().find("focusarea=2"), std::string::npos);
}

// Enter on an item hands its link to the manager with 8526; the back button and the right
// soft key go back with 8524.
TEST_F(UINetManTest, EnterOnAnItemOpensItAndBackLeaves)
{
    WriteGroup(2);
    WriteChannel(0, 4);
    Answer() = 0;
    Show(RssChannelBoard::kFromDevice);
    DrainQueue();
    UIList* items = m_board->GetItemList();
    items->SetSelection(2, 0);
    m_board->HandleUserMsg(kNotifyListDown, UINetMan::kItemListId, 2, 0);
    m_board->HandleUserMsg(kNotifyListEnter, UINetMan::kItemListId, 2, 0);
    EXPECT_STREQ(m_board->GetItemLink(), "http://t/a2.xml");
    EXPECT_EQ(ScreenMessages(), std::vector<uint32_t>{screenmsg::kArticleOpen});

    // Enter on the channel list only moves to the items.
    m_board->HandleUserMsg(kNotifyListEnter, UINetMan::kChannelListId, 0, 0);
    EXPECT_EQ(m_board->GetFocusedChild(), items);
    EXPECT_EQ(ScreenMessages(), std::vector<uint32_t>{});

    m_board->HandleEvent(kEventKeyUp, int32_t(kKeySoftRight), 0, 0);
    EXPECT_EQ(ScreenMessages(), std::vector<uint32_t>{screenmsg::kChannelsBack});
    m_board->HandleUserMsg(kNotifyButtonClicked, UINetMan::kBackId, 0, 0);
    EXPECT_EQ(ScreenMessages(), std::vector<uint32_t>{screenmsg::kChannelsBack});
}

// The manager's own road: a group from the RSS tab, the second channel and an item on its
// second page, the article, and back. The channel and the item's page come back from the
// device's copy without a request; the channel is fetched again when it is chosen again.
TEST_F(UINetManTest, BackFromAnArticleRestoresTheChannelAndItsPageAndFetchesItWhenChosenAgain)
{
    ReaderShell::Instance();
    InstallScreens();
    InstallRssScreens();
    Write(Rss("qorv.xml"), "<groups><group><name>g</name><web><title>seven</title><id>7</id></web></group></groups>");
    WriteGroup(2);
    WriteChannel(0, 3);
    WriteChannel(1, 15);
    Write(Rss("t/a12.xml"), "<content><title>twelve</title><content>text</content></content>");
    Answer() = 0;
    const auto pump = [] {
        for (int round = 0; round < 20; ++round) {
            const std::vector<uint32_t> codes = DrainQueue();
            if (codes.empty())
                return;
            for (uint32_t code : codes)
                EventRouter::Instance().Route(code, 0, 0, 0);
        }
    };
    AppController::Instance().GetViewState().SetAppMode(4);
    AppController::Instance().ShowMainScreen(nullptr, 0, 0, 1);
    KVMain* main = KVMain::GetInstance();
    ASSERT_NE(main, nullptr);
    pump();
    auto* tab = dynamic_cast<AllUIManRss*>(main->GetRssBoard());
    ASSERT_NE(tab, nullptr);
    tab->HandleUserMsg(kNotifyListEnter, AllUIManRss::kItemListId, 0, 0);
    pump();
    auto* channels = dynamic_cast<UINetMan*>(main->GetChannelBoard());
    ASSERT_NE(channels, nullptr);

    channels->GetChannelList()->SetSelection(1, 0);
    channels->HandleUserMsg(kNotifyListDown, UINetMan::kChannelListId, 1, 0);
    channels->HandleSysMsg(notify::kWebContentReady, 2, 1, 0);
    ASSERT_FALSE(channels->NeedsFetch(1));
    channels->GetItemList()->SetSelection(12, 0);
    channels->HandleUserMsg(kNotifyListDown, UINetMan::kItemListId, 12, 0);
    channels->HandleUserMsg(kNotifyListEnter, UINetMan::kItemListId, 12, 0);
    pump();
    ASSERT_NE(main->GetArticleBoard(), nullptr);
    const size_t asked = Requests().size();

    main->GetArticleBoard()->GetBoard()->HandleEvent(kEventKeyUp, int32_t(kKeySoftRight), 0, 0);
    pump();
    auto* back = dynamic_cast<UINetMan*>(main->GetChannelBoard());
    ASSERT_NE(back, nullptr);
    int32_t channel = -1, item = -1;
    back->GetPositions(&channel, &item);
    EXPECT_EQ(channel, 1);
    EXPECT_EQ(item, 12);
    EXPECT_EQ(back->GetChannelList()->GetSelection(), 1);
    EXPECT_EQ(back->GetItemList()->GetItemCount(), 15);
    EXPECT_EQ(back->GetItemList()->GetFirstVisible(), 10);
    EXPECT_EQ(back->GetScrollBar()->GetPosition(), 2);
    EXPECT_EQ(back->GetFocusedChild(), back->GetItemList());
    EXPECT_FALSE(back->IsLoading());
    EXPECT_EQ(Requests().size(), asked) << "the device's copy is shown as it is";
    EXPECT_TRUE(back->NeedsFetch(1));

    // Away to the first channel and back: the second one is asked for now.
    back->GetChannelList()->SetSelection(0, 0);
    back->HandleUserMsg(kNotifyListUp, UINetMan::kChannelListId, 0, 0);
    back->GetChannelList()->SetSelection(1, 0);
    back->HandleUserMsg(kNotifyListDown, UINetMan::kChannelListId, 1, 0);
    ASSERT_FALSE(Requests().empty());
    EXPECT_EQ(Requests().back().text, "http://t/c1.xml");

    ResetHomeScreens();
    KVMain::InstallRssMakers(nullptr);
    ScreenFactory::SetMakers(nullptr, nullptr);
}

}  // namespace

namespace {

// The RSS tab waits for its group document only: another screen's fetch that fails (an
// article's picture) leaves it waiting; its own failure shows the device's copy and the tip.
using AllUIManRssTest = FeedBoardFixture;

TEST_F(AllUIManRssTest, OnlyItsOwnFetchFailingEndsTheWait)
{
    Answer() = 1;
    AllUIManRss board(nullptr);
    board.RequestChannelList();
    ASSERT_TRUE(board.IsAwaiting());
    board.HandleSysMsg(notify::kError, notify::ErrorParam(0, 4), request::kWebContentQuiet, 0);
    EXPECT_TRUE(board.IsAwaiting());
    EXPECT_EQ(board.GetStatusText(), nullptr);
    board.HandleSysMsg(notify::kError, notify::ErrorParam(0, 0), request::kWebContentQuiet, 0);
    EXPECT_FALSE(board.IsAwaiting());
    ASSERT_NE(board.GetStatusText(), nullptr);
    EXPECT_EQ(std::u16string(board.GetStatusText()), AppController::Instance().GetTipText(88));
}

// A document that came but could not be kept names the storage, the others the fetch: the
// RSS tab's groups and an entry's channel list alike.
struct FailureTip {
    uint32_t error;
    int tip;
};
const FailureTip kFailureTips[] = {{0, 88}, {6, 88}, {kErrorStorageFull, 106}, {kErrorStorageLocked, 107}};

TEST_F(AllUIManRssTest, GroupsThatCouldNotBeKeptNameTheStorage)
{
    for (const FailureTip& c : kFailureTips) {
        SCOPED_TRACE(c.error);
        Answer() = 1;
        AllUIManRss board(nullptr);
        board.RequestChannelList();
        board.HandleSysMsg(notify::kError, notify::ErrorParam(c.error, 0), request::kWebContentQuiet, 0);
        ASSERT_NE(board.GetStatusText(), nullptr);
        EXPECT_EQ(std::u16string(board.GetStatusText()), AppController::Instance().GetTipText(c.tip));
    }
}

TEST_F(UINetManTest, ChannelListThatCouldNotBeKeptNamesTheStorage)
{
    for (const FailureTip& c : kFailureTips) {
        SCOPED_TRACE(c.error);
        Answer() = 1;
        Open(RssChannelBoard::kAwaitingList);
        m_board->HandleSysMsg(notify::kError, notify::ErrorParam(c.error, 1), request::kWebContentQuiet, 0);
        ASSERT_NE(m_board->GetStatusText(), nullptr);
        EXPECT_EQ(std::u16string(m_board->GetStatusText()), std::u16string(home::TipText(c.tip)));
        delete m_board;
        m_board = nullptr;
    }
}

// Keys pressed while the groups are fetched can give the tab's board the focus while it shows
// nothing; the groups that come take it, so that it shows and the next key acts on them.
TEST_F(AllUIManRssTest, GroupsThatComeTakeTheFocusTheEmptyBoardHeld)
{
    Write(Rss("qorv.xml"), "<groups><group><name>g</name><web><title>seven</title><id>7</id></web></group></groups>");
    Answer() = 1;
    AllUIManRss board(nullptr);
    board.RequestChannelList();
    board.SetFocus(1);
    ASSERT_EQ(board.GetFocusedChild(), nullptr) << "nothing shown takes the focus";
    board.HandleSysMsg(notify::kWebContentReady, 0, 0, 0);
    EXPECT_EQ(board.GetFocusedChild(), board.GetGroupList());
    EXPECT_TRUE(board.GetGroupList()->IsFocused());
}

}  // namespace
