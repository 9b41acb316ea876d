/*
 * Tests the platform's message queue on the headless backend through the PlatformTest fixture: the
 * order in which posted, input, paint, timer and quit messages come out, peeking by message range,
 * posting and sending between threads, and timers on the virtual clock. Most cases make a window
 * with MakeWindow and count what reached its procedure in s_log, which grows by one for each
 * message that procedure handles. Sends from another thread are answered only while the owning
 * thread is inside its own get or peek, so several cases keep the owner reading until the sender
 * has its answer.
 */
#include "PlatformTestFixture.h"

#include "platform/AcceleratorTable.h"
#include "platform/PlatformSync.h"

#include <atomic>
#include <thread>

using namespace plat;

using PlatformMessages = PlatformTest;

// Input is posted before everything else and quit is posted in the middle, yet the expected order
// is user+1, user+2, then the key. So quit never cuts off later posted messages, and GetMessage
// returns false only once the queue is empty, leaving the quit message with its code 7 in m.
TEST_F(PlatformMessages, PostedMessagesComeBeforeInputAndQuitAfterBoth)
{
    Handle w = MakeWindow();
    PostInputMessage(w, MsgKeyDown, KeyUp, 0);
    PostMessage(w, MsgUser + 1, 0, 0);
    PostQuitMessage(7);
    PostMessage(w, MsgUser + 2, 0, 0);

    Message m;
    std::vector<uint32_t> order;
    while (GetMessage(&m))
        order.push_back(m.msg);
    EXPECT_EQ(order, (std::vector<uint32_t>{MsgUser + 1, MsgUser + 2, MsgKeyDown}));
    EXPECT_EQ(m.msg, MsgQuit);
    EXPECT_EQ(m.wparam, 7u);
}

TEST_F(PlatformMessages, PeekByRangeWithAndWithoutRemoval)
{
    Handle w = MakeWindow();
    PostMessage(w, 0x3001, 1, 0);
    PostMessage(w, 0x5502, 2, 0);
    Message m;
    // Neither 0x3001 nor 0x5502 lies in 0x4000 to 0x4FFF, so nothing is taken even with removal.
    EXPECT_FALSE(PeekMessage(&m, nullptr, 0x4000, 0x4FFF, PeekRemove));
    // Without removal 0x5502 stays queued, so the next peek with removal finds it again; after
    // that the 0x5000 range is empty.
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0x5000, 0x5FFF, PeekNoRemove));
    EXPECT_EQ(m.msg, 0x5502u);
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0x5000, 0x5FFF, PeekRemove));
    EXPECT_FALSE(PeekMessage(&m, nullptr, 0x5000, 0x5FFF, PeekRemove));
    // A range of 0 to 0 takes any message, so the remaining 0x3001 comes out with the window it
    // was posted to.
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PeekRemove));
    EXPECT_EQ(m.msg, 0x3001u);
    EXPECT_EQ(m.window, w);
}

TEST_F(PlatformMessages, PostToWindowOfAnotherThreadAndToAThread)
{
    Handle w = MakeWindow();
    uint32_t mainThread = CurrentThreadId();
    // Both posts are made on the other thread and joined before reading, so both are queued when
    // the main thread gets. The window post lands in the main thread's queue because that thread
    // owns the window, and the unknown thread id 0xFFFFFF makes the thread post fail.
    std::thread([&] {
        EXPECT_TRUE(PostMessage(w, 0x3003, 5, 6));
        EXPECT_TRUE(PostThreadMessage(mainThread, 0x3004, 0, 0));
        EXPECT_FALSE(PostThreadMessage(0xFFFFFF, 0x3004, 0, 0));
    }).join();
    Message m;
    ASSERT_TRUE(GetMessage(&m));
    EXPECT_EQ(m.msg, 0x3003u);
    EXPECT_EQ(m.lparam, 6);
    // The thread message has no window, so only the window message is dispatched and logged.
    DispatchMessage(m);
    ASSERT_EQ(s_log.size(), 1u);
    ASSERT_TRUE(GetMessage(&m));
    EXPECT_EQ(m.msg, 0x3004u);
    EXPECT_EQ(m.window, nullptr);
}

namespace {

// Set by SlowProc, so the test can check which thread ran the handler and that it ran before the
// sender's SendMessage returned.
std::atomic<uint32_t> g_handledOn{0};
std::atomic<bool> g_handled{false};

Result SlowProc(Handle w, uint32_t msg, WParam wp, LParam lp)
{
    if (msg == MsgUser + 9) {
        g_handledOn = CurrentThreadId();
        g_handled = true;
        // The sender passes 21 and expects 42 back as the result.
        return Result(wp * 2);
    }
    return DefWindowProc(w, msg, wp, lp);
}

}  // namespace

TEST_F(PlatformMessages, SendFromAnotherThreadBlocksUntilTheOwnerHandledIt)
{
    RegisterWindowClass(u"Slow", SlowProc);
    Handle w = CreateWindow(u"Slow", u"slow", 0);
    g_handled = false;
    std::atomic<bool> returned{false};
    std::atomic<bool> handledWhenReturned{false};
    Result result = 0;
    // The sender posts MsgUser + 10 only after SendMessage has returned. The filtered get on the
    // main thread therefore cannot finish until the send was handled, and it handles that send
    // itself.
    std::thread sender([&] {
        result = SendMessage(w, MsgUser + 9, 21, 0);
        handledWhenReturned = g_handled.load();
        returned = true;
        PostMessage(w, MsgUser + 10, 0, 0);
    });
    // The owner thread only handles the send inside its own get.
    Message m;
    ASSERT_TRUE(GetMessage(&m, nullptr, MsgUser + 10, MsgUser + 10));
    sender.join();
    EXPECT_TRUE(returned);
    EXPECT_TRUE(handledWhenReturned);
    EXPECT_EQ(result, 42);
    EXPECT_EQ(g_handledOn.load(), CurrentThreadId());
}

TEST_F(PlatformMessages, SendOnTheOwnThreadCallsDirectlyAndGoneWindowsAnswerZero)
{
    Handle w = MakeWindow();
    // On the owning thread the send reaches the procedure at once. Once the window is destroyed,
    // sends answer 0 and posts fail.
    SendMessage(w, MsgUser + 3, 1, 2);
    ASSERT_EQ(s_log.size(), 1u);
    EXPECT_EQ(s_log[0].msg, MsgUser + 3u);
    DestroyWindow(w);
    EXPECT_EQ(SendMessage(w, MsgUser + 3, 1, 2), 0);
    EXPECT_FALSE(PostMessage(w, MsgUser + 3, 1, 2));
}

TEST_F(PlatformMessages, SendToAThreadThatEndsWithoutHandlingItAnswersZero)
{
    // The owner thread makes the window and ends without ever reading its queue. The main thread's
    // send must then answer 0 rather than wait forever.
    std::atomic<Handle> w{nullptr};
    std::atomic<bool> go{false};
    std::thread owner([&] {
        RegisterWindowClass(u"Owner", Recorder);
        w = CreateWindow(u"Owner", u"o", 0);
        while (!go)
            std::this_thread::yield();
        // Gives the main thread's send time to start waiting before the owner ends.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // Ends without ever getting a message.
    });
    while (!w)
        std::this_thread::yield();
    go = true;
    EXPECT_EQ(SendMessage(w, MsgUser + 1, 0, 0), 0);
    owner.join();
}

// A sender that ends as soon as it has its answer takes its queue with it; the thread that
// answered touches nothing of that queue afterwards (checked by the race checker's build).
TEST_F(PlatformMessages, ASenderThatEndsRightAfterItsAnswerLeavesNothingBehind)
{
    Handle w = MakeWindow();
    // The window between the answer and the sender's end is small: many rounds find it.
    constexpr size_t kRounds = 500;
    for (size_t i = 0; i < kRounds; ++i) {
        std::atomic<bool> answered{false};
        std::thread sender([&] {
            SendMessage(w, MsgUser + 4, 0, 0);
            answered = true;
        });
        Message m;
        // Peeking without removal lets the main thread answer the pending send, one logged message
        // per round, until the sender says it has its answer.
        while (!answered)
            PeekMessage(&m, nullptr, 0, 0, PeekNoRemove);
        sender.join();
    }
    EXPECT_EQ(s_log.size(), kRounds);
}

TEST_F(PlatformMessages, CloseDestroysThroughTheDefaultProcedure)
{
    Handle w = MakeWindow();
    // Dispatching MsgClose is expected to lead to MsgDestroy and a handle that IsWindow no longer
    // accepts.
    PostMessage(w, MsgClose, 0, 0);
    Message m;
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PeekRemove));
    DispatchMessage(m);
    EXPECT_TRUE(Logged(MsgDestroy));
    EXPECT_FALSE(IsWindow(w));
}

TEST_F(PlatformMessages, WindowTimerKeepsItsIdAndFiresOnTheVirtualClock)
{
    Handle w = MakeWindow();
    // A window timer returns the caller's id. It is due at 100, so 99 gives nothing and one more
    // tick fires it.
    EXPECT_EQ(SetTimer(w, 1001, 100), 1001u);
    Message m;
    Headless().AdvanceTime(99);
    EXPECT_FALSE(PeekMessage(&m, nullptr, 0, 0, PeekRemove));
    Headless().AdvanceTime(1);
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PeekRemove));
    EXPECT_EQ(m.msg, MsgTimer);
    EXPECT_EQ(m.wparam, 1001u);
    EXPECT_EQ(m.window, w);
    EXPECT_FALSE(PeekMessage(&m, nullptr, 0, 0, PeekRemove));
    // Late by several periods: one message, not a burst.
    Headless().AdvanceTime(350);
    EXPECT_TRUE(PeekMessage(&m, nullptr, 0, 0, PeekRemove));
    EXPECT_FALSE(PeekMessage(&m, nullptr, 0, 0, PeekRemove));
    // A timer can be killed once; later calls find nothing and return false.
    EXPECT_TRUE(KillTimer(w, 1001));
    Headless().AdvanceTime(1000);
    EXPECT_FALSE(PeekMessage(&m, nullptr, 0, 0, PeekRemove));
    EXPECT_FALSE(KillTimer(w, 1001));
}

TEST_F(PlatformMessages, SettingAWindowTimerAgainRestartsIt)
{
    Handle w = MakeWindow();
    // Setting the timer again at 80 moves its due time to 180. So 160 gives nothing, and 180 fires
    // it.
    SetTimer(w, 5, 100);
    Headless().AdvanceTime(80);
    SetTimer(w, 5, 100);
    Headless().AdvanceTime(80);
    Message m;
    EXPECT_FALSE(PeekMessage(&m, nullptr, 0, 0, PeekRemove));
    Headless().AdvanceTime(20);
    EXPECT_TRUE(PeekMessage(&m, nullptr, 0, 0, PeekRemove));
}

namespace {

std::vector<std::pair<uintptr_t, uint32_t>> g_ticks;

void ClockProc(Handle, uint32_t, uintptr_t id, uint32_t)
{
    g_ticks.emplace_back(id, CurrentThreadId());
}

}  // namespace

TEST_F(PlatformMessages, ThreadTimersGetTheirIdFromThePlatformAndCallTheirProcedure)
{
    g_ticks.clear();
    // Without a window, the id 32 is not kept: each call returns a new nonzero id. At 5000 both
    // timers fire, and dispatching calls ClockProc on this thread.
    uintptr_t first = SetTimer(nullptr, 32, 5000, ClockProc);
    uintptr_t second = SetTimer(nullptr, 32, 5000, ClockProc);
    EXPECT_NE(first, 0u);
    EXPECT_NE(second, 0u);
    EXPECT_NE(first, second);  // each start adds a timer
    Headless().AdvanceTime(5000);
    Message m;
    while (PeekMessage(&m, nullptr, 0, 0, PeekRemove))
        DispatchMessage(m);
    ASSERT_EQ(g_ticks.size(), 2u);
    EXPECT_EQ(g_ticks[0].second, CurrentThreadId());
    KillTimer(nullptr, first);
    KillTimer(nullptr, second);
}

TEST_F(PlatformMessages, BlockingGetWakesWhenTheVirtualClockReachesATimer)
{
    Handle w = MakeWindow();
    SetTimer(w, 3, 500);
    // The get blocks on an empty queue until the other thread moves the virtual clock to 500,
    // which makes the timer due and wakes it.
    std::thread clock([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        Headless().AdvanceTime(500);
    });
    Message m;
    ASSERT_TRUE(GetMessage(&m));
    clock.join();
    EXPECT_EQ(m.msg, MsgTimer);
    EXPECT_EQ(m.wparam, 3u);
}

TEST_F(PlatformMessages, InvalidatedWindowGetsOnePaintUntilPainted)
{
    Handle w = MakeWindow();
    // Invalidating queues one paint, which comes out after posted messages. BeginPaint gives the
    // window's 240 by 320 surface, and after EndPaint no paint is left.
    InvalidateWindow(w);
    PostMessage(w, MsgUser, 0, 0);
    Message m;
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PeekRemove));
    EXPECT_EQ(m.msg, MsgUser);  // paint waits behind posted messages
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PeekRemove));
    EXPECT_EQ(m.msg, MsgPaint);
    Surface* s = BeginPaint(w);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Width(), 240);
    EXPECT_EQ(s->Height(), 320);
    EndPaint(w);
    EXPECT_FALSE(PeekMessage(&m, nullptr, 0, 0, PeekRemove));
}

TEST_F(PlatformMessages, AcceleratorTurnsItsKeyIntoACommand)
{
    Handle w = MakeWindow();
    // Only a key down of F1 translates. It sends MsgCommand to the window with 40000 in the low 16
    // bits of wparam; key up and other keys return false.
    AcceleratorTable table({{KeyF1, 40000}});
    EXPECT_TRUE(table.Translate(w, Message{w, MsgKeyDown, KeyF1, 0, 0}));
    ASSERT_EQ(s_log.size(), 1u);
    EXPECT_EQ(s_log[0].msg, MsgCommand);
    EXPECT_EQ(s_log[0].wparam & 0xFFFF, 40000u);
    EXPECT_FALSE(table.Translate(w, Message{w, MsgKeyUp, KeyF1, 0, 0}));
    EXPECT_FALSE(table.Translate(w, Message{w, MsgKeyDown, KeyF2, 0, 0}));
}

TEST_F(PlatformMessages, FindWindowByClassAndTitleInThisProcess)
{
    // A null class matches by title alone, and a wrong title finds nothing. Bringing the window
    // forward queues MsgActivate for it.
    Handle w = MakeWindow(u"Shell", u"阅读");
    std::u16string cls = u"Shell", title = u"阅读", other = u"x";
    EXPECT_EQ(FindWindow(&cls, &title), w);
    EXPECT_EQ(FindWindow(nullptr, &title), w);
    EXPECT_EQ(FindWindow(&cls, &other), nullptr);
    // The handle's low bits are the caller's; foreground ignores them.
    EXPECT_TRUE(SetForegroundWindow(reinterpret_cast<Handle>(reinterpret_cast<uintptr_t>(w) | 1)));
    EXPECT_EQ(GetForegroundWindow(), w);
    Message m;
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PeekRemove));
    EXPECT_EQ(m.msg, MsgActivate);
}
