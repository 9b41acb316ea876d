/*
 * Tests what the reader's start does with stored and missing data. It covers the settings record,
 * with its defaults, device id, client word and screen class, the stored login and automatic
 * login, which first screen is made, a magazine named on the command line, the posted screen
 * switches, the splash image and the input method list. A FakeWorker member stands in for the
 * worker, and its login hook RecordLogin copies every call into globals that SetUp clears.
 * StoreSettings and StoreLogin save a record and then reset all state, so the next StartReader
 * finds the data only on disk, as a later run would.
 */
#include "ShellFixture.h"

#include "KVMagShow.h"
#include "StandInMain.h"
#include "StandInUserReg.h"
#include "ScreenFactory.h"
#include "FakeWorker.h"

#include <cstring>
#include <string>

namespace {

// One recorded login call; secondGiven keeps only whether the fourth argument was non-null.
struct LoginCall {
    int mode = 0;
    uint32_t userId = 0;
    std::string password;
    bool secondGiven = true;
};
// Globals are used because the worker's login hook is a plain function pointer that cannot capture
// the fixture.
LoginCall g_login;
int g_loginCalls = 0;

// The password is copied into a std::string, so it must not be null.
void RecordLogin(int mode, uint32_t userId, const char* password, const uint8_t* second)
{
    ++g_loginCalls;
    g_login = LoginCall{mode, userId, password, second != nullptr};
}

class StartupTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        g_loginCalls = 0;
        m_worker.login = &RecordLogin;
    }

    // A settings record of a later run, as the last run left it.
    void StoreSettings(void (*change)(Settings&))
    {
        // Sets values that differ from every first-run default, so the later-run test can tell
        // stored values from defaults.
        Settings& s = AppController::Instance().GetSettings();
        s.connectionType = Settings::kConnectionWap;
        s.storageChoice = Settings::kStorageProgram;
        s.installedVersion = 300;
        s.newestVersion = 301;
        s.clientWord = 5;
        s.screenClass = 6;
        std::strcpy(s.deviceId, "123456789");
        change(s);
        ASSERT_EQ(AppController::Instance().SaveSettings(), 1);
        // Resets everything, so the values exist only in the saved record.
        ResetAll();
        ResetShell();
    }

    void StoreLogin(uint32_t userId, const char* password, bool autoLogin)
    {
        // Saves the user id and password first; automatic login is kept apart, in the private
        // settings.
        DataFolders& folders = DataFolders::Instance();
        folders.SetUserId(userId);
        folders.SetPassword(password);
        ASSERT_EQ(folders.SaveLogin(), 1);
        folders.GetPrivateSettings()->autoLogin = autoLogin ? 1 : 0;
        ASSERT_EQ(folders.SavePrivateSettings(), 1);
        ResetAll();
        ResetShell();
    }

    static Settings& Stored() { return AppController::Instance().GetSettings(); }

    FakeWorker m_worker;
};

// No record is stored, so the defaults apply, and the screen class 4 comes from the 240-pixel
// width. The device id is taken from the scripted IMEI, and the account screen opens with mode 0
// and flag 1.
TEST_F(StartupTest, FirstRunTakesTheDefaultsAndAsksForAnAccount)
{
    plat::Device::ScriptImei(u"356938035643809");
    StartReader();
    const Settings& s = Stored();
    EXPECT_EQ(s.connectionType, Settings::kConnectionInternet);
    EXPECT_EQ(s.storageChoice, Settings::kStorageCard);
    EXPECT_EQ(s.installedVersion, 258);
    EXPECT_EQ(s.newestVersion, 258);
    EXPECT_EQ(s.clientWord, 1);
    EXPECT_EQ(s.screenClass, 4);
    EXPECT_EQ(s.onlineState, Settings::kOnlineStart);
    EXPECT_STREQ(s.deviceId, "356938035643809");
    EXPECT_EQ(DataFolders::Instance().GetPrivateSettings()->autoDownload, 1);
    auto* reg = static_cast<StandInUserReg*>(ReaderShell::Instance().GetUserRegScreen());
    ASSERT_NE(reg, nullptr);
    EXPECT_EQ(reg->GetMode(), 0);
    EXPECT_EQ(reg->GetFlag(), 1);
    EXPECT_EQ(g_loginCalls, 0);
    EXPECT_FALSE(m_dir.Exists("prog/system/mainini.dat"));  // nothing is saved at start
}

TEST_F(StartupTest, LaterRunKeepsWhatWasStored)
{
    StoreSettings([](Settings& s) { s.onlineState = Settings::kOnlineLoggedIn; });
    plat::Device::ScriptImei(u"356938035643809");
    StartReader();
    const Settings& s = Stored();
    EXPECT_EQ(s.connectionType, Settings::kConnectionWap);
    EXPECT_EQ(s.storageChoice, Settings::kStorageProgram);
    EXPECT_EQ(s.installedVersion, 300);
    EXPECT_EQ(s.clientWord, 5);
    EXPECT_EQ(s.screenClass, 6);  // a stored class is never recomputed
    EXPECT_STREQ(s.deviceId, "123456789");  // nine characters are kept
    // The online state is the only stored value that starts over.
    EXPECT_EQ(s.onlineState, Settings::kOnlineStart);
}

TEST_F(StartupTest, ShortDeviceIdIsReadAgain)
{
    // An eight-character id is taken as too short and read from the device again, while the nine
    // characters of the test above are kept.
    StoreSettings([](Settings& s) { std::strcpy(s.deviceId, "12345678"); });
    plat::Device::ScriptImei(u"356938035643809");
    StartReader();
    EXPECT_STREQ(Stored().deviceId, "356938035643809");
}

TEST_F(StartupTest, ZeroClientWordBecomesOne)
{
    StoreSettings([](Settings& s) { s.clientWord = 0; });
    StartReader();
    EXPECT_EQ(Stored().clientWord, 1);
}

TEST_F(StartupTest, ScreenClassByWidth)
{
    // Widths not in the table, such as 480 and 0, give class 4.
    const std::pair<uint16_t, uint8_t> cases[] = {{176, 1}, {208, 3}, {240, 4}, {320, 5},
                                                  {352, 6}, {360, 7}, {480, 4}, {0, 4}};
    for (const auto& [width, screenClass] : cases)
        EXPECT_EQ(ScreenClassForWidth(width), screenClass) << width;
    // ResetShell sets the screen back to 240 by 320, so the smaller size is set after it.
    ResetShell();
    plat::SetScreenSize(176, 220);
    StartReader();
    EXPECT_EQ(Stored().screenClass, 1);
}

TEST_F(StartupTest, StoredLoginWithAutomaticLoginGoesStraightToTheMainScreens)
{
    StoreSettings([](Settings&) {});
    StoreLogin(10001, "secret", true);
    StartReader();
    ASSERT_EQ(g_loginCalls, 1);
    // Automatic login calls the worker once, in mode 1, with no fourth argument, and the main
    // screens start with argument 1 instead of the account screen.
    EXPECT_EQ(g_login.mode, 1);
    EXPECT_EQ(g_login.userId, 10001u);
    EXPECT_EQ(g_login.password, "secret");
    EXPECT_FALSE(g_login.secondGiven);
    ASSERT_NE(ReaderShell::Instance().GetMainScreen(), nullptr);
    EXPECT_EQ(static_cast<StandInMain*>(ReaderShell::Instance().GetMainScreen())->GetStartArgument(), 1);
    EXPECT_EQ(ReaderShell::Instance().GetUserRegScreen(), nullptr);
}

TEST_F(StartupTest, StoredLoginWithoutAutomaticLoginShowsTheLoginPage)
{
    StoreSettings([](Settings&) {});
    StoreLogin(10001, "secret", false);
    StartReader();
    // Without automatic login no call is made, and the account screen opens with flag 0.
    EXPECT_EQ(g_loginCalls, 0);
    ASSERT_NE(ReaderShell::Instance().GetUserRegScreen(), nullptr);
    EXPECT_EQ(static_cast<StandInUserReg*>(ReaderShell::Instance().GetUserRegScreen())->GetFlag(), 0);
    EXPECT_EQ(ReaderShell::Instance().GetMainScreen(), nullptr);
}

// The settings record was lost but the account stayed: the user's own choice of
// automatic login holds, whatever was read before the user was known.
TEST_F(StartupTest, FirstRunWithAStoredAccountReadsThatUsersPrivateSettings)
{
    for (bool autoLogin : {false, true}) {
        SCOPED_TRACE(autoLogin);
        // Only the login is stored, so each pass is a first run for the settings; the resets at
        // the end give the next pass a clean start.
        StoreLogin(10001, "secret", autoLogin);
        g_loginCalls = 0;
        StartReader();
        EXPECT_EQ(g_loginCalls, autoLogin ? 1 : 0);
        EXPECT_EQ(ReaderShell::Instance().GetMainScreen() != nullptr, autoLogin);
        EXPECT_EQ(DataFolders::Instance().GetPrivateSettings()->autoLogin, autoLogin ? 1 : 0);
        ResetAll();
        ResetShell();
    }
}

TEST_F(StartupTest, EmptyAndMissingCommandLinesOpenNoMagazine)
{
    StartReader(u"");
    EXPECT_EQ(ReaderShell::Instance().GetViewerScreen(), nullptr);
    // No quit is queued, and even after pumping no main screen appears.
    EXPECT_TRUE(Pump());
    EXPECT_EQ(ReaderShell::Instance().GetMainScreen(), nullptr);
}

TEST_F(StartupTest, MagazineThatDoesNotOpenBringsTheMainScreensBack)
{
    StartReader(u"\\prog\\save\\mag\\9001.hmag");
    AppController& app = AppController::Instance();
    ASSERT_NE(ReaderShell::Instance().GetViewerScreen(), nullptr);
    // The viewer keeps the command-line path exactly as given.
    EXPECT_EQ(ReaderShell::Instance().GetViewerScreen()->GetPath(), u"\\prog\\save\\mag\\9001.hmag");
    EXPECT_EQ(EventRouter::Instance().GetHandler(), &m_handler);  // Listen registered it after the start
    Pump();  // 0x100E deletes the account screen, 0x100D shows the main screens, 0x100C drops the viewer
    EXPECT_EQ(ReaderShell::Instance().GetUserRegScreen(), nullptr);
    EXPECT_EQ(ReaderShell::Instance().GetViewerScreen(), nullptr);
    ASSERT_NE(ReaderShell::Instance().GetMainScreen(), nullptr);
    EXPECT_EQ(app.GetMagazineValue(), 0xFFFF);
}

TEST_F(StartupTest, ScreenSwitchDeletesTheOldScreenOnlyAfterTheHandlerReturned)
{
    StartReader();
    AppController& app = AppController::Instance();
    UIBoard* reg = ReaderShell::Instance().GetUserRegScreen();
    ASSERT_NE(reg, nullptr);
    // The switch happens in two steps: the handler is dropped at once, while the old screen stays
    // until its posted deletion is pumped.
    app.ShowMainScreen(u"Weekly", 0, 0, 1);
    EXPECT_EQ(ReaderShell::Instance().GetUserRegScreen(), reg);  // still there until the posted deletion
    EXPECT_EQ(app.GetMagazineName()[0], 0);  // a name without an id is not kept
    EXPECT_EQ(EventRouter::Instance().GetHandler(), nullptr);
    Pump();
    EXPECT_EQ(ReaderShell::Instance().GetUserRegScreen(), nullptr);
    ASSERT_NE(ReaderShell::Instance().GetMainScreen(), nullptr);
    // After the pump the root board holds only the main screens' board; the recorder added by
    // StartReader is gone too.
    EXPECT_EQ(UIBoard::GetRoot()->GetChildCount(), 1u);  // the main screens' board only

    // Switching back works the same way, and the main screens go only after the pump.
    app.ShowUserRegScreen(1, 0);
    Pump();
    EXPECT_EQ(ReaderShell::Instance().GetMainScreen(), nullptr);
    EXPECT_NE(ReaderShell::Instance().GetUserRegScreen(), nullptr);
}

TEST_F(StartupTest, LongMagazineNameIsCutToItsField)
{
    StartReader();
    const std::u16string name(300, u'x');
    AppController::Instance().ShowMainScreen(name.c_str(), 9001, 7, 1);
    // Of the 300 characters only the first 99 are kept, and the id is kept with them.
    EXPECT_EQ(std::u16string(AppController::Instance().GetMagazineName()), name.substr(0, 99));
    EXPECT_EQ(AppController::Instance().GetMagazineId(), 9001u);
}

// What the window showed when the first screen was made, before that screen painted.
plat::Surface g_shownAtFirstScreen;

// Records the window, then makes a first screen that paints at once, as the real screens do.
UIBoard* RecordShownThenPaint(int mode, int flag)
{
    // Copies what the window shows at the moment the first screen is requested.
    g_shownAtFirstScreen = *plat::GetWindowSurface(GetMainWindow());
    auto* board = new StandInUserReg(mode, flag);
    // Drawing into the back buffer and flushing at once lets the test see the splash covered
    // afterwards.
    board->Draw(board->WholePainter(*KVScreenImage::GetBackBuffer()));
    AppController::Instance().FlushAll();
    return board;
}

TEST_F(StartupTest, SplashIsShownWhileStarting)
{
    const std::string logo = std::string(QUILLORA_ICON_DATA_DIR) + "/logo.png";
    std::filesystem::create_directories(ProgramHost() + "/icon");
    // Puts the logo in the program's icon folder; without it no splash is shown.
    std::filesystem::copy_file(logo, ProgramHost() + "/icon/logo.png");
    struct Makers {
        Makers() { ScreenFactory::SetMakers(&RecordShownThenPaint, &MakeStandInMain); }
        ~Makers() { InstallStandInScreens(); }
    } makers;
    // Clears any surface left by an earlier test, so only this start can match the logo.
    g_shownAtFirstScreen.Clear();
    StartReader();
    plat::Surface expected;
    ASSERT_TRUE(plat::ImageCodec::DecodeFile(logo, &expected));
    const plat::Surface& shown = g_shownAtFirstScreen;
    ASSERT_EQ(shown.Width(), expected.Width());
    ASSERT_EQ(shown.Height(), expected.Height());
    for (int32_t y = 0; y < expected.Height(); ++y)
        ASSERT_EQ(std::memcmp(shown.Row(y), expected.Row(y), size_t(expected.Width()) * 4), 0) << "row " << y;
    // The first screen then covers it.
    const plat::Surface* now = plat::GetWindowSurface(GetMainWindow());
    bool covered = false;
    for (int32_t y = 0; y < expected.Height() && !covered; ++y)
        covered = std::memcmp(now->Row(y), expected.Row(y), size_t(expected.Width()) * 4) != 0;
    EXPECT_TRUE(covered);
}

TEST_F(StartupTest, MissingSplashStartsAnyway)
{
    // No logo was copied here, yet the account screen is still made.
    StartReader();
    EXPECT_NE(ReaderShell::Instance().GetUserRegScreen(), nullptr);
}

TEST_F(StartupTest, InputMethodsAreListedInOrder)
{
    StartReader();
    const std::vector<plat::InputMethod> methods = plat::Shell::Instance().InputMethods();
    size_t n = 0;
    for (InputMethodRecord* r = GetInputMethodList(); r; r = r->next, ++n) {
        // Checked before indexing, so a list longer than the shell's fails instead of reading past
        // the end.
        ASSERT_LT(n, methods.size());
        EXPECT_EQ(std::u16string(r->name), methods[n].name);
    }
    // The counts must match as well, so a shorter list also fails.
    EXPECT_EQ(n, methods.size());
}

}  // namespace
