// The reduced reader's service client against the double: the magazine choice read with its
// own status meanings, the suggestion list read whole, servers found by name without
// "ipconfig.ini", the device id made sure of, and the gateway link kept only for seconds.
#include "ProtocolFixture.h"
#include "ReducedBuild.h"

#include "AppController.h"
#include "CatalogRecord.h"
#include "KVCMNETComm.h"
#include "KVCMWAPComm.h"
#include "LastError.h"
#include "platform/PlatformClock.h"

#include "servicedouble/DefaultScript.h"

#include <cstring>

using namespace servicedouble;

namespace {

// The reduced build's tables for the test's time, the Pocket PC ones after it.
class ReducedTables {
public:
    // Installs the reduced build's tables into both the network layer and the protocol; as a
    // member of the fixtures below, this runs after the base fixture's constructor and before
    // SetUp, so every client the test builds reads these tables.
    ReducedTables()
    {
        KVCMNETComm::InstallBuildTable(*kReducedBuild.comm);
        KVCommProtocol::InstallBuildTable(*kReducedBuild.protocol);
    }
    // Puts back a default reader build. Members are destroyed before their base, so this runs
    // after TearDown, and the next test starts from the default tables.
    ~ReducedTables() { InstallReaderBuild(ReaderBuild{}); }
};

class ReducedProtocol : public ProtocolFixture {
protected:
    ReducedTables tables;
};

// Carries the same tables into the parameterised fixture, so the tests below run with them in both
// gateway and direct mode.
class ReducedProtocolBothModes : public ProtocolBothModes {
protected:
    ReducedTables tables;
};

}  // namespace

// Each status is preset for its own magazine, id 600 plus the status (status 2 answers for 602),
// so one login serves all five. Status 7 checks that a value outside zero to three is handed back
// unchanged as well.
TEST_P(ReducedProtocolBothModes, ChoiceStatusesZeroToThreeAreAnswersNotErrors)
{
    LogIn();
    const uint32_t listServer = Client().GetListServer();
    for (uint8_t status : {0, 1, 2, 3, 7}) {
        SCOPED_TRACE(int(status));
        // The lambda's value is only the assigned status; what the test relies on is the entry
        // stored in the model.
        service.WithModel([&](ServiceModel& m) { return m.choiceStatus[600 + status] = status; });
        ASSERT_EQ(Client().Connect(KVCommProtocol::kListServer), 1);
        // Cleared before each request, so any error code set during this exchange shows in the
        // check below.
        SetLastErrorCode(0);
        // 0xEE is no preset status, so an answer left unwritten fails the comparison.
        uint8_t answer = 0xEE;
        EXPECT_EQ(Client().SendMagazineChoiceRequest(uint16_t(600 + status), 0, 3, &answer), 1);
        EXPECT_EQ(answer, status);
        // The account-status reader would have taken status 1 for a move of the list server
        // and 2 or 3 for errors.
        EXPECT_EQ(Client().GetListServer(), listServer);
        EXPECT_EQ(GetLastErrorCode(), 0u);
    }
}

// With a spoiled reply mark, the gateway run expects a refused request and no cached list; the
// direct run expects success and exactly one stored list.
TEST_P(ReducedProtocolBothModes, ReplyMarkIsLeftUncheckedOnlyOnTheDirectLink)
{
    // The direct link of this build takes a reply whatever its first byte; through the
    // gateway the mark is all that tells a reply from whatever the HTTP body held.
    LogIn();
    ASSERT_EQ(Client().Connect(KVCommProtocol::kListServer), 1);
    Misbehave(Fault::BadMark);
    EXPECT_EQ(Client().SendMagListRequest(1, 1), Gateway() ? 0 : 1);
    EXPECT_EQ(store.lists.size(), Gateway() ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(Modes, ReducedProtocolBothModes,
                         ::testing::Values(KVCommProtocol::kModeGateway, KVCommProtocol::kModeDirect), ModeName);

// Both magazine ids fit in sixteen bits. The second call checks that group and value travel as
// given (2 and 1) and are not swapped. The user id is checked once, on the first request only.
TEST_F(ReducedProtocol, ChoiceSendsGroupFromBitsSixteenAndValueFromTheLowByte)
{
    LogIn();
    ASSERT_EQ(Client().Connect(KVCommProtocol::kListServer), 1);
    uint8_t status = 0;
    ASSERT_EQ(Client().SendMagazineChoiceRequest(0x1234, 0, 3, &status), 1);
    ASSERT_EQ(Client().SendMagazineChoiceRequest(0x4321, 2, 1, &status), 1);
    const auto sent = Requests(0x810B);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].fields.Number("magazineId"), 0x1234u);
    EXPECT_EQ(sent[0].fields.Number("choiceGroup"), 0u);
    EXPECT_EQ(sent[0].fields.Number("choiceValue"), 3u);
    EXPECT_EQ(sent[1].fields.Number("choiceGroup"), 2u);
    EXPECT_EQ(sent[1].fields.Number("choiceValue"), 1u);
    EXPECT_EQ(sent[0].fields.Number("userId"), SampleData::kUserId);
}

// The hook answers the choice request with a reply code 0x810C packet that has an empty body.
// Status is preset to 0x55 to show that a refused reply leaves the caller's byte untouched.
TEST_F(ReducedProtocol, EmptyChoiceReplyIsRefused)
{
    LogIn();
    service.SetHook(0x810B, [](const servicedouble::RequestRecord&, ServiceModel&) { return Replies{Reply{0x810C, {}}}; });
    ASSERT_EQ(Client().Connect(KVCommProtocol::kListServer), 1);
    uint8_t status = 0x55;
    EXPECT_EQ(Client().SendMagazineChoiceRequest(5, 0, 1, &status), 0);
    EXPECT_EQ(status, 0x55);
}

// No login or connect happens here: a bare response header with a one-byte body of 1 is built and
// handed straight to the dispatcher. Outside a choice exchange, the account-status reader takes
// the packet and answers 0.
TEST_F(ReducedProtocol, AccountStatusReplyKeepsItsOwnReaderOutsideTheChoice)
{
    // The choice's reader serves its own exchange only: a packet of the same code read
    // afterwards goes to the account-status reader, which refuses a redirect status.
    using ::PacketHeader;
    uint8_t packet[PacketHeader::kSize + 1] = {};
    PacketHeader h;
    h.mark = PacketHeader::kResponseMark;
    h.code = 0x810C;
    h.bodyLength = 1;
    h.Write(packet);
    packet[PacketHeader::kSize] = 1;
    EXPECT_EQ(Client().DispatchPacket(packet, sizeof packet), 0);
}

// The first suggestion carries three issues and the content server's address; the second carries
// one issue and address 0. The checks read the third issue id of the first entry and the only
// issue id of the second.
TEST_F(ReducedProtocol, SuggestionsArriveAsEntriesAndAreNotStoredAsAList)
{
    LogIn();
    service.WithModel([](ServiceModel& m) {
        m.suggestions = {SuggestedTitle(70, {701, 702, 703}, m.contentServerAddress), SuggestedTitle(71, {711}, 0)};
        return 0;
    });
    ASSERT_EQ(Client().Connect(KVCommProtocol::kListServer), 1);
    std::vector<CatalogRecord> entries;
    ASSERT_EQ(Client().SendSuggestionRequest(&entries), 1);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].titleId, 70u);
    EXPECT_EQ(entries[0].issueCount, 3);
    EXPECT_EQ(entries[0].issues[1].magazineId, 702u);
    EXPECT_EQ(entries[1].issues[0].magazineId, 711u);
    EXPECT_TRUE(store.lists.empty()) << "suggestions are no cached list";
    const auto sent = Requests(0x8101);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].fields.Number("listKind"), 0u);
    EXPECT_EQ(sent[0].fields.Number("variant"), 3u);
}

// A new hook is installed for each case. It takes the default answer for the suggestion request
// and spoils the body as the case describes. Every spoiled reply must fail the request and leave
// the entry vector empty, not filled with a partial list.
TEST_F(ReducedProtocol, SuggestionReplyCutShortOrOverlongHandsNothingOn)
{
    LogIn();
    service.WithModel([](ServiceModel& m) {
        m.suggestions = {SuggestedTitle(70, {701}, 0), SuggestedTitle(71, {711}, 0)};
        return 0;
    });
    struct Case {
        const char* name;
        std::function<void(Bytes&)> spoil;
    };
    const Case cases[] = {
        {"cut in the second entry", [](Bytes& b) { b.resize(b.size() - 5); }},
        {"count past the entries", [](Bytes& b) { b[3] = 3; }},
        {"count above one hundred", [](Bytes& b) { b[3] = 101; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service.SetHook(0x8101, [&](const servicedouble::RequestRecord& r, ServiceModel& m) {
            Replies replies = DefaultScript::Answer(r, m);
            c.spoil(replies[0].body);
            return replies;
        });
        ASSERT_EQ(Client().Connect(KVCommProtocol::kListServer), 1);
        std::vector<CatalogRecord> entries;
        EXPECT_EQ(Client().SendSuggestionRequest(&entries), 0);
        EXPECT_TRUE(entries.empty());
    }
}

// The address file names other login and list servers. Exactly one login request still reaches the
// double, and the login server is not the one from the file.
TEST_F(ReducedProtocol, ServersFoundByNameWithoutTheAddressFile)
{
    // An address file that would send the login elsewhere is not read.
    WriteConfig(u"CONIP: 10.9.9.9\r\nRSSIP: 10.9.9.8\r\n");
    LogIn();
    const auto logins = Requests(0x8003);
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_NE(Client().GetLoginServer(), KVCMNETComm::ParseAddress("10.9.9.9"));
}

// The cases sit on both sides of nine characters: the empty id and eight digits are replaced,
// while nine and fifteen digits are kept.
TEST_F(ReducedProtocol, DeviceIdOfFewerThanNineCharactersIsReplaced)
{
    struct Case {
        const char* stored;
        bool replaced;
    };
    for (const Case& c : {Case{"", true}, Case{"12345678", true}, Case{"123456789", false},
                          Case{"356938035643809", false}}) {
        SCOPED_TRACE(c.stored);
        // Resetting the protocol makes the Client() call below build a new client, which checks
        // the stored device id.
        KVCommProtocol::ResetForTests();
        Settings& s = AppController::Instance().GetSettings();
        // The whole field is zeroed before the stored value is copied in, so a shorter value has
        // no leftover bytes after it.
        memset(s.deviceId, 0, Settings::kDeviceIdSize);
        memcpy(s.deviceId, c.stored, strlen(c.stored));
        Client();
        const std::string now(s.deviceId, strnlen(s.deviceId, Settings::kDeviceIdSize));
        if (!c.replaced) {
            EXPECT_EQ(now, c.stored);
            continue;
        }
        // A replacement must have at least nine characters, all digits, and zeros in the rest of
        // the field.
        EXPECT_GE(now.size(), 9u);
        EXPECT_EQ(now.find_first_not_of("0123456789"), std::string::npos) << now;
        for (size_t i = now.size(); i < Settings::kDeviceIdSize; ++i)
            EXPECT_EQ(s.deviceId[i], 0) << "the whole field is cleared first";
    }
}

class ReducedGatewayReuse : public ReducedProtocol {
protected:
    uint8_t PreferredMode() const override { return KVCommProtocol::kModeGateway; }
};

// The login's last reply falls at 10:59:58. Seven seconds later, at 11:00:05, the link still
// serves. At eleven seconds it no longer serves.
TEST_F(ReducedGatewayReuse, LinkServesOnlyWithinTenSecondsOfItsLastReplyAcrossTheHour)
{
    plat::LocalTime t;
    t.year = 2007;
    t.month = 5;
    t.day = 2;
    t.hour = 10;
    t.minute = 59;
    t.second = 58;
    plat::Clock::UseVirtual(5000, t);
    LogIn();
    KVCMWAPComm* link = Client().GetGatewayConnection();
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->CanReceive(), 1);
    plat::Clock::Advance(7000);  // 11:00:05
    EXPECT_EQ(link->CanReceive(), 1);
    plat::Clock::Advance(4000);  // 11 seconds
    EXPECT_EQ(link->CanReceive(), 0);
    // An hour idle is no fresh link (seconds within the hour would call it 0 seconds).
    plat::Clock::Advance(3600000 - 11000);
    EXPECT_EQ(link->CanReceive(), 0);
    plat::Clock::UseReal();
}

// After a full hour of idling, the request must still succeed with status 0. The preset 9 shows
// that the reply really wrote the status, so a fresh link replaced the expired one.
TEST_F(ReducedGatewayReuse, ExpiredLinkIsReplacedBeforeTheNextRequest)
{
    plat::LocalTime t;
    t.year = 2007;
    t.month = 5;
    t.day = 2;
    t.hour = 10;
    plat::Clock::UseVirtual(5000, t);
    LogIn();
    plat::Clock::Advance(3600000);
    ASSERT_EQ(Client().Connect(KVCommProtocol::kListServer), 1);
    uint8_t status = 9;
    EXPECT_EQ(Client().SendMagazineChoiceRequest(1, 0, 1, &status), 1);
    EXPECT_EQ(status, 0);
    plat::Clock::UseReal();
}
