// The home screen of the built Pocket PC reader, driven by keys and pen through the headless
// script against the service double program (as the run command starts them): what the
// state step prints, the double's request log, the frames and the exit status.
#include "HomeRunFixture.h"
#include "ReaderProcess.h"
#include "TempDir.h"
#include "platform/Surface.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace {

using namespace e2e;

class HomeScreenTest : public HomeRunFixture {};

// Tab 1's first cover is the double's list picture, striped in a red (not the no-picture skin).
bool FirstCoverDrawn(const plat::Surface& frame)
{
    int red = 0;
    for (int x = 90; x < 126; ++x)
        for (int y = 80; y < 120; ++y) {
            const plat::Color c = frame.ColorAt(x, y);
            red += c.r > 150 && c.g < 130 && c.b < 110;
        }
    return red > 36 * 40 / 8;
}

TEST_F(HomeScreenTest, StoredLoginShowsTheHomeScreenAndItsClockFollowsTime)
{
    StartDouble();
    // The clock stands where the busy indicator ran until the login and the account data came.
    const ReaderRun run = RunReader("waitmsg 0x3003 30000;waitmsg 0x3017 30000;state home;frame home;wait 60000;state later;quit");
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::string home = run.states.at("home");
    EXPECT_EQ(Field(home, "screen"), "main");
    // Background, menu bar, both corner buttons, the tab bar and the downloads board.
    ExpectFields(home, {{"children", "198,7022,5563,5564,1,7000"}, {"focus", "1/4001"}, {"tab", "0"},
                        {"menu", "closed"}});
    const std::string before = Field(home, "clock");
    const std::string after = Field(run.states.at("later"), "clock");
    ASSERT_GE(before.size(), 4u) << before;
    EXPECT_NE(before, after) << "a virtual minute passed";
    const int minuteBefore = std::stoi(before.substr(before.find(':') + 1));
    const int minuteAfter = std::stoi(after.substr(after.find(':') + 1));
    EXPECT_EQ(minuteAfter, (minuteBefore + 1) % 60);

    // The frame: tabs on top, the menu bar and its white clock at the bottom.
    const plat::Surface frame = Frame("home");
    ASSERT_EQ(frame.Width(), 240);
    bool clockDrawn = false;
    for (int x = 100; x < 150; ++x)
        for (int y = 302; y < 317; ++y)
            clockDrawn = clockDrawn || frame.PixelAt(x, y) == 0xFFFFFF;
    EXPECT_TRUE(clockDrawn);
}

TEST_F(HomeScreenTest, Tab1ShowsCategoriesCoversAndPagedItems)
{
    StartDouble();
    const ReaderRun run = RunReader("key press Right;" + kTab1Ready +
                              ";state tab1;frame tab1;key press Down;key press Right;key press Down;state row1;"
                              "key press Down;state stepped;key press Up;key press Up;state up2;key press Up;state back;"
                              "key press Left;key press Down;state category;frame category;"
                              "key press Right;key press Down;key press Down;key press Down;key press Down;"
                              "key press Down;key press Down;key press Down;key press Down;key press Down;"
                              "key press Down;state page2;quit");
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::string tab1 = run.states.at("tab1");
    EXPECT_EQ(Field(tab1, "tab"), "1");
    EXPECT_EQ(Field(tab1, "children"), "198,7022,5563,5564,1,5001");
    EXPECT_EQ(Field(tab1, "categories"), "13");  // the whole list and twelve categories
    ExpectFields(tab1, {{"pictures", "样例杂志|春季特刊"}, {"details1", "期号:第12期|2026年05月|价格:0.00|大小:300K"},
                        {"details2", "期号:第12期|2026年05月|价格:2.50|大小:1.5M"}, {"busy", "2"}});
    // Six magazines: the bar steps through the five pairs.
    EXPECT_EQ(Field(tab1, "scroll"), "shown(1..5@1)");

    // The first cover is the magazine's list picture (the double's first is striped in a
    // red), not the no-picture skin.
    EXPECT_TRUE(FirstCoverDrawn(Frame("tab1")));

    EXPECT_EQ(Field(run.states.at("row1"), "row"), "1");
    EXPECT_EQ(Field(run.states.at("row1"), "first"), "0");
    EXPECT_EQ(Field(run.states.at("stepped"), "first"), "1");
    EXPECT_EQ(Field(run.states.at("stepped"), "pictures"), "春季特刊|未完");
    // Up from the second pair: to the first cover, back one pair, then wrapped to the last.
    EXPECT_EQ(Field(run.states.at("up2"), "first"), "0");
    EXPECT_EQ(Field(run.states.at("up2"), "focus"), "5001/5505") << "Up on the first cover stays in the list";
    ExpectFields(run.states.at("back"), {{"first", "4"}, {"row", "1"},
                                         {"details2", "期号:第12期|2026年05月|价格:3.50|大小:800K"}});

    const std::string category = run.states.at("category");
    EXPECT_EQ(Field(category, "category"), "1");
    EXPECT_EQ(Field(category, "pictures").rfind("(hidden)", 0), 0u);
    EXPECT_EQ(Field(category, "items"), "32");  // forty entries, the first 32 shown
    EXPECT_EQ(Field(category, "scroll"), "shown(1..4@1)");
    ExpectFields(run.states.at("page2"), {{"item", "10"}, {"page", "2"}, {"scroll", "shown(1..4@2)"}});

    const std::string log = RequestLog();
    for (const char* command : {"0x8003 login", "0x810D categories", "0x8101 magazine list", "0x8103 pictures"})
        EXPECT_NE(log.find(command), std::string::npos) << command << "\n" << log;
}

TEST_F(HomeScreenTest, EdgeTabsWrapAndSwitchOnce)
{
    StartDouble();
    const ReaderRun run = RunReader("state first;key press Left;wait 10;state last;key press Right;wait 10;state again;quit");
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::string first = run.states.at("first");
    const std::string last = run.states.at("last");
    const std::string again = run.states.at("again");
    ExpectFields(last, {{"tab", "4"}, {"activetab", "4"}, {"focus", "1/4005"}});
    EXPECT_EQ(std::stoi(Field(last, "switches")), std::stoi(Field(first, "switches")) + 1);
    EXPECT_EQ(Field(again, "tab"), "0");
    EXPECT_EQ(Field(again, "focus"), "1/4001");
    EXPECT_EQ(std::stoi(Field(again, "switches")), std::stoi(Field(last, "switches")) + 1);
}

TEST_F(HomeScreenTest, CornerButtonsStepTheTabsAndWrap)
{
    StartDouble();
    // Left corner on the first tab wraps to the last, right corner on the last to the first.
    const ReaderRun run = RunReader("pen down 5 20;pen up 5 20;wait 10;state left;pen down 230 20;pen up 230 20;"
                                    "wait 10;state right;pen down 230 20;pen up 230 20;wait 10;state next;quit");
    ASSERT_EQ(run.status, 0) << run.errors;
    const struct {
        const char* label;
        const char* focus;
        const char* tab;
        int switches;
    } expected[] = {{"left", "1/4005", "4", 1}, {"right", "1/4001", "0", 2}, {"next", "1/4002", "1", 3}};
    for (const auto& e : expected) {
        SCOPED_TRACE(e.label);
        const std::string state = run.states.at(e.label);
        EXPECT_EQ(Field(state, "focus"), e.focus);
        EXPECT_EQ(Field(state, "tab"), e.tab);
        EXPECT_EQ(std::stoi(Field(state, "switches")), e.switches);
    }
}

TEST_F(HomeScreenTest, MenuTogglesOnlineAndClosesOnATapOutside)
{
    StartDouble();
    const ReaderRun run = RunReader("key press Right;" + kTab1Ready +
                              ";key press F1;state open;frame menu;key press Enter;state offline;"
                              "key press F1;key press Enter;state online;"
                              "key press F1;pen down 160 100;pen up 160 100;state tapped;"
                              "key press F1;key press F2;state closed;quit");
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::string open = run.states.at("open");
    ExpectFields(open, {{"menu", "open"}, {"modal", "1"}, {"focus", "7021"}});
    ExpectFields(run.states.at("offline"), {{"online", "3"}, {"status", "已转为离线状态"}, {"menu", "closed"}});
    EXPECT_EQ(Field(run.states.at("online"), "online"), "1");
    EXPECT_EQ(Field(run.states.at("online"), "status"), "已转为在线状态");
    const std::string tapped = run.states.at("tapped");
    EXPECT_EQ(Field(tapped, "menu"), "closed");
    EXPECT_EQ(Field(tapped, "modal"), "0");
    EXPECT_EQ(Field(tapped, "online"), "1") << "the tap chose nothing";
    EXPECT_EQ(Field(tapped, "children"), "198,7022,5563,5564,1,5001");
    // The right soft key with the menu open only closes it: no question to quit.
    const std::string closed = run.states.at("closed");
    ExpectFields(closed, {{"menu", "closed"}, {"dialog", "0"}, {"modal", "0"}});
}

TEST_F(HomeScreenTest, MenuFormItemReplacesTheHomeScreenUntilBack)
{
    StartDouble();
    // The second row of the menu (recommend) by a tap: the form board; the right soft key comes back.
    const ReaderRun run = RunReader("key press F1;pen down 30 200;pen up 30 200;wait 10;state form;"
                                    "key press F2;wait 10;state back;quit");
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(Field(run.states.at("form"), "state"), "7");
    EXPECT_EQ(Field(run.states.at("form"), "children"), "198,5101");
    EXPECT_EQ(Field(run.states.at("back"), "state"), "0");
    EXPECT_EQ(Field(run.states.at("back"), "children"), "198,7022,5563,5564,1,7000");
}

TEST_F(HomeScreenTest, ChosenMagazineIsHandedOverAndTheRowsComeBack)
{
    StartDouble();
    const ReaderRun run = RunReader("key press Right;" + kTab1Ready +
                                    ";key press Down;key press Right;key press Down;state before;key press Enter;"
                                    "wait 10;state online;key press F2;waitmsg 0x3011 30000;wait 10;state back;quit");
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::string online = run.states.at("online");
    EXPECT_EQ(Field(online, "state"), "1");
    EXPECT_EQ(Field(online, "children"), "198,5899");
    EXPECT_EQ(Field(online, "listvalue"), "1");  // the second magazine of the list
    EXPECT_EQ(Field(online, "rowid"), "5001");
    const std::string back = run.states.at("back");
    ExpectFields(back, {{"state", "0"}, {"activetab", "1"}, {"children", "198,7022,5563,5564,1,5001"},
                        {"first", Field(run.states.at("before"), "first")}, {"row", "1"}});
}

TEST_F(HomeScreenTest, QuitAsksFirstCancelRestoresOkEnds)
{
    StartDouble();
    const ReaderRun run = RunReader("key press F2;state asked;frame asked;key press Right;key press Enter;state cancelled;"
                              "wait 60000;state ticking;key press F2;key press Enter;wait 100;state never");
    EXPECT_EQ(run.status, 0) << run.errors;
    const std::string asked = run.states.at("asked");
    EXPECT_EQ(Field(asked, "dialog"), "1");
    EXPECT_EQ(Field(asked, "modal"), "1");
    EXPECT_EQ(Field(asked, "children"), "198,5563,5564,1,7000,2011") << "the menu bar leaves for the box";
    const std::string cancelled = run.states.at("cancelled");
    ExpectFields(cancelled, {{"dialog", "0"}, {"modal", "0"}, {"children", "198,7022,5563,5564,1,7000"}});
    EXPECT_EQ(Field(cancelled, "focus").rfind("7000", 0), 0u) << "the download board has the focus back";
    EXPECT_NE(Field(run.states.at("ticking"), "clock"), Field(cancelled, "clock")) << "the clock runs on";
    EXPECT_EQ(Field(cancelled, "screen"), "main");
    EXPECT_EQ(run.states.count("never"), 0u) << "OK ended the program";
}

TEST_F(HomeScreenTest, ComingBackToATabRestoresItsRows)
{
    StartDouble();
    const ReaderRun run = RunReader("key press Right;" + kTab1Ready +
                              ";key press Down;key press Right;key press Down;key press Down;state before;"
                              "key press Left;key press Up;key press Right;wait 10;state tab2;"
                              "key press Left;wait 10;state back;quit");
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::string before = run.states.at("before");
    EXPECT_EQ(Field(run.states.at("tab2"), "tab"), "2");
    const std::string back = run.states.at("back");
    ExpectFields(back, {{"tab", "1"}, {"first", Field(before, "first")}, {"row", Field(before, "row")},
                        {"pictures", Field(before, "pictures")}});
    EXPECT_EQ(Field(before, "first"), "1");
}

// The free tab's details on both full readers: four rows, the issue's date and name on one
// ("26.05.第12期"; broken at its blank the name's last character took a row of its own and
// pushed the size out of the column's four rows), no row led by a lone character.
TEST_F(HomeScreenTest, FreeTabDetailsKeepTheIssueOnOneRowAndShowTheSize)
{
    StartDouble();
    for (const char* program : {QUILLORA_READER, QUILLORA_READER_SMARTPHONE}) {
        SCOPED_TRACE(program);
        ForgetFetched();
        const ReaderRun run = RunReader("key press Right;" + kTab1Ready + ";key press Right;" + kTab1Ready +
                                            ";wait 300;state free;frame free;quit",
                                        kBusyMachineSeconds, program);
        ASSERT_EQ(run.status, 0) << run.errors;
        const std::string free = run.states.at("free");
        EXPECT_EQ(Field(free, "tab"), "2");
        for (const char* list : {"details1", "details2"}) {
            const std::string rows = Field(free, list);
            EXPECT_EQ(Count(rows, "|"), 3) << list << ": four rows in " << free;
            EXPECT_NE(rows.find("|26.05.第12期|"), std::string::npos) << rows;
            EXPECT_NE(rows.find("|大小:"), std::string::npos) << rows;
        }
    }
}

TEST_F(HomeScreenTest, FailedListRequestShowsItsTipAndStopsTheBusyAnimation)
{
    StartDouble({"--fail", "0x8101"});
    const ReaderRun run = RunReader("key press Right;waitmsg 0x3011 30000;waitmsg 0x3001 30000;wait 10;state failed;"
                              "key press Right;wait 10;state next;quit");
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::string failed = run.states.at("failed");
    EXPECT_EQ(Field(failed, "status"), "获取失败,请稍后重试");
    EXPECT_EQ(Field(failed, "busy"), "2");
    EXPECT_EQ(Field(failed, "pictures").rfind("(hidden)", 0), 0u);
    EXPECT_EQ(Field(run.states.at("next"), "tab"), "2") << "the screen keeps working";
}

// The account data the downloads tab asked for fails while tab 1 waits for its categories:
// tab 1 still asks for its list and shows it, without the failure's tip.
TEST_F(HomeScreenTest, AnotherRequestsFailureLeavesTab1Waiting)
{
    StartDouble({"--fail", "0x8121", "--delay", "0x8121=1000"});
    // Tab 1 is entered once the login has ended: until then the account data may wait in the
    // worker's follow-up slot, where tab 1's own requests would take its place.
    const ReaderRun run = RunReader("waitmsg 0x3003 30000;key press Right;waitmsg 0x3001 30000;wait 10;state failed;" +
                                        kTab1Ready +
                                        ";wait 10;state tab1;frame other-failure;quit",
                                    40);
    ASSERT_EQ(run.status, 0) << run.errors;
    // Right after the failure: no tip (the busy animation may run on for the categories, or
    // have ended already where the list came first under load).
    ExpectFields(run.states.at("failed"), {{"status", "-"}});
    const std::string tab1 = run.states.at("tab1");
    ExpectFields(tab1, {{"tab", "1"}, {"categories", "13"}, {"pictures", "样例杂志|春季特刊"}, {"status", "-"}, {"busy", "2"}});
    EXPECT_TRUE(FirstCoverDrawn(Frame("other-failure")));
    const std::string log = RequestLog();
    EXPECT_NE(log.find("0x8121 account data"), std::string::npos) << log;
    EXPECT_NE(log.find("0x8101 magazine list"), std::string::npos) << log;
}

TEST_F(HomeScreenTest, UnreachableServiceShowsItsTipAndStopsTheBusyAnimation)
{
    // The failures of the login and of the list may come in any number and order: the wait
    // is for the tip.
    const ReaderRun run = RunReader("key press Right;waitstate status=获取失败,请稍后重试 30000;wait 10;state failed;"
                                    "key press Right;wait 10;state next;quit");
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::string failed = run.states.at("failed");
    EXPECT_EQ(Field(failed, "status"), "获取失败,请稍后重试");
    EXPECT_EQ(Field(failed, "busy"), "2");
    EXPECT_EQ(Field(run.states.at("next"), "tab"), "2");
}

// Enter on a magazine of tab 1 opens the online magazine board with the cover, price and
// size of the chosen issue; a charged one asks before it is queued: cancel asks nothing,
// OK asks for the magazine's flag and queues it.
TEST_F(HomeScreenTest, OnlineBoardShowsTheIssueAndAsksBeforeACharge)
{
    m_paid.clear();  // the charge is asked for
    StartDouble();
    const ReaderRun run = RunReader("key press Right;" + kTab1Ready +
                                    ";key press Down;key press Right;key press Down;key press Enter;"
                                    "waitmsg 0x3014 30000;waitmsg 0x3006 30000;wait 10;state online;frame online;"
                                    "key press Down;key press F1;wait 10;state asked;frame asked;"
                                    "key press F2;wait 10;state cancelled;"
                                    "key press F1;wait 10;key press F1;waitmsg 0x300E 30000;wait 10;state queued;"
                                    "key press F2;waitmsg 0x3011 30000;wait 10;state back;quit");
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::string online = run.states.at("online");
    EXPECT_EQ(Field(online, "children"), "198,5899");
    EXPECT_EQ(Field(online, "magid"), "5001") << "the chosen magazine is the selected issue";
    ExpectFields(online, {{"title", "春季特刊"}, {"price", "2.50元"}, {"size", "1.5M"}, {"cover", "1"}});
    // The cover stands in (105, 14, 110, 147): drawn, not the white page.
    const plat::Surface frame = Frame("online");
    int drawn = 0;
    for (int x = 110; x < 210; x += 4)
        for (int y = 20; y < 150; y += 4)
            drawn += frame.PixelAt(x, y) != 0xFFFFFF;
    EXPECT_GT(drawn, 25 * 33 / 2);
    // The board's own page lies between the list's lines and the cover and beside the cover:
    // white, with nothing of the home screen's background left there.
    int page = 0, total = 0;
    for (const plat::Rect r : {plat::Rect{84, 20, 14, 270}, plat::Rect{226, 14, 14, 150}})
        for (int y = r.y; y < r.Bottom(); ++y)
            for (int x = r.x; x < r.Right(); ++x, ++total)
                page += frame.PixelAt(x, y) == 0xFFFFFF;
    EXPECT_EQ(page, total);

    const std::string asked = run.states.at("asked");
    EXPECT_EQ(Field(asked, "children"), "198,5899,5575");
    EXPECT_EQ(Field(asked, "dialog"), "1");
    EXPECT_EQ(Field(asked, "box").rfind("5575:下载本期需支付2.50元", 0), 0u) << asked;
    const std::string cancelled = run.states.at("cancelled");
    EXPECT_EQ(Field(cancelled, "children"), "198,5899");
    EXPECT_EQ(Field(cancelled, "dialog"), "0");
    EXPECT_EQ(Field(cancelled, "magbusy"), "0") << "cancel asked nothing";
    EXPECT_EQ(Field(run.states.at("queued"), "message"), "已加入下载队列");
    EXPECT_EQ(Field(run.states.at("back"), "state"), "0");
    const std::string log = RequestLog();
    EXPECT_EQ(Count(log, "0x8111 list by id"), 1) << log;
    EXPECT_EQ(Count(log, "0x8129 magazine flag"), 1) << "only the accepted question asks\n" << log;
}

TEST_F(HomeScreenTest, RssGroupsChannelsArticleAndBackAgain)
{
    StartDouble();
    const ReaderRun run = RunReader(
        kRssReady + ";state tab4;frame rss-tab4;" + kOpenChina + ";state channels;frame rss-channels;" +
            // The long article of the first item: its text, then its pictures one by one
            // (one has no address, one is missing on the server).
            kOpenLongArticle + ";state article;frame rss-article;key press Down;wait 10;state page2;"
            "frame rss-article-page2;key press Down;key press Down;key press Down;wait 10;state pictures;"
            "frame rss-article-pictures;key press F2;wait 10;state back1;"
            // An item on the second page of the channel, and back: the channel and that page.
            "key press Down;key press Down;key press Down;key press Down;key press Down;key press Down;"
            "key press Down;key press Down;key press Down;key press Down;key press Down;state row11;"
            "key press Enter;waitmsg 0x301C 30000;wait 10;state short;key press F2;wait 10;state back2;"
            "frame rss-channels-page2;key press F2;wait 10;state home4;quit",
        30);
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::string tab4 = run.states.at("tab4");
    ExpectFields(tab4, {{"tab", "4"}, {"groups", "新闻|科技"}, {"items", "中国|世界"},
                        {"children", "198,7022,5563,5564,1,5001"}});

    const std::string channels = run.states.at("channels");
    ExpectFields(channels, {{"state", "4"}, {"children", "198,5200"}, {"group", "中国"}, {"channellist", "要闻|体育"},
                            {"channel", "0"}, {"items", "12"}, {"scroll", "shown(1..2@1)"}});

    const std::string article = run.states.at("article");
    ExpectFields(article, {{"state", "6"}, {"title", "长文配图"}, {"lines", "16x17"}, {"page", "0"},
                           {"pictures", "loaded,missing,missing,loaded"}, {"pending", "-1"}, {"down", "1"}});
    EXPECT_EQ(Field(run.states.at("page2"), "page"), "1");
    EXPECT_EQ(Field(run.states.at("page2"), "up"), "1");

    const std::string back1 = run.states.at("back1");
    ExpectFields(back1, {{"state", "4"}, {"item", "0"}, {"focusarea", "2"}});
    EXPECT_EQ(Field(run.states.at("row11"), "item"), "11");
    EXPECT_EQ(Field(run.states.at("short"), "title"), "街角咖啡馆开业");
    const std::string back2 = run.states.at("back2");
    ExpectFields(back2, {{"channel", "0"}, {"item", "11"}, {"scroll", "shown(1..2@2)"}});

    const std::string home4 = run.states.at("home4");
    ExpectFields(home4, {{"state", "0"}, {"tab", "4"}, {"children", "198,7022,5563,5564,1,5001"}, {"groups", "新闻|科技"},
                         {"item", "0"}});
}

// Keys pressed while the RSS groups are still being fetched (the double holds every web reply
// back): Down takes the focus into the tab's board while it shows nothing, and when the
// groups come the group list holds the focus, visibly, so that Enter goes on into the entries
// and, once more, opens the first entry's channels.
TEST_F(HomeScreenTest, KeysPressedWhileTheRssGroupsAreFetchedLeaveTheFocusOnTheGroupsWhenTheyCome)
{
    const struct {
        const char* name;
        const char* program;
    } builds[] = {{"pocketpc", QUILLORA_READER}, {"smartphone", QUILLORA_READER_SMARTPHONE}};
    for (const auto& b : builds) {
        SCOPED_TRACE(b.name);
        const std::string f = b.name;
        StartDouble({"--web-delay", "1500"});
        const ReaderRun run = RunReader(
            "waitmsg 0x301C 30000;key press Left;waitstate awaiting=1 30000;key press Down;key press Down;wait 10;"
            "state pending;frame " + f + "-rss-pending;waitmsg 0x301C 30000;wait 10;state arrived;frame " + f +
                "-rss-arrived;key press Enter;wait 10;state entered;key press Enter;waitmsg 0x301C 30000;"
                "waitmsg 0x301C 30000;wait 10;state channels;quit",
            30, b.program);
        ASSERT_EQ(run.status, 0) << run.errors;
        ExpectFields(run.states.at("pending"), {{"awaiting", "1"}, {"groups", "(hidden)"}});
        const std::string arrived = run.states.at("arrived");
        ExpectFields(arrived, {{"awaiting", "0"}, {"groups", "新闻|科技"}, {"focus", "5001/5002"}});
        // The focused group row's highlight, not the grey of a list without the focus.
        EXPECT_GT(CountColour(Frame(f + "-rss-arrived"), 7, 49, 50, 25, plat::Color{132, 188, 255}), 200);
        EXPECT_EQ(Field(run.states.at("entered"), "focus"), "5001/5506") << run.states.at("entered");
        ExpectFields(run.states.at("channels"), {{"state", "4"}, {"group", "中国"}});
        StopDouble();
        ForgetFetched();
    }
}

// Failed fetches: a group whose channel list the server does not have (404), a web server
// that hangs up, and no server at all. Each shows the fetch-failed tip and the screen keeps
// answering the keys.
TEST_F(HomeScreenTest, FailedRssFetchesShowTheirTipAndLeaveTheScreenUsable)
{
    const std::string failedTip = "获取失败,请稍后重试";
    // The channel list's failure shown and its fetch ended: another fetch's failure (the
    // message list's, under the hang-ups) may come first, so no error notice is counted.
    const std::string tipShown = "waitstate status=" + failedTip + " 30000;waitstate loading=0 30000";
    {
        SCOPED_TRACE("404");
        // The second entry (世界, 102) has no channel list on the server.
        StartDouble({"--web-status", "channelList?ClassID=102=404"});
        const ReaderRun run = RunReader(kRssReady + ";key press Down;key press Right;key press Down;key press Enter;" +
                                                    tipShown + ";wait 10;state failed;frame rss-failed;"
                                                    "key press F2;wait 10;state back;quit");
        ASSERT_EQ(run.status, 0) << run.errors;
        const std::string failed = run.states.at("failed");
        ExpectFields(failed, {{"state", "4"}, {"status", failedTip}, {"loading", "0"}, {"fetching", "0"}});
        EXPECT_EQ(Field(run.states.at("back"), "state"), "0");
        EXPECT_EQ(Field(run.states.at("back"), "tab"), "4");
        StopDouble();
    }
    {
        SCOPED_TRACE("hang-up");
        m_endpoints.clear();
        // The groups are on the device now; the group's channel list is always asked for.
        StartDouble({"--web-hangup", "10"});
        const ReaderRun run = RunReader("key press Left;wait 10;key press Down;key press Right;key press Enter;" +
                                        tipShown + ";wait 10;state failed;key press F2;wait 10;state back;quit");
        ASSERT_EQ(run.status, 0) << run.errors;
        const std::string failed = run.states.at("failed");
        ExpectFields(failed, {{"state", "4"}, {"loading", "0"}, {"status", failedTip}});
        EXPECT_EQ(Field(run.states.at("back"), "state"), "0");
        StopDouble();
    }
    {
        SCOPED_TRACE("unreachable");
        m_endpoints.clear();
        m_gateway.clear();
        fs::remove_all(m_prog / "rss");
        // The login and then the groups fail; the worker may try them more than once, and the
        // tab may ask again: the wait is for the tip, not for a number of failures.
        const ReaderRun run = RunReader("key press Left;waitstate status=" + failedTip + " 30000;wait 10;"
                                        "state failed;key press Right;wait 10;state next;quit", 40);
        ASSERT_EQ(run.status, 0) << run.errors;
        EXPECT_EQ(Field(run.states.at("failed"), "awaiting"), "0");
        EXPECT_EQ(Field(run.states.at("failed"), "status"), failedTip);
        EXPECT_EQ(Field(run.states.at("next"), "tab"), "0");
    }
}

// The Smartphone reader runs the same road by keys alone: soft keys open and leave.
TEST_F(HomeScreenTest, SmartphoneReaderRunsTheRssRoadByKeys)
{
    StartDouble();
    const ReaderRun run = RunReader(
        kRssReady + ";state tab4;" + kOpenChina +
            ";state channels;key press Right;key press F1;waitmsg 0x301C 30000;wait 10;state article;"
            "frame sp-rss-article;key press Down;wait 10;state page2;key press F2;wait 10;state back1;"
            "key press F2;wait 10;state home4;quit",
        30, QUILLORA_READER_SMARTPHONE);
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(Field(run.states.at("tab4"), "groups"), "新闻|科技");
    EXPECT_EQ(Field(run.states.at("channels"), "items"), "12");
    EXPECT_EQ(Field(run.states.at("article"), "state"), "6");
    EXPECT_EQ(Field(run.states.at("article"), "title"), "长文配图");
    EXPECT_EQ(Field(run.states.at("page2"), "page"), "1");
    EXPECT_EQ(Field(run.states.at("back1"), "state"), "4");
    EXPECT_EQ(Field(run.states.at("back1"), "item"), "0");
    EXPECT_EQ(Field(run.states.at("home4"), "state"), "0");
    EXPECT_EQ(Field(run.states.at("home4"), "tab"), "4");
}

// Pixels of the message text's colour in the viewer's text area: a drawn message has them.
int MessageTextPixels(const plat::Surface& frame)
{
    int n = 0;
    for (int x = 10; x < 220; ++x)
        for (int y = 10; y < 40; ++y) {
            const plat::Color c = frame.ColorAt(x, y);
            n += c.r < 140 && c.g < 150 && c.b > 90 && c.b < 200 && c.b > c.r + 20;
        }
    return n;
}

// Every entry the double lists under its groups opens: its channel list, both of its
// channels' items and an article of each, in plain text (no markup shows).
TEST_F(HomeScreenTest, EveryRssEntryOfTheDoubleOpensItsChannelsAndArticles)
{
    const struct {
        const char* entry;
        const char* frame;
        const char* keys;  // from the tab into the entry, opened
        const char* channels;
        // Per channel: the item row opened, its title and the start of its text.
        const char* firstKeys;
        const char* firstTitle;
        const char* firstText;
        const char* secondTitle;
        const char* secondText;
    } entries[] = {
        // 要闻's second item is the short article of the sample pages (with its picture).
        {"中国", "china", "key press Down;key press Right;key press Enter", "要闻|体育",
         "key press Right;key press Down;key press Enter;waitmsg 0x301C 30000;waitmsg 0x301C 30000", "街角咖啡馆开业",
         "街角新开了一家咖啡馆，今天开始营业。", "体育快讯1", "中国体育第1条"},
        {"世界", "world", "key press Down;key press Right;key press Down;key press Enter", "国际|财经",
         "key press Right;key press Enter;waitmsg 0x301C 30000", "国际快讯1", "世界国际第1条", "财经快讯1",
         "世界财经第1条"},
        {"手机", "phones", "key press Down;key press Down;key press Right;key press Enter", "新机|评测",
         "key press Right;key press Enter;waitmsg 0x301C 30000", "新机快讯1", "手机新机第1条", "评测快讯1",
         "手机评测第1条"},
    };
    StartDouble();
    for (const auto& e : entries) {
        SCOPED_TRACE(e.entry);
        const std::string name = std::string("rss-") + e.frame;
        const ReaderRun run = RunReader(
            kRssReady + ";" + e.keys + ";waitmsg 0x301C 30000;waitmsg 0x301C 30000;wait 10;state channels;" + e.firstKeys +
                ";wait 10;state first;frame " + name + "-first;key press F2;wait 10;key press Left;key press Down;"
                "waitmsg 0x301C 30000;wait 10;state channel2;key press Right;key press Enter;waitmsg 0x301C 30000;wait 10;"
                "state second;frame " + name + "-second;quit",
            30);
        ASSERT_EQ(run.status, 0) << run.errors;
        // The next run fetches the messages and the groups again, as the first did.
        fs::remove_all(m_prog / "system");
        fs::remove_all(m_prog / "rss");
        const std::string channels = run.states.at("channels");
        ExpectFields(channels, {{"state", "4"}, {"group", e.entry}, {"channellist", e.channels}, {"channel", "0"}});
        EXPECT_NE(Field(channels, "items"), "0") << channels;
        ExpectFields(run.states.at("channel2"), {{"state", "4"}, {"channel", "1"}, {"items", "3"}});
        for (const auto& [label, title, text] : {std::tuple{"first", e.firstTitle, e.firstText},
                                                 std::tuple{"second", e.secondTitle, e.secondText}}) {
            const std::string article = run.states.at(label);
            EXPECT_EQ(Field(article, "state"), "6") << article;
            EXPECT_EQ(Field(article, "loading"), "0") << article;
            EXPECT_EQ(Between(article, "title", "none"), title) << article;
            EXPECT_EQ(Field(article, "text").rfind(text, 0), 0u) << article;
            EXPECT_EQ(Field(article, "text").find('<'), std::string::npos) << "no markup shows\n" << article;
        }
    }
    const std::string log = RequestLog();
    EXPECT_EQ(Count(log, "web 404"), 0) << log;
}

const std::string kMessagesShown = "waitmsg 0x301C 30000;wait 10";
const std::string kFailedTip = "获取失败,请稍后重试";

TEST_F(HomeScreenTest, SystemMessageOpensFromTheListAndComesBackToItsRow)
{
    StartDouble();
    // Into the board, over to the message list, the second message, and back with F2.
    const ReaderRun run = RunReader(kMessagesShown + ";state list;frame messages;key press Enter;key press Right;"
                                    "key press Down;state row1;key press Enter;" + kMessagesShown +
                                    ";state message;frame message;key press F2;wait 10;state back;frame back;quit");
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::string list = run.states.at("list");
    EXPECT_EQ(Field(list, "menurow"), "0");
    EXPECT_EQ(Between(list, "messages", "msgrow"), "欢迎使用|新刊上市");
    EXPECT_EQ(Field(list, "msgrow"), "0");
    EXPECT_EQ(Field(list, "msgscroll"), "hidden");
    EXPECT_EQ(Field(run.states.at("row1"), "focus"), "7000/5506");
    EXPECT_EQ(Field(run.states.at("row1"), "msgrow"), "1");

    const std::string message = run.states.at("message");
    EXPECT_EQ(Field(message, "state"), "6");
    EXPECT_EQ(Field(message, "children"), "198,5200") << "the home screen and its menu bar make way";
    EXPECT_EQ(Field(message, "loading"), "0");
    EXPECT_EQ(Field(message, "pages"), "1");
    EXPECT_EQ(Between(message, "title", "none"), "新刊上市");
    EXPECT_GT(MessageTextPixels(Frame("message")), 30);

    const std::string back = run.states.at("back");
    ExpectFields(back, {{"state", "0"}, {"children", "198,7022,5563,5564,1,7000"}, {"activetab", "0"}});
    EXPECT_EQ(Field(back, "focus"), "7000/5506") << "the message list has the focus back";
    EXPECT_EQ(Field(back, "msgrow"), "1") << "the row of the message read";
    EXPECT_EQ(Between(back, "messages", "msgrow"), "欢迎使用|新刊上市");

    const std::string log = RequestLog();
    EXPECT_NE(log.find("web 200 MSGLIST\n"), std::string::npos) << log;
    EXPECT_NE(log.find("web 200 MSGCONTENT?ID=5002\n"), std::string::npos) << log;
}

// A system message read past the minute: the viewer's clock shows the new time.
TEST_F(HomeScreenTest, TheClockRunsOnOverASystemMessage)
{
    StartDouble();
    const ReaderRun run = RunReader(kMessagesShown + ";key press Enter;key press Right;key press Enter;" +
                                    kMessagesShown + ";frame message-now;wait 61000;frame message-later;quit");
    ASSERT_EQ(run.status, 0) << run.errors;
    const plat::Surface now = Frame("message-now"), later = Frame("message-later");
    int changed = 0;
    for (int x = 100; x < 150; ++x)
        for (int y = 300; y < 318; ++y)
            changed += !(now.ColorAt(x, y) == later.ColorAt(x, y));
    EXPECT_GT(changed, 10) << "the clock stood still";
}

// The status box of a full-screen board (a failed fetch): its light grey fill.
int StatusBoxPixels(const plat::Surface& frame)
{
    int n = 0;
    for (int x = 68; x < 229; ++x)
        for (int y = 265; y < 290; ++y)
            n += frame.ColorAt(x, y) == plat::Color{239, 239, 239};
    return n;
}

// The viewer stays empty but says the fetch failed, and still goes back.
TEST_F(HomeScreenTest, FailedMessageFetchLeavesAnEmptyViewerThatStillGoesBack)
{
    StartDouble({"--web-status", "MSGCONTENT?ID=5002=404"});
    const ReaderRun run = RunReader(kMessagesShown + ";key press Enter;key press Right;key press Down;key press Enter;"
                                    "waitmsg 0x3001 30000;wait 10;state failed;frame failed;key press Down;wait 10;"
                                    "state paged;key press F2;wait 10;state back;quit");
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::string failed = run.states.at("failed");
    EXPECT_EQ(Field(failed, "state"), "6");
    const std::string viewer = failed.substr(failed.find("| article "));
    EXPECT_EQ(Field(viewer, "fetching"), "0") << "the viewer's busy indicator stopped";
    EXPECT_EQ(Field(viewer, "loading"), "0");
    EXPECT_EQ(Field(viewer, "pages"), "0") << "no message is made up";
    EXPECT_EQ(Field(viewer, "status"), kFailedTip) << "the reader is told the fetch failed";
    EXPECT_EQ(Field(viewer, "down"), "0");
    const plat::Surface frame = Frame("failed");
    EXPECT_EQ(MessageTextPixels(frame), 0);
    EXPECT_GT(StatusBoxPixels(frame), 161 * 25 / 2) << "the tip stands in its box";
    // Keys on the empty viewer change nothing.
    const std::string paged = run.states.at("paged");
    EXPECT_EQ(Field(paged, "state"), "6");
    EXPECT_EQ(Field(paged, "status"), kFailedTip);
    const std::string back = run.states.at("back");
    EXPECT_EQ(Field(back, "state"), "0");
    EXPECT_EQ(Field(back, "msgrow"), "1");
    EXPECT_NE(RequestLog().find("web 404 MSGCONTENT?ID=5002\n"), std::string::npos);
}

// The list's fetch fails: the tip shows, no rows are invented, and the tabs still switch.
TEST_F(HomeScreenTest, FailedMessageListShowsItsTipAndTheScreenKeepsWorking)
{
    const struct {
        const char* name;
        bool withDouble;
        std::vector<std::string> flags;
        std::string wait;
    } cases[] = {
        {"not found", true, {"--web-status", "MSGLIST=404"}, "waitmsg 0x3001 30000"},
        {"hang-up", true, {"--web-hangup", "1"}, "waitmsg 0x3001 30000"},
        {"unreachable", false, {}, "waitmsg 0x3001 30000;waitmsg 0x3001 30000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.withDouble)
            StartDouble(c.flags);
        const ReaderRun run = RunReader(c.wait + ";wait 10;state failed;key press Right;wait 10;state next;quit");
        StopDouble();
        m_endpoints.clear();
        m_gateway.clear();
        ASSERT_EQ(run.status, 0) << run.errors;
        const std::string failed = run.states.at("failed");
        ExpectFields(failed, {{"menurow", "0"}, {"messages", "(hidden)"}, {"msgstatus", kFailedTip}});
        EXPECT_EQ(Field(failed, "busy"), "2") << "the busy animation stopped";
        EXPECT_EQ(Field(run.states.at("next"), "tab"), "1") << "the screen keeps working";
    }
}

// The wanted flag of each page (in page-table order) of a page-state file, "" without one.
std::string WantedFlags(const fs::path& ini)
{
    const std::string bytes = ReadAll(ini);
    std::string flags;
    for (size_t at = 6; at + 6 <= bytes.size(); at += 6)
        flags += bytes[at + 4] ? '1' : '0';
    return flags;
}

// To the online board of the second magazine of tab 1 (5001, the read-now action under the
// cursor). A later run finds the list's replies kept: one list message fewer, and the board
// is built from them at once.
std::string ToOnlineBoard(bool cached = false)
{
    return "key press Right;" + (cached ? std::string("waitmsg 0x3011 30000;waitmsg 0x3011 30000") : kTab1Ready) +
           ";key press Down;key press Right;key press Down;key press Enter;" +
           (cached ? "waitstate magid=5001 30000;waitstate cover=1 30000;wait 10;"
                   : "waitmsg 0x3014 30000;waitmsg 0x3006 30000;wait 10;");
}

// Preview fetches the issue's header and opens the customisation board; the board left with
// the right soft key while the question is up writes the article unchecked as not wanted, the
// edition byte with it. Opened again it shows that choice, and the background download of the
// queued issue skips that article's page.
TEST_F(HomeScreenTest, PreviewCustomisesWhatTheBackgroundDownloadFetches)
{
    m_paid.clear();  // the download asks for the charge
    StartDouble();
    const fs::path mag = m_prog / "10001" / "mag";
    ReaderRun run = RunReader(ToOnlineBoard() +
                              "key press Up;key press F1;waitmsg 0x301A 30000;wait 10;state custom;frame custom;"
                              "key press Down;key press Enter;key press F1;wait 10;state confirm;frame confirm;"
                              "key press F2;wait 10;state left;quit");
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::string custom = run.states.at("custom");
    ExpectFields(custom, {{"state", "5"}, {"children", "198,7100"}, {"custom", "state2,edition1,sections2,confirm0"},
                          {"customrows", "+城市的春天|+新线路开通"}});
    EXPECT_EQ(Field(run.states.at("confirm"), "customrows"), "+城市的春天|-新线路开通");
    EXPECT_EQ(Field(run.states.at("confirm"), "custom"), "state2,edition1,sections2,confirm1");
    EXPECT_EQ(Field(run.states.at("left"), "state"), "1");
    EXPECT_EQ(Field(run.states.at("left"), "children"), "198,5899");
    // The issues of the class, each cut from the issue text as year and month (the double's
    // editions of a class carry no issue name).
    EXPECT_EQ(Field(run.states.at("left"), "issues").substr(0, std::string("26年12月|").size()), "26年12月|");
    EXPECT_EQ(ReadAll(mag / "5001.dat"), std::string(1, '\0'));
    EXPECT_EQ(WantedFlags(mag / "5001.ini"), "11101") << "page 4 holds the unchecked article";
    // The customisation board's frame: its title and the checked article rows, in colour.
    const plat::Surface frame = Frame("custom");
    int dark = 0;
    for (int x = 40; x < 190; ++x)
        for (int y = 95; y < 145; ++y)
            dark += frame.ColorAt(x, y).r < 100;
    EXPECT_GT(dark, 30) << "the article titles are drawn";

    run = RunReader(ToOnlineBoard(true) +
                    "key press Up;key press F1;wait 10;state custom;"
                    "key press F1;wait 10;key press F1;wait 10;state back;"
                    "key press Down;key press Down;key press F1;wait 10;key press F1;"
                    "waitmsg 0x300E 30000;waitmsg 0x300B 30000;wait 10;state done;quit");
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(Field(run.states.at("custom"), "state"), "5") << "the issue is here: no fetch";
    EXPECT_EQ(Field(run.states.at("custom"), "customrows"), "+城市的春天|-新线路开通");
    EXPECT_EQ(Field(run.states.at("back"), "state"), "1");
    EXPECT_EQ(Field(run.states.at("back"), "children"), "198,5899");
    EXPECT_EQ(Field(run.states.at("done"), "message"), "已加入下载队列");
    EXPECT_EQ(ReadAll(mag / "5001.dat"), std::string(1, '\0'));
    EXPECT_EQ(WantedFlags(mag / "5001.ini"), "11101");
    const std::string log = RequestLog();
    EXPECT_EQ(Count(log, "0x8221 magazine header"), 1) << log;
    EXPECT_EQ(Count(log, "0x8207 pages magazine=5001 pages=4"), 0) << log;
    EXPECT_EQ(Count(log, "0x8207 pages magazine=5001 pages=3"), 1) << log;
    EXPECT_EQ(Count(log, "0x8207 pages magazine=5001 pages=5"), 1) << log;
}

}  // namespace
