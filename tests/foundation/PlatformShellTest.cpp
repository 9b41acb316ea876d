/*
 * Tests the Shell singleton, which the fixture resets before each test. MessageBox takes the
 * scripted answers one per box, in order, and records every box shown. When no usable answer is
 * left it falls back to DefaultAnswer. Device state such as full screen, the input panel and the
 * current input method is only stored and read back. StartProcess launches a program and returns
 * at once.
 */
#include "PlatformTestFixture.h"

#include "TempDir.h"

#include <sys/stat.h>

#include <thread>

using namespace plat;

using PlatformShell = PlatformTest;

TEST_F(PlatformShell, ScriptedAnswersAreTakenInOrderAndOnlyWhenOffered)
{
    Shell& shell = Shell::Instance();
    // Entries are comma separated, and surrounding spaces and letter case do not matter, so "
    // ABORT" gives AnswerAbort.
    shell.SetScriptedAnswers("retry, ABORT,bogus,yes,ok");
    EXPECT_EQ(shell.MessageBox(u"t", u"c", BoxAbortRetryIgnore), AnswerRetry);
    EXPECT_EQ(shell.MessageBox(u"t", u"c", BoxAbortRetryIgnore), AnswerAbort);
    // "yes" is not on an OK box: the box's default instead, and the answer is used up.
    EXPECT_EQ(shell.MessageBox(u"t", u"c", BoxOk | BoxIconError), AnswerOk);
    EXPECT_EQ(shell.MessageBox(u"t", u"c", BoxOkCancel), AnswerOk);
    // Script used up: the headless defaults.
    EXPECT_EQ(shell.MessageBox(u"t", u"c", BoxAbortRetryIgnore), AnswerAbort);
    EXPECT_EQ(shell.MessageBox(u"t", u"c", BoxYesNo), AnswerYes);
    auto shown = shell.ShownMessageBoxes();
    // Every box is recorded with its style and answer, including the ones answered by defaults,
    // giving six here.
    ASSERT_EQ(shown.size(), 6u);
    EXPECT_EQ(shown[2].style, BoxOk | BoxIconError);
    EXPECT_EQ(shown[0].answer, AnswerRetry);
}

// Abort wins when the box offers it; otherwise the first button is chosen. The icon bit OR'd in
// below must not change the result.
TEST_F(PlatformShell, DefaultAnswerIsAbortWhereOfferedElseTheFirstButton)
{
    struct Case {
        uint32_t style;
        int answer;
    } cases[] = {{BoxOk, AnswerOk},         {BoxOkCancel, AnswerOk}, {BoxAbortRetryIgnore, AnswerAbort},
                 {BoxYesNoCancel, AnswerYes}, {BoxYesNo, AnswerYes}, {BoxRetryCancel, AnswerRetry}};
    for (auto& c : cases)
        EXPECT_EQ(Shell::DefaultAnswer(c.style | BoxIconQuestion), c.answer) << c.style;
}

// The first input method is current at the start, and selecting by an empty class id fails.
TEST_F(PlatformShell, DeviceStateIsKeptForTheProgramToRead)
{
    Shell& shell = Shell::Instance();
    shell.SetFullScreen(true);
    shell.SetInputPanel(true);
    EXPECT_TRUE(shell.IsFullScreen());
    EXPECT_TRUE(shell.IsInputPanelUp());
    auto methods = shell.InputMethods();
    ASSERT_GE(methods.size(), 1u);
    EXPECT_EQ(shell.CurrentInputMethod(), 0);
    EXPECT_TRUE(shell.SetCurrentInputMethod(methods.back().classId));
    EXPECT_EQ(shell.CurrentInputMethod(), int(methods.size()) - 1);
    EXPECT_FALSE(shell.SetCurrentInputMethod({}));
}

TEST_F(PlatformShell, StartProcessRunsTheProgramDetachedAndReportsMissingOnes)
{
    TempDir dir;
    std::string program = dir.Str() + "/Reader.exe";
    // The script writes its argument count to "started" beside itself, which shows it really ran.
    dir.WriteText("Reader.exe", "#!/bin/sh\necho \"$#\" > \"$(dirname \"$0\")/started\"\n");
    chmod(program.c_str(), 0755);
    EXPECT_TRUE(Shell::StartProcess(program));
    bool started = false;
    // The program runs detached, so the test polls for up to 500 × 10 ms, about five seconds.
    for (int i = 0; i < 500 && !started; ++i) {
        started = dir.Exists("started");
        if (!started)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(started);
    // A path with no file behind it makes StartProcess return false.
    EXPECT_FALSE(Shell::StartProcess(dir.Str() + "/Missing.exe"));
}
