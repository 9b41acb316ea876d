// The status window in this process over the headless platform: what each build does
// with commands, keys and its place on the screen, and the picture it paints.
#include <cstdlib>

#include <gtest/gtest.h>

#include "StatusMessages.h"
#include "StatusPainter.h"
#include "StatusWindow.h"
#include "ScopedEnv.h"
#include "UpdaterFixture.h"
#include "UpdaterHost.h"
#include "UpdaterTexts.h"
#include "platform/Backend.h"
#include "platform/ImageCodec.h"
#include "platform/TextRenderer.h"
#include "platform/Windowing.h"

namespace fs = std::filesystem;
using namespace renovix;
using updater_test::Bytes;

namespace {

// FindWindowByTitle never finds a window and StartProgram always succeeds, so a run is never held
// up by a reader. The host records each start and each message box with its caption.
class RecordingHost : public UpdaterHost {
public:
    std::vector<fs::path> started;
    std::vector<std::u16string> boxes;
    std::vector<std::u16string> captions;

    WindowHandle FindWindowByTitle(const std::u16string&) override { return nullptr; }
    bool DestroyWindow(WindowHandle) override { return true; }
    bool StartProgram(const fs::path& program) override
    {
        started.push_back(program);
        return true;
    }
    int ShowMessageBox(WindowHandle, uint32_t, const std::u16string& text, const std::u16string& caption) override
    {
        boxes.push_back(text);
        captions.push_back(caption);
        return kAnswerOk;
    }
};

class StatusWindowTest : public ::testing::Test {
protected:
    // The headless backend and the built-in text engine let the window and its painting run
    // without a display.
    StatusWindowTest()
    {
        plat::SelectBackend("headless");
        plat::TextRenderer::Instance().UseEngine(plat::TextRenderer::Engine::Builtin);
        plat::Surface logo(4, 4, plat::Color{10, 200, 30});
        fs::create_directories(m_dir.Path() / "icon");
        // A 4 x 4 logo at "icon/logo.png" is what makes HasLogo true in Run.
        plat::ImageCodec::WritePngFile(logo, (m_dir.Path() / "icon/logo.png").string());
        updatepkg::UpdatePackageBuilder builder;
        builder.Add(u"", u"Quillora.exe", Bytes("new reader"));
        builder.BuildPackage(m_package);
        // The package bytes are kept so each Run can lay them down again after an earlier run has
        // applied and removed them.
        m_dir.Write("install/update.pkg", m_package);
    }

    // Creates the window, lets the test post to it before the loop runs, runs the loop.
    void Run(UpdaterBuild build, const std::function<void(plat::Handle)>& beforeLoop = nullptr)
    {
        // Rewritten on every call, since a run consumes the package and tests loop over several
        // builds.
        m_dir.Write("install/update.pkg", m_package);
        UpdateJob job(m_dir.Path());
        StatusWindow window(job, m_host, UpdateInfo{u"Quillora", u"Quillora.exe"}, ProfileOf(build));
        ASSERT_EQ(window.CreateStatusWindow(), 1);
        EXPECT_TRUE(window.HasLogo());
        // Placement and foreground are read right after creation, before the loop runs.
        m_placed = plat::GetWindowRect(window.Window());
        m_foreground = plat::GetForegroundWindow() == window.Window();
        if (beforeLoop)
            beforeLoop(window.Window());
        EXPECT_EQ(window.RunMessageLoop(), 0);
        // Read after the loop, once the run has decided whether to start the reader.
        m_startedByWindow = window.StartedReader();
    }

    bool Applied() const { return m_dir.Read("Quillora.exe") == Bytes("new reader"); }

    TempDir m_dir;
    TempDir m_runtime;
    // Points XDG_RUNTIME_DIR at a fresh temporary folder for as long as the fixture lives.
    ScopedEnv m_runtimeEnv{"XDG_RUNTIME_DIR", m_runtime.Str()};
    std::vector<uint8_t> m_package;
    RecordingHost m_host;
    bool m_foreground = false;
    bool m_startedByWindow = false;
    plat::Rect m_placed{};
};

void PostCommand(plat::Handle window, uint16_t command)
{
    plat::PostMessage(window, plat::MsgCommand, command, 0);
}

TEST_F(StatusWindowTest, FirstSmartphoneBuildStartsTheReaderOnCompletion)
{
    Run(UpdaterBuild::kSmartphone1);
    EXPECT_TRUE(Applied());
    EXPECT_TRUE(m_startedByWindow);
    EXPECT_EQ(m_host.started, std::vector<fs::path>{m_dir.Path() / "Quillora.exe"});
}

// A question of the worker (a program file that cannot be moved aside) is titled with the
// updater's name, so the person knows which program asks.
TEST_F(StatusWindowTest, TheWorkersQuestionsCarryTheUpdatersTitle)
{
    const std::u16string question = u"/p/Quillora.exe" + std::u16string(texts::kUpdateFailed);
    Run(UpdaterBuild::kPocketPc, [&](plat::Handle window) {
        // The procedure is called directly with a pointer to the string as the message parameter;
        // question stays alive for the whole Run because the lambda holds it by reference.
        StatusWindow::StatusWindowProc(window, kMsgShowMessage, 0, reinterpret_cast<plat::LParam>(&question));
    });
    ASSERT_FALSE(m_host.boxes.empty());
    EXPECT_EQ(m_host.boxes.front(), question);
    EXPECT_EQ(m_host.captions.front(), std::u16string(texts::kStatusTitle));
}

TEST_F(StatusWindowTest, OtherBuildsLeaveTheStartToTheEntry)
{
    // m_host is shared across the loop, so the check after it covers starts by both builds.
    for (auto build : {UpdaterBuild::kPocketPc, UpdaterBuild::kSmartphone2}) {
        Run(build);
        EXPECT_FALSE(m_startedByWindow);
    }
    EXPECT_TRUE(m_host.started.empty());
}

// The destroy command waits for the worker: the package is applied in full, then the
// run ends without starting the reader.
TEST_F(StatusWindowTest, FirstSmartphoneBuildClosedDuringTheUpdateDoesNotStartTheReader)
{
    Run(UpdaterBuild::kSmartphone1, [](plat::Handle w) { PostCommand(w, kCmdDestroy); });
    EXPECT_TRUE(Applied());
    EXPECT_FALSE(m_startedByWindow);
    EXPECT_TRUE(m_host.started.empty());
    EXPECT_FALSE(fs::exists(m_dir.Path() / "install/update.pkg"));
}

TEST_F(StatusWindowTest, CloseFromOutsideWaitsUntilTheWorkIsDone)
{
    Run(UpdaterBuild::kPocketPc, [](plat::Handle w) { plat::PostMessage(w, plat::MsgClose, 0, 0); });
    EXPECT_TRUE(Applied());
    EXPECT_FALSE(fs::exists(m_dir.Path() / "install/update.pkg"));
}

TEST_F(StatusWindowTest, PocketPcHasTheAboutCommandAndItsKeys)
{
    Run(UpdaterBuild::kPocketPc, [](plat::Handle w) {
        PostCommand(w, kCmdAbout);
        PostCommand(w, kCmdDestroy);  // not a Pocket PC command
        plat::PostInputMessage(w, plat::MsgKeyDown, plat::KeyF1, 0);
    });
    // Two boxes: one from kCmdAbout and one from the F1 key; kCmdDestroy adds none and does not
    // stop the update.
    EXPECT_EQ(m_host.boxes, std::vector<std::u16string>(2, texts::kAboutText));
    EXPECT_TRUE(Applied());
}

TEST_F(StatusWindowTest, SmartphoneBuildsHaveNoAboutCommandAndNoKeys)
{
    for (auto build : {UpdaterBuild::kSmartphone1, UpdaterBuild::kSmartphone2}) {
        Run(build, [](plat::Handle w) {
            PostCommand(w, kCmdAbout);
            PostCommand(w, kCmdClose);
            plat::PostInputMessage(w, plat::MsgKeyDown, plat::KeyF1, 0);
            plat::PostInputMessage(w, plat::MsgKeyDown, plat::KeyF2, 0);
        });
        // The boxes collect across iterations, so checking after each one proves that neither
        // build showed any box.
        EXPECT_TRUE(m_host.boxes.empty());
    }
}

// The window covers the screen of the folder its build serves: the reduced folder's updater
// a 176 x 220 screen, the others 240 x 320.
TEST_F(StatusWindowTest, EachBuildsWindowCoversTheScreenOfItsFolder)
{
    // The window rectangle is compared with the screen size from each build's profile, origin at
    // 0, 0.
    const std::pair<UpdaterBuild, plat::Rect> cases[] = {{UpdaterBuild::kSmartphone2, {0, 0, 176, 220}},
                                                         {UpdaterBuild::kSmartphone1, {0, 0, 240, 320}},
                                                         {UpdaterBuild::kPocketPc, {0, 0, 240, 320}}};
    for (const auto& [build, rect] : cases) {
        Run(build);
        EXPECT_EQ(m_placed, rect) << static_cast<int>(build);
    }
}

TEST_F(StatusWindowTest, OnlyTheFirstSmartphoneBuildStaysBehindOtherWindows)
{
    plat::RegisterWindowClass(u"Other", plat::DefWindowProc);
    plat::Handle other = plat::CreateWindow(u"Other", u"other", plat::StyleVisible);
    const std::pair<UpdaterBuild, bool> cases[] = {
        {UpdaterBuild::kSmartphone1, false}, {UpdaterBuild::kSmartphone2, true}, {UpdaterBuild::kPocketPc, true}};
    for (const auto& [build, raised] : cases) {
        // Another window is brought forward before each run, so a raised status window has taken
        // the foreground from it.
        plat::SetForegroundWindow(other);
        Run(build);
        EXPECT_EQ(m_foreground, raised) << static_cast<int>(build);
    }
    plat::DestroyWindow(other);
}

TEST_F(StatusWindowTest, SecondUpdaterBringsTheFirstForwardAndDoesNothing)
{
    plat::RegisterWindowClass(texts::kStatusClass, plat::DefWindowProc);
    // A window of the status class with the status title is already open, standing in for a first
    // updater.
    plat::Handle first = plat::CreateWindow(texts::kStatusClass, texts::kStatusTitle, plat::StyleVisible);
    plat::RegisterWindowClass(u"Other", plat::DefWindowProc);
    plat::Handle other = plat::CreateWindow(u"Other", u"other", plat::StyleVisible);
    plat::SetForegroundWindow(other);

    UpdateJob job(m_dir.Path());
    StatusWindow second(job, m_host, UpdateInfo{u"Quillora", u"Quillora.exe"}, UpdaterProfile{});
    // Creation returns 0, the first window is brought forward and the package is left unapplied.
    EXPECT_EQ(second.CreateStatusWindow(), 0);

    EXPECT_EQ(plat::GetForegroundWindow(), first);
    EXPECT_FALSE(Applied());
    plat::DestroyWindow(other);
    plat::DestroyWindow(first);
}

TEST(StatusPainter, DotsCycleThroughNoneOneTwoNone)
{
    // The dot count repeats every three ticks, as tick 3 shows with no dots again.
    EXPECT_EQ(StatusText(1, 0), texts::kPhaseUpdating);
    EXPECT_EQ(StatusText(1, 1), std::u16string(texts::kPhaseUpdating) + u".");
    EXPECT_EQ(StatusText(1, 2), std::u16string(texts::kPhaseUpdating) + u"..");
    EXPECT_EQ(StatusText(1, 3), texts::kPhaseUpdating);
}

TEST(StatusPainter, ProgressIsProportionalInSixtyFourBits)
{
    // The second argument is the total and the third the amount done. A zero total fills nothing,
    // 1 of 4 fills 50 of 200, and 9 of 4 is held at the full 200.
    EXPECT_EQ(ProgressFillWidth(200, 0, 5), 0);
    EXPECT_EQ(ProgressFillWidth(200, 4, 1), 50);
    EXPECT_EQ(ProgressFillWidth(200, 4, 9), 200);
    // Half of UINT64_MAX is just under one half, so 200 times it floors to 99 without overflowing.
    // 3 << 38 is three quarters of 1 << 40, giving 150.
    EXPECT_EQ(ProgressFillWidth(200, UINT64_MAX, UINT64_MAX / 2), 99);
    EXPECT_EQ(ProgressFillWidth(200, 1ull << 40, 3ull << 38), 150);
}

TEST(StatusPainter, PaintsLogoOrGreyTextAndBar)
{
    plat::TextRenderer::Instance().UseEngine(plat::TextRenderer::Engine::Builtin);
    plat::Surface buffer(240, 320);
    const plat::Surface noLogo;
    // No logo, so the plain background shows; the view's one of four gives a quarter-filled bar.
    PaintStatus(buffer, noLogo, StatusView{1, 0, 4, 1});
    EXPECT_EQ(buffer.ColorAt(5, 5), kStatusBackground);
    const plat::Rect bar = ProgressBarRect(buffer.Bounds());
    // On a 240 x 320 buffer the bar is 220 wide with a 10-pixel margin on each side, and it sits
    // at y 261, 20 high.
    EXPECT_EQ(bar, (plat::Rect{10, 261, 220, 20}));
    EXPECT_EQ(buffer.ColorAt(bar.x, bar.y), (plat::Color{0, 0, 0}));
    const int32_t inside = bar.w - 2;
    EXPECT_EQ(buffer.ColorAt(bar.x + 1, bar.y + 5), kStatusBarFill);
    EXPECT_EQ(buffer.ColorAt(bar.x + inside / 4, bar.y + 5), kStatusBarFill);
    // The border is black and 1 pixel thick. The fill starts at bar.x + 1 and spans a quarter of
    // the 218-pixel interior, 54 pixels, so bar.x + 56 lies past it.
    EXPECT_EQ(buffer.ColorAt(bar.x + 1 + inside / 4 + 1, bar.y + 5), kStatusBackground);
    bool ink = false;
    const int32_t top = StatusTextTop(buffer.Bounds());
    EXPECT_EQ(top, 240);
    // The scan looks for any black pixel in the text band starting at row 240, which proves the
    // phase text was drawn.
    for (int32_t x = 0; x < 240; ++x)
        for (int32_t y = top; y < top + kStatusFontHeight; ++y)
            ink = ink || buffer.ColorAt(x, y) == plat::Color{0, 0, 0};
    EXPECT_TRUE(ink);

    const plat::Surface logo(2, 2, plat::Color{10, 200, 30});
    // Phase 0 with no progress draws the 2 x 2 logo stretched over the whole buffer, so opposite
    // corners both take its colour.
    PaintStatus(buffer, logo, StatusView{0, 0, 0, 0});
    EXPECT_EQ(buffer.ColorAt(5, 5), (plat::Color{10, 200, 30}));
    EXPECT_EQ(buffer.ColorAt(239, 319), (plat::Color{10, 200, 30}));
}


// Each build's window covers the screen of the phones whose program folder it lies in, and
// on it, over that folder's logo, the phase text and the progress bar lie inside the window
// and over plain sky: no row of the logo's emblem, name or underline runs under them. The
// pictures are written for a look.
TEST(StatusPainter, TextAndBarLieInsideEveryBuildsWindowOverPlainSky)
{
    plat::TextRenderer::Instance().UseEngine(plat::TextRenderer::Engine::Builtin);
    // Each build is paired with its screen size and the logo of the folder it serves; the reduced
    // folder's logo is smaller.
    const struct {
        UpdaterBuild build;
        const char* name;
        plat::Size screen;
        const char* logo;
    } cases[] = {
        {UpdaterBuild::kPocketPc, "pocketpc", {240, 320}, QUILLORA_ICON_LOGO},
        {UpdaterBuild::kSmartphone1, "smartphone1", {240, 320}, QUILLORA_ICON_LOGO},
        {UpdaterBuild::kSmartphone2, "reduced", {176, 220}, QUILLORA_REDUCED_ICON_LOGO},
    };
    // The painted frames go to the test temp folder so they can be looked at after the run.
    const fs::path frames = fs::path(::testing::TempDir()) / "updater_frames";
    fs::create_directories(frames);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ProfileOf(c.build).screen, c.screen);
        plat::Surface logo;
        ASSERT_TRUE(plat::ImageCodec::DecodeFile(c.logo, &logo));
        // The logo is drawn for the screen width of its build.
        EXPECT_EQ(logo.Width(), c.screen.cx);
        plat::Surface buffer(c.screen.cx, c.screen.cy);
        PaintStatus(buffer, logo, StatusView{0, 2, 4, 3});
        plat::ImageCodec::WritePngFile(buffer, (frames / (std::string(c.name) + ".png")).string());

        const plat::Rect client = buffer.Bounds();
        const int32_t top = StatusTextTop(client);
        const plat::Rect bar = ProgressBarRect(client);
        // The bar starts below the last row of the phase text and stays within the window on every
        // side.
        EXPECT_GE(bar.y, top + kStatusFontHeight);
        EXPECT_GE(bar.x, 0);
        EXPECT_LE(bar.Right(), client.w);
        EXPECT_LE(bar.Bottom(), client.h) << "the bar is on the screen";
        int ink = 0;
        for (int32_t y = top; y < top + kStatusFontHeight; ++y)
            for (int32_t x = 0; x < client.w; ++x)
                ink += buffer.ColorAt(x, y) == plat::Color{0, 0, 0};
        // More than 20 black pixels in the text band means the phase text really appears.
        EXPECT_GT(ink, 20) << "the phase text is drawn on the screen";
        EXPECT_EQ(buffer.ColorAt(bar.x + 2, bar.y + 10), kStatusBarFill);

        // The logo alone as the window shows it: the sky is a vertical gradient, so a row
        // with more than one colour holds a piece of the art.
        plat::Surface art(client.w, client.h);
        // The logo is stretched over the window the same way PaintStatus draws it, so its rows
        // line up with the text and the bar.
        art.StretchCopy(client, logo, logo.Bounds());
        // Each row from the top of the text to the bottom of the bar is compared with its own
        // first pixel; a difference means the art reaches that row.
        for (int32_t y = top; y < bar.Bottom(); ++y)
            for (int32_t x = 1; x < client.w; ++x)
                if (art.ColorAt(x, y) != art.ColorAt(0, y)) {
                    ADD_FAILURE() << "the logo's art reaches row " << y << " under the text or bar";
                    // Setting both loop variables past their ends leaves both loops at once, so
                    // only the first offending row is reported.
                    x = client.w;
                    y = bar.Bottom();
                }
    }
}

}  // namespace
