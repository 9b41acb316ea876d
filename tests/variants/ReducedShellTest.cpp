// The shell of the reduced reader: its first-run values, the command-line magazine that
// needs an account, the message loop that serves the pen before a key, and the exit purge.
#include "ReducedBuildFixture.h"
#include "ShellFixture.h"

#include "KVMagShow.h"
#include "ServiceHooks.h"
#include "StandInUserReg.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

namespace {

class ReducedShellTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        m_build = std::make_unique<ReducedBuildInstalled>();
        ResetShell();
        plat::SetScreenSize(176, 220);
    }
    void TearDown() override
    {
        m_build.reset();
        ShellTest::TearDown();
    }

    void StoreLogin()
    {
        DataFolders& folders = DataFolders::Instance();
        folders.SetUserId(10001);
        folders.SetPassword("secret");
        ASSERT_EQ(folders.SaveLogin(), 1);
        ResetAll();
        ResetShell();
        plat::SetScreenSize(176, 220);
    }

    std::unique_ptr<ReducedBuildInstalled> m_build;
};

TEST_F(ReducedShellTest, FirstRunTakesTheReducedBuildsValues)
{
    plat::Device::ScriptImei(u"356938035643809");
    StartReader();
    const Settings& s = AppController::Instance().GetSettings();
    EXPECT_EQ(s.connectionType, Settings::kConnectionInternet);
    EXPECT_EQ(s.storageChoice, Settings::kStorageCard);
    EXPECT_EQ(s.installedVersion, 257);
    EXPECT_EQ(s.newestVersion, 257);
    EXPECT_EQ(s.clientWord, 258);
    EXPECT_EQ(s.screenClass, 1);  // 176 wide
    EXPECT_EQ(DataFolders::Instance().GetPrivateSettings()->autoDownload, 1);
}

// The build's start makes a file's close answer whether it closed anything.
TEST_F(ReducedShellTest, FileCloseAnswersWhetherItClosedAFile)
{
    KVFile file;
    EXPECT_EQ(file.Close(), 0);
}

// The splash of the build's own "icon" folder fills the 176 x 220 screen, nothing of it cut off.
TEST_F(ReducedShellTest, SplashIsTheSmallScreensOwn)
{
    std::filesystem::copy(QUILLORA_ICON_DATA_DIR, ProgramHost() + "/icon", std::filesystem::copy_options::recursive);
    plat::Surface logo;
    ASSERT_TRUE(plat::ImageCodec::DecodeFile(ProgramHost() + "/icon/logo.png", &logo));
    ASSERT_EQ(logo.Width(), 176);
    ASSERT_EQ(logo.Height(), 220);
    StartReader();  // the stand-in account screen paints nothing over the splash
    const plat::Surface* shown = plat::GetWindowSurface(GetMainWindow());
    ASSERT_NE(shown, nullptr);
    int same = 0;
    for (int y = 0; y < 220; ++y)
        for (int x = 0; x < 176; ++x)
            same += shown->ColorAt(x, y) == logo.ColorAt(x, y);
    EXPECT_EQ(same, 176 * 220);
}

TEST_F(ReducedShellTest, CommandLineMagazineIsOpenedOnlyWithAStoredAccount)
{
    StartReader(u"\\prog\\save\\mag\\9001.hmag");
    EXPECT_EQ(ReaderShell::Instance().GetViewerScreen(), nullptr);
    ASSERT_NE(ReaderShell::Instance().GetUserRegScreen(), nullptr);  // asked for an account instead
    ResetAll();
    ResetShell();
    StoreLogin();
    StartReader(u"\\prog\\save\\mag\\9001.hmag");
    ASSERT_NE(ReaderShell::Instance().GetViewerScreen(), nullptr);
    EXPECT_EQ(ReaderShell::Instance().GetViewerScreen()->GetPath(), u"\\prog\\save\\mag\\9001.hmag");
}

// A key taken while a pen message waits is dropped, so the pen is served first; a worker
// notification taken then is still handled, as is everything that is not a key.
TEST_F(ReducedShellTest, KeyBeforeAWaitingPenIsDroppedButNotificationsAreKept)
{
    StartReader();
    Pump();
    m_control.events.clear();
    m_handler.messages.clear();
    const plat::Handle window = GetMainWindow();
    plat::PostInputMessage(window, plat::MsgKeyDown, plat::KeyUp, 0);
    plat::PostInputMessage(window, plat::MsgLButtonDown, 0, plat::LParam((20 << 16) | 10));
    plat::PostMessage(window, 0x3003, 7, 8);  // a worker notification, taken before the input
    plat::PostInputMessage(window, plat::MsgLButtonUp, 0, plat::LParam((20 << 16) | 10));
    plat::PostInputMessage(window, plat::MsgKeyDown, plat::KeyDown, 0);  // nothing waits behind it
    plat::PostQuitMessage(4);
    EXPECT_EQ(RunMessageLoop(), 4);
    ASSERT_EQ(m_handler.messages.size(), 1u);
    EXPECT_EQ(m_handler.messages[0].code, 0x3003u);
    std::vector<uint32_t> codes;
    for (const RoutedEvent& e : m_control.events)
        codes.push_back(e.code);
    EXPECT_EQ(codes, (std::vector<uint32_t>{kEventPenDown, kEventPenUp, kEventKeyDown}));
    ASSERT_FALSE(m_control.events.empty());
    EXPECT_EQ(m_control.events.back().first, kKeyDown);
}

void WriteAged(const std::filesystem::path& file, uint16_t day)
{
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << "x";
    plat::LocalTime t;
    t.year = 2007;
    t.month = 6;
    t.day = day;
    t.hour = 9;
    int64_t seconds = 0;
    ASSERT_TRUE(plat::HostFromLocalTime(t, &seconds));
    const timespec times[2] = {{time_t(seconds), 0}, {time_t(seconds), 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
}

TEST_F(ReducedShellTest, ExitPurgeTakesOnlyOldFeedFiles)
{
    const std::filesystem::path prog = ProgramHost();
    WriteAged(prog / "rss" / "old.xml", 23);          // 2 days: past the one day
    WriteAged(prog / "rss" / "new.xml", 25);          // today
    WriteAged(prog / "save" / "cover" / "a.jpg", 3);  // 22 days, but covers are kept here
    WriteAged(prog / "save" / "pic" / "c.jpg", 3);
    StartReader();
    PostUiMessage(kMsgPurgeAndQuit, 0, 0);
    EXPECT_FALSE(Pump());
    EXPECT_FALSE(std::filesystem::exists(prog / "rss" / "old.xml"));
    EXPECT_TRUE(std::filesystem::exists(prog / "rss" / "new.xml"));
    EXPECT_TRUE(std::filesystem::exists(prog / "save" / "cover" / "a.jpg"));
    EXPECT_TRUE(std::filesystem::exists(prog / "save" / "pic" / "c.jpg"));
}

}  // namespace
