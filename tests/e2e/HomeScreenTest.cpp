// The home screen of the built Pocket PC reader, driven by keys and pen through the headless
// script against the service double program (as the run command starts them): what the
// state step prints, the double's request log, the frames and the exit status.
#include "HomeRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace e2e;

using HomeScreenTest = HomeRunTest;

// Waits for the list of tab 1: its categories, the magazine list and the prices after the covers.
const std::string kTab1Ready = "waitmsg 0x3011 8000;waitmsg 0x3011 8000;waitmsg 0x3011 8000";

TEST_F(HomeScreenTest, StoredLoginShowsTheHomeScreenAndItsClockFollowsTime)
{
    StartDouble();
    const ReaderRun run = RunReader("state home;frame home;wait 60000;state later;quit");
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::string home = run.states.at("home");
    EXPECT_EQ(Field(home, "screen"), "main");
    // Background, menu bar, both corner buttons, the tab bar and the downloads board.
    EXPECT_EQ(Field(home, "children"), "198,7022,5563,5564,1,7000");
    EXPECT_EQ(Field(home, "focus"), "1/4001");
    EXPECT_EQ(Field(home, "tab"), "0");
    EXPECT_EQ(Field(home, "menu"), "closed");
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
    EXPECT_EQ(Field(tab1, "pictures"), "样例杂志|春季特刊");
    EXPECT_EQ(Field(tab1, "details1"), "期号:第12期|2026年05月|价格:0.0|大小:300K");
    EXPECT_EQ(Field(tab1, "details2"), "期号:第12期|2026年05月|价格:2.5|大小:1.5M");
    EXPECT_EQ(Field(tab1, "busy"), "2");
    // Six magazines: the bar steps through the five pairs.
    EXPECT_EQ(Field(tab1, "scroll"), "shown(1..5@1)");

    // The first cover is the magazine's list picture (the double's first is striped in a
    // red), not the no-picture skin.
    const plat::Surface frame = Frame("tab1");
    int red = 0;
    for (int x = 90; x < 126; ++x)
        for (int y = 80; y < 120; ++y) {
            const plat::Color c = frame.ColorAt(x, y);
            red += c.r > 150 && c.g < 130 && c.b < 110;
        }
    EXPECT_GT(red, 36 * 40 / 8);

    EXPECT_EQ(Field(run.states.at("row1"), "row"), "1");
    EXPECT_EQ(Field(run.states.at("row1"), "first"), "0");
    EXPECT_EQ(Field(run.states.at("stepped"), "first"), "1");
    EXPECT_EQ(Field(run.states.at("stepped"), "pictures"), "春季特刊|未完");
    // Up from the second pair: to the first cover, back one pair, then wrapped to the last.
    EXPECT_EQ(Field(run.states.at("up2"), "first"), "0");
    EXPECT_EQ(Field(run.states.at("up2"), "focus"), "5001/5505") << "Up on the first cover stays in the list";
    EXPECT_EQ(Field(run.states.at("back"), "first"), "4");
    EXPECT_EQ(Field(run.states.at("back"), "row"), "1");
    EXPECT_EQ(Field(run.states.at("back"), "details2"), "期号:第12期|2026年05月|价格:3.5|大小:800K");

    const std::string category = run.states.at("category");
    EXPECT_EQ(Field(category, "category"), "1");
    EXPECT_EQ(Field(category, "pictures").rfind("(hidden)", 0), 0u);
    EXPECT_EQ(Field(category, "items"), "32");  // forty entries, the first 32 shown
    EXPECT_EQ(Field(category, "scroll"), "shown(1..4@1)");
    EXPECT_EQ(Field(run.states.at("page2"), "item"), "10");
    EXPECT_EQ(Field(run.states.at("page2"), "page"), "2");
    EXPECT_EQ(Field(run.states.at("page2"), "scroll"), "shown(1..4@2)");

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
    EXPECT_EQ(Field(last, "tab"), "4");
    EXPECT_EQ(Field(last, "activetab"), "4");
    EXPECT_EQ(Field(last, "focus"), "1/4005");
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
    EXPECT_EQ(Field(open, "menu"), "open");
    EXPECT_EQ(Field(open, "modal"), "1");
    EXPECT_EQ(Field(open, "focus"), "7021");
    EXPECT_EQ(Field(run.states.at("offline"), "online"), "3");
    EXPECT_EQ(Field(run.states.at("offline"), "status"), "已转为离线状态");
    EXPECT_EQ(Field(run.states.at("offline"), "menu"), "closed");
    EXPECT_EQ(Field(run.states.at("online"), "online"), "1");
    EXPECT_EQ(Field(run.states.at("online"), "status"), "已转为在线状态");
    const std::string tapped = run.states.at("tapped");
    EXPECT_EQ(Field(tapped, "menu"), "closed");
    EXPECT_EQ(Field(tapped, "modal"), "0");
    EXPECT_EQ(Field(tapped, "online"), "1") << "the tap chose nothing";
    EXPECT_EQ(Field(tapped, "children"), "198,7022,5563,5564,1,5001");
    // The right soft key with the menu open only closes it: no question to quit.
    const std::string closed = run.states.at("closed");
    EXPECT_EQ(Field(closed, "menu"), "closed");
    EXPECT_EQ(Field(closed, "dialog"), "0");
    EXPECT_EQ(Field(closed, "modal"), "0");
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
                                    "wait 10;state online;key press F2;waitmsg 0x3011 8000;wait 10;state back;quit");
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::string online = run.states.at("online");
    EXPECT_EQ(Field(online, "state"), "1");
    EXPECT_EQ(Field(online, "children"), "198,5899");
    EXPECT_EQ(Field(online, "listvalue"), "1");  // the second magazine of the list
    EXPECT_EQ(Field(online, "rowid"), "5001");
    const std::string back = run.states.at("back");
    EXPECT_EQ(Field(back, "state"), "0");
    EXPECT_EQ(Field(back, "activetab"), "1");
    EXPECT_EQ(Field(back, "children"), "198,7022,5563,5564,1,5001");
    EXPECT_EQ(Field(back, "first"), Field(run.states.at("before"), "first"));
    EXPECT_EQ(Field(back, "row"), "1");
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
    EXPECT_EQ(Field(cancelled, "dialog"), "0");
    EXPECT_EQ(Field(cancelled, "modal"), "0");
    EXPECT_EQ(Field(cancelled, "children"), "198,7022,5563,5564,1,7000");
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
    EXPECT_EQ(Field(back, "tab"), "1");
    EXPECT_EQ(Field(back, "first"), Field(before, "first"));
    EXPECT_EQ(Field(back, "row"), Field(before, "row"));
    EXPECT_EQ(Field(back, "pictures"), Field(before, "pictures"));
    EXPECT_EQ(Field(before, "first"), "1");
}

TEST_F(HomeScreenTest, FailedListRequestShowsItsTipAndStopsTheBusyAnimation)
{
    StartDouble({"--fail", "0x8101"});
    const ReaderRun run = RunReader("key press Right;waitmsg 0x3011 8000;waitmsg 0x3001 8000;wait 10;state failed;"
                              "key press Right;wait 10;state next;quit");
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::string failed = run.states.at("failed");
    EXPECT_EQ(Field(failed, "status"), "获取失败,请稍后重试");
    EXPECT_EQ(Field(failed, "busy"), "2");
    EXPECT_EQ(Field(failed, "pictures").rfind("(hidden)", 0), 0u);
    EXPECT_EQ(Field(run.states.at("next"), "tab"), "2") << "the screen keeps working";
}

TEST_F(HomeScreenTest, UnreachableServiceShowsItsTipAndStopsTheBusyAnimation)
{
    const ReaderRun run = RunReader("key press Right;waitmsg 0x3001 8000;waitmsg 0x3001 8000;wait 10;state failed;key press Right;wait 10;"
                              "state next;quit");
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::string failed = run.states.at("failed");
    EXPECT_EQ(Field(failed, "status"), "获取失败,请稍后重试");
    EXPECT_EQ(Field(failed, "busy"), "2");
    EXPECT_EQ(Field(run.states.at("next"), "tab"), "2");
}

}  // namespace
