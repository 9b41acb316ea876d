/*
 * Provides the fixture that runs the reader's service client against a live service double, plus a
 * reply store that records what the client saves. Each store method appends a copy of the reply
 * bytes to its own vector, so tests can inspect them later; the save methods return 1. SetUp
 * resets the global singletons, starts the double, loads the endpoints it advertises, fills in
 * client settings and attaches the store. TearDown undoes this so the next test starts clean. The
 * helpers chain protocol steps and assert that each one returns 1.
 */
#include "ProtocolFixture.h"

#include "AppController.h"
#include "DataFolders.h"
#include "LastError.h"
#include "platform/PlatformEndpoints.h"
#include "platform/PlatformPaths.h"
#include "platform/PlatformSocket.h"

#include <cstring>

using namespace servicedouble;

namespace {

// Returns an owned copy of n bytes starting at b, so the recording outlives the caller's buffer; n
// of 0 gives an empty vector.
Bytes Copy(const uint8_t* b, uint32_t n)
{
    return Bytes(b, b + n);
}

}  // namespace

int RecordingStore::SaveListReply(int kind, int variant, const uint8_t* b, uint32_t n)
{
    // Keeps kind and variant; the id field stays 0 for this entry.
    lists.push_back({kind, variant, 0, Copy(b, n), {}});
    return 1;
}

int RecordingStore::SaveListByIdReply(uint16_t id, const uint8_t* b, uint32_t n)
{
    listsById.push_back({0, 0, id, Copy(b, n), {}});
    return 1;
}

int RecordingStore::SavePicture(uint32_t id, const uint8_t* b, uint32_t n)
{
    pictures.push_back({0, 0, id, Copy(b, n), {}});
    return 1;
}

int RecordingStore::SaveCover(uint32_t id, const uint8_t* r, uint32_t n, const uint8_t* j, uint32_t jn)
{
    // The first buffer goes to bytes and the second to extra, so a cover keeps both of its parts
    // in one entry.
    covers.push_back({0, 0, id, Copy(r, n), Copy(j, jn)});
    return 1;
}

int RecordingStore::AddPriceRecord(const PriceFields& r)
{
    prices.push_back(r);
    return 1;
}

int RecordingStore::WriteMagTable(const uint8_t* b, uint32_t n)
{
    tables.push_back({0, 0, 0, Copy(b, n), {}});
    return 1;
}

int RecordingStore::AppendMagInfo(uint32_t id, const uint8_t* b, uint32_t n)
{
    infos.push_back({0, 0, id, Copy(b, n), {}});
    return 1;
}

int RecordingStore::AppendPageByNumber(uint16_t page, const uint8_t* b, uint32_t n)
{
    pages.push_back({0, 0, page, Copy(b, n), {}});
    return 1;
}

int RecordingStore::AppendPageById(const uint8_t* b, uint32_t n)
{
    pagesById.push_back({0, 0, 0, Copy(b, n), {}});
    return 1;
}

int RecordingStore::FindContentServer(uint32_t, uint32_t* address)
{
    // An address of 0 means no content server is known, so the lookup returns 0 and leaves
    // *address untouched.
    if (!contentServer)
        return 0;
    *address = contentServer;
    return 1;
}

void ProtocolFixture::SetUp()
{
    plat::SetProgramFolder(dir.Str());
    AppController::ResetForTests();
    DataFolders::ResetForTests();
    KVCommProtocol::ResetForTests();
    plat::Endpoints::Clear();
    plat::Endpoints::RestrictToLoopback(true);
    // 48 s become 480 ms, 10 s become 100 ms: short, yet roomy for a loaded machine.
    plat::Socket::SetWaitScale(1, 100);
    ASSERT_TRUE(service.Start());
    EndpointNames names;
    names.loginHostName = KVCommProtocol::kConnectionHost;
    // The login host name is set to kConnectionHost before parsing; if parsing fails, the ASSERT
    // ends SetUp and the test is not run.
    ASSERT_TRUE(plat::Endpoints::Parse(service.EndpointsValue(names)));
    // The store answers content server lookups with the double's own address, so
    // OpenSampleMagazine can find it.
    store.contentServer = service.WithModel([](ServiceModel& m) { return m.contentServerAddress; });

    Settings& s = AppController::Instance().GetSettings();
    s.connectionType = Settings::kConnectionInternet;
    // This is virtual, so ProtocolBothModes replaces it with the test parameter and runs each test
    // in both modes.
    s.connectionPreference = PreferredMode();
    s.clientWord = 1;
    s.installedVersion = 258;
    s.newestVersion = 258;
    s.screenClass = 5;
    strcpy(s.deviceId, "356938035643809");
    // The store is attached before any request, so no reply goes unrecorded.
    Client().SetReplyStore(&store);
    // The last error is cleared so a test only sees errors raised during its own steps.
    SetLastErrorCode(0);
}

void ProtocolFixture::TearDown()
{
    KVCommProtocol::ResetForTests();
    service.Stop();
    plat::Endpoints::Clear();
    // Wait scaling goes back to 1:1, so later code does not inherit the shortened timeouts.
    plat::Socket::SetWaitScale(1, 1);
    AppController::ResetForTests();
    DataFolders::ResetForTests();
    plat::SetProgramFolder("");
}

void ProtocolFixture::LogIn()
{
    // ASSERT_EQ only returns from this helper on failure, so callers must check HasFatalFailure()
    // before going on.
    Client().RequestLogin(1, SampleData::kUserId, SampleData::kPassword, nullptr);
    ASSERT_EQ(Client().Connect(KVCommProtocol::kLoginServer), 1);
    ASSERT_EQ(Client().SendLoginRequest(), 1);
}

void ProtocolFixture::OpenSampleMagazine()
{
    // The content server lookup must succeed before Connect can target kContentServer.
    ASSERT_EQ(Client().FindContentServer(SampleData::kMagazineId), 1);
    ASSERT_EQ(Client().Connect(KVCommProtocol::kContentServer), 1);
    ASSERT_EQ(Client().SendOpenMagazineRequest(SampleData::kMagazineId, 0, 1), 1);
}

RequestRecord ProtocolFixture::LastRequest()
{
    const auto all = service.Log().Snapshot();
    // An empty log gives a default-constructed record instead of undefined back().
    return all.empty() ? RequestRecord{} : all.back();
}

void ProtocolFixture::Misbehave(Fault fault, uint32_t value, int count)
{
    service.Plan().ForNextRequests(Misbehaviour{fault, value}, count, std::nullopt);
}

void ProtocolFixture::WriteConfig(const std::u16string& text)
{
    std::vector<unsigned char> bytes;
    // Writes UTF-16 little-endian with no byte order mark, low byte first: u'A' (0x0041) becomes
    // 0x41 0x00.
    for (char16_t c : text) {
        bytes.push_back(uint8_t(c));
        bytes.push_back(uint8_t(c >> 8));
    }
    dir.Write("icon/ipconfig.ini", bytes);
}

std::string ModeName(const ::testing::TestParamInfo<uint8_t>& info)
{
    // Any value other than kModeGateway is labelled Direct.
    return info.param == KVCommProtocol::kModeGateway ? "Gateway" : "Direct";
}
