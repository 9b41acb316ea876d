// The account screen driven as the user and the worker would: typed boxes, keys and
// pen, the login requests it hands the service client, the worker's answers.
#include "AppController.h"
#include "DataFolders.h"
#include "EventCodes.h"
#include "EventRouter.h"
#include "KVCommProtocol.h"
#include "KVCommTransaction.h"
#include "KVEditor.h"
#include "KVScreenImage.h"
#include "KVUserReg.h"
#include "QueueDrain.h"
#include "ReaderShell.h"
#include "ScreenFactory.h"
#include "ScreenMakers.h"
#include "TempDir.h"
#include "UIBoard.h"
#include "UICheckBoxHL.h"
#include "UINotifyCodes.h"
#include "WorkerCodes.h"
#include "platform/PlatformClock.h"
#include "platform/PlatformPaths.h"
#include "platform/TextRenderer.h"
#include "platform/Windowing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Posted {
    uint32_t code, a;
};
std::vector<Posted> g_requests;

int RecordRequest(uint16_t code, uint32_t a, uint32_t, int)
{
    g_requests.push_back({code, a});
    return 1;
}

class KVUserRegTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        namespace fs = std::filesystem;
        fs::create_directories(m_dir.Str() + "/prog");
        fs::copy(QUILLORA_ICON_DATA_DIR, m_dir.Str() + "/prog/icon", fs::copy_options::recursive);
        plat::SetProgramFolder(m_dir.Str() + "/prog");
        plat::TextRenderer::Instance().UseEngine(plat::TextRenderer::Engine::Builtin);
        plat::Clock::UseVirtual(1000, plat::LocalTime{2024, 5, 0, 17, 9, 30, 12, 0});
        Reset();
        AppController::Instance().SetScreenSize(240, 320);
        InstallScreens();
        KVCommProtocol::SetRequestPoster(&RecordRequest);
        g_requests.clear();
    }

    void TearDown() override
    {
        Reset();
        ScreenFactory::SetMakers(nullptr, nullptr);
        KVCommProtocol::SetRequestPoster(nullptr);
        plat::Clock::UseReal();
        plat::SetProgramFolder("");
    }

    static void Reset()
    {
        ReaderShell::ResetForTests();
        // The main screens' download board asks the worker for the account data.
        KVCommTransaction::ResetForTests();
        AppController::ResetForTests();
        UIBoard::ResetRootForTests();
        KVEditor::ResetForTests();
        KVScreenImage::ResetForTests();
        EventRouter::ResetForTests();
        DataFolders::ResetForTests();
        TakePosted();
        ReaderShell::Instance();  // the shell switches the screens
    }

    static std::vector<uint32_t> TakePosted()
    {
        bool overflow = false;
        std::vector<uint32_t> out = DrainQueue(10000, &overflow);
        EXPECT_FALSE(overflow) << "the queue never empties";
        return out;
    }

    static bool Posted(uint32_t code)
    {
        for (uint32_t c : TakePosted())
            if (c == code)
                return true;
        return false;
    }

    KVUserReg* Open(int mode, int flag)
    {
        AppController::Instance().ShowUserRegScreen(mode, flag);
        return static_cast<KVUserReg*>(ReaderShell::Instance().GetUserRegScreen());
    }

    static void Type(int box, const char16_t* text) { KVEditor::GetInstance().SetText(box, text); }
    static void Key(KVUserReg* reg, uint32_t key) { reg->HandleEvent(kEventKeyUp, int32_t(key), 0, 0); }
    static const char16_t* Ui(int n) { return AppController::Instance().GetUiText(n); }
    static bool MainShown() { return ReaderShell::Instance().GetMainScreen() != nullptr; }

    TempDir m_dir;
};

TEST_F(KVUserRegTest, StartPagesFollowModeAndFlag)
{
    struct Case {
        int mode, flag;
        uint16_t state;
        int boxes;
    } cases[] = {{0, 0, KVUserReg::kLogin, 2},          {1, 0, KVUserReg::kLogin, 2},
                 {1, 1, KVUserReg::kRegister, 3},       {2, 0, KVUserReg::kChangePassword, 2},
                 {3, 0, KVUserReg::kMobileNumber, 1},   {0, 1, KVUserReg::kQuickRegister, 0}};
    for (const Case& c : cases) {
        KVUserReg* reg = Open(c.mode, c.flag);
        SCOPED_TRACE(c.mode * 10 + c.flag);
        EXPECT_EQ(reg->GetScreenState(), c.state);
        EXPECT_EQ(reg->GetEditCount(), c.boxes);
        EXPECT_EQ(EventRouter::Instance().GetHandler(), static_cast<SysMSGInterface*>(reg));
        EXPECT_EQ(UIBoard::GetRoot()->GetListener(), static_cast<UIUserMsgHandle*>(reg));
        Reset();
        AppController::Instance().SetScreenSize(240, 320);
    }
}

// The screen covers what was shown before it (the start logo).
TEST_F(KVUserRegTest, PaintCoversThePreviousScreen)
{
    KVScreenImage* back = KVScreenImage::GetBackBuffer();
    ASSERT_NE(back, nullptr);
    const uint32_t magenta = MakeColour(255, 0, 255);
    back->FillRect(Rect{0, 0, 240, 320}, magenta);
    KVUserReg* reg = Open(0, 1);
    reg->Show(back, 0, 0);
    const plat::Surface* s = back->GetSurface();
    int left = 0;
    for (int32_t y = 0; y < 300; ++y)
        for (int32_t x = 0; x < 240; ++x)
            left += s->ColorAt(x, y) == plat::Color{255, 0, 255};
    EXPECT_EQ(left, 0);
}

TEST_F(KVUserRegTest, QuickRegistrationShowsTheAssignedAccount)
{
    KVUserReg* reg = Open(0, 1);
    ASSERT_EQ(g_requests.size(), 1u);
    EXPECT_EQ(g_requests[0].code, request::kLogin);
    EXPECT_EQ(g_requests[0].a, 2u);
    const std::string password = KVCommProtocol::Instance().GetPassword();
    EXPECT_GE(std::stoi(password), 100);
    EXPECT_TRUE(reg->IsBusy());

    DataFolders::Instance().SetUserId(20417);
    DataFolders::Instance().SetPassword(password.c_str());
    reg->HandleSysMsg(notify::kRegistered, 0, 0, 0);
    EXPECT_EQ(reg->GetScreenState(), KVUserReg::kQuickRegistered);
    EXPECT_FALSE(reg->IsBusy());
    EXPECT_EQ(std::u16string(reg->GetIdText()), u"20417");
    EXPECT_EQ(reg->GetPassword()[0], password[0]);
    Key(reg, kKeySoftLeft);
    EXPECT_TRUE(MainShown());
}

TEST_F(KVUserRegTest, LeavingQuickRegistrationStopsTheBusyIndicator)
{
    KVUserReg* reg = Open(0, 1);
    ASSERT_TRUE(reg->IsBusy());
    Key(reg, kKeySoftRight);
    EXPECT_EQ(reg->GetScreenState(), KVUserReg::kRegister);
    EXPECT_FALSE(reg->IsBusy());
}

TEST_F(KVUserRegTest, FailedQuickRegistrationCannotReturnToMainScreens)
{
    KVUserReg* reg = Open(0, 1);
    reg->HandleSysMsg(notify::kError, 3, request::kLogin, 0);
    EXPECT_EQ(reg->GetScreenState(), KVUserReg::kRegisterFailed);
    EXPECT_EQ(reg->GetMessageText(), 135);
    TakePosted();
    Key(reg, kKeySoftRight);
    EXPECT_TRUE(Posted(kMsgPurgeAndQuit));
    EXPECT_FALSE(MainShown());
}

// At first start there are no main screens behind the login page: back ends the program.
TEST_F(KVUserRegTest, FirstStartLoginQuitsOnBack)
{
    KVUserReg* reg = Open(0, 0);
    TakePosted();
    Key(reg, kKeySoftRight);
    EXPECT_TRUE(Posted(kMsgPurgeAndQuit));
    EXPECT_FALSE(MainShown());
    EXPECT_EQ(reg->GetEditCount(), 0);
}

TEST_F(KVUserRegTest, LoginRefusesSmallIdsAndPostsTheCredentials)
{
    KVUserReg* reg = Open(1, 0);
    Type(0, u"9999");
    Type(1, u"secret");
    Key(reg, kKeySoftLeft);
    EXPECT_EQ(reg->GetScreenState(), KVUserReg::kLogin);
    EXPECT_EQ(reg->GetLineText(2), Ui(134));
    EXPECT_EQ(std::u16string(KVEditor::GetInstance().GetText(0)), u"");
    EXPECT_TRUE(g_requests.empty());

    Type(0, u"10000");
    Type(1, u"secret");
    Key(reg, kKeySoftLeft);
    EXPECT_EQ(reg->GetScreenState(), KVUserReg::kLoggingIn);
    ASSERT_EQ(g_requests.size(), 1u);
    EXPECT_EQ(g_requests[0].a, 1u);
    EXPECT_EQ(KVCommProtocol::Instance().GetUserId(), 10000u);
    EXPECT_STREQ(KVCommProtocol::Instance().GetPassword(), "secret");
    reg->HandleSysMsg(notify::kLoggedIn, 0, 0, 0);
    EXPECT_TRUE(MainShown());
}

TEST_F(KVUserRegTest, ShortPasswordIsRefused)
{
    KVUserReg* reg = Open(1, 0);
    Type(0, u"12345");
    Type(1, u"ab");
    Key(reg, kKeySoftLeft);
    EXPECT_EQ(reg->GetScreenState(), KVUserReg::kLogin);
    EXPECT_EQ(reg->GetLineText(3), Ui(125));
    EXPECT_TRUE(g_requests.empty());
}

TEST_F(KVUserRegTest, FailedLoginShowsTheTextOfItsKind)
{
    struct Case {
        uint32_t error;
        int text;
        uint16_t next;
    } cases[] = {{6, 97, KVUserReg::kLogin}, {4, 101, KVUserReg::kRegister}, {5, 101, KVUserReg::kRegister},
                 {1, 135, KVUserReg::kLogin}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        KVUserReg* reg = Open(1, 0);
        Type(0, u"12345");
        Type(1, u"secret");
        Key(reg, kKeySoftLeft);
        reg->HandleSysMsg(notify::kError, c.error, request::kLogin, 0);
        EXPECT_EQ(reg->GetScreenState(), KVUserReg::kLoginFailed);
        EXPECT_EQ(reg->GetMessageText(), c.text);
        reg->HandleUserMsg(kNotifyButtonClicked, KVUserReg::kSubmitId, 0, 0);
        EXPECT_EQ(reg->GetScreenState(), c.next);
        EXPECT_EQ(reg->GetMessageText(), 0);
        Reset();
        AppController::Instance().SetScreenSize(240, 320);
    }
}

TEST_F(KVUserRegTest, OfflineLoginNeedsOnlyTheIdAndSendsNothing)
{
    KVUserReg* reg = Open(1, 0);
    reg->HandleUserMsg(kNotifyCheckChecked, 5506, 0, 0);
    Type(0, u"10001");
    Key(reg, kKeySoftLeft);
    EXPECT_TRUE(g_requests.empty());
    EXPECT_TRUE(MainShown());
    EXPECT_EQ(AppController::Instance().GetSettings().onlineState, Settings::kOnlineOffline);
    EXPECT_EQ(DataFolders::Instance().GetUserId(), 10001u);
}

TEST_F(KVUserRegTest, RegistrationChecksPasswordsAndKeepsGoingWithABadNumber)
{
    KVUserReg* reg = Open(1, 1);
    Type(0, u"abc");
    Type(1, u"abd");
    Key(reg, kKeySoftLeft);
    EXPECT_EQ(reg->GetLineText(3), Ui(126));
    EXPECT_EQ(reg->GetScreenState(), KVUserReg::kRegister);

    Type(0, u"ab");
    Type(1, u"ab");
    Key(reg, kKeySoftLeft);
    EXPECT_EQ(reg->GetLineText(2), Ui(125));
    EXPECT_TRUE(g_requests.empty());

    Type(0, u"abcd");
    Type(1, u"abcd");
    Type(2, u"2380000000");
    Key(reg, kKeySoftLeft);
    EXPECT_EQ(reg->GetLineText(4), Ui(124));
    EXPECT_EQ(reg->GetScreenState(), KVUserReg::kRegistering);
    ASSERT_EQ(g_requests.size(), 1u);
    EXPECT_EQ(g_requests[0].a, 2u);
    EXPECT_STREQ(KVCommProtocol::Instance().GetPassword(), "abcd");
    EXPECT_STREQ(reg->GetWireMobile(), "");

    reg->HandleSysMsg(notify::kRegistered, 0, 0, 0);
    EXPECT_EQ(reg->GetScreenState(), KVUserReg::kRegistered);
}

TEST_F(KVUserRegTest, MobileNumberPageWantsElevenDigitsStartingWithOne)
{
    KVUserReg* reg = Open(3, 0);
    Type(0, u"23800000000");
    EXPECT_EQ(reg->ValidateInput(), 0);
    EXPECT_EQ(reg->GetLineText(4), Ui(124));
    Type(0, u"13800000000");
    EXPECT_EQ(reg->ValidateInput(), 1);
    EXPECT_STREQ(reg->GetWireMobile(), "13800000000");
}

TEST_F(KVUserRegTest, BackEmptiesTheFocusedBoxBeforeLeaving)
{
    KVUserReg* reg = Open(1, 0);
    Type(0, u"12345");
    Key(reg, kKeySoftRight);
    EXPECT_EQ(std::u16string(KVEditor::GetInstance().GetText(0)), u"");
    EXPECT_FALSE(MainShown());
    Key(reg, kKeySoftRight);
    EXPECT_TRUE(MainShown());
}

TEST_F(KVUserRegTest, FocusMovesThroughBoxesCheckBoxAndOfflineRow)
{
    KVUserReg* reg = Open(1, 0);
    EXPECT_EQ(reg->GetFocusedBox(), 0);
    Key(reg, kKeyDown);
    EXPECT_EQ(reg->GetFocusedBox(), 1);
    Key(reg, kKeyDown);  // the offline row
    Key(reg, kKeyEnter);
    EXPECT_EQ(reg->GetOfflineFlag(), 1u);
    Key(reg, kKeyDown);  // the check box
    EXPECT_TRUE(reg->GetCheckBox()->IsFocused());
    Key(reg, kKeyRight);  // marks registration
    EXPECT_EQ(reg->GetScreenState(), KVUserReg::kRegister);
    EXPECT_EQ(reg->GetEditCount(), 3);
}

TEST_F(KVUserRegTest, TapOnTheCheckBoxSwitchesPages)
{
    KVUserReg* reg = Open(1, 0);
    const Rect r = reg->GetCheckBox()->GetRect();
    reg->HandleEvent(kEventPenDown, r.x + r.w - 5, r.y + 5, 0);
    reg->HandleEvent(kEventPenUp, r.x + r.w - 5, r.y + 5, 0);
    EXPECT_EQ(reg->GetScreenState(), KVUserReg::kRegister);
}

}  // namespace
