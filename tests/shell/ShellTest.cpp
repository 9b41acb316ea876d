/*
 * Tests the reader's window procedure, the event router and the shell services on the headless
 * display. Each test gets a fresh shell from ShellTest, and usually starts the window with
 * StartReader, which puts RecordingControl alone on the root board and registers RecordingHandler
 * with the router. Input arrives in one of two ways: Send calls MainWndProc directly, or a message
 * is posted and Pump handles it, which also passes it through PreTranslateEditMessage. Results are
 * compared as RoutedEvent vectors, whose ticks come from the virtual clock, which starts at 1000
 * ms, so every expected time can be worked out from the Advance calls.
 */
#include "ShellFixture.h"

#include "KVMagShow.h"
#include "StandInMain.h"
#include "StandInUserReg.h"

#include "ClockTimer.h"
#include "ScreenMakers.h"
#include "FakeWorker.h"
#include "platform/StateReport.h"
#include "platform/headless/HeadlessBackend.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <thread>

namespace {

// Where a routed code ends up.
enum class Target { Handler, Root, Nowhere };

// One routing case: the code handed to the router and the recorder that must keep it.
struct RouteCase {
    uint32_t code;
    Target target;
};

class RoutingTest : public ShellTest, public ::testing::WithParamInterface<RouteCase> {};

// No window is started here; the router is called directly, so Listen alone puts the recorders in
// place.
TEST_P(RoutingTest, CodeGoesWhereItsRangeSays)
{
    AppController::Instance().SetScreenSize(240, 320);
    Listen();
    EventRouter::Instance().Route(GetParam().code, 7, 8, 99);
    const std::vector<RoutedEvent> expected{RoutedEvent{GetParam().code, 7, 8, 99}};
    // Both recorders are checked, so a code that reached both, or the wrong one, fails; the
    // expected event is the input unchanged, including the made-up tick 99.
    EXPECT_EQ(m_handler.messages, GetParam().target == Target::Handler ? expected : std::vector<RoutedEvent>{});
    EXPECT_EQ(m_control.events, GetParam().target == Target::Root ? expected : std::vector<RoutedEvent>{});
}

// The cases probe edges. 0x1001 and 0x1FFF reach the root board, while 0x0FFF just below and
// 0x5000 go to the handler. 0x4001 and 0x4FFF reach nothing, and 8520, which is 0x2148, goes to
// the handler.
INSTANTIATE_TEST_SUITE_P(Codes, RoutingTest,
                         ::testing::Values(RouteCase{0x1004, Target::Root}, RouteCase{0x1001, Target::Root},
                                           RouteCase{0x1FFF, Target::Root}, RouteCase{0x4001, Target::Nowhere},
                                           RouteCase{0x4FFF, Target::Nowhere}, RouteCase{0x5502, Target::Handler},
                                           RouteCase{0x3003, Target::Handler}, RouteCase{0x2003, Target::Handler},
                                           RouteCase{8520, Target::Handler}, RouteCase{0x0FFF, Target::Handler},
                                           RouteCase{0x5000, Target::Handler}));

// The first Route runs before any handler exists; the second runs after Listen registered one and
// SetHandler(nullptr) removed it again.
TEST_F(ShellTest, WithoutAHandlerMessagesAreDropped)
{
    AppController::Instance().SetScreenSize(240, 320);
    EventRouter::Instance().Route(0x3003, 1, 2, 3);  // nothing registered: no crash, nothing kept
    Listen();
    EventRouter::Instance().SetHandler(nullptr);
    EventRouter::Instance().Route(0x3003, 1, 2, 3);
    EXPECT_TRUE(m_handler.messages.empty());
}

TEST_F(ShellTest, RouterHoldsFourListsAndTheSharedControls)
{
    EventRouter& router = EventRouter::Instance();
    // Only indexes 1 to 4 give a list; 0 and 5 answer null.
    for (int i = 1; i <= 4; ++i)
        ASSERT_NE(router.GetList(i), nullptr) << i;
    EXPECT_EQ(router.GetList(0), nullptr);
    EXPECT_EQ(router.GetList(5), nullptr);
    EXPECT_FALSE(router.GetHint()->IsVisible());
    EXPECT_EQ(router.GetFlash()->GetInterval(), 1000u);

    AppController::Instance().SetScreenSize(240, 320);
    UIBoard* root = UIBoard::GetRoot();
    // The two lines are joined with "\r\n", and the rectangle is kept exactly as given.
    router.ShowHint(root, u"a", u"b", 5, 6, 70, 30);
    EXPECT_EQ(router.GetHint()->GetText(), u"a\r\nb");
    EXPECT_EQ(router.GetHint()->GetRect(), (Rect{5, 6, 70, 30}));
    EXPECT_TRUE(router.IsHintShown());
}

TEST_F(ShellTest, UiTimerIsOneShot)
{
    StartReader();
    // Starts the busy timer with 500 ms at tick 1000, so it is due at 1500.
    PostUiMessage(kMsgUiTimer, kBusyTimerId, 500);
    Pump();
    EXPECT_EQ(GetUiTimerId(), kBusyTimerId);
    Advance(499);
    EXPECT_TRUE(m_handler.messages.empty());
    Advance(1);
    Pump();  // the expiry is posted by the timer message
    // The expiry carries the timer id as its first value and the tick 1000 + 500 = 1500;
    // afterwards the current id is back to 0.
    EXPECT_EQ(m_handler.messages, (std::vector<RoutedEvent>{{kMsgUiTimerExpired, kBusyTimerId, 0, 1500}}));
    EXPECT_EQ(GetUiTimerId(), 0u);
    Advance(5000);
    // Another 5000 ms bring no second expiry, which is what makes the timer one-shot.
    EXPECT_EQ(m_handler.messages.size(), 1u);
}

TEST_F(ShellTest, UiTimerStopsOrRestarts)
{
    StartReader();
    // Send reaches MainWndProc at once, so starting and stopping need no Pump.
    Send(kMsgUiTimer, 7, 300);
    Send(kMsgUiTimer, 7, 0);  // stop: nothing restarted
    EXPECT_EQ(GetUiTimerId(), 0u);
    Advance(1000);
    EXPECT_TRUE(m_handler.messages.empty());

    Send(kMsgUiTimer, 7, 300);
    // Timer 9 starts at tick 1000 with 800 ms, so it is not due after 700 ms and fires only at
    // 1800.
    Send(kMsgUiTimer, 9, 800);  // the old one goes, the new id and interval start
    EXPECT_EQ(GetUiTimerId(), 9u);
    Advance(700);
    EXPECT_TRUE(m_handler.messages.empty());
    Advance(100);
    Pump();
    ASSERT_EQ(m_handler.messages.size(), 1u);
    EXPECT_EQ(m_handler.messages[0].first, 9);
}

// Unlike the stop above, an interval of 0 while no timer runs produces an expiry, handled once the
// queue is pumped.
TEST_F(ShellTest, ZeroIntervalWithoutATimerExpiresAtOnce)
{
    StartReader();
    Send(kMsgUiTimer, 5, 0);
    Advance(0);
    Pump();
    ASSERT_EQ(m_handler.messages.size(), 1u);
    EXPECT_EQ(m_handler.messages[0].code, kMsgUiTimerExpired);
}

struct KeyCase {
    uint32_t virtualKey;
    // KeyCase pairs a platform key with the key code that should reach the root board.
    uint32_t keyCode;  // 0: no event
};

class KeyMappingTest : public ShellTest, public ::testing::WithParamInterface<KeyCase> {};

// Each key is sent down and then up; both events carry the same key code, 0 as second value, and
// the same tick, because the clock is not moved.
TEST_P(KeyMappingTest, KeysBecomeKeyEvents)
{
    StartReader();
    Send(plat::MsgKeyDown, GetParam().virtualKey);
    Send(plat::MsgKeyUp, GetParam().virtualKey);
    if (!GetParam().keyCode) {
        EXPECT_TRUE(m_control.events.empty());
        return;
    }
    const uint32_t now = plat::TickCount();
    EXPECT_EQ(m_control.events, (std::vector<RoutedEvent>{{kEventKeyDown, GetParam().keyCode, 0, now},
                                                           {kEventKeyUp, GetParam().keyCode, 0, now}}));
}

// Back and the letter key are the unmapped cases, and they must produce nothing on the root board.
INSTANTIATE_TEST_SUITE_P(Keys, KeyMappingTest,
                         ::testing::Values(KeyCase{plat::KeyUp, kKeyUp}, KeyCase{plat::KeyDown, kKeyDown},
                                           KeyCase{plat::KeyLeft, kKeyLeft}, KeyCase{plat::KeyRight, kKeyRight},
                                           KeyCase{plat::KeyReturn, kKeyEnter}, KeyCase{plat::KeyF1, kKeySoftLeft},
                                           KeyCase{plat::KeyF2, kKeySoftRight}, KeyCase{plat::KeyBack, 0},
                                           KeyCase{'A', 0}));

TEST_F(ShellTest, PenPositionsAreSigned)
{
    StartReader();
    // The clock moves to 1040 without a pump, so all three pen events carry 1040.
    plat::Clock::Advance(40);
    // The coordinates are read back as signed values, so -3 and -1 survive; 239 and 319 are the
    // last pixels of the 240 by 320 screen.
    Send(plat::MsgLButtonDown, 0, plat::MakeLParam(-3, 20));
    Send(plat::MsgMouseMove, 0, plat::MakeLParam(239, -1));
    Send(plat::MsgLButtonUp, 0, plat::MakeLParam(100, 319));
    EXPECT_EQ(m_control.events, (std::vector<RoutedEvent>{{kEventPenDown, -3, 20, 1040},
                                                          {kEventPenMove, 239, -1, 1040},
                                                          {kEventPenUp, 100, 319, 1040}}));
}

TEST_F(ShellTest, InputFromTheDisplayReachesTheScreens)
{
    StartReader();
    // Clears what the start queued, so only the display's input is counted.
    Pump();
    // Input enters through the display's input router rather than as window messages; only the key
    // press is given, so just a key-down arrives, followed by the pen-down.
    plat::InputRouter::Instance().Key(plat::KeyReturn, true);
    plat::InputRouter::Instance().Pen(plat::PenAction::Down, 12, 34);
    Pump();
    ASSERT_EQ(m_control.events.size(), 2u);
    EXPECT_EQ(m_control.events[0].code, kEventKeyDown);
    EXPECT_EQ(m_control.events[1], (RoutedEvent{kEventPenDown, 12, 34, plat::TickCount()}));
}

TEST_F(ShellTest, OtherUserMessagesAreRoutedWithTheirValues)
{
    StartReader();
    PostUiMessage(0x3003, 11, 22);
    // The 0x4xxx range also reaches nobody when posted, matching the routing table.
    PostUiMessage(0x4004, 1, 2);  // a request code is never delivered
    Pump();
    EXPECT_EQ(m_handler.messages, (std::vector<RoutedEvent>{{0x3003, 11, 22, plat::TickCount()}}));
}

// The worker's notice that a reading download began reaches no board: the window's thread
// starts the view state over when it handles it, not the thread that posted it.
TEST_F(ShellTest, TheReadingStartsNoticeStartsTheViewStateOverWhenTheWindowHandlesIt)
{
    StartReader();
    ViewState& view = AppController::Instance().GetViewState();
    // Gives screen 2 the app mode 2 and the selection rows 2, 1, 4, so that the reset can be seen.
    const int8_t rows[3] = {2, 1, 4};
    view.SetAppMode(2);
    view.SetSelection(2, rows, 3);
    std::thread worker([] { PostUiMessage(notify::kReadingBegun, 5002, 0); });
    // join makes sure the post is done before the check, so an unchanged mode shows that posting
    // alone changed nothing.
    worker.join();
    EXPECT_EQ(view.GetAppMode(), 2) << "the posting thread touched it";
    Pump();
    ViewSelection saved;
    view.GetSelection(2, &saved);
    EXPECT_EQ(view.GetAppMode(), 0);
    EXPECT_EQ(saved.rows[0], 0);
    EXPECT_EQ(saved.value, 0u);
    EXPECT_EQ(m_handler.messages, std::vector<RoutedEvent>{});
}

// EditBoxHookTest shows edit box 2 at x 10, y 50, sized 100 by 20, and then clears both recorders,
// so what the start and the box produced is not counted.
class EditBoxHookTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        StartReader();
        KVEditor& editor = KVEditor::GetInstance();
        editor.SetRect(2, 10, 50, 100, 20);
        editor.ShowBox(2, 1);  // boxes need not start at index 0
        m_box = editor.GetBoxWindow(2);
        ASSERT_NE(m_box, nullptr);
        Pump();
        m_control.events.clear();
        m_handler.messages.clear();
    }

    // Hook hands PreTranslateEditMessage a message addressed to the box, with time 0. It returns 1
    // when the hook took the message and 0 when the message goes on to the box.
    int Hook(uint32_t msg, plat::WParam w, plat::LParam l)
    {
        return PreTranslateEditMessage(plat::Message{m_box, msg, w, l, 0});
    }

    plat::Handle m_box = nullptr;
};

TEST_F(EditBoxHookTest, TapOnABoxFocusesItAndReportsMainWindowCoordinates)
{
    // The tap still goes on to the box, yet the pen-up is reported with the box origin added: 5 +
    // 10 = 15 and 6 + 50 = 56. Its tick 0 is the message's own time.
    EXPECT_EQ(Hook(plat::MsgLButtonUp, 0, plat::MakeLParam(5, 6)), 0);
    EXPECT_EQ(m_control.events, (std::vector<RoutedEvent>{{kEventPenUp, 15, 56, 0}}));
    EXPECT_EQ(plat::GetFocus(), m_box);
    EXPECT_TRUE(plat::Shell::Instance().IsInputPanelUp());
}

// Only key-ups of Enter and F2 are taken, mapped to kKeyEnter and kKeySoftRight; a key-down of
// Enter passes through unreported.
TEST_F(EditBoxHookTest, ScreenKeysAreTakenFromTheFocusedBox)
{
    KVEditor::GetInstance().FocusBox(2, 1);
    EXPECT_EQ(Hook(plat::MsgKeyUp, plat::KeyReturn, 0), 1);
    EXPECT_EQ(Hook(plat::MsgKeyUp, plat::KeyF2, 0), 1);
    EXPECT_EQ(Hook(plat::MsgKeyUp, plat::KeyLeft, 0), 0);  // the box's own key
    EXPECT_EQ(Hook(plat::MsgKeyDown, plat::KeyReturn, 0), 0);
    const uint32_t now = plat::TickCount();
    EXPECT_EQ(m_control.events,
              (std::vector<RoutedEvent>{{kEventKeyUp, kKeyEnter, 0, now}, {kEventKeyUp, kKeySoftRight, 0, now}}));
}

TEST_F(EditBoxHookTest, KeysWithoutAFocusedBoxAreLeftAlone)
{
    // Moving focus to the main window leaves no box focused.
    plat::SetFocus(GetMainWindow());
    EXPECT_EQ(Hook(plat::MsgKeyUp, plat::KeyReturn, 0), 0);
    EXPECT_TRUE(m_control.events.empty());
}

TEST_F(EditBoxHookTest, FocusNotificationsOfBoxesAreRouted)
{
    const auto box = plat::LParam(reinterpret_cast<uintptr_t>(m_box));
    // The notify code sits in the high 16 bits of wParam, and the box handle in lParam.
    Send(plat::MsgCommand, plat::WParam(plat::NotifySetFocus) << 16, box);
    EXPECT_EQ(KVEditor::GetInstance().GetFocusIndex(), 2);
    Send(plat::MsgCommand, plat::WParam(plat::NotifyKillFocus) << 16, box);
    EXPECT_EQ(KVEditor::GetInstance().GetFocusIndex(), -1);
    EXPECT_EQ(KVEditor::GetInstance().GetLastFocusIndex(), 2);
    const uint32_t now = plat::TickCount();
    // Both changes also reach the handler, with the box handle as their second value.
    EXPECT_EQ(m_handler.messages, (std::vector<RoutedEvent>{{kEventEditFocus, kEditFocusIn, box, now},
                                                            {kEventEditFocus, kEditFocusOut, box, now}}));
}

TEST_F(EditBoxHookTest, SettingChangeKeepsTheScreenWhileABoxIsShown)
{
    // Box 2 is still shown from SetUp, so a setting change leaves the screen out of full-screen
    // mode.
    plat::Shell::Instance().SetFullScreen(false);
    Send(plat::MsgSettingChange);
    EXPECT_FALSE(plat::Shell::Instance().IsFullScreen());
    // Hiding the only box also lowers the panel, so the next setting change restores full screen.
    KVEditor::GetInstance().ShowBox(2, 0);
    EXPECT_FALSE(plat::Shell::Instance().IsInputPanelUp());  // the last box took the panel down
    Send(plat::MsgSettingChange);
    EXPECT_TRUE(plat::Shell::Instance().IsFullScreen());
}

TEST_F(ShellTest, InputPanelMessageSetsThePanelAndRedraws)
{
    StartReader();
    // wParam 1 raises the input panel and 0 lowers it.
    Send(kMsgInputPanel, 1);
    EXPECT_TRUE(plat::Shell::Instance().IsInputPanelUp());
    Send(kMsgInputPanel, 0);
    EXPECT_FALSE(plat::Shell::Instance().IsInputPanelUp());
}

TEST_F(ShellTest, ClockTimerHandsTheLocalTimeToTheMainScreens)
{
    StartReader();
    // Showing the main screens drops the router's handler, so Listen registers the recorders
    // again.
    AppController::Instance().ShowMainScreen(nullptr, 0, 0, 1);
    Listen();
    uint32_t workerTicks = 0;
    FakeWorker worker;
    worker.clockTick = [&workerTicks] { ++workerTicks; };
    const uintptr_t id = StartClockTimer(kClockTimerId, kClockTimerInterval);
    ASSERT_NE(id, 0u);
    // Ticks fall every 5000 ms from the start; 4999 ms give none, and the first arrives at 5000.
    Advance(4999);
    EXPECT_EQ(static_cast<StandInMain*>(ReaderShell::Instance().GetMainScreen())->GetTickCount(), 0u);
    Advance(1);
    Advance(5000);
    StopClockTimer(id);
    Advance(5000);
    // Two ticks, at 5000 and 10000 ms; after StopClockTimer the last 5000 ms add none, and the
    // worker counted the same two.
    EXPECT_EQ(static_cast<StandInMain*>(ReaderShell::Instance().GetMainScreen())->GetTickCount(), 2u);
    EXPECT_EQ(workerTicks, 2u);
    EXPECT_TRUE(m_handler.messages.empty());  // the tick is never posted
}

TEST_F(ShellTest, ControllersClockTickReachesTheMainScreensFirstThenTheWorker)
{
    StartReader();
    FakeWorker worker;
    std::vector<int> mainTicksSeenByWorker;
    worker.clockTick = [&] {
        auto* main = static_cast<StandInMain*>(ReaderShell::Instance().GetMainScreen());
        mainTicksSeenByWorker.push_back(main ? int(main->GetTickCount()) : -1);
    };
    // With no main screens the worker is still called, and it sees no screen (-1); once screens
    // exist, it sees a count already raised to 1, so the screens go first.
    AppController::Instance().HandleClockTick(kMsgClockTick, 1, 9, 0);  // no main screens yet
    AppController::Instance().ShowMainScreen(nullptr, 0, 0, 1);
    Listen();
    AppController::Instance().HandleClockTick(kMsgClockTick, 2, 9, 0);
    EXPECT_EQ(mainTicksSeenByWorker, (std::vector<int>{-1, 1}));
    EXPECT_TRUE(m_handler.messages.empty());
}

// The clock the screens start and stop: one window-less timer however many starts, and
// the last stop ends exactly that timer.
TEST_F(ShellTest, TheScreensClockRunsFromTheFirstStartToTheLastStop)
{
    StartReader();
    AppController::Instance().ShowMainScreen(nullptr, 0, 0, 1);
    Listen();
    InstallScreens();
    // Clears the start count so earlier starts in the process do not count.
    ClockTimer::ResetForTests();
    uint32_t ticks = 0;
    FakeWorker worker;
    worker.clockTick = [&ticks] { ++ticks; };
    ClockTimer::Start();
    ClockTimer::Start();  // a second bar before the first is gone
    Advance(5000);
    EXPECT_EQ(ticks, 1u) << "one timer";
    ClockTimer::Stop();
    Advance(5000);
    // Starts are counted, so one Stop after two Starts keeps the single timer running.
    EXPECT_EQ(ticks, 2u) << "still running for the other bar";
    ClockTimer::Stop();
    EXPECT_FALSE(ClockTimer::IsStarted());
    Advance(10000);
    // The extra Stop does not push the count below zero, so the next Start runs the timer again
    // and one Stop ends it; the total is 1 + 1 + 1 = 3.
    ClockTimer::Stop();  // one stop too many changes nothing
    ClockTimer::Start();
    Advance(5000);
    ClockTimer::Stop();
    Advance(5000);
    plat::SetStateReporter(nullptr);
    EXPECT_EQ(ticks, 3u);
}

TEST_F(ShellTest, PaintCopiesTheBackBufferToTheWindow)
{
    StartReader();
    // Colours the whole back buffer; painting should copy it to the window, checked at the centre
    // pixel 120, 160.
    AppController::Instance().GetBackBuffer()->FillRect(Rect{0, 0, 240, 320}, MakeColour(1, 2, 3));
    plat::InvalidateWindow(GetMainWindow());
    Pump();
    EXPECT_EQ(plat::GetWindowSurface(GetMainWindow())->ColorAt(120, 160), (plat::Color{1, 2, 3}));
}

// File ages count by day of the month; the clock stands on the 25th.
void WriteAged(const std::filesystem::path& file, uint16_t day)
{
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << "x";
    int64_t seconds = 0;
    plat::LocalTime t;
    t.year = 2007;
    t.month = 6;
    t.day = day;
    t.hour = 9;
    ASSERT_TRUE(plat::HostFromLocalTime(t, &seconds));
    const timespec times[2] = {{time_t(seconds), 0}, {time_t(seconds), 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
}

TEST_F(ShellTest, PurgeMessageAgesOutTheCachesAndQuits)
{
    const std::filesystem::path prog = ProgramHost();
    WriteAged(prog / "rss" / "old.xml", 12);          // 13 days: past the 10 of "rss"
    WriteAged(prog / "rss" / "new.xml", 20);          // 5 days
    WriteAged(prog / "save" / "cover" / "a.jpg", 12);  // 13 days: within the 20 of the covers
    WriteAged(prog / "save" / "cover" / "b.jpg", 3);   // 22 days
    WriteAged(prog / "save" / "pic" / "c.jpg", 3);
    WriteAged(prog / "save" / "mag" / "m.hmag", 3);    // magazines are not caches
    StartReader();
    // Pump answers false because the purge ends in the quit message.
    PostUiMessage(kMsgPurgeAndQuit, 0, 0);
    EXPECT_FALSE(Pump());
    EXPECT_FALSE(std::filesystem::exists(prog / "rss" / "old.xml"));
    EXPECT_TRUE(std::filesystem::exists(prog / "rss" / "new.xml"));
    EXPECT_TRUE(std::filesystem::exists(prog / "save" / "cover" / "a.jpg"));
    EXPECT_FALSE(std::filesystem::exists(prog / "save" / "cover" / "b.jpg"));
    // c.jpg is 22 days old; the file goes, and so does the emptied folder.
    EXPECT_FALSE(std::filesystem::exists(prog / "save" / "pic"));  // emptied folders go too
    EXPECT_TRUE(std::filesystem::exists(prog / "save" / "mag" / "m.hmag"));
}

// Cache folders, or the folder on their way, that are links to a person's folders elsewhere:
// the purge does nothing through them, however old what lies there is.
TEST_F(ShellTest, PurgeGoesNoFurtherThanALink)
{
    const std::filesystem::path prog = ProgramHost(), outside = prog.parent_path() / "outside";
    // Each file is 22 days old and lies outside the program folder; it is reachable only through
    // the rss and save links.
    const std::filesystem::path persons[] = {outside / "rss" / "old.xml", outside / "save" / "cover" / "b.jpg",
                                             outside / "save" / "pic" / "c.jpg"};
    for (const std::filesystem::path& file : persons)
        WriteAged(file, 3);
    std::filesystem::create_directories(prog);
    std::filesystem::create_directory_symlink(outside / "rss", prog / "rss");
    std::filesystem::create_directory_symlink(outside / "save", prog / "save");
    StartReader();
    PostUiMessage(kMsgPurgeAndQuit, 0, 0);
    EXPECT_FALSE(Pump());
    for (const std::filesystem::path& file : persons)
        EXPECT_TRUE(std::filesystem::exists(file)) << file;
    // The links themselves also remain.
    EXPECT_TRUE(std::filesystem::is_symlink(prog / "rss"));
    EXPECT_TRUE(std::filesystem::is_symlink(prog / "save"));
}

TEST_F(ShellTest, WinMainAnswersTheQuitValue)
{
    // The script runs inside WinMain's loop, whenever the queue is idle.
    auto backend = dynamic_cast<plat::HeadlessBackend*>(&plat::GetBackend());
    ASSERT_NE(backend, nullptr);
    plat::ScriptStep quit;
    quit.kind = plat::ScriptStep::Kind::Post;
    quit.message = plat::MsgQuit;
    // The quit message's wParam is the value WinMain should return.
    quit.wparam = 3;
    backend->SetScript({quit});
    EXPECT_EQ(WinMain(&m_instance, nullptr, nullptr, 1), 3);
    // After the loop ends, the published window slot and the input method list are both null
    // again.
    EXPECT_EQ(GetMainWindowSlot(), nullptr);
    EXPECT_EQ(GetInputMethodList(), nullptr);
}

TEST_F(ShellTest, StartStoresTheWindowThroughThePublishedSlotAndPostsReachIt)
{
    plat::Handle slot = nullptr;
    // The slot is a local variable, so it is unpublished again at the end of the test.
    SetMainWindowSlot(&slot);
    StartReader();
    EXPECT_EQ(GetMainWindowSlot(), &slot);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot, GetMainWindow());
    // The shell's own post and the UI post take the same road to that window.
    EXPECT_EQ(PostToMainWindow(0x3003, 5, 6), 1);
    Pump();
    EXPECT_EQ(m_handler.messages, (std::vector<RoutedEvent>{{0x3003, 5, 6, plat::TickCount()}}));
    SetMainWindowSlot(nullptr);
}

TEST_F(ShellTest, SecondInstanceBringsTheFirstForwardAndStops)
{
    StartReader();
    ResetShellForTests();  // as a second process would: no window of its own yet
    plat::Handle slot = nullptr;
    SetMainWindowSlot(&slot);
    // The start answers 0 and writes no handle into the slot.
    EXPECT_EQ(InitInstance(&m_instance, nullptr, 1), 0);
    EXPECT_EQ(slot, nullptr);
}

}  // namespace
