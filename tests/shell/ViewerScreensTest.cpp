// The viewer among the reader's screens, through the real window procedure and queue, with
// the built "icon" folder: a magazine that does not open is reported before the main screens
// come back, and leaving the viewer puts the main screens on the window at once.
#include "ShellFixture.h"

#include "KVMagShow.h"
#include "PictureMagazine.h"
#include "SameImage.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace {

class ViewerScreensTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        std::filesystem::copy(QUILLORA_ICON_DATA_DIR, ProgramHost() + "/icon",
                              std::filesystem::copy_options::recursive);
    }

    // Three picture pages, written to the program folder; the program's path to the file.
    std::u16string WriteMagazine()
    {
        WritePictureMagazine(ProgramHost() + "/test.hmag");
        return ProgramPath("test.hmag");
    }

    // Starts the reader's window with a magazine on the command line; the screens stay as
    // the reader made them.
    void StartWith(const std::u16string& commandLine)
    {
        ASSERT_EQ(InitInstance(&m_instance, commandLine.c_str(), 1), 1);
    }

    static void PressKey(plat::WParam key)
    {
        Send(plat::MsgKeyDown, key);
        Send(plat::MsgKeyUp, key);
    }

    static plat::Surface Window() { return *plat::GetWindowSurface(GetMainWindow()); }
};

TEST_F(ViewerScreensTest, AMagazineThatDoesNotOpenIsReportedBeforeTheMainScreensComeBack)
{
    std::ofstream(ProgramHost() + "/broken.hmag") << std::string(200, 'x');
    for (const std::u16string& path : {ProgramPath("missing.hmag"), ProgramPath("broken.hmag")}) {
        SCOPED_TRACE(Narrow(path.c_str()));
        ResetShell();
        plat::Shell::Instance().SetScriptedAnswers("ok");
        StartWith(path);
        ASSERT_NE(ReaderShell::Instance().GetViewerScreen(), nullptr);
        ASSERT_FALSE(ReaderShell::Instance().GetViewerScreen()->IsOpen());
        // Told at once, while the main screens are still to come.
        const std::vector<plat::ShownMessageBox> shown = plat::Shell::Instance().ShownMessageBoxes();
        ASSERT_EQ(shown.size(), 1u);
        const std::u16string reason = AppController::Instance().GetTipText(46);
        EXPECT_NE(reason.find(u"无法打开"), std::u16string::npos);
        EXPECT_EQ(shown[0].text, reason);
        EXPECT_EQ(shown[0].caption, std::u16string(AppController::Instance().GetTipText(63)));
        EXPECT_EQ(ReaderShell::Instance().GetMainScreen(), nullptr);
        Pump();
        EXPECT_NE(ReaderShell::Instance().GetMainScreen(), nullptr);
        EXPECT_EQ(ReaderShell::Instance().GetViewerScreen(), nullptr);
        EXPECT_EQ(plat::Shell::Instance().ShownMessageBoxes().size(), 1u);  // and only once
    }
}

// The main screens' board does not paint itself when it is added; the root board repaints
// the whole screen (0x100A) once its screen changed, so the window shows the main screens
// without waiting for the next key.
TEST_F(ViewerScreensTest, LeavingTheViewerShowsTheMainScreensAtOnce)
{
    const struct {
        const char* how;
        std::vector<plat::WParam> keys;
    } cases[] = {
        {"right soft key", {plat::KeyF2}},
        {"the menu's close entry", {plat::KeyF1, plat::KeyF1}},  // the menu opens on it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        ResetShell();
        StartWith(WriteMagazine());
        Pump();
        KVMagShow* viewer = ReaderShell::Instance().GetViewerScreen();
        ASSERT_TRUE(viewer && viewer->IsOpen());
        ASSERT_EQ(UIBoard::GetRoot()->GetChild(0), viewer);
        const plat::Surface reading = Window();

        for (plat::WParam key : c.keys)
            PressKey(key);
        Pump();  // only what the reader posted itself
        ASSERT_EQ(ReaderShell::Instance().GetViewerScreen(), nullptr);
        ASSERT_NE(ReaderShell::Instance().GetMainScreen(), nullptr);
        const plat::Surface shown = Window();
        EXPECT_FALSE(SameImage(shown, reading));
        // What a full repaint of the main screens puts there.
        UIBoard::GetRoot()->RedrawAll();
        EXPECT_TRUE(SameImage(shown, Window()));
    }
}

}  // namespace
