/*
 * Tests the headless script language and the runner that plays it. HeadlessScript::Parse turns
 * script text into ScriptStep values or fails with a "line N:" error. The fixture tests hand
 * parsed steps to the headless backend with SetScript, then pump a GetMessage/DispatchMessage
 * loop. Script waits move the virtual clock, so timers fire, and frame steps write PNGs into the
 * folder set beforehand. The last test skips the script and injects pen, text and key input
 * directly, checking how an edit box takes focus, filters text and notifies its parent.
 */
#include "PlatformTestFixture.h"

#include "platform/EditBox.h"
#include "platform/ImageCodec.h"

#include "TempDir.h"

using namespace plat;

using Kind = ScriptStep::Kind;

namespace {

// Fills every field so whole expected vectors compare with EXPECT_EQ; the defaults of zero and
// empty text must match what Parse leaves in the fields a step kind does not use.
ScriptStep Step(Kind kind, uint32_t key = 0, int32_t x = 0, int32_t y = 0, uint32_t ms = 0, uint32_t message = 0,
                std::string text = "")
{
    ScriptStep s;
    s.kind = kind;
    s.key = key;
    s.x = x;
    s.y = y;
    s.ms = ms;
    s.message = message;
    s.text = std::move(text);
    return s;
}

}  // namespace

TEST(PlatformScriptParser, ParsesEveryStep)
{
    std::vector<ScriptStep> steps;
    std::string error;
    // The input mixes a comment line, a blank line, leading spaces, a CRLF ending and lowercase
    // key names; each must parse to the matching entry in expected, and comment and blank lines
    // produce no step.
    ASSERT_TRUE(HeadlessScript::Parse("# login\n"
                                      "key press Enter\n"
                                      "  key down f1\r\n"
                                      "key up F2\n"
                                      "\n"
                                      "pen down 10 -5\n"
                                      "pen move 11 20\n"
                                      "pen up 12 21\n"
                                      "text 张三 abc\n"
                                      "wait 5000\n"
                                      "waitmsg 0x3003 2000\n"
                                      "waitmsg 12292\n"
                                      "waitstate awaiting=0 8000\n"
                                      "waitstate tab=4\n"
                                      "frame home-1\n"
                                      "frame\n"
                                      "quit\n",
                                      &steps, &error))
        << error;
    // Field order is key, x, y, ms, message, text. A wait with no timeout gets 5000 ms, and
    // "waitmsg 12292" is the decimal form of 0x3004.
    std::vector<ScriptStep> expected = {
        Step(Kind::KeyPress, KeyReturn),
        Step(Kind::KeyDown, KeyF1),
        Step(Kind::KeyUp, KeyF2),
        Step(Kind::PenDown, 0, 10, -5),
        Step(Kind::PenMove, 0, 11, 20),
        Step(Kind::PenUp, 0, 12, 21),
        Step(Kind::Text, 0, 0, 0, 0, 0, "张三 abc"),
        Step(Kind::Wait, 0, 0, 0, 5000),
        Step(Kind::WaitMessage, 0, 0, 0, 2000, 0x3003),
        Step(Kind::WaitMessage, 0, 0, 0, 5000, 0x3004),
        Step(Kind::WaitState, 0, 0, 0, 8000, 0, "awaiting=0"),
        Step(Kind::WaitState, 0, 0, 0, 5000, 0, "tab=4"),
        Step(Kind::Frame, 0, 0, 0, 0, 0, "home-1"),
        Step(Kind::Frame),
        Step(Kind::Quit),
    };
    EXPECT_EQ(steps, expected);
}

TEST(PlatformScriptParser, RejectsBadLinesWithTheirNumber)
{
    // Unknown commands and key names, missing or extra arguments, negative or suffixed times,
    // frame names with path parts and the out-of-range coordinate 99999 must all be refused.
    const char* bad[] = {"jump 3",           "key press Home", "key hold Up",     "pen down 10",
                         "pen tap 1 2",      "wait",           "wait -5",         "wait 10ms",
                         "waitmsg",          "frame ../x",     "frame a/b",       "quit now",
                         "pen down 1 99999", "key press Up Up", "waitstate", "waitstate a=1 soon"};
    for (const char* line : bad) {
        std::vector<ScriptStep> steps;
        std::string error;
        EXPECT_FALSE(HeadlessScript::Parse(std::string("wait 1\n") + line, &steps, &error)) << line;
        EXPECT_EQ(error.rfind("line 2:", 0), 0u) << error;
        EXPECT_TRUE(steps.empty());
    }
}

namespace {

// Paints the whole surface red on the first timer tick and counts key-ups.
int g_timerTicks = 0;
int g_keyUps = 0;
// The packed pen position of the last pen-up; LowSigned and HighSigned recover x and y.
plat::LParam g_lastPen = 0;

// MsgDestroy posts quit, so the test's GetMessage loop ends once the window is destroyed.
Result ScriptedProc(Handle w, uint32_t msg, WParam wp, LParam lp)
{
    switch (msg) {
    case MsgTimer:
        ++g_timerTicks;
        // 240 by 320 is the screen size the fixture sets, so one tick turns the whole frame red.
        GetWindowSurface(w)->FillRect(Rect{0, 0, 240, 320}, Color{255, 0, 0});
        return 0;
    case MsgKeyUp:
        ++g_keyUps;
        return 0;
    case MsgLButtonUp:
        g_lastPen = lp;
        return 0;
    case MsgDestroy:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProc(w, msg, wp, lp);
    }
}

}  // namespace

using PlatformScriptRun = PlatformTest;

// "frame before" captures the white window before any timer. "wait 1000" moves the clock by
// exactly 1000 ms, so the 300 ms timer fires at 300, 600 and 900, and "frame after" shows red.
TEST_F(PlatformScriptRun, ScriptDrivesTheLoopOnVirtualTimeAndDumpsFrames)
{
    TempDir frames;
    Headless().SetFramesFolder(frames.Str());
    std::vector<ScriptStep> steps;
    ASSERT_TRUE(HeadlessScript::Parse("frame before\nkey press Up\npen down 5 6\npen up 7 8\n"
                                      "wait 1000\nframe after\nquit\n",
                                      &steps, nullptr));
    Headless().SetScript(steps);
    // The counters are namespace globals, so they are reset before the loop.
    g_timerTicks = g_keyUps = 0;
    RegisterWindowClass(u"Scripted", ScriptedProc);
    Handle w = CreateWindow(u"Scripted", u"s", StyleVisible);
    SetTimer(w, 1, 300);
    uint32_t start = TickCount();
    Message m;
    while (GetMessage(&m))
        DispatchMessage(m);
    EXPECT_TRUE(Headless().ScriptFinished());
    // The clock moves only through the script's wait, so exactly 1000 ms pass.
    EXPECT_EQ(TickCount() - start, 1000u);
    EXPECT_EQ(g_timerTicks, 3);  // 300, 600, 900: each one on its way
    EXPECT_EQ(g_keyUps, 1);
    EXPECT_EQ(LowSigned(g_lastPen), 7);
    EXPECT_EQ(HighSigned(g_lastPen), 8);
    Surface before, after;
    ASSERT_TRUE(ImageCodec::DecodeFile(frames.Str() + "/before.png", &before));
    ASSERT_TRUE(ImageCodec::DecodeFile(frames.Str() + "/after.png", &after));
    EXPECT_EQ(before.Width(), 240);
    EXPECT_EQ(before.ColorAt(10, 10), (Color{255, 255, 255}));
    EXPECT_EQ(after.ColorAt(10, 10), (Color{255, 0, 0}));
}

// The box sits at (20, 40), 100 by 20, with id 7 and StyleNumber. The pen at (25, 45) lands inside
// it. "12a345" loses the 'a' and is cut to "1234" by the limit, then backspace leaves "123" with
// the caret at 3.
TEST_F(PlatformScriptRun, EditBoxTakesFocusTextAndBackspaceAndTellsItsParent)
{
    Handle main = MakeWindow();
    Handle box = CreateWindow(EditBox::ClassName(), u"", StyleChild | StyleVisible | StyleNumber,
                              Rect{20, 40, 100, 20}, main, 7);
    ASSERT_NE(box, nullptr);
    SendMessage(box, MsgLimitText, 4, 0);
    // A tap on the box reaches the box in its own coordinates and focuses it.
    Headless().InjectPen(PenAction::Down, 25, 45);
    Headless().InjectPen(PenAction::Up, 25, 45);
    Drain();
    Headless().InjectText(u"12a345");
    Headless().InjectKey(KeyBack, true);
    Drain();
    Message m;
    EXPECT_EQ(GetFocus(), box);
    EXPECT_EQ(GetWindowText(box), u"123");  // digits only, at most 4, one taken back
    EXPECT_EQ(EditBox::Caret(box), 3u);
    bool told = false;
    // wparam carries the notification code in its high 16 bits and the control id 7 in its low 16,
    // and lparam carries the box handle.
    for (auto& l : s_log)
        told |= l.msg == MsgCommand && (l.wparam >> 16) == NotifySetFocus && (l.wparam & 0xFFFF) == 7 &&
                l.lparam == reinterpret_cast<LParam>(box);
    EXPECT_TRUE(told);
    // Keys go to the focused box, not to the main window.
    s_log.clear();
    Headless().InjectKey(KeyUp, false);
    // The first queued message after the key must be addressed to the box.
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PeekRemove));
    EXPECT_EQ(m.window, box);
    // The frame shows the box over the surface.
    Surface frame = Headless().GrabFrame();
    // The grabbed frame draws the child over its parent, yet the parent's own surface stays white
    // at that point.
    EXPECT_EQ(frame.ColorAt(20, 40), (Color{0, 0, 0}));
    EXPECT_EQ(GetWindowSurface(main)->ColorAt(20, 40), (Color{255, 255, 255}));
    // Moving focus to main sends the parent a further MsgCommand, which Recorder logs.
    SetFocus(main);
    EXPECT_TRUE(Logged(MsgCommand));
    DestroyWindow(box);
    EXPECT_FALSE(IsWindow(box));
}
