// The account screen driven as the user and the worker would: typed boxes, keys and
// pen, the login requests it hands the service client, the worker's answers.
#include "AppController.h"
#include "AppShell.h"
#include "ButtonCaptions.h"
#include "DataFolders.h"
#include "EventCodes.h"
#include "EventRouter.h"
#include "FakeWorker.h"
#include "KVCommProtocol.h"
#include "KVCommTransaction.h"
#include "KVEditor.h"
#include "KVScreenImage.h"
#include "KVUserReg.h"
#include "KVUserRegSmartphone.h"
#include "QueueDrain.h"
#include "ReaderShell.h"
#include "ScreenFactory.h"
#include "ScreenMakers.h"
#include "ServiceHooks.h"
#include "ScreenTestSetUp.h"
#include "TempDir.h"
#include "TransactionRequests.h"
#include "UIBoard.h"
#include "UIButton.h"
#include "UICheckBox.h"
#include "UICheckBoxHL.h"
#include "UIMenu.h"
#include "UIMessage.h"
#include "UINotifyCodes.h"
#include "platform/PlatformClock.h"
#include "platform/Backend.h"
#include "platform/ImageCodec.h"
#include "platform/PlatformPaths.h"
#include "platform/Shell.h"
#include "platform/TextRenderer.h"
#include "platform/WindowTable.h"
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

// The login as the reader's worker takes it, noted: only requests that take this road reach
// the worker; the protocol keeps the credentials it was given.
void RecordLogin(int mode, uint32_t userId, const char* password, const uint8_t* second)
{
    g_requests.push_back({request::kLogin, uint32_t(mode)});
    KVCommProtocol::Instance().RequestLogin(mode, userId, password, second);
}

class KVUserRegTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UseScreenProgramFolder(m_dir);
        UseScreenTextAndClock(30);
        Reset();
        AppController::Instance().SetScreenSize(240, 320);
        InstallScreens();
        m_worker.login = &RecordLogin;
        g_requests.clear();
    }

    void TearDown() override
    {
        Reset();
        ScreenFactory::SetMakers(nullptr, nullptr);
        KVCommTransaction::SetTransactionHook(nullptr);
        KVCommTransaction::ResetForTests();
        EndScreenTest();
    }

    static void Reset()
    {
        // The worker saves through the records reset below: it goes first.
        KVCommTransaction::ResetForTests();
        ReaderShell::ResetForTests();
        // The main screens' download board asks the worker for the account data.
        KVCommTransaction::ResetForTests();
        ResetScreenSingletons();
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
    // Fills the first two boxes and submits the page.
    static void Submit(KVUserReg* reg, const char16_t* first, const char16_t* second)
    {
        Type(0, first);
        Type(1, second);
        Key(reg, kKeySoftLeft);
    }
    static const char16_t* Ui(int n) { return AppController::Instance().GetUiText(n); }
    static bool MainShown() { return ReaderShell::Instance().GetMainScreen() != nullptr; }

    // A key as the window hands it on: to the root board, which gives it to the screen.
    static void RootKey(uint32_t key)
    {
        UIBoard::GetRoot()->HandleEvent(kEventKeyDown, int32_t(key), 0, 0);
        UIBoard::GetRoot()->HandleEvent(kEventKeyUp, int32_t(key), 0, 0);
    }
    static void Tap(int32_t x, int32_t y)
    {
        UIBoard::GetRoot()->HandleEvent(kEventPenDown, x, y, 0);
        UIBoard::GetRoot()->HandleEvent(kEventPenUp, x, y, 0);
    }
    // Hands the posted message-box answers to the registered handler, as the window does.
    static int RouteAnswers()
    {
        int routed = 0;
        plat::Message m;
        while (plat::PeekMessage(&m, nullptr, 0, 0, plat::PeekRemove)) {
            if (m.msg == plat::MsgPaint) {
                plat::DispatchMessage(m);
            } else if (m.msg == kNotifyMessageAnswered) {
                EventRouter::Instance().Route(m.msg, uint32_t(m.wparam), uint32_t(m.lparam), 0);
                ++routed;
            }
        }
        return routed;
    }
    // The whole screen as the window shows it.
    static const plat::Surface& Screen()
    {
        UIBoard::GetRoot()->RedrawAll();
        return *KVScreenImage::GetBackBuffer()->GetSurface();
    }
    static int CountColour(const plat::Surface& s, const Rect& r, plat::Color c)
    {
        int n = 0;
        for (int32_t y = r.y; y < r.y + r.h; ++y)
            for (int32_t x = r.x; x < r.x + r.w; ++x)
                n += s.ColorAt(x, y) == c;
        return n;
    }
    KVUserReg* FailLogin(uint32_t error)
    {
        KVUserReg* reg = Open(1, 0);
        Submit(reg, u"12345", u"secret");
        reg->HandleSysMsg(notify::kError, error, request::kLogin, 0);
        return reg;
    }

    TempDir m_dir;
    TransactionRequests m_realWorker;
    FakeWorker m_worker{&m_realWorker};  // nothing answered here: the real worker's requests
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

// Every page's soft keys carry their caption whole on their face and clear of its borders,
// the focused one (its face moved left) as well as the other.
TEST_F(KVUserRegTest, SoftKeyCaptionsStandOnTheirFacesOnEveryPage)
{
    plat::TextRenderer::Instance().UseEngine(plat::TextRenderer::Engine::FreeType);
    for (const auto& [mode, flag] : {std::pair{0, 0}, std::pair{1, 1}, std::pair{2, 0}, std::pair{3, 0}, std::pair{0, 1}}) {
        KVUserReg* reg = Open(mode, flag);
        SCOPED_TRACE(mode * 10 + flag);
        captions::ExpectCaptionsWholeFocusedOrNot(reg, {KVUserReg::kSubmitId, KVUserReg::kBackId}, "soft key");
        Reset();
        AppController::Instance().SetScreenSize(240, 320);
    }
    plat::TextRenderer::Instance().UseEngine(plat::TextRenderer::Engine::Builtin);
}

// The screen covers what was shown before it (the start logo).
TEST_F(KVUserRegTest, PaintCoversThePreviousScreen)
{
    KVScreenImage* back = KVScreenImage::GetBackBuffer();
    ASSERT_NE(back, nullptr);
    const uint32_t magenta = MakeColour(255, 0, 255);
    back->FillRect(Rect{0, 0, 240, 320}, magenta);
    KVUserReg* reg = Open(0, 1);
    reg->Show(Painter(*back, LayoutPoint{}, Rect{}));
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
    // The box takes the keys; the page's back answer is the button's.
    reg->HandleUserMsg(kNotifyButtonClicked, KVUserReg::kBackId, 0, 0);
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

// The error box is the toolkit's modal box over the page: it is drawn, it takes every key,
// and its OK brings the login page back without the box.
TEST_F(KVUserRegTest, ErrorBoxIsModalAndAnyKeyDismissesIt)
{
    const Rect boxArea{1 + 4, 195 + 40, 20, 40};  // inside the box, left of its picture
    const plat::Color boxFill{246, 249, 254};
    struct Case {
        uint32_t error;
        int text;
        uint32_t key;
        int focused;  // after the answer
    } cases[] = {{6, 97, kKeyEnter, 1}, {4, 101, kKeyDown, 0}, {1, 135, kKeySoftRight, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        KVUserReg* reg = FailLogin(c.error);
        EXPECT_EQ(reg->GetScreenState(), KVUserReg::kLoginFailed);
        EXPECT_EQ(reg->GetKeyMask(), 0);
        ASSERT_GE(reg->GetModalIndex(), 0);
        EXPECT_EQ(reg->GetChild(uint32_t(reg->GetModalIndex())), reg->GetMessageBox());
        EXPECT_EQ(reg->GetMessageText(), c.text);
        captions::ExpectCaptionsWhole(reg->GetMessageBox(), "account error box");
        EXPECT_EQ(reg->GetMessageBox()->GetOkButton() != nullptr, true);
        EXPECT_EQ(reg->GetMessageBox()->GetCancelButton(), nullptr);
        EXPECT_EQ(CountColour(Screen(), boxArea, boxFill), boxArea.w * boxArea.h);
        // The page under its box keeps the worker's notices, and has them after it.
        EXPECT_EQ(EventRouter::Instance().GetHandler(), static_cast<SysMSGInterface*>(reg));

        RootKey(c.key);
        EXPECT_EQ(reg->GetScreenState(), KVUserReg::kLoginFailed);  // the answer is posted
        EXPECT_EQ(RouteAnswers(), 1);
        EXPECT_EQ(reg->GetScreenState(), KVUserReg::kLogin);
        EXPECT_LT(reg->GetModalIndex(), 0);
        EXPECT_EQ(reg->GetMessageText(), 0);
        EXPECT_EQ(reg->GetFocusedBox(), c.focused);
        EXPECT_EQ(reg->GetKeyMask(), 31);
        EXPECT_EQ(CountColour(Screen(), boxArea, boxFill), 0);
        EXPECT_EQ(EventRouter::Instance().GetHandler(), static_cast<SysMSGInterface*>(reg));
        Reset();
        AppController::Instance().SetScreenSize(240, 320);
    }
}

TEST_F(KVUserRegTest, FailedAccountRequestsShowTheBoxAndOkReturnsToTheirPage)
{
    struct Case {
        int mode;
        uint16_t failed, page;
    } cases[] = {{1, KVUserReg::kRegisterFailed, KVUserReg::kRegister},
                 {2, KVUserReg::kPasswordFailed, KVUserReg::kChangePassword},
                 {3, KVUserReg::kMobileFailed, KVUserReg::kMobileNumber}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        KVUserReg* reg = Open(c.mode, c.mode == 1 ? 1 : 0);
        reg->SetState(c.failed);
        ASSERT_GE(reg->GetModalIndex(), 0);
        EXPECT_EQ(reg->GetMessageText(), 135);
        EXPECT_EQ(reg->FindChild(KVUserReg::kInputButtonId), nullptr);
        EXPECT_EQ(EventRouter::Instance().GetHandler(), static_cast<SysMSGInterface*>(reg));
        RootKey(kKeyEnter);
        EXPECT_EQ(RouteAnswers(), 1);
        EXPECT_EQ(reg->GetScreenState(), c.page);
        EXPECT_EQ(EventRouter::Instance().GetHandler(), static_cast<SysMSGInterface*>(reg));
        EXPECT_LT(reg->GetModalIndex(), 0);
        EXPECT_EQ(reg->GetFocusedBox(), 0);
        Reset();
        AppController::Instance().SetScreenSize(240, 320);
    }
}

// The offline row is a real check list: a tap on its box marks it, the mark is drawn,
// and the login then goes offline.
TEST_F(KVUserRegTest, OfflineRowShowsItsStateAndTakesTaps)
{
    KVUserReg* reg = Open(1, 0);
    UICheckBox* list = reg->GetOfflineList();
    ASSERT_EQ(list->GetParent(), reg);
    EXPECT_EQ(list->GetRect().x, 72);
    EXPECT_EQ(list->GetRect().y, 156);
    EXPECT_EQ(std::u16string(list->GetItemText(0)), std::u16string(Ui(139)));
    // Unfocused, the row is not filled, and no remark of a third box stands below it.
    const plat::Color dark{17, 17, 17};
    EXPECT_EQ(CountColour(Screen(), Rect{150, 157, 22, 23}, dark), 0);
    EXPECT_EQ(CountColour(Screen(), Rect{72, 182, 150, 9}, dark), 0);
    const Rect column{72, 156, list->GetCheckColumnWidth(), 25};
    auto snapshot = [&] {
        const plat::Surface& s = Screen();
        std::vector<uint32_t> pixels;
        for (int32_t y = column.y; y < column.y + column.h; ++y)
            for (int32_t x = column.x; x < column.x + column.w; ++x)
                pixels.push_back(s.PixelAt(x, y));
        return pixels;
    };
    Tap(72 + 8, 156 + 10);
    EXPECT_EQ(reg->GetOfflineFlag(), 1u);
    EXPECT_EQ(list->IsItemChecked(0), 1);
    const std::vector<uint32_t> checked = snapshot();
    Tap(72 + 8, 156 + 10);
    EXPECT_EQ(reg->GetOfflineFlag(), 0u);
    const std::vector<uint32_t> unchecked = snapshot();
    EXPECT_NE(checked, unchecked);
    Tap(72 + 8, 156 + 10);
    EXPECT_EQ(snapshot(), checked);
    Tap(72 + 8, 156 + 10);

    // Enter on the focused row marks it too.
    Key(reg, kKeyDown);
    Key(reg, kKeyDown);
    Key(reg, kKeyEnter);
    EXPECT_EQ(list->IsItemChecked(0), 1);
    EXPECT_EQ(reg->GetOfflineFlag(), 1u);
}

TEST_F(KVUserRegTest, InputMethodButtonOpensTheMenuAndAChoiceSelectsTheMethod)
{
    // The menu lists what the shell enumerated when the window was made.
    setenv("XDG_RUNTIME_DIR", (m_dir.Str() + "/rt").c_str(), 1);
    plat::SelectBackend("headless");
    AppInstance instance;
    ASSERT_EQ(InitInstance(&instance, nullptr, 1), 1);
    AppController::Instance().DeleteUserRegScreen();  // the first start's screen
    struct ShellGone {
        ~ShellGone()
        {
            ResetShellForTests();
            plat::WindowTable::Instance().ResetForTests();
            plat::Shell::Instance().ResetForTests();
        }
    } shellGone;
    const std::vector<plat::InputMethod> methods = plat::Shell::Instance().InputMethods();
    ASSERT_GE(methods.size(), 2u);
    KVUserReg* reg = Open(1, 0);
    UIButton* button = reg->GetInputButton();
    UIMenu* menu = reg->GetInputMenu();
    ASSERT_EQ(button->GetParent(), reg);
    EXPECT_EQ(button->GetRect().x, 112);
    EXPECT_EQ(button->GetRect().y, 302);
    EXPECT_EQ(menu->GetItemCount(), methods.size());
    EXPECT_EQ(menu->GetRect().y, 298 - 21 * int32_t(methods.size()));
    EXPECT_EQ(menu->GetCommand(), KVUserReg::kBoardId);
    EXPECT_FALSE(menu->IsVisible());

    const Rect menuArea = menu->GetRect();
    const plat::Surface& closed = Screen();
    std::vector<uint32_t> before;
    for (int32_t x = menuArea.x; x < menuArea.x + menuArea.w; ++x)
        before.push_back(closed.PixelAt(x, menuArea.y + 10));
    Tap(button->GetRect().x + 8, button->GetRect().y + 8);
    EXPECT_TRUE(reg->IsMenuOpen());
    EXPECT_TRUE(menu->IsVisible());
    const plat::Surface& open = Screen();
    std::vector<uint32_t> after;
    for (int32_t x = menuArea.x; x < menuArea.x + menuArea.w; ++x)
        after.push_back(open.PixelAt(x, menuArea.y + 10));
    EXPECT_NE(before, after);

    // The arrows move in the menu, not between the boxes; Enter chooses.
    const int focused = reg->GetFocusedBox();
    Key(reg, kKeyDown);
    EXPECT_EQ(reg->GetFocusedBox(), focused);
    EXPECT_EQ(menu->GetCurrentItem(), 1);
    TakePosted();
    Key(reg, kKeyEnter);
    EXPECT_EQ(plat::Shell::Instance().CurrentInputMethod(), 1);
    EXPECT_FALSE(reg->IsMenuOpen());
    EXPECT_FALSE(menu->IsVisible());
    EXPECT_TRUE(Posted(kMsgInputPanel));
    EXPECT_EQ(reg->GetScreenState(), KVUserReg::kLogin);

    // A tap on a row chooses it; a tap elsewhere closes the menu.
    Tap(button->GetRect().x + 8, button->GetRect().y + 8);
    Tap(menuArea.x + 10, menuArea.y + 5);
    EXPECT_EQ(plat::Shell::Instance().CurrentInputMethod(), 0);
    EXPECT_FALSE(reg->IsMenuOpen());
    Tap(button->GetRect().x + 8, button->GetRect().y + 8);
    Tap(20, 20);
    EXPECT_FALSE(reg->IsMenuOpen());
}

// Every page with boxes frames them, also while they are hidden for a request.
TEST_F(KVUserRegTest, EditBoxesStandInFrames)
{
    const plat::Color frame{36, 60, 113};
    struct Case {
        int mode, flag;
        int boxes;
        int32_t width;
    } cases[] = {{1, 0, 2, 98}, {1, 1, 3, 90}, {2, 0, 2, 90}, {3, 0, 1, 98}};
    const int32_t ys[3] = {59, 103, 147};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode * 10 + c.flag);
        Open(c.mode, c.flag);
        const plat::Surface& s = Screen();
        for (int i = 0; i < c.boxes; ++i) {
            const int32_t top = ys[i] - 1, bottom = ys[i] + 24, left = 71, right = 72 + c.width;
            EXPECT_EQ(CountColour(s, Rect{left, top, right - left + 1, 1}, frame), right - left + 1) << i;
            EXPECT_EQ(CountColour(s, Rect{left, bottom, right - left + 1, 1}, frame), right - left + 1) << i;
            EXPECT_EQ(CountColour(s, Rect{left, top, 1, 26}, frame), 26) << i;
            EXPECT_EQ(CountColour(s, Rect{right, top, 1, 26}, frame), 26) << i;
        }
        Reset();
        AppController::Instance().SetScreenSize(240, 320);
    }
}

// Password change and mobile number: the request goes to the worker, its answer leads to
// the updated page or the error box; back while waiting goes to the main screens, also
// when the screen was opened with none behind it.
TEST_F(KVUserRegTest, AccountUpdateRoad)
{
    std::vector<uint32_t> sent;
    KVCommTransaction::SetTransactionHook([&sent](const RequestRecord& r) {
        sent.push_back(r.code);
        return 1;
    });
    DataFolders::Instance().SetUserId(20417);
    DataFolders::Instance().SetPassword("old");

    KVUserReg* reg = Open(2, 0);
    ASSERT_EQ(reg->GetScreenState(), KVUserReg::kChangePassword);
    EXPECT_EQ(reg->GetInputButton()->GetRect().y, 301);
    Submit(reg, u"fresh", u"fresh");
    EXPECT_EQ(reg->GetScreenState(), KVUserReg::kChangingPassword);
    EXPECT_TRUE(reg->IsBusy());
    ASSERT_TRUE(KVCommTransaction::Instance().WaitUntilIdle(60000));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], request::kAccountUpdate);
    DataFolders::Instance().SetPassword("fresh");
    reg->HandleSysMsg(notify::kAccountUpdated, 0, 0, 0);
    EXPECT_EQ(reg->GetScreenState(), KVUserReg::kUpdated);
    EXPECT_FALSE(reg->IsBusy());
    EXPECT_EQ(std::u16string(reg->GetPassword()), u"fresh");
    EXPECT_EQ(std::u16string(reg->GetIdText()), u"20417");
    Key(reg, kKeySoftLeft);
    EXPECT_TRUE(MainShown());
    Reset();
    AppController::Instance().SetScreenSize(240, 320);

    reg = Open(3, 0);
    Type(0, u"13800000000");
    Key(reg, kKeySoftLeft);
    EXPECT_EQ(reg->GetScreenState(), KVUserReg::kChangingMobile);
    reg->HandleSysMsg(notify::kError, 3, request::kLogin, 0);  // not this request's answer
    EXPECT_EQ(reg->GetScreenState(), KVUserReg::kChangingMobile);
    reg->HandleSysMsg(notify::kError, 3, request::kAccountUpdate, 0);
    EXPECT_EQ(reg->GetScreenState(), KVUserReg::kMobileFailed);
    Reset();
    AppController::Instance().SetScreenSize(240, 320);

    // After a quick registration (mode 0) the account screen may go on to the password page;
    // back while the change is sent leaves for the main screens, it does not end the program.
    reg = Open(0, 1);
    DataFolders::Instance().SetUserId(20418);
    DataFolders::Instance().SetPassword("4711");
    reg->HandleSysMsg(notify::kRegistered, 0, 0, 0);
    Key(reg, kKeySoftRight);
    ASSERT_EQ(reg->GetScreenState(), KVUserReg::kChangePassword);
    Submit(reg, u"abcd", u"abcd");
    ASSERT_EQ(reg->GetScreenState(), KVUserReg::kChangingPassword);
    TakePosted();
    Key(reg, kKeySoftRight);
    EXPECT_FALSE(Posted(kMsgPurgeAndQuit));
    EXPECT_TRUE(MainShown());
    // The worker records the last change into `sent`: it ends before the list goes away.
    KVCommTransaction::ResetForTests();
}

// On the registered page the worker's later answers show on line 1.
TEST_F(KVUserRegTest, RegisteredPageReportsTheAccountUpdate)
{
    KVUserReg* reg = Open(1, 1);
    Submit(reg, u"abcd", u"abcd");
    DataFolders::Instance().SetUserId(20419);
    DataFolders::Instance().SetPassword("abcd");
    reg->HandleSysMsg(notify::kRegistered, 0, 0, 0);
    ASSERT_EQ(reg->GetScreenState(), KVUserReg::kRegistered);
    DataFolders::Instance().SetUserName(u"读者");
    reg->HandleSysMsg(notify::kAccountUpdated, 0, 0, 0);
    EXPECT_EQ(reg->GetLineText(1), Ui(103));
    EXPECT_EQ(std::u16string(reg->GetUserName()), u"读者");
    EXPECT_EQ(reg->GetScreenState(), KVUserReg::kRegistered);
    // Another request's failure is not the update's; a login that failed for the update is.
    reg->HandleSysMsg(notify::kError, notify::ErrorParam(3, request::kMagList), request::kMagList, 0);
    EXPECT_EQ(reg->GetLineText(1), Ui(103));
    reg->HandleSysMsg(notify::kError, notify::ErrorParam(241, request::kAccountUpdate), request::kLogin, 0);
    EXPECT_EQ(reg->GetLineText(1), Ui(104));
}

// The account pages keep no boxes: the keys that move the focus leave the account shown
// as it is, whatever box had the focus on the page before.
TEST_F(KVUserRegTest, FocusKeysOnTheAccountPagesKeepTheAccountShown)
{
    struct Case {
        int mode, flag;
        const char16_t* password;
        uint32_t answer;
        uint16_t page;
    } cases[] = {{1, 1, u"abcd", notify::kRegistered, KVUserReg::kRegistered},
                 {2, 0, u"fresh", notify::kAccountUpdated, KVUserReg::kUpdated}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        DataFolders::Instance().SetUserId(20419);
        KVUserReg* reg = Open(c.mode, c.flag);
        Submit(reg, c.password, c.password);
        DataFolders::Instance().SetPassword(c.mode == 1 ? "abcd" : "fresh");
        reg->HandleSysMsg(c.answer, 0, 0, 0);
        ASSERT_EQ(reg->GetScreenState(), c.page);
        for (uint32_t key : {kKeyDown, kKeyUp, kKeyDown, kKeyDown})
            Key(reg, key);
        EXPECT_EQ(std::u16string(reg->GetPassword()), c.password);
        Reset();
        AppController::Instance().SetScreenSize(240, 320);
    }
}

// Up and Down while the login is on its way read no box: the id and password typed are
// still there when the login comes back refused.
TEST_F(KVUserRegTest, FocusKeysWhileTheLoginIsSentKeepWhatWasTyped)
{
    KVUserReg* reg = Open(1, 0);
    Type(0, u"10000");
    Type(1, u"secret");
    Key(reg, kKeySoftLeft);
    ASSERT_EQ(reg->GetScreenState(), KVUserReg::kLoggingIn);
    for (uint32_t key : {kKeyDown, kKeyUp, kKeyDown})
        Key(reg, key);
    EXPECT_EQ(std::u16string(reg->GetIdText()), u"10000");
    EXPECT_EQ(std::u16string(reg->GetPassword()), u"secret");
}

// The Smartphone reader's account screen: the shared pages without the input-method
// controls, keys and soft keys alone.
class KVUserRegSmartphoneTest : public KVUserRegTest {
protected:
    void SetUp() override
    {
        KVUserRegTest::SetUp();
        ScreenFactory::SetUserRegMaker(&KVUserRegSmartphone::Make);
    }

    KVUserReg* OpenSmartphone(int mode, int flag)
    {
        KVUserReg* reg = Open(mode, flag);
        EXPECT_NE(dynamic_cast<KVUserRegSmartphone*>(reg), nullptr);
        return reg;
    }

    // Column by column, the place of the Pocket PC's input-method button shows what the
    // bottom bar shows beside it.
    static bool BarIsBareAt(const plat::Surface& s, const Rect& place)
    {
        for (int32_t y = place.y; y < place.y + place.h; ++y)
            for (int32_t x = place.x; x < place.x + place.w; ++x)
                if (s.PixelAt(x, y) != s.PixelAt(place.x - 20, y))
                    return false;
        return true;
    }

    // With QUILLORA_TEST_FRAMES set, the screen is also written there for a person to see.
    static void KeepFrame(const plat::Surface& s, const char* name)
    {
        if (const char* folder = getenv("QUILLORA_TEST_FRAMES"))
            plat::ImageCodec::WritePngFile(s, std::string(folder) + "/" + name + ".png");
    }
};

// No page has the input-method button or menu: nothing is drawn at the button's place,
// and a tap there opens nothing and raises no input panel.
TEST_F(KVUserRegSmartphoneTest, NoPageHasAnInputMethodButtonOrMenu)
{
    struct Case {
        int mode, flag;
        int32_t buttonY;
        const char* frame;
    } cases[] = {{1, 0, 302, "sp_login"}, {1, 1, 302, "sp_register"}, {2, 0, 301, "sp_password"},
                 {3, 0, 301, "sp_mobile"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        const Rect place{112, c.buttonY, 16, 16};
        InstallScreens();
        KVUserReg* pocketPc = Open(c.mode, c.flag);
        ASSERT_NE(pocketPc->GetInputButton(), nullptr);
        EXPECT_FALSE(BarIsBareAt(Screen(), place));  // the check sees a button where there is one
        Reset();
        AppController::Instance().SetScreenSize(240, 320);
        ScreenFactory::SetUserRegMaker(&KVUserRegSmartphone::Make);

        KVUserReg* reg = OpenSmartphone(c.mode, c.flag);
        EXPECT_EQ(reg->GetInputButton(), nullptr);
        EXPECT_EQ(reg->GetInputMenu(), nullptr);
        EXPECT_EQ(reg->FindChild(KVUserReg::kInputButtonId), nullptr);
        EXPECT_EQ(reg->FindChild(KVUserReg::kInputMenuId), nullptr);
        const plat::Surface& s = Screen();
        KeepFrame(s, c.frame);
        EXPECT_TRUE(BarIsBareAt(s, place));
        const uint16_t state = reg->GetScreenState();
        const int focused = reg->GetFocusedBox();
        TakePosted();
        Tap(place.x + 8, place.y + 8);
        EXPECT_FALSE(reg->IsMenuOpen());
        EXPECT_FALSE(Posted(kMsgInputPanel));
        EXPECT_EQ(reg->GetScreenState(), state);
        EXPECT_EQ(reg->GetFocusedBox(), focused);
        EXPECT_TRUE(BarIsBareAt(Screen(), place));
        Reset();
        AppController::Instance().SetScreenSize(240, 320);
    }
}

// A refused login shows the modal box over the page (also while the busy indicator ran
// without any button to bring back); a key or a tap anywhere goes to the box, never to the
// page under it, and its answer brings the login page back.
TEST_F(KVUserRegSmartphoneTest, RefusedLoginShowsTheModalBoxThatAKeyOrATapDismisses)
{
    const Rect boxArea{1 + 4, 195 + 40, 20, 40};
    const plat::Color boxFill{246, 249, 254};
    struct Case {
        uint32_t error;
        int text;
        int byTap;
        uint32_t key;
    } cases[] = {{6, 97, 0, kKeyEnter}, {4, 101, 0, kKeySoftLeft}, {1, 135, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        KVUserReg* reg = OpenSmartphone(1, 0);
        Submit(reg, u"12345", u"secret");
        ASSERT_EQ(reg->GetScreenState(), KVUserReg::kLoggingIn);
        EXPECT_TRUE(reg->IsBusy());
        reg->HandleSysMsg(notify::kError, c.error, request::kLogin, 0);
        EXPECT_FALSE(reg->IsBusy());
        ASSERT_EQ(reg->GetScreenState(), KVUserReg::kLoginFailed);
        ASSERT_GE(reg->GetModalIndex(), 0);
        EXPECT_EQ(reg->GetChild(uint32_t(reg->GetModalIndex())), reg->GetMessageBox());
        EXPECT_EQ(reg->GetMessageText(), c.text);
        captions::ExpectCaptionsWhole(reg->GetMessageBox(), "account error box (Smartphone)");
        const plat::Surface& s = Screen();
        if (c.error == 6)
            KeepFrame(s, "sp_login_refused");
        EXPECT_EQ(CountColour(s, boxArea, boxFill), boxArea.w * boxArea.h);

        // A tap on the check box goes to the box, whose only button answers it; the page
        // does not switch to registration.
        if (c.byTap) {
            const Rect check = reg->GetCheckBox()->GetRect();
            Tap(check.x + check.w - 5, check.y + 5);
        } else {
            RootKey(c.key);
        }
        EXPECT_EQ(reg->GetScreenState(), KVUserReg::kLoginFailed);  // the answer is posted
        EXPECT_EQ(RouteAnswers(), 1);
        EXPECT_EQ(reg->GetScreenState(), KVUserReg::kLogin);
        EXPECT_EQ(reg->GetNewAccountFlag(), 0u);
        EXPECT_LT(reg->GetModalIndex(), 0);
        EXPECT_EQ(reg->GetKeyMask(), 31);
        EXPECT_EQ(reg->GetFocusedBox(), c.error == 4 ? 0 : 1);
        // The number typed stays, whatever the refusal; only the password is asked for again,
        // and the back key names what it does on the focused box.
        EXPECT_EQ(std::u16string(KVEditor::GetInstance().GetText(0)), u"12345");
        EXPECT_EQ(std::u16string(KVEditor::GetInstance().GetText(1)), u"");
        ASSERT_NE(reg->GetBackButton()->GetCaption(), nullptr);
        EXPECT_EQ(std::u16string(reg->GetBackButton()->GetCaption()), Ui(c.error == 4 ? 127 : 94));
        EXPECT_EQ(CountColour(Screen(), boxArea, boxFill), 0);
        EXPECT_EQ(reg->FindChild(KVUserReg::kInputButtonId), nullptr);
        Reset();
        AppController::Instance().SetScreenSize(240, 320);
    }
}

// Down walks password box, offline row, check box, box 0; Up walks back. A box focused
// by the native control alone does not move the screen's focus.
TEST_F(KVUserRegSmartphoneTest, LoginPageDownOrder)
{
    KVUserReg* reg = OpenSmartphone(1, 0);
    Type(0, u"12345");
    ASSERT_EQ(reg->GetFocusedBox(), 0);
    Key(reg, kKeyDown);
    EXPECT_EQ(reg->GetFocusedBox(), 1);
    EXPECT_EQ(reg->GetUserId(), 12345u);  // the box left was read
    Key(reg, kKeyDown);
    EXPECT_TRUE(reg->GetOfflineList()->IsFocused());
    EXPECT_FALSE(reg->GetCheckBox()->IsFocused());
    Key(reg, kKeyDown);
    EXPECT_TRUE(reg->GetCheckBox()->IsFocused());
    EXPECT_FALSE(reg->GetOfflineList()->IsFocused());
    Key(reg, kKeyDown);
    EXPECT_EQ(reg->GetFocusedBox(), 0);
    EXPECT_FALSE(reg->GetCheckBox()->IsFocused());
    Key(reg, kKeyUp);
    EXPECT_TRUE(reg->GetCheckBox()->IsFocused());
    Key(reg, kKeyUp);
    EXPECT_TRUE(reg->GetOfflineList()->IsFocused());
    Key(reg, kKeyUp);
    EXPECT_EQ(reg->GetFocusedBox(), 1);
    EXPECT_EQ(reg->GetScreenState(), KVUserReg::kLogin);

    KVEditor::GetInstance().SetFocusIndex(0);
    EXPECT_EQ(reg->HandleSysMsg(kEventEditFocus, kEditFocusIn, 0, 0), 0);
    EXPECT_EQ(reg->GetFocusedBox(), 1);
}

// The focus stays where Up and Down put it, but each typed or erased character tells the
// page: the back key's caption follows the focused box, and under "清除" the key empties it.
TEST_F(KVUserRegSmartphoneTest, BackCaptionFollowsWhatIsTypedIntoTheFocusedBox)
{
    KVUserReg* reg = OpenSmartphone(1, 0);
    ASSERT_EQ(reg->GetFocusedBox(), 0);
    const auto caption = [&] { return std::u16string(reg->GetBackButton()->GetCaption()); };
    EXPECT_EQ(caption(), Ui(94));
    const struct {
        const char16_t* text;
        int ui;
    } steps[] = {{u"1", 127}, {u"", 94}, {u"12", 127}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.ui);
        Type(0, step.text);
        EXPECT_EQ(reg->HandleSysMsg(kEventEditFocus, KVEditor::kEditChanged, 0, 0), 1);
        EXPECT_EQ(caption(), Ui(step.ui));
        EXPECT_EQ(reg->GetFocusedBox(), 0);
    }
    Key(reg, kKeySoftRight);
    EXPECT_EQ(std::u16string(KVEditor::GetInstance().GetText(0)), u"");
    EXPECT_EQ(reg->GetScreenState(), KVUserReg::kLogin);
    EXPECT_EQ(caption(), Ui(94));
}

// The pen reaches the new-account check box alone: a tap on a button or on the offline
// row does nothing, a tap elsewhere only takes the focus from the check box.
TEST_F(KVUserRegSmartphoneTest, TapsReachOnlyTheCheckBox)
{
    KVUserReg* reg = OpenSmartphone(1, 0);
    Type(0, u"12345");
    Type(1, u"secret");
    const Rect submit = reg->GetSubmitButton()->GetRect();
    Tap(submit.x + 5, submit.y + 5);
    Tap(72 + 8, 156 + 10);  // the offline row's box
    EXPECT_EQ(reg->GetScreenState(), KVUserReg::kLogin);
    EXPECT_TRUE(g_requests.empty());
    EXPECT_EQ(reg->GetOfflineFlag(), 0u);

    Key(reg, kKeyUp);
    ASSERT_TRUE(reg->GetCheckBox()->IsFocused());
    Tap(20, 250);
    EXPECT_FALSE(reg->GetCheckBox()->IsFocused());
    EXPECT_EQ(reg->GetScreenState(), KVUserReg::kLogin);

    const Rect check = reg->GetCheckBox()->GetRect();
    Tap(check.x + check.w - 5, check.y + 5);
    EXPECT_EQ(reg->GetScreenState(), KVUserReg::kRegister);
}

}  // namespace

// The account update goes to the worker the screens were given.
TEST_F(KVUserRegTest, AccountUpdateGoesToTheWorkerTheScreensWereGiven)
{
    DataFolders::Instance().SetUserId(20417);
    KVUserReg* reg = Open(3, 0);
    FakeWorker alone;
    Type(0, u"13800000000");
    Key(reg, kKeySoftLeft);
    EXPECT_EQ(reg->GetScreenState(), KVUserReg::kChangingMobile);
    EXPECT_TRUE(alone.Saw("RequestAccountUpdate", 0));
}
