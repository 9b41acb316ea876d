// The built reader's account screen against the service double on loopback, as a new
// user meets it: the quick registration at first start, and a login typed on the page
// when the device keeps an account without automatic login.
#include "AppController.h"
#include "DataFolders.h"
#include "KVCommProtocol.h"
#include "LoginRecord.h"
#include "PrivateSettings.h"
#include "ReaderProcess.h"
#include "TempDir.h"
#include "platform/ImageCodec.h"
#include "platform/PlatformPaths.h"

#include "servicedouble/SampleData.h"
#include "servicedouble/ServiceDouble.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace e2e;

constexpr uint16_t kRegisterCode = 0x8001;
constexpr uint16_t kLoginCode = 0x8003;

class AccountRunTest : public ReaderFolderTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_service.Start());
        m_names.loginHostName = KVCommProtocol::kConnectionHost;
        m_names.rssHostName = KVCommProtocol::kRssHost;
    }

    void TearDown() override
    {
        m_service.Stop();
        ReaderFolderTest::TearDown();
    }

    std::vector<std::string> Settings(const std::string& script) const
    {
        std::vector<std::string> settings = HeadlessSettings(script);
        settings.insert(settings.end(), {"QUILLORA_IMEI=356938035643809",
                                         "QUILLORA_ENDPOINTS=" + m_service.EndpointsValue(m_names),
                                         "QUILLORA_GATEWAY=" + m_names.gatewayHost});
        return settings;
    }

    // Runs the reader through the script to its end; the script quits. Answers what the
    // reader printed.
    std::string Run(const std::string& script, const char* program = QUILLORA_READER)
    {
        const std::string out = (m_dir.Path() / "reader.out").string();
        UseIconsOf(m_prog, program);
        {
            ReaderProcess reader(Settings(script), {}, program, out);
            EXPECT_TRUE(reader.Started());
            EXPECT_EQ(reader.Wait(90), 0);
        }
        std::ifstream in(out);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // The login record the reader left in its folder; false when there is none.
    bool StoredLogin(LoginRecord* out)
    {
        plat::SetProgramFolder(m_prog.string());
        DataFolders::ResetForTests();
        const bool found = DataFolders::Instance().LoadLogin(out) == 1;
        DataFolders::ResetForTests();
        plat::SetProgramFolder("");
        return found;
    }

    std::vector<servicedouble::RequestRecord> Sent(uint16_t code) { return m_service.Log().WithCode(code); }

    bool HasFrame(const std::string& name)
    {
        plat::Surface s;
        return Frame(name, &s);
    }
    bool Frame(const std::string& name, plat::Surface* out)
    {
        return plat::ImageCodec::DecodeFile((m_frames / (name + ".png")).string(), out) && out->Width() == 240;
    }

    // A device that has run the reader before and keeps the sample user without automatic
    // login: its settings record is there, so the start takes the user's own private
    // settings, and the start shows the login page.
    void KeepAccountWithoutAutomaticLogin() { KeepAccount(0, "old"); }

    // The same device with the sample user's own password, logging in at start when automatic.
    void KeepAccount(uint32_t automatic, const char* password)
    {
        plat::SetProgramFolder(m_prog.string());
        AppController::Instance().GetSettings().connectionType = Settings::kConnectionInternet;
        ASSERT_TRUE(AppController::Instance().SaveSettings());
        AppController::ResetForTests();
        DataFolders& folders = DataFolders::Instance();
        folders.SetUserId(servicedouble::SampleData::kUserId);
        folders.SetUserName(u"");
        folders.SetPassword(password);
        ASSERT_TRUE(folders.SaveLogin());
        LoginRecord kept;
        ASSERT_EQ(folders.LoadLogin(&kept), 1);  // the user's own folder holds the settings
        folders.GetPrivateSettings()->autoLogin = automatic;
        ASSERT_TRUE(folders.SavePrivateSettings());
        DataFolders::ResetForTests();
        plat::SetProgramFolder("");
    }

    // The program folder as a new device has it: its icon folder alone.
    void ForgetAllButTheIcons()
    {
        for (const auto& entry : std::filesystem::directory_iterator(m_prog))
            if (entry.path().filename() != "icon")
                std::filesystem::remove_all(entry.path());
    }

    // A refused login on the program's login page, and what the page keeps (below).
    void ExpectRefusedLoginKeepsTheNumber(const char* program, const std::string& dismiss, const std::string& prefix);

    servicedouble::ServiceDouble m_service;
    servicedouble::EndpointNames m_names;
};

// Where the account pages show the id and the password beside their labels.
const Rect kIdValue{70, 56, 60, 16};
const Rect kPasswordValue{70, 104, 60, 16};

// No "login.dat": the reader registers at once, logs in with the id the service assigned,
// and keeps the account.
TEST_F(AccountRunTest, FirstStartRegistersAndLogsInWithTheAssignedId)
{
    Run("waitmsg 0x3002 30000\nframe registered\nwaitmsg 0x3003 30000\nkey press F1\nwait 200\n"
        "frame main\nquit\n");
    const auto registers = Sent(kRegisterCode);
    ASSERT_EQ(registers.size(), 1u);
    const std::string password = registers[0].fields.Text("password");
    EXPECT_GE(std::stoi(password), 100);
    const auto logins = Sent(kLoginCode);
    ASSERT_EQ(logins.size(), 1u);
    const uint32_t assigned = logins[0].fields.Number("userId");
    EXPECT_GT(assigned, 9999u);
    EXPECT_NE(assigned, servicedouble::SampleData::kUserId);
    EXPECT_EQ(logins[0].fields.Text("password"), password);
    EXPECT_EQ(m_service.WithModel([&](servicedouble::ServiceModel& m) { return m.users.count(assigned); }), 1u);

    LoginRecord stored;
    ASSERT_TRUE(StoredLogin(&stored));
    EXPECT_EQ(stored.userId, assigned);
    EXPECT_STREQ(reinterpret_cast<const char*>(stored.password), password.c_str());
    EXPECT_TRUE(HasFrame("main"));

    // The page after the registration shows the account and its password, which nobody
    // could learn otherwise: the value column holds text where the page has its values.
    plat::Surface registered;
    ASSERT_TRUE(Frame("registered", &registered));
    const plat::Color page = registered.ColorAt(200, 110);
    for (const Rect& value : {kIdValue, kPasswordValue}) {
        int ink = 0;
        for (int32_t y = value.y; y < value.y + value.h; ++y)
            for (int32_t x = value.x; x < value.x + value.w; ++x)
                ink += !(registered.ColorAt(x, y) == page);
        EXPECT_GT(ink, 20) << value.y;
    }
}

// Each way a login can fail, as the service answers it, and the text the login page's box
// shows for it.
TEST_F(AccountRunTest, EachRefusedLoginShowsItsText)
{
    using servicedouble::Fault;
    const std::string id = std::to_string(servicedouble::SampleData::kUserId);
    struct Case {
        const char* what;
        std::string id, password;
        int fault;  // status byte the service answers with, or -1 for its own answer
        int text;
    } cases[] = {
        {"unknown account", "54321", servicedouble::SampleData::kPassword, -1, 101},
        {"wrong password", id, "wrong", -1, 101},
        {"refused by the service", id, servicedouble::SampleData::kPassword, 6, 97},
        {"any other failure", id, servicedouble::SampleData::kPassword, 1, 135},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_service.Plan().Clear();
        if (c.fault >= 0)
            m_service.Plan().ForNextRequests({Fault::Status, uint32_t(c.fault)}, 1, kLoginCode);
        KeepAccountWithoutAutomaticLogin();
        const std::string out = Run("wait 200\ntext " + c.id + "\nkey press Down\ntext " + c.password +
                                    "\nkey press F1\nwaitmsg 0x3001 30000\nwait 200\nstate refused\nquit\n");
        EXPECT_NE(out.find("accountstate=10 message=" + std::to_string(c.text)), std::string::npos) << out;
    }
}

// A kept account without automatic login: the login page sends the typed id and password,
// and the account the service accepted is saved.
TEST_F(AccountRunTest, TypedLoginIsSentAndSaved)
{
    KeepAccountWithoutAutomaticLogin();
    Run(std::string("wait 200\nframe login\ntext ") + std::to_string(servicedouble::SampleData::kUserId) +
        "\nkey press Down\ntext " + servicedouble::SampleData::kPassword +
        "\nkey press F1\nwaitmsg 0x3003 30000\nwait 200\nframe main\nquit\n");
    EXPECT_TRUE(Sent(kRegisterCode).empty());
    const auto logins = Sent(kLoginCode);
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(logins[0].fields.Number("userId"), servicedouble::SampleData::kUserId);
    EXPECT_EQ(logins[0].fields.Text("password"), servicedouble::SampleData::kPassword);

    LoginRecord stored;
    ASSERT_TRUE(StoredLogin(&stored));
    EXPECT_EQ(stored.userId, servicedouble::SampleData::kUserId);
    EXPECT_STREQ(reinterpret_cast<const char*>(stored.password), servicedouble::SampleData::kPassword);
    EXPECT_TRUE(HasFrame("login"));
}

// Where the Pocket PC page has its input-method button, and inside the error box left
// of its picture (the box's own fill).
const Rect kMethodButton{112, 302, 16, 16};
const Rect kBoxInside{5, 235, 20, 40};
constexpr uint32_t kBoxFill = 0xF6F9FE;

std::vector<uint32_t> Pixels(const plat::Surface& s, const Rect& r)
{
    std::vector<uint32_t> out;
    for (int32_t y = r.y; y < r.y + r.h; ++y)
        for (int32_t x = r.x; x < r.x + r.w; ++x)
            out.push_back(s.PixelAt(x, y) & 0xFFFFFF);
    return out;
}

int Count(const plat::Surface& s, const Rect& r, uint32_t rgb)
{
    int n = 0;
    for (uint32_t p : Pixels(s, r))
        n += p == rgb;
    return n;
}

// The Smartphone reader on a device that keeps an account without automatic login: its
// login page has no input-method button, and a refused login brings up the modal error
// box, which a key takes down again.
TEST_F(AccountRunTest, SmartphoneLoginPageHasNoInputMethodButtonAndARefusedLoginShowsTheModalBox)
{
    KeepAccountWithoutAutomaticLogin();
    const std::string id = std::to_string(servicedouble::SampleData::kUserId);
    Run("wait 200\nframe sp_login\ntext " + id + "\nkey press Down\ntext wrong\nkey press F1\n"
        "waitmsg 0x3001 30000\nwait 200\nframe sp_refused\nkey press Enter\nwait 200\nframe sp_answered\nquit\n",
        QUILLORA_READER_SMARTPHONE);
    const auto logins = Sent(kLoginCode);
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(logins[0].fields.Number("userId"), servicedouble::SampleData::kUserId);
    EXPECT_EQ(logins[0].fields.Text("password"), "wrong");

    // The Pocket PC reader on the same device, for the place of its button.
    Run("wait 200\nframe ppc_login\nquit\n");

    plat::Surface login, refused, answered, pocketPc;
    ASSERT_TRUE(Frame("sp_login", &login));
    ASSERT_TRUE(Frame("sp_refused", &refused));
    ASSERT_TRUE(Frame("sp_answered", &answered));
    ASSERT_TRUE(Frame("ppc_login", &pocketPc));
    // Left of the button's place both pages are alike; at its place only the Pocket PC
    // page has a button, and the Smartphone page shows the bare bar there, as beside it,
    // also after the box went away.
    const Rect beside{kMethodButton.x - 20, kMethodButton.y, kMethodButton.w, kMethodButton.h};
    EXPECT_EQ(Pixels(login, beside), Pixels(pocketPc, beside));
    EXPECT_NE(Pixels(pocketPc, kMethodButton), Pixels(pocketPc, beside));
    EXPECT_EQ(Pixels(login, kMethodButton), Pixels(login, beside));
    EXPECT_EQ(Pixels(answered, kMethodButton), Pixels(login, beside));

    EXPECT_EQ(Count(login, kBoxInside, kBoxFill), 0);
    EXPECT_EQ(Count(refused, kBoxInside, kBoxFill), kBoxInside.w * kBoxInside.h);
    EXPECT_EQ(Count(answered, kBoxInside, kBoxFill), 0);
}

// The reduced reader on a first run: the registration page comes first (nothing is sent
// on its own), and the right soft key on its empty page ends the program.
TEST_F(AccountRunTest, ReducedFirstRunOpensRegistrationAndBackEndsTheProgram)
{
    UseIconsOf(m_prog, QUILLORA_READER_REDUCED);
    ReaderProcess reader(Settings("wait 300\nframe r_first\nkey press F2\nwait 3000\nframe r_after\nquit\n"), {},
                         QUILLORA_READER_REDUCED);
    ASSERT_TRUE(reader.Started());
    EXPECT_EQ(reader.Wait(90), 0);
    EXPECT_TRUE(Sent(kRegisterCode).empty());
    EXPECT_TRUE(Sent(kLoginCode).empty());
    plat::Surface first, after;
    ASSERT_TRUE(plat::ImageCodec::DecodeFile((m_frames / "r_first.png").string(), &first));
    EXPECT_EQ(first.Width(), 176);
    // The program ended before the script's second frame.
    EXPECT_FALSE(plat::ImageCodec::DecodeFile((m_frames / "r_after.png").string(), &after));
}

// The reduced reader with a kept account: a user id of 9999 is refused on the page (no
// login goes out), and a refused login brings up the error box over the page.
TEST_F(AccountRunTest, ReducedLoginRefusesASmallIdAndShowsTheBoxOfARefusedLogin)
{
    KeepAccountWithoutAutomaticLogin();
    const std::string id = std::to_string(servicedouble::SampleData::kUserId);
    Run("wait 300\nframe r_login\ntext 9999\nkey press Down\ntext secret\nkey press F1\nwait 300\n"
        "frame r_small\ntext " + id + "\nkey press Down\ntext wrong\nkey press F1\n"
        "waitmsg 0x3001 30000\nwait 300\nframe r_refused\nquit\n",
        QUILLORA_READER_REDUCED);
    const auto logins = Sent(kLoginCode);
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(logins[0].fields.Number("userId"), servicedouble::SampleData::kUserId);
    EXPECT_EQ(logins[0].fields.Text("password"), "wrong");
    plat::Surface login, refused;
    ASSERT_TRUE(plat::ImageCodec::DecodeFile((m_frames / "r_login.png").string(), &login));
    ASSERT_TRUE(plat::ImageCodec::DecodeFile((m_frames / "r_refused.png").string(), &refused));
    EXPECT_EQ(login.Width(), 176);
    // The box stands at (1, 124): its fill covers a patch there (right of its OK button, under
    // its text) only once the login failed.
    const Rect inside{100, 182, 20, 20};
    EXPECT_EQ(Count(login, inside, kBoxFill), 0);
    EXPECT_EQ(Count(refused, inside, kBoxFill), inside.w * inside.h);
}

// After a refused login the page comes back with the number the person typed and an empty
// password box: typing the password alone logs in. The back key's caption says what it does:
// "清除" over a box with text, "返回" over an empty one, following each typed and erased key, and
// the back soft key under "清除" empties the box and stays on the page. dismiss is the key that
// answers the build's error box; prefix names the build's frames.
void AccountRunTest::ExpectRefusedLoginKeepsTheNumber(const char* program, const std::string& dismiss,
                                                      const std::string& prefix)
{
    SCOPED_TRACE(prefix);
    const std::string id = std::to_string(servicedouble::SampleData::kUserId);
    const std::string out =
        Run("wait 300\ntext " + id + "\nkey press Down\ntext wrong\nkey press F1\n"
                       "waitmsg 0x3001 30000\nwait 300\nframe " + prefix + "_refused\nkey press " + dismiss +
                       "\nwait 300\nstate back\nframe " + prefix + "_back\n"
                       "key press Down\nwait 100\nstate password\ntext x\nwait 100\nstate typed\n"
                       "key press Back\nwait 100\nstate erased\ntext y\nwait 100\nstate retyped\n"
                       "frame " + prefix + "_retyped\nkey press F2\nwait 100\nstate cleared\n"
                       "key press Up\nwait 100\nstate number\n"
                       "key press Down\ntext secret\nkey press F1\nwaitmsg 0x3003 30000\nwait 300\nquit\n",
                       program);
    const auto state = [&](const std::string& label) {
        const size_t at = out.find("state " + label + ": ");
        return at == std::string::npos ? std::string() : out.substr(at, out.find('\n', at) - at);
    };
    const auto field = [](const std::string& line, const std::string& key) {
        const size_t at = line.find(" " + key + "=");
        if (at == std::string::npos)
            return std::string();
        const size_t from = at + key.size() + 2;
        return line.substr(from, line.find(' ', from) - from);
    };
    // Back on the login page with the refused number kept (its box has the focus): back clears.
    EXPECT_EQ(field(state("back"), "accountstate"), "7") << out;
    EXPECT_EQ(field(state("back"), "backkey"), "清除");
    EXPECT_EQ(field(state("password"), "backkey"), "返回") << "the password box is empty";
    EXPECT_EQ(field(state("typed"), "backkey"), "清除");
    EXPECT_EQ(field(state("erased"), "backkey"), "返回") << "erased to empty: back leaves";
    EXPECT_EQ(field(state("retyped"), "backkey"), "清除");
    // Under "清除" the back soft key emptied the password box and the page stayed.
    EXPECT_EQ(field(state("cleared"), "accountstate"), "7") << out;
    EXPECT_EQ(field(state("cleared"), "backkey"), "返回");
    EXPECT_EQ(field(state("number"), "backkey"), "清除");

    // The second login went out with the kept number and the new password alone.
    const auto logins = Sent(kLoginCode);
    ASSERT_EQ(logins.size(), 2u);
    EXPECT_EQ(logins[1].fields.Number("userId"), servicedouble::SampleData::kUserId);
    EXPECT_EQ(logins[1].fields.Text("password"), "secret");
}

// A field of the state line the script printed under label ("" when either is missing).
std::string StateField(const std::string& out, const std::string& label, const std::string& key)
{
    const size_t at = out.find("state " + label + ": ");
    if (at == std::string::npos)
        return std::string();
    const std::string line = out.substr(at, out.find('\n', at) - at);
    const size_t from = line.find(" " + key + "=");
    if (from == std::string::npos)
        return std::string();
    const size_t value = from + key.size() + 2;
    return line.substr(value, line.find(' ', value) - value);
}

constexpr uint16_t kAccountUpdateCode = 0x8131;

// Each password box says what is wrong with it alone, while the pair is typed and after a
// refused submit (the remarks under boxes 0, 1 and 2, "-" for none): a confirmation left
// short of the password speaks under the confirmation only, differing passwords are refused
// with 两次密码不一致 under the confirmation (not as too short under both), and a matching pair
// goes out. Pocket PC and Smartphone on the account page's 修改密码, from the 账户 row.
TEST_F(AccountRunTest, PasswordChangeRemarksNameTheBoxThatIsWrong)
{
    const std::string hint = "密码为3-16个字符", differ = "两次密码不一致";
    const struct {
        const char* program;
        const char* prefix;
    } builds[] = {{QUILLORA_READER, "ppc"}, {QUILLORA_READER_SMARTPHONE, "sp"}};
    for (const auto& build : builds) {
        SCOPED_TRACE(build.prefix);
        m_service.Log().Clear();
        KeepAccount(1, servicedouble::SampleData::kPassword);
        const std::string p = build.prefix;
        const std::string out = Run(
            "waitmsg 0x3003 30000\nwaitstate worker=idle 30000\nkey press Down\nkey press Down\nkey press Down\n"
            "key press Down\nkey press Down\nkey press Down\nwaitstate menurow=5\nkey press Right\nkey press Enter\n"
            "waitstate accountstate=5\nstate page\ntext abcd\nkey press Down\ntext abc\nkey press Up\nwait 100\n"
            "state partial\nframe " + p + "_pw_partial\nkey press Down\ntext d\nkey press Up\nwait 100\nstate matched\n"
            "key press Down\ntext e\nkey press F1\nwait 100\nstate refused\nframe " + p + "_pw_refused\n"
            "text good1\nkey press Down\ntext good1\nkey press F1\nwaitmsg 0x301E 30000\nwait 100\nstate changed\nquit\n",
            build.program);
        EXPECT_EQ(StateField(out, "page", "remarks"), hint + "|" + hint + "|-") << out;
        EXPECT_EQ(StateField(out, "partial", "remarks"), "-|" + differ + "|-") << out;
        EXPECT_EQ(StateField(out, "matched", "remarks"), "-|-|-") << out;
        // Refused on the page: both boxes emptied, the confirmation says why, back leaves.
        EXPECT_EQ(StateField(out, "refused", "accountstate"), "5") << out;
        EXPECT_EQ(StateField(out, "refused", "remarks"), "-|" + differ + "|-") << out;
        EXPECT_EQ(StateField(out, "refused", "backkey"), "返回") << out;
        EXPECT_EQ(StateField(out, "changed", "accountstate"), "6") << out;
        const auto updates = Sent(kAccountUpdateCode);
        ASSERT_EQ(updates.size(), 1u) << out;
        EXPECT_EQ(updates[0].fields.Text("field2"), "good1");
        m_service.WithModel([](servicedouble::ServiceModel& m) {
            return m.users[servicedouble::SampleData::kUserId].password = servicedouble::SampleData::kPassword;
        });
    }
}

// The reduced registration page judges its two password boxes the same way: a short password
// is said under it alone, and differing passwords under the confirmation alone.
TEST_F(AccountRunTest, ReducedRegistrationRemarksNameTheBoxThatIsWrong)
{
    const std::string out =
        Run("waitstate accountstate=1\nstate page\ntext ab\nkey press Down\ntext abc\nkey press F1\nwait 100\n"
            "state short\nframe r_pw_short\ntext abcd\nkey press Down\ntext abce\nkey press F1\nwait 100\n"
            "state differ\nframe r_pw_differ\nquit\n",
            QUILLORA_READER_REDUCED);
    const std::string number = "应为1开头11位数字";
    EXPECT_EQ(StateField(out, "page", "remarks"), "-|-|-") << out;
    EXPECT_EQ(StateField(out, "short", "remarks"), "至少输入3个字符|-|" + number) << out;
    EXPECT_EQ(StateField(out, "differ", "remarks"), "-|两次密码不一致|" + number) << out;
    EXPECT_TRUE(Sent(kRegisterCode).empty());
}

// The user ids the requests after the refused login (the one sent as refusedId) went out as.
std::vector<uint32_t> IdsAfterLogin(const std::vector<servicedouble::RequestRecord>& log, uint32_t refusedId)
{
    std::vector<uint32_t> ids;
    bool after = false;
    for (const servicedouble::RequestRecord& r : log) {
        if (after)
            ids.push_back(r.header.userId);
        after = after || (r.header.code == kLoginCode && r.fields.Number("userId") == refusedId);
    }
    return ids;
}

// A login from the menu that the service refuses, while the session of the saved account
// works: the reader goes on as that account, never as the refused one. The Pocket PC and
// Smartphone readers go offline on a refused login, and the home screen says so
// (账号密码有误,已转为离线); online again, the requests go out as the saved account. The
// reduced reader stays online and its next requests go out as the saved account.
TEST_F(AccountRunTest, ARefusedLoginFromTheMenuKeepsTheSavedAccountOrSaysItWentOffline)
{
    const uint32_t refusedId = 54321;
    const std::string login = "text " + std::to_string(refusedId) + "\nkey press Down\ntext wrong\nkey press F1\n"
                              "waitmsg 0x3001 30000\nwait 200\n";
    // Then a cover of tab 1 opens the online board, which asks the service for the magazine.
    const std::string openBoard = "key press Right\nwaitstate worker=idle 30000\nkey press Down\nkey press Right\n"
                                  "key press Enter\nwaitstate worker=idle 30000\n";
    const struct {
        const char* program;
        const char* prefix;
        std::string menuLogin, dismiss, after;
        const char* online;
        const char* statusbox;
    } builds[] = {
        // Menu item 5 (用户登录); back home, the menu's first item goes online.
        {QUILLORA_READER, "ppc", "key press Down\nkey press Down\nkey press Down\nkey press Down\nkey press Down\n",
         "Enter", "key press F1\nwait 100\nkey press Enter\nwait 100\n" + openBoard, "3", "账号密码有误,已转为离线"},
        {QUILLORA_READER_SMARTPHONE, "sp", "key press Down\nkey press Down\nkey press Down\nkey press Down\nkey press Down\n",
         "Enter", "key press F1\nwait 100\nkey press Enter\nwait 100\n" + openBoard, "3", "账号密码有误,已转为离线"},
        // Menu item 2 (用户登录).
        {QUILLORA_READER_REDUCED, "r", "key press Down\nkey press Down\n", "F1", openBoard, "0", "-"},
    };
    for (const auto& build : builds) {
        SCOPED_TRACE(build.prefix);
        m_service.Log().Clear();
        ForgetAllButTheIcons();  // what a build before fetched is asked for again
        KeepAccount(1, servicedouble::SampleData::kPassword);
        const std::string p = build.prefix;
        const std::string out =
            Run("waitmsg 0x3003 30000\nwaitstate worker=idle 30000\nkey press F1\nwait 100\n" + build.menuLogin +
                    "key press Enter\nwaitstate accountstate=7\n" + login + "key press " + build.dismiss +
                    "\nwait 200\nkey press F2\nwait 100\nkey press F2\nwaitstate screen=main\nwait 200\nstate home\n"
                    "frame " + p + "_refused_home\n" + build.after + "waitstate worker=idle 30000\nstate after\nquit\n",
                build.program);
        EXPECT_EQ(StateField(out, "home", "online"), build.online) << out;
        EXPECT_EQ(StateField(out, "home", "statusbox"), build.statusbox) << out;
        const std::vector<uint32_t> ids = IdsAfterLogin(m_service.Log().Snapshot(), refusedId);
        EXPECT_FALSE(ids.empty()) << out;
        for (uint32_t id : ids)
            EXPECT_EQ(id, servicedouble::SampleData::kUserId);
    }
}

TEST_F(AccountRunTest, ReducedRefusedLoginKeepsTheNumberAndTheBackKeySaysWhatItDoes)
{
    KeepAccountWithoutAutomaticLogin();
    ExpectRefusedLoginKeepsTheNumber(QUILLORA_READER_REDUCED, "F1", "r");
}

// The same on the Pocket PC and the Smartphone login page: the number stays after a refused
// login, and the back key's caption follows what is typed and erased on both.
TEST_F(AccountRunTest, FullBuildsRefusedLoginKeepsTheNumberAndTheBackKeySaysWhatItDoes)
{
    const struct {
        const char* program;
        const char* prefix;
    } builds[] = {{QUILLORA_READER, "ppc"}, {QUILLORA_READER_SMARTPHONE, "sp"}};
    for (const auto& build : builds) {
        m_service.Log().Clear();
        KeepAccountWithoutAutomaticLogin();
        ExpectRefusedLoginKeepsTheNumber(build.program, "Enter", build.prefix);
    }
}

}  // namespace
