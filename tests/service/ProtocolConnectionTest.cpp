// The choice of the connection mode, its fallback, the server addresses from
// "ipconfig.ini", the connection error numbers and the idle rule of kept connections.
#include "ProtocolFixture.h"

#include "AppController.h"
#include "KVCMNETComm.h"
#include "KVCMWAPComm.h"
#include "LastError.h"
#include "StalledListener.h"
#include "platform/PlatformClock.h"
#include "platform/PlatformEndpoints.h"
#include "platform/PlatformSocket.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <chrono>
#include <cstring>

using namespace servicedouble;

namespace {

// Loopback port that unreachable endpoints are mapped onto, so that dialling them fails instead of
// reaching a listener.
constexpr uint16_t kClosedPort = 1;

uint32_t Addr(const char* dotted)
{
    return KVCMNETComm::ParseAddress(dotted);
}

}  // namespace

class ProtocolConnection : public ProtocolFixture {};

TEST_F(ProtocolConnection, FirstModeFollowsConnectionTypeAndPreference)
{
    struct Case {
        uint8_t type;
        uint8_t preference;
        uint8_t mode;
    };
    // Rows are connection type, preference, expected first mode; for example type 1 gives mode 2
    // with preference 2 but mode 1 with preference 0, while type 2 with preference 0 gives mode 2.
    const Case cases[] = {{4, 1, 2}, {6, 1, 2}, {2, 1, 1}, {1, 2, 2}, {1, 0, 1}, {2, 0, 2}, {3, 11, 1}, {2, 12, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.type) << "/" << int(c.preference));
        // Each row starts from a reset client so no mode left by the previous connect carries
        // over; the store is attached again as SetUp does.
        KVCommProtocol::ResetForTests();
        Client().SetReplyStore(&store);
        Settings& s = AppController::Instance().GetSettings();
        s.connectionType = c.type;
        s.connectionPreference = c.preference;
        ASSERT_EQ(Client().Connect(KVCommProtocol::kListServer), 1);
        EXPECT_EQ(Client().GetMode(), c.mode);
        // A successful connect clears the first-connection flag.
        EXPECT_EQ(Client().IsFirstConnection(), 0);
    }
}

TEST_F(ProtocolConnection, UnreachableGatewayFallsBackToDirect)
{
    // The gateway is mapped onto the closed port, so with the gateway preferred the login has to
    // succeed over the direct route.
    plat::Endpoints::SetGateway("127.0.0.2");
    plat::Endpoints::Add("127.0.0.2", 80, "127.0.0.1", kClosedPort);
    AppController::Instance().GetSettings().connectionPreference = KVCommProtocol::kModeGateway;
    LogIn();
    EXPECT_EQ(Client().GetMode(), KVCommProtocol::kModeDirect);
    EXPECT_FALSE(LastRequest().viaGateway);
}

TEST_F(ProtocolConnection, UnreachableLoginServerFallsBackToTheGateway)
{
    // The configured login server is mapped onto the closed port, so the direct login fails and
    // the gateway carries it.
    WriteConfig(u"CONIP: 127.0.0.3\r\nRSSIP: 127.0.0.9\r\n");
    plat::Endpoints::Add("127.0.0.3", KVCommProtocol::kLoginPort, "127.0.0.1", kClosedPort);
    LogIn();
    EXPECT_EQ(Client().GetMode(), KVCommProtocol::kModeGateway);
    EXPECT_TRUE(LastRequest().viaGateway);
}

// Three failed attempts (chosen, other, chosen) switch the mode after each one, so the
// mode left for the next connection and the web fetch is the other one.
TEST_F(ProtocolConnection, NoWayInAfterThreeAttemptsIs241AndLeavesTheSwitchedMode)
{
    // Both routes are closed here, so every attempt fails whichever mode is tried first.
    plat::Endpoints::SetGateway("127.0.0.2");
    plat::Endpoints::Add("127.0.0.2", 80, "127.0.0.1", kClosedPort);
    WriteConfig(u"CONIP: 127.0.0.3\r\nRSSIP: 127.0.0.9\r\n");
    plat::Endpoints::Add("127.0.0.3", KVCommProtocol::kLoginPort, "127.0.0.1", kClosedPort);
    struct Case {
        uint8_t chosen;
        uint8_t left;
    };
    // Rows pair the preferred mode with the mode left afterwards: three switches starting from
    // gateway end on direct, and from direct end on gateway.
    const Case cases[] = {{KVCommProtocol::kModeGateway, KVCommProtocol::kModeDirect},
                          {KVCommProtocol::kModeDirect, KVCommProtocol::kModeGateway}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.chosen));
        KVCommProtocol::ResetForTests();
        Client().SetReplyStore(&store);
        AppController::Instance().GetSettings().connectionPreference = c.chosen;
        EXPECT_EQ(Client().Connect(KVCommProtocol::kLoginServer), 0);
        // 241 is the code for a first connection that found no way in.
        EXPECT_EQ(GetLastErrorCode(), 241u);
        // No attempt succeeded, so the client still counts as never connected.
        EXPECT_EQ(Client().IsFirstConnection(), 1);
        EXPECT_EQ(Client().GetMode(), c.left);
    }
}

TEST_F(ProtocolConnection, LaterConnectionErrors240And242)
{
    LogIn();
    // A list server address of 0 is refused with 242.
    Client().SetListServer(0);
    EXPECT_EQ(Client().Connect(KVCommProtocol::kListServer), 0);
    EXPECT_EQ(GetLastErrorCode(), 242u);
    Client().SetListServer(Addr("127.0.0.4"));
    // A real address that cannot be reached gives 240 instead.
    plat::Endpoints::Add("127.0.0.4", KVCommProtocol::kListPort, "127.0.0.1", kClosedPort);
    EXPECT_EQ(Client().Connect(KVCommProtocol::kListServer), 0);
    EXPECT_EQ(GetLastErrorCode(), 240u);
    // A server number outside the named kinds is refused too.
    EXPECT_EQ(Client().Connect(7), 0);
}

class ProtocolConnectionBothModes : public ProtocolBothModes {};

TEST_P(ProtocolConnectionBothModes, ConnectWithoutAnswerTimesOutWith241)
{
    // The connect goes to this listener's port and has to give up when no answer comes.
    StalledListener stalled;
    ASSERT_TRUE(stalled.Start());
    LogIn();
    // Kept so the list server can be restored after the stalled attempt.
    const uint32_t listServer = Client().GetListServer();
    if (Gateway()) {
        // The kept gateway connection would be reused; the next connect must dial.
        Client().GetGatewayConnection()->Close();
        plat::Endpoints::SetGateway("127.0.0.2");
        plat::Endpoints::Add("127.0.0.2", KVCMWAPComm::kGatewayPort, "127.0.0.1", stalled.Port());
    } else {
        // In direct mode the list server is moved to an address that the endpoint table maps onto
        // the stalled port.
        Client().SetListServer(Addr("127.0.0.4"));
        plat::Endpoints::Add("127.0.0.4", KVCommProtocol::kListPort, "127.0.0.1", stalled.Port());
    }
    // The elapsed time bounds the two attempts.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Client().Connect(KVCommProtocol::kListServer), 0);
    EXPECT_EQ(GetLastErrorCode(), 241u);
    // Two attempts of the scaled 10 s wait: the peer's silence never holds the worker.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));

    // With the server back in reach the next connect goes through.
    plat::Endpoints::SetGateway("127.0.0.1");
    // With the original list server back (and the gateway back on loopback), the same client must
    // connect again.
    Client().SetListServer(listServer);
    ASSERT_EQ(Client().Connect(KVCommProtocol::kListServer), 1);
    // The reconnected channel carries a full request and reply.
    EXPECT_EQ(Client().SendAccountDataRequest(), 1);
}

// Runs every ProtocolConnectionBothModes test once in direct mode and once through the gateway,
// naming each run with ModeName.
INSTANTIATE_TEST_SUITE_P(Modes, ProtocolConnectionBothModes,
                         ::testing::Values(uint8_t(KVCommProtocol::kModeDirect), uint8_t(KVCommProtocol::kModeGateway)),
                         ModeName);

TEST_F(ProtocolConnection, ConfigFileAddresses)
{
    // Maps the web host's name to a loopback address; this is the address the RSS server falls
    // back to when the file gives none.
    plat::Endpoints::Add(KVCommProtocol::kRssHost, KVCommProtocol::kWebPort, "127.0.0.5", 8085);
    struct Case {
        const char16_t* text;  // nullptr: no file
        const char* login;
        const char* rss;
    };
    const Case cases[] = {
        {u"CONIP: 127.0.0.7\r\nRSSIP: 127.0.0.8\r\n", "127.0.0.7", "127.0.0.8"},
        {u"CONIP: 127.0.0.7\r\nRSSIP: 127.0.0.8", "127.0.0.7", "127.0.0.8"},
        // Without RSSIP the connection host's name replaces the configured address.
        {u"CONIP: 127.0.0.7\r\n", "127.0.0.1", "127.0.0.5"},
        // Shorter than 8 characters: not an address.
        {u"CONIP: 1.2.3.4\r\nRSSIP: 127.0.0.8\r\n", "127.0.0.1", "127.0.0.5"},
        {nullptr, "127.0.0.1", "127.0.0.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.login);
        KVCommProtocol::ResetForTests();
        // An empty file is written first so each row starts from a known file; the null row then
        // deletes it to test a missing file.
        dir.Write("icon/ipconfig.ini", {});
        if (c.text)
            WriteConfig(c.text);
        else
            std::filesystem::remove(dir.Path() / "icon/ipconfig.ini");
        // The addresses are read again for each row after the reset, so a row never sees the
        // previous row's values.
        Client().ReadServerAddresses();
        EXPECT_EQ(Client().GetLoginServer(), Addr(c.login));
        EXPECT_EQ(Client().GetRssServer(), Addr(c.rss));
    }
    // Gateway mode never reads it.
    KVCommProtocol::ResetForTests();
    // With the gateway mode set, the file is ignored and the login server stays 0.
    Client().SetMode(KVCommProtocol::kModeGateway);
    Client().ReadServerAddresses();
    EXPECT_EQ(Client().GetLoginServer(), 0u);
}

TEST_F(ProtocolConnection, IdleRuleCountsMinutesOfTheDay)
{
    LogIn();
    // After login the direct connection to the login server is kept and can be tested for
    // idleness.
    KVCMNETComm* c = Client().GetDirectConnection(KVCommProtocol::kLoginServer);
    ASSERT_NE(c, nullptr);
    plat::LocalTime t;
    t.year = 2007;
    t.month = 5;
    t.day = 2;
    t.hour = 0;
    t.minute = 3;
    // The virtual clock stands at 00:03 and last activity is counted in minutes of the day, so the
    // rule has to wrap across midnight: activity at 23:58 (1438) is (3 + 1440 - 1438) = 5 minutes
    // old.
    plat::Clock::UseVirtual(0, t);
    // Five minutes idle still allows sending; eight minutes does not, although receiving is still
    // allowed. Eleven minutes blocks receiving as well.
    c->SetLastActivity(23 * 60 + 58);
    EXPECT_EQ(c->CanSend(), 1);
    c->SetLastActivity(23 * 60 + 55);  // 8 minutes
    EXPECT_EQ(c->CanSend(), 0);
    EXPECT_EQ(c->CanReceive(), 1);
    c->SetLastActivity(23 * 60 + 52);  // 11 minutes
    EXPECT_EQ(c->CanReceive(), 0);
    // Later tests get the real clock back.
    plat::Clock::UseReal();
}

TEST(TransportText, GatewayHeadAndContentLength)
{
    KVCMWAPComm wap;
    // The gateway head always addresses the gateway's Host and names the real target in
    // X-Online-Host.
    ASSERT_EQ(wap.BuildHead(KVCMNETComm::ParseAddress("10.1.2.3"), 8083, 31), 1);
    EXPECT_STREQ(wap.GetHead(), "POST / HTTP/1.1\r\nHost:127.0.0.1:80\r\nX-Online-Host:10.1.2.3:8083\r\n"
                                "Content-Length:31\r\nConnection: Keep-Alive\r\n\r\n");
    ASSERT_EQ(wap.BuildHeadForHost("service.quillora.invalid", 8082, 40), 1);
    EXPECT_NE(strstr(wap.GetHead(), "X-Online-Host:service.quillora.invalid:8082\r\n"), nullptr);
    // An address of 0 leaves X-Online-Host out entirely.
    ASSERT_EQ(wap.BuildHead(0, 8083, 31), 1);
    EXPECT_EQ(strstr(wap.GetHead(), "X-Online-Host"), nullptr);

    // The header name is matched whatever its case, and the second Content-Length lies after the
    // blank line, in the body, where it must not be read.
    const char head[] = "HTTP/1.1 200 OK\r\ncontent-length: 123\r\n\r\nContent-Length: 9";
    const uint32_t headSize = uint32_t(sizeof head - 1);
    uint32_t body = 0;
    ASSERT_EQ(KVCMNETComm::FindHttpBody(head, headSize, &body), 1);
    // Passing the body offset as the length limits the search to the head, so 123 is found and 9
    // is ignored.
    EXPECT_EQ(KVCMNETComm::ParseContentLength(head, body), 123u);
    EXPECT_EQ(KVCMNETComm::ParseContentLength("HTTP/1.1 200 OK\r\n\r\n", 19), 0u);
    // A value with trailing non-digits counts as no length.
    EXPECT_EQ(KVCMNETComm::ParseContentLength("Content-Length: 12x\r\n", 21), 0u);
    // A head whose blank line is cut short has no body offset.
    EXPECT_EQ(KVCMNETComm::FindHttpBody("HTTP/1.1 200 OK\r\n\r", 18, &body), 0);
}

// A request that follows one without a reply (closing a magazine) must not wait until the
// server acknowledges the first: every request leaves whole in one send, so nothing is held.
TEST(TransportText, ConnectionsSendSmallRequestsAtOnce)
{
    // Sockets from the platform layer are expected to come with TCP_NODELAY already set.
    const int fd = plat::Socket::Open();
    ASSERT_GE(fd, 0);
    int on = 0;
    socklen_t size = sizeof on;
    ASSERT_EQ(getsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, &size), 0);
    EXPECT_NE(on, 0);
    plat::Socket::Close(fd);
}

TEST(TransportText, AddressesAndUniqueIds)
{
    EXPECT_EQ(KVCMNETComm::ParseAddress(nullptr), 0u);
    // An octet above 255 makes the whole address 0.
    EXPECT_EQ(KVCMNETComm::ParseAddress("300.1.1.1"), 0u);
    EXPECT_EQ(KVCMNETComm::ParseAddress("1.2.3.4"), 0x04030201u);
    char id[KVCMNETComm::kUniqueIdSize] = {};
    // The unique id is at least two characters long and made only of decimal digits.
    ASSERT_EQ(KVCMNETComm::MakeUniqueId(id), 1);
    EXPECT_GE(strlen(id), 2u);
    EXPECT_EQ(strspn(id, "0123456789"), strlen(id));
}

TEST(TransportText, EndpointTableText)
{
    plat::Endpoints::Clear();
    // An entry whose target is not an address fails to parse, and so does an entry with source
    // port 0.
    EXPECT_FALSE(plat::Endpoints::Parse("a.example:8082=not-an-address:1"));
    EXPECT_FALSE(plat::Endpoints::Parse("1.2.3.4:0=127.0.0.1:5"));
    // Entries are comma separated; a source may be a dotted address or a host name.
    ASSERT_TRUE(plat::Endpoints::Parse("1.2.3.4:8083=127.0.0.1:5000,a.example:8082=127.0.0.6:6000"));
    uint32_t address = KVCMNETComm::ParseAddress("1.2.3.4");
    uint16_t port = 8083;
    // Map rewrites the address and port in place when an entry matches.
    plat::Endpoints::Map(&address, &port);
    EXPECT_EQ(address, KVCMNETComm::ParseAddress("127.0.0.1"));
    EXPECT_EQ(port, 5000);
    EXPECT_EQ(KVCMNETComm::ResolveHost("a.example"), KVCMNETComm::ParseAddress("127.0.0.6"));
    plat::Endpoints::Clear();
    // The default service names sit under the reserved ".invalid" and never reach DNS.
    for (const char* name : {"service.quillora.invalid", "INVALID", "a.Invalid."})
        EXPECT_EQ(KVCMNETComm::ResolveHost(name), 0u) << name;
    // An explicit endpoint entry still resolves a ".invalid" name.
    ASSERT_TRUE(plat::Endpoints::Parse("x.invalid:8082=127.0.0.7:6000"));
    EXPECT_EQ(KVCMNETComm::ResolveHost("x.invalid"), KVCMNETComm::ParseAddress("127.0.0.7"))
        << "the endpoint table still names them";
    // Later tests start from an empty endpoint table.
    plat::Endpoints::Clear();
}
