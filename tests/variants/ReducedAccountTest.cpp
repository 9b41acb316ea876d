// The reduced reader's account screen on its 176 x 220 screen: the first page from the
// login record, the checks of its boxes, leaving without main screens, the error box of a
// failed login, and the soft keys and buttons that drive it.
#include "AppController.h"
#include "DataFolders.h"
#include "EventCodes.h"
#include "EventRouter.h"
#include "KVCommTransaction.h"
#include "KVEditor.h"
#include "KVScreenImage.h"
#include "KVUserRegReduced.h"
#include "QueueDrain.h"
#include "ReaderShell.h"
#include "ReducedBuild.h"
#include "ScreenFactory.h"
#include "ScreenMakers.h"
#include "FakeWorker.h"
#include "TempDir.h"
#include "UIBoard.h"
#include "ButtonCaptions.h"
#include "UIButton.h"
#include "UIFlash.h"
#include "UIMessage.h"
#include "UINotifyCodes.h"
#include "UIStatus.h"
#include "platform/ImageCodec.h"
#include "platform/PlatformClock.h"
#include "platform/PlatformPaths.h"
#include "platform/TextRenderer.h"

#include "CaptionRows.h"
#include "ReducedBuildFixture.h"
#include "KVMainMenu.h"
#include "ReducedLayout.h"
#include "platform/PlatformText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

struct Login {
    int mode;
    uint32_t userId;
    std::string password;
};
std::vector<Login> g_logins;

void RecordLogin(int mode, uint32_t userId, const char* password, const uint8_t*)
{
    g_logins.push_back({mode, userId, password ? password : ""});
}

std::string Narrow(const char16_t* text)
{
    std::string out;
    for (; *text; ++text)
        out += char(*text);
    return out;
}

class ReducedAccountTest : public ::testing::Test {
protected:
    // The reduced reader's start: its control cells among the rest.
    ReducedBuildInstalled m_reduced;

    void SetUp() override
    {
        namespace fs = std::filesystem;
        fs::create_directories(m_dir.Str() + "/prog");
        fs::copy(QUILLORA_ICON_DATA_DIR, m_dir.Str() + "/prog/icon", fs::copy_options::recursive);
        plat::SetProgramFolder(m_dir.Str() + "/prog");
        plat::TextRenderer::Instance().UseEngine(plat::TextRenderer::Engine::Builtin);
        plat::Clock::UseVirtual(1000, plat::LocalTime{2024, 5, 0, 17, 9, 30, 12, 0});
        Reset();
        InstallScreens();
        InstallReaderBuild(kReducedBuild);
        ScreenFactory::SetUserRegMaker(kReducedBuild.userRegMaker);
        m_worker.login = &RecordLogin;
        g_logins.clear();
    }

    void TearDown() override
    {
        Reset();
        ScreenFactory::SetMakers(nullptr, nullptr);
        InstallReaderBuild(ReaderBuild{});
        KVCommTransaction::ResetForTests();
        plat::Clock::UseReal();
        plat::SetProgramFolder("");
    }

    static void Reset()
    {
        KVCommTransaction::ResetForTests();
        ReaderShell::ResetForTests();
        KVCommTransaction::ResetForTests();
        AppController::ResetForTests();
        UIBoard::ResetRootForTests();
        KVEditor::ResetForTests();
        KVScreenImage::ResetForTests();
        EventRouter::ResetForTests();
        DataFolders::ResetForTests();
        DrainQueue();
        ReaderShell::Instance();
        AppController::Instance().SetScreenSize(176, 220);
    }

    // The screens as at a new start, for the next case of a table.
    static void Fresh()
    {
        Reset();
        InstallScreens();
        ScreenFactory::SetUserRegMaker(&KVUserRegReduced::Make);
    }

    KVUserRegReduced* Open(int mode, int flag)
    {
        AppController::Instance().ShowUserRegScreen(mode, flag);
        return dynamic_cast<KVUserRegReduced*>(ReaderShell::Instance().GetUserRegScreen());
    }
    static std::vector<uint32_t> Posted()
    {
        bool overflow = false;
        std::vector<uint32_t> out = DrainQueue(10000, &overflow);
        EXPECT_FALSE(overflow);
        return out;
    }
    static bool WasPosted(uint32_t code)
    {
        const auto p = Posted();
        return std::find(p.begin(), p.end(), code) != p.end();
    }
    static void Type(int box, const char16_t* text) { KVEditor::GetInstance().SetText(box, text); }
    // The page's boxes from the first on.
    static void Fill(std::initializer_list<const char16_t*> texts)
    {
        int box = 0;
        for (const char16_t* text : texts)
            Type(box++, text);
    }
    static void Key(KVUserReg* reg, uint32_t key) { reg->HandleEvent(kEventKeyUp, int32_t(key), 0, 0); }
    static void Tap(KVUserReg* reg, const Rect& r)
    {
        reg->HandleEvent(kEventPenDown, r.x + r.w / 2, r.y + r.h / 2, 0);
        reg->HandleEvent(kEventPenUp, r.x + r.w / 2, r.y + r.h / 2, 0);
    }
    static const char16_t* Ui(int n) { return AppController::Instance().GetUiText(n); }
    static std::u16string Line(KVUserReg* reg, int line)
    {
        const char16_t* t = reg->GetLineText(line);
        return t ? t : u"";
    }
    static bool MainShown() { return ReaderShell::Instance().GetMainScreen() != nullptr; }
    void SaveFrame(const std::string& name)
    {
        UIBoard::GetRoot()->RedrawAll();
        const std::string dir = std::string(::testing::TempDir()) + "reduced_account";
        std::filesystem::create_directories(dir);
        plat::ImageCodec::WritePngFile(*KVScreenImage::GetBackBuffer()->GetSurface(), dir + "/" + name + ".png");
    }

    TempDir m_dir;
    FakeWorker m_worker;
};

// With no login record the screen opens on the registration page; with one, on the login
// page. Both carry the reduced build's controls at their places.
TEST_F(ReducedAccountTest, FirstPageFollowsTheLoginRecordAndTheControlsStandAtTheFoot)
{
    KVUserRegReduced* reg = Open(0, 1);
    ASSERT_NE(reg, nullptr);
    EXPECT_EQ(reg->GetScreenState(), KVUserReg::kRegister);
    EXPECT_EQ(reg->GetEditCount(), 3);
    EXPECT_EQ(reg->GetSubmitButton()->GetRect(), (Rect{1, 207, 36, 13}));
    EXPECT_EQ(reg->GetBackButton()->GetRect(), (Rect{138, 207, 36, 13}));
    EXPECT_EQ(Line(reg, 0), Ui(63));
    EXPECT_EQ(Line(reg, 1), Ui(136));
    EXPECT_EQ(std::u16string(reg->GetSubmitButton()->GetCaption()), Ui(92));
    EXPECT_EQ(reg->GetRegisterButton()->GetParent(), nullptr);  // on the login page only
    EXPECT_TRUE(g_logins.empty());  // no quick registration in this build
    SaveFrame("register");
    Reset();

    reg = Open(0, 0);
    ASSERT_NE(reg, nullptr);
    EXPECT_EQ(reg->GetScreenState(), KVUserReg::kLogin);
    EXPECT_EQ(reg->GetEditCount(), 2);
    EXPECT_EQ(reg->GetRegisterButton()->GetParent(), reg);
    EXPECT_EQ(reg->GetRegisterButton()->GetRect().w, 101);
    EXPECT_EQ(reg->GetRegisterButton()->GetRect().h, 21);
    EXPECT_EQ(Line(reg, 0), Ui(137));
    EXPECT_EQ(Line(reg, 3), Ui(123));
    SaveFrame("login");
    Posted();
    // The registration button (Down past the two boxes, then Enter) opens the registration page.
    Key(reg, kKeyDown);
    Key(reg, kKeyDown);
    EXPECT_TRUE(reg->IsRegisterFocused());
    Key(reg, kKeyEnter);
    EXPECT_EQ(reg->GetScreenState(), KVUserReg::kRegister);
    EXPECT_EQ(reg->GetNewAccountFlag(), 1u);
}

// The soft keys and the registration button carry their captions on their faces, clear of the
// borders, focused (the face moved left) or not, on both first pages.
TEST_F(ReducedAccountTest, SoftKeyCaptionsStandOnTheirFaces)
{
    plat::TextRenderer::Instance().UseEngine(plat::TextRenderer::Engine::FreeType);
    for (int flag : {0, 1}) {
        KVUserReg* reg = Open(0, flag);
        ASSERT_NE(reg, nullptr);
        SCOPED_TRACE(flag);
        captions::ExpectCaptionsWholeFocusedOrNot(reg, {KVUserReg::kSubmitId, KVUserReg::kBackId, 2012u}, "button");
        Reset();
    }
    plat::TextRenderer::Instance().UseEngine(plat::TextRenderer::Engine::Builtin);
}

// The content frame's line (row 206) is painted after the controls: a caption that reaches
// it loses that row. Every caption of the account screen's pages and of the home screen's
// menu bar stands whole between that line and the screen's foot, or wholly above it.
TEST_F(ReducedAccountTest, ButtonCaptionsStandClearOfTheFrameLine)
{
    constexpr int32_t kFrameLine = reduced::kFrameLineY;
    const auto check = [&](const char* screen, size_t expected) {
        SCOPED_TRACE(screen);
        UIBoard::GetRoot()->RedrawAll();
        const std::vector<CaptionRows> rows = ScreenCaptionRows();
        EXPECT_GE(rows.size(), expected);
        for (const CaptionRows& c : rows) {
            SCOPED_TRACE(plat::Utf16ToUtf8(c.caption));
            EXPECT_GE(c.top, 0) << "the caption is drawn";
            EXPECT_FALSE(c.top <= kFrameLine && c.bottom >= kFrameLine) << c.top << ".." << c.bottom;
            EXPECT_LT(c.bottom, 220);
        }
    };
    ASSERT_NE(Open(0, 1), nullptr);
    check("registration page", 2);
    Reset();
    ASSERT_NE(Open(0, 0), nullptr);
    check("login page", 3);
    // The wide registration button has a face of its own width and its caption in the
    // middle of it, clear of both ends.
    bool wide = false;
    for (const CaptionRows& c : ScreenCaptionRows()) {
        if (c.button.w != reduced::account::kRegisterButton.w)
            continue;
        wide = true;
        EXPECT_EQ(c.faceColumns, c.button.w) << "the face covers the whole button";
        EXPECT_GE(c.left, c.button.x + 20);
        EXPECT_LE(c.right, c.button.x + c.button.w - 20);
    }
    EXPECT_TRUE(wide);
    Reset();
    auto* menu = new KVMainMenu(nullptr);
    UIBoard::GetRoot()->AddChild(0, reduced::kBarY, menu, 0, 0);
    check("menu bar", 2);
    UIBoard::GetRoot()->RemoveChild(menu, 0, 0);
    delete menu;
}

// The remarks under the boxes are lines of 120 pixels: each of their texts fits one in the
// screen's own font, so none loses its end.
TEST_F(ReducedAccountTest, RemarksFitTheirLinesInTheScreenFont)
{
    ASSERT_NE(Open(0, 1), nullptr);
    KVScreenImage* surface = KVScreenImage::GetBackBuffer();
    ASSERT_NE(surface, nullptr);
    plat::TextRenderer::Instance().UseEngine(plat::TextRenderer::Engine::FreeType);
    const TextStyle mark{12, 0, 240, 32, 0, 0};
    for (int text : {123, 124, 125, 126, 134}) {
        const std::u16string remark = Ui(text);
        plat::Size size{};
        ASSERT_TRUE(surface->MeasureText(remark.c_str(), 0, uint32_t(remark.size()), &mark, &size));
        EXPECT_LE(size.cx, 120) << "UI text " << text;
    }
    plat::TextRenderer::Instance().UseEngine(plat::TextRenderer::Engine::Builtin);
}

// A button repainted alone (the registration button taking the focus) lays the page's
// backdrop exactly as the whole page had it: no band of other shades around the button.
TEST_F(ReducedAccountTest, ARepaintedButtonKeepsTheBackdropAroundIt)
{
    KVUserRegReduced* reg = Open(0, 0);
    ASSERT_NE(reg, nullptr);
    UIBoard::GetRoot()->RedrawAll();
    const plat::Surface& screen = *KVScreenImage::GetBackBuffer()->GetSurface();
    // Just right of the button, whose face covers its whole rectangle.
    const Rect button = reg->GetRegisterButton()->GetRect();
    const int32_t x = button.x + button.w + 1;
    std::vector<uint32_t> whole;
    for (int32_t y = button.y; y < button.y + button.h; ++y)
        whole.push_back(screen.PixelAt(x, y));
    Key(reg, kKeyDown);
    Key(reg, kKeyDown);
    ASSERT_TRUE(reg->IsRegisterFocused());
    for (int32_t y = button.y; y < button.y + button.h; ++y)
        EXPECT_EQ(screen.PixelAt(x, y), whole[size_t(y - button.y)]) << "row " << y;
}

// Back on a first-run page with empty boxes ends the program; with text in the focused box
// it only empties that box. With main screens behind the screen, back shows them.
TEST_F(ReducedAccountTest, BackEmptiesTheFocusedBoxThenLeavesOrEndsTheProgram)
{
    struct Case {
        int mode, flag;
        bool quits;
    } cases[] = {{0, 1, true}, {0, 0, true}, {1, 1, false}, {1, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode * 10 + c.flag);
        KVUserRegReduced* reg = Open(c.mode, c.flag);
        ASSERT_NE(reg, nullptr);
        Posted();
        Type(0, u"12");
        Key(reg, kKeySoftRight);
        EXPECT_EQ(std::u16string(KVEditor::GetInstance().GetText(0)), u"");
        EXPECT_FALSE(WasPosted(kMsgPurgeAndQuit));
        Key(reg, kKeySoftRight);
        const auto posted = Posted();
        EXPECT_EQ(std::find(posted.begin(), posted.end(), uint32_t(kMsgPurgeAndQuit)) != posted.end(), c.quits);
        EXPECT_EQ(MainShown(), !c.quits);
        Fresh();
    }
}

// The login page's id check: 9999 and below are refused with text 134 and the box emptied;
// 10000 is taken and the login goes out. A short password keeps the page with text 125.
TEST_F(ReducedAccountTest, LoginRefusesSmallUserIdsAndShortPasswords)
{
    struct Case {
        const char16_t* id;
        const char16_t* password;
        bool sent;
        int line2, line3;
    } cases[] = {
        {u"9999", u"secret", false, 134, 123},
        {u"0", u"secret", false, 134, 123},
        {u"10000", u"secret", true, 0, 0},
        {u"10000", u"ab", false, 0, 125},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.id));
        Fresh();
        KVUserRegReduced* reg = Open(1, 0);
        ASSERT_NE(reg, nullptr);
        g_logins.clear();
        Type(0, c.id);
        Type(1, c.password);
        Key(reg, kKeySoftLeft);
        EXPECT_EQ(!g_logins.empty(), c.sent);
        if (c.sent) {
            EXPECT_EQ(g_logins[0].userId, 10000u);
            EXPECT_EQ(g_logins[0].password, "secret");
            EXPECT_EQ(reg->GetScreenState(), KVUserReg::kLoggingIn);
            continue;
        }
        EXPECT_EQ(reg->GetScreenState(), KVUserReg::kLogin);
        EXPECT_EQ(Line(reg, 2), c.line2 ? Ui(c.line2) : u"");
        EXPECT_EQ(Line(reg, 3), c.line3 ? Ui(c.line3) : u"");
        if (c.line2) {
            EXPECT_EQ(std::u16string(KVEditor::GetInstance().GetText(0)), u"");
        }
    }
}

// The registration page: the password rule alone decides, each box's remark saying what is
// wrong with that box; a mobile number needs at least 11
// digits and nothing else (the box takes 12), else text 124 and error bit 8.
TEST_F(ReducedAccountTest, RegistrationChecksPasswordsAndADigitsOnlyMobileNumber)
{
    struct Case {
        const char16_t *password, *confirm, *mobile;
        int result;
        uint8_t bits;
        int line3, line4;
    } cases[] = {
        {u"abc", u"abc", u"13800000000", 1, KVUserReg::kMatch, 0, 0},
        {u"abc", u"abc", u"138000000001", 1, KVUserReg::kMatch, 0, 0},
        {u"abc", u"abc", u"1380000000", 1, KVUserReg::kMatch | KVUserReg::kBadNumber, 0, 124},
        {u"abc", u"abc", u"1380000-0000", 1, KVUserReg::kMatch | KVUserReg::kBadNumber, 0, 124},
        {u"abc", u"abd", u"13800000000", 0, KVUserReg::kNoMatch, 126, 0},
        {u"abc", u"ab", u"", 0, KVUserReg::kTooShort | KVUserReg::kBadNumber, 125, 124},
        // A password too short is said under it alone: the confirmation is compared with a
        // password long enough to be one.
        {u"ab", u"abc", u"", 0, KVUserReg::kTooShort | KVUserReg::kBadNumber, 0, 124},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.password) + "/" + Narrow(c.confirm) + "/" + Narrow(c.mobile));
        Fresh();
        KVUserRegReduced* reg = Open(1, 1);
        ASSERT_NE(reg, nullptr);
        Type(0, c.password);
        Type(1, c.confirm);
        Type(2, c.mobile);
        EXPECT_EQ(reg->ValidateInput(), c.result);
        EXPECT_EQ(reg->GetErrorByte(), c.bits);
        EXPECT_EQ(Line(reg, 3), c.line3 ? Ui(c.line3) : u"");
        EXPECT_EQ(Line(reg, 4), c.line4 ? Ui(c.line4) : u"");
        if (!c.line4)
            EXPECT_EQ(std::string(reg->GetWireMobile()), Narrow(c.mobile));
        else
            EXPECT_STREQ(reg->GetWireMobile(), "");
    }
}

// A failed login shows the modal box at (1, 124) with the text of its kind; the box takes
// every key until it is answered, and its OK brings the login page back.
TEST_F(ReducedAccountTest, FailedLoginShowsTheModalBoxThatTakesEveryKey)
{
    struct Case {
        uint32_t error;
        int text;
        int focused;
    } cases[] = {{6, 97, 1}, {4, 101, 0}, {5, 101, 0}, {2, 135, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        Fresh();
        KVUserRegReduced* reg = Open(1, 0);
        ASSERT_NE(reg, nullptr);
        Fill({u"10001", u"secret"});
        Key(reg, kKeySoftLeft);
        ASSERT_EQ(reg->GetScreenState(), KVUserReg::kLoggingIn);
        reg->HandleSysMsg(notify::kError, c.error, request::kLogin, 0);
        EXPECT_EQ(reg->GetScreenState(), KVUserReg::kLoginFailed);
        EXPECT_EQ(reg->GetMessageText(), c.text);
        ASSERT_EQ(reg->GetMessageBox()->GetParent(), reg);
        EXPECT_EQ(reg->GetMessageBox()->GetRect().x, 1);
        EXPECT_EQ(reg->GetMessageBox()->GetRect().y, 124);
        if (c.error == 6)
            SaveFrame("refused");
        // The soft keys and a tap on the back button's place do not reach the page.
        Key(reg, kKeySoftRight);
        Tap(reg, Rect{138, 206, 36, 14});
        EXPECT_EQ(reg->GetScreenState(), KVUserReg::kLoginFailed);
        EXPECT_FALSE(WasPosted(kMsgPurgeAndQuit));
        reg->HandleSysMsg(kNotifyMessageAnswered, kNotifyMessageOk, 0, 0);
        EXPECT_EQ(reg->GetScreenState(), KVUserReg::kLogin);
        EXPECT_LT(reg->GetModalIndex(), 0);
        EXPECT_EQ(reg->GetMessageText(), 0);
        EXPECT_EQ(reg->GetFocusedBox(), c.focused);
        EXPECT_EQ(reg->GetEditCount(), 2);
        // The number typed stays, whatever the refusal; only the password is asked for again.
        EXPECT_EQ(std::u16string(KVEditor::GetInstance().GetText(0)), u"10001");
        EXPECT_EQ(std::u16string(KVEditor::GetInstance().GetText(1)), u"");
        // The back key names what it does on the focused box: clear the kept number, or go back
        // from the empty password box.
        ASSERT_NE(reg->GetBackButton()->GetCaption(), nullptr);
        EXPECT_EQ(std::u16string(reg->GetBackButton()->GetCaption()), Ui(c.focused == 0 ? 127 : 94));
    }
}

// Registration by its OK button: the request goes out, the page waits with its busy
// indicator at (44, 203), the service's answer shows the account page.
TEST_F(ReducedAccountTest, RegistrationWaitsWithItsIndicatorAndShowsTheAccount)
{
    KVUserRegReduced* reg = Open(0, 1);
    ASSERT_NE(reg, nullptr);
    Type(0, u"abcd");
    Type(1, u"abcd");
    Type(2, u"13800000000");
    Tap(reg, reg->GetSubmitButton()->GetRect());
    ASSERT_EQ(g_logins.size(), 1u);
    EXPECT_EQ(g_logins[0].mode, 2);
    EXPECT_EQ(g_logins[0].password, "abcd");
    EXPECT_EQ(reg->GetScreenState(), KVUserReg::kRegistering);
    ASSERT_NE(reg->GetBusyIndicator(), nullptr);
    EXPECT_EQ(reg->GetBusyIndicator()->GetRect().x, 44);
    EXPECT_EQ(reg->GetBusyIndicator()->GetRect().y, 203);
    EXPECT_FALSE(reg->GetSubmitButton()->IsEnabled());
    SaveFrame("registering");
    DataFolders::Instance().SetUserId(20001);
    reg->HandleSysMsg(notify::kRegistered, 0, 0, 0);
    EXPECT_EQ(reg->GetScreenState(), KVUserReg::kRegistered);
    EXPECT_EQ(std::u16string(reg->GetIdText()), u"20001");
    EXPECT_EQ(Line(reg, 0), Ui(128));
    SaveFrame("registered");
    Key(reg, kKeySoftLeft);
    EXPECT_TRUE(MainShown());
}

// While the registration is out: 0x3004 (registered, the account on the device) shows the
// updated-account page; a failed request 0x4001 keeps its error and shows the error page,
// whose OK leads back to the registration page; other notices change nothing.
TEST_F(ReducedAccountTest, RegistrationAnswersLeadToTheirPages)
{
    struct Case {
        const char* what;
        uint32_t code, w, l;
        uint16_t state;
    } cases[] = {
        {"account ready", notify::kAccountReady, 0, 0, KVUserReg::kUpdated},
        {"registration failed", notify::kError, 6, request::kLogin, KVUserReg::kRegisterFailed},
        {"another request failed", notify::kError, 6, request::kAccountData, KVUserReg::kRegistering},
        {"logged in", notify::kLoggedIn, 0, 0, KVUserReg::kRegistering},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        KVUserRegReduced* reg = Open(0, 1);
        ASSERT_NE(reg, nullptr);
        Fill({u"abcd", u"abcd", u"13800000000"});
        Key(reg, kKeySoftLeft);
        ASSERT_EQ(reg->GetScreenState(), KVUserReg::kRegistering);
        reg->HandleSysMsg(c.code, c.w, c.l, 0);
        EXPECT_EQ(reg->GetScreenState(), c.state);
        if (c.state != KVUserReg::kRegistering) {
            EXPECT_EQ(reg->GetBusyIndicator()->GetParent(), nullptr) << "the wait is over";
        }
        if (c.state == KVUserReg::kRegisterFailed) {
            reg->HandleSysMsg(kNotifyMessageAnswered, kNotifyMessageOk, 0, 0);
            EXPECT_EQ(reg->GetScreenState(), KVUserReg::kRegister);
            EXPECT_EQ(reg->GetFocusedBox(), 0);
        }
        if (c.state == KVUserReg::kUpdated) {
            Key(reg, kKeySoftLeft);
            EXPECT_TRUE(MainShown());
        }
    }
}

// The registered account's page: the account update's answer shows text 103, its failure
// text 104; what fails for another request is not this page's.
TEST_F(ReducedAccountTest, RegisteredPageShowsTheAccountUpdatesAnswer)
{
    struct Case {
        const char* what;
        uint32_t code, w, l;
        int text;  // 0: the line stays as it was
    } cases[] = {
        {"updated", notify::kAccountUpdated, 0, 0, 103},
        {"update failed", notify::kError, 5, request::kAccountUpdate, 104},
        {"another request failed", notify::kError, 5, request::kAccountData, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        KVUserRegReduced* reg = Open(0, 1);
        ASSERT_NE(reg, nullptr);
        reg->SetState(KVUserReg::kRegistered);
        ASSERT_EQ(reg->GetScreenState(), KVUserReg::kRegistered);
        const std::u16string before = Line(reg, 1);
        reg->HandleSysMsg(c.code, c.w, c.l, 0);
        EXPECT_EQ(reg->GetScreenState(), KVUserReg::kRegistered);
        EXPECT_EQ(Line(reg, 1), c.text ? std::u16string(Ui(c.text)) : before);
    }
}

// The user-name page: a name of six or more characters in box 0 is taken over at the board's
// focus notice naming box 0; OK with a name never taken over warns with text 73 in a modal
// box at (1, 124); OK with the name taken over does nothing more; back shows the main screens.
TEST_F(ReducedAccountTest, UserNamePageTakesALongNameAtTheFocusNoticeAndWarnsOtherwise)
{
    KVUserRegReduced* reg = Open(1, 0);
    ASSERT_NE(reg, nullptr);
    reg->SetState(KVUserRegReduced::kUserName);
    ASSERT_EQ(reg->GetScreenState(), KVUserRegReduced::kUserName);
    ASSERT_EQ(reg->GetFocusedBox(), 0);
    const std::u16string stored = reg->GetUserName();

    struct Step {
        const char16_t* typed;
        bool takenOver;
        bool warned;
    } steps[] = {{u"short", false, true}, {u"longer name", true, false}};
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.typed, step.typed + std::char_traits<char16_t>::length(step.typed)));
        Type(0, step.typed);
        reg->HandleUserMsg(3, 0, 0, 0);
        EXPECT_EQ(std::u16string(reg->GetUserName()), step.takenOver ? std::u16string(step.typed) : stored);
        Key(reg, kKeySoftLeft);
        EXPECT_EQ(reg->GetScreenState(), KVUserRegReduced::kUserName);
        EXPECT_EQ(reg->GetModalIndex() >= 0, step.warned);
        if (step.warned) {
            EXPECT_EQ(reg->GetMessageText(), 73);
            EXPECT_EQ(reg->GetMessageBox()->GetRect().x, 1);
            EXPECT_EQ(reg->GetMessageBox()->GetRect().y, 124);
            reg->HandleSysMsg(kNotifyMessageAnswered, kNotifyMessageOk, 0, 0);
            EXPECT_LT(reg->GetModalIndex(), 0);
            EXPECT_EQ(reg->GetFocusedBox(), 0);
        }
    }
    Key(reg, kKeySoftRight);
    EXPECT_TRUE(MainShown());
}

// The busy indicator stands at (44, 203) with the text it is given, or UI text 118 without.
TEST_F(ReducedAccountTest, BusyIndicatorShowsItsTextOrTheDefaultCaption)
{
    KVUserRegReduced* reg = Open(1, 0);
    ASSERT_NE(reg, nullptr);
    for (const char16_t* text : {static_cast<const char16_t*>(u"wait"), static_cast<const char16_t*>(nullptr)}) {
        reg->StartBusyAnimation(text);
        ASSERT_NE(reg->GetBusyIndicator(), nullptr);
        EXPECT_EQ(reg->GetBusyIndicator()->GetParent(), reg);
        EXPECT_EQ(reg->GetBusyIndicator()->GetRect().x, 44);
        EXPECT_EQ(reg->GetBusyIndicator()->GetRect().y, 203);
        EXPECT_EQ(reg->GetBusyIndicator()->GetText(), text ? std::u16string(text) : std::u16string(Ui(118)));
    }
    reg->StopBusyAnimation();
    EXPECT_EQ(reg->GetBusyIndicator()->GetParent(), nullptr);
}

// Only pages 1 to 10 exist: state 11 builds nothing and leaves the state as it was.
TEST_F(ReducedAccountTest, StateElevenBuildsNothing)
{
    KVUserRegReduced* reg = Open(1, 0);
    ASSERT_NE(reg, nullptr);
    reg->SetState(KVUserRegReduced::kNoPage);
    EXPECT_EQ(reg->GetScreenState(), KVUserReg::kLogin);
    EXPECT_EQ(reg->GetEditCount(), 2);
}

}  // namespace
