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
#include <string>
#include <vector>

namespace {

using namespace e2e;

constexpr uint16_t kRegisterCode = 0x8001;
constexpr uint16_t kLoginCode = 0x8003;

class AccountRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const ReaderFolders folders(m_dir.Path());
        m_prog = folders.prog;
        m_frames = folders.frames;
        m_runtime = folders.runtime;
        ASSERT_TRUE(m_service.Start());
        m_names.loginHostName = KVCommProtocol::kConnectionHost;
        m_names.rssHostName = KVCommProtocol::kRssHost;
    }

    void TearDown() override { m_service.Stop(); }

    std::vector<std::string> Settings(const std::string& script) const
    {
        return {"QUILLORA_BACKEND=headless",
                "QUILLORA_PROGRAM_DIR=" + m_prog.string(),
                "QUILLORA_FRAMES=" + m_frames.string(),
                "QUILLORA_SCRIPT=" + script,
                "QUILLORA_IMEI=356938035643809",
                "QUILLORA_ENDPOINTS=" + m_service.EndpointsValue(m_names),
                "QUILLORA_GATEWAY=" + m_names.gatewayHost,
                "XDG_RUNTIME_DIR=" + m_runtime.string()};
    }

    // Runs the reader through the script to its end; the script quits.
    void Run(const std::string& script)
    {
        ReaderProcess reader(Settings(script));
        ASSERT_TRUE(reader.Started());
        EXPECT_EQ(reader.Wait(90), 0);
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
        return plat::ImageCodec::DecodeFile((m_frames / (name + ".png")).string(), &s) && s.Width() == 240;
    }

    TempDir m_dir;
    fs::path m_prog, m_frames, m_runtime;
    servicedouble::ServiceDouble m_service;
    servicedouble::EndpointNames m_names;
};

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
    EXPECT_TRUE(HasFrame("registered"));
    EXPECT_TRUE(HasFrame("main"));
}

// A kept account without automatic login: the login page sends the typed id and password,
// and the account the service accepted is saved.
TEST_F(AccountRunTest, TypedLoginIsSentAndSaved)
{
    // A device that has run the reader before: its settings record is there, so the
    // start takes the user's own private settings.
    plat::SetProgramFolder(m_prog.string());
    AppController::Instance().GetSettings().connectionType = Settings::kConnectionInternet;
    ASSERT_TRUE(AppController::Instance().SaveSettings());
    AppController::ResetForTests();
    DataFolders& folders = DataFolders::Instance();
    folders.SetUserId(servicedouble::SampleData::kUserId);
    folders.SetUserName(u"");
    folders.SetPassword("old");
    ASSERT_TRUE(folders.SaveLogin());
    LoginRecord kept;
    ASSERT_EQ(folders.LoadLogin(&kept), 1);  // the user's own folder holds the settings
    folders.GetPrivateSettings()->autoLogin = 0;
    ASSERT_TRUE(folders.SavePrivateSettings());
    DataFolders::ResetForTests();
    plat::SetProgramFolder("");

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

}  // namespace
