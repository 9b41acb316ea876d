// Every request as the double decodes it and every reply as the readers take it,
// directly and through the gateway.
#include "ProtocolFixture.h"

#include "AppController.h"
#include "DataFolders.h"
#include "LastError.h"

#include "servicedouble/ReplyBuilder.h"

using namespace servicedouble;
using RB = ReplyBuilder;

// Every ProtocolBothModes test runs once per connection mode; Gateway() tells which mode a run
// uses.
TEST_P(ProtocolBothModes, RegistrationSendsDeviceAndPasswordUnderAFreshKey)
{
    // Four bytes 7,0,0,0 read as a little-endian 32-bit value give the client type 7 that the
    // request carries.
    dir.Write("icon/clienttype.dat", {7, 0, 0, 0});
    Client().RequestLogin(2, 555, "pass1234", nullptr);
    ASSERT_EQ(Client().Connect(KVCommProtocol::kLoginServer), 1);
    ASSERT_EQ(Client().SendRegisterRequest(), 1);

    const RequestRecord r = LastRequest();
    EXPECT_EQ(r.Code(), 0x8001);
    EXPECT_FALSE(r.refused) << r.error;
    EXPECT_TRUE(r.freshKey);
    // Registration has no user yet, so the request carries user id 0 under a fresh key.
    EXPECT_EQ(r.UserId(), 0u);
    EXPECT_EQ(r.viaGateway, Gateway());
    EXPECT_EQ(r.fields.Text("deviceId"), "356938035643809");
    EXPECT_EQ(r.fields.Number("clientType"), 7u);
    EXPECT_EQ(r.fields.Text("password"), "pass1234");
    EXPECT_EQ(r.fields.Number("clientWord"), 1u);

    // The new user's id and token are kept and the login record saved.
    const uint32_t id = Client().GetUserId();
    // The server assigns the id, and the client and the data folders both keep it along with the
    // password.
    EXPECT_NE(id, 0u);
    EXPECT_EQ(DataFolders::Instance().GetUserId(), id);
    EXPECT_STREQ(DataFolders::Instance().GetPassword(), "pass1234");

    ASSERT_EQ(Client().SendLoginRequest(), 1);
    const RequestRecord login = LastRequest();
    EXPECT_FALSE(login.refused) << login.error;
    EXPECT_EQ(login.fields.Number("userId"), id);
    // The following login proves itself with the 16-byte token the registration handed out.
    EXPECT_EQ(login.fields.Bytes("token"), Bytes(Client().GetRegistrationToken(), Client().GetRegistrationToken() + 16));
}

// LogIn from the fixture performs the login; the checks read what it sent and what the client kept
// from the reply.
TEST_P(ProtocolBothModes, LoginKeepsSessionKeyListServerAndUser)
{
    LogIn();
    const RequestRecord r = LastRequest();
    EXPECT_EQ(r.Code(), 0x8003);
    EXPECT_TRUE(r.freshKey);
    EXPECT_EQ(r.UserId(), SampleData::kUserId);
    EXPECT_EQ(r.fields.Number("installedVersion"), 258u);
    EXPECT_EQ(r.fields.Number("screenClass"), 5u);
    // The request reports the connection mode this run was instantiated with.
    EXPECT_EQ(r.fields.Number("connectionMode"), GetParam());
    EXPECT_EQ(r.fields.Text("password"), SampleData::kPassword);
    EXPECT_EQ(Client().GetListServer(), service.WithModel([](ServiceModel& m) { return m.listServerAddress; }));
    EXPECT_EQ(DataFolders::Instance().GetUserId(), SampleData::kUserId);
    // The traffic counter grows with the bytes exchanged during login.
    EXPECT_GT(AppController::Instance().GetSettings().trafficCounter, 0u);

    // The keep-alive goes under the session key, which the double deciphers.
    ASSERT_EQ(Client().Connect(KVCommProtocol::kLoginServer), 1);
    ASSERT_EQ(Client().SendKeepAliveRequest(), 1);
    const RequestRecord k = LastRequest();
    EXPECT_EQ(k.Code(), 0x8007);
    EXPECT_FALSE(k.refused) << k.error;
    // Requests after login no longer use a fresh key; they go under the 16-byte session key that
    // the login reply set.
    EXPECT_FALSE(k.freshKey);
    EXPECT_EQ(k.key, Bytes(Client().GetSessionKey(), Client().GetSessionKey() + 16));
    EXPECT_EQ(k.fields.Number("userId"), SampleData::kUserId);
}

TEST_P(ProtocolBothModes, LoginUpdateStates)
{
    struct Case {
        uint8_t state;
        uint16_t newest;
        uint32_t size;
        uint8_t ready;
    };
    // Rows are update state, then expected newest version, package size and ready flag: states 0
    // and 1 keep version 258 and size 0 and clear ready, while state 2 takes the announced package
    // (version 300, 4 bytes) and sets ready.
    const Case cases[] = {{0, 258, 0, 0}, {1, 258, 0, 0}, {2, 300, 4, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.state));
        Settings& s = AppController::Instance().GetSettings();
        // The settings are reset before each login so each row shows only what that reply changed.
        s.updateReady = 1;
        s.newestVersion = 258;
        s.updatePackageSize = 0;
        // The hook replaces the login reply; it captures the row by reference, so it answers with
        // the current row's state.
        service.SetHook(0x8003, [&](const RequestRecord&, ServiceModel& m) {
            UpdatePackage update{300, Bytes(4, 9)};
            return Replies{{0x8004, RB::Login(m.StartSession(SampleData::kUserId), m.listServerAddress, c.state,
                                              update, u"Reader")}};
        });
        LogIn();
        EXPECT_EQ(s.newestVersion, c.newest);
        EXPECT_EQ(s.updatePackageSize, c.size);
        EXPECT_EQ(s.updateReady, c.ready);
        // The user name from the reply is stored whatever the update state.
        EXPECT_EQ(DataFolders::Instance().GetUserName(), std::u16string(u"Reader"));
    }
}

TEST_P(ProtocolBothModes, ListRequestsAndReaders)
{
    LogIn();
    ASSERT_EQ(Client().Connect(KVCommProtocol::kListServer), 1);

    // List kind 1, variant 2: the reply is stored under both numbers.
    ASSERT_EQ(Client().SendMagListRequest(1, 2), 1);
    RequestRecord r = LastRequest();
    EXPECT_EQ(r.Code(), 0x8101);
    EXPECT_EQ(r.server, ServerKind::List);
    EXPECT_EQ(r.fields.Number("userId"), SampleData::kUserId);
    EXPECT_EQ(r.fields.Number("listKind"), 1u);
    EXPECT_EQ(r.fields.Number("variant"), 2u);
    ASSERT_EQ(store.lists.size(), 1u);
    EXPECT_EQ(store.lists[0].kind, 1);
    EXPECT_EQ(store.lists[0].variant, 2);
    EXPECT_EQ(store.lists[0].bytes[0], 0);
    // The entries' ids (the titles' picture ids) make the current list.
    ASSERT_GE(Client().GetListCount(), 1u);
    // The first id of the current list is the sample title's id.
    EXPECT_EQ(Client().GetListIds()[0], SampleData::kTitleId);

    ASSERT_EQ(Client().SendListByIdRequest(SampleData::kListId, 3), 1);
    r = LastRequest();
    EXPECT_EQ(r.fields.Number("mode"), 3u);
    EXPECT_EQ(r.fields.Number("listId"), SampleData::kListId);
    ASSERT_EQ(store.listsById.size(), 1u);
    EXPECT_EQ(store.listsById[0].id, SampleData::kListId);

    // A category request is stored as list kind 4 under the requested variant.
    ASSERT_EQ(Client().SendCategoryRequest(3), 1);
    EXPECT_EQ(LastRequest().fields.Number("variant"), 3u);
    ASSERT_EQ(store.lists.size(), 2u);
    EXPECT_EQ(store.lists[1].kind, 4);
    EXPECT_EQ(store.lists[1].variant, 3);

    const uint32_t ids[] = {SampleData::kTitleId};
    ASSERT_EQ(Client().SendPicturesRequest(1, ids), 1);
    EXPECT_EQ(LastRequest().fields.Numbers("magazineIds"), std::vector<uint32_t>{SampleData::kTitleId});
    ASSERT_EQ(store.pictures.size(), 1u);
    EXPECT_EQ(store.pictures[0].bytes, SampleData::Jpeg());

    // Id 4242 has no price in the model, so only one price comes back for the two ids asked.
    const uint32_t priced[] = {SampleData::kMagazineId, 4242};
    ASSERT_EQ(Client().SendPriceRequest(1, 2, priced), 1);
    r = LastRequest();
    EXPECT_EQ(r.fields.Number("kind"), 1u);
    EXPECT_EQ(r.fields.Numbers("magazineIds"), (std::vector<uint32_t>{SampleData::kMagazineId, 4242}));
    ASSERT_EQ(store.prices.size(), 1u);
    const PriceEntry expected = service.WithModel([](ServiceModel& m) { return m.prices.begin()->second; });
    EXPECT_EQ(store.prices[0].magazineId, expected.magazineId);
    // The stored price's fields are compared with their counterparts in the model's price entry.
    EXPECT_EQ(store.prices[0].byte3, expected.e);
    EXPECT_EQ(store.prices[0].value5, expected.h);

    ASSERT_EQ(Client().SendAccountDataRequest(), 1);
    AccountStatus account;
    DataFolders::Instance().GetAccountStatus(&account);
    const AccountData data = service.WithModel([](ServiceModel& m) { return m.account; });
    EXPECT_EQ(account.first, data.a);
    EXPECT_EQ(account.date.year, data.date.year);
    EXPECT_EQ(uint32_t(account.last), data.c);

    ASSERT_EQ(Client().SendMagazineFlagRequest(SampleData::kMagazineId), 1);
    EXPECT_EQ(LastRequest().fields.Number("magazineId"), SampleData::kMagazineId);
    // The flag request's status leaves server state 1.
    EXPECT_EQ(Client().GetServerState(), 1);

    ASSERT_EQ(Client().SendAccountUpdateRequest("nick", "newpass", u"Name"), 1);
    r = LastRequest();
    EXPECT_EQ(r.fields.Text("field1"), "nick");
    EXPECT_EQ(r.fields.Text("field2"), "newpass");
    EXPECT_EQ(r.fields.WideText("field3"), u"Name");

    // The phone numbers sit in fixed 17-byte slots, each holding text and its terminator, four
    // slots in all.
    char phones[4 * 17] = "13800000001";
    strcpy(phones + 17, "13800000002");
    strcpy(phones + 34, "13800000003");
    strcpy(phones + 51, "13800000004");
    ASSERT_EQ(Client().SendRecommendRequest(u"Li", 4, phones), 1);
    r = LastRequest();
    EXPECT_EQ(r.fields.WideText("senderName"), u"Li");
    EXPECT_EQ(r.fields.Number("count"), 4u);
    EXPECT_EQ(r.fields.Texts("phoneNumbers"),
              (std::vector<std::string>{"13800000001", "13800000002", "13800000003"}));
}

TEST_P(ProtocolBothModes, UpdateChunksCompleteThePackage)
{
    // The package is 30000 bytes and chunks are 20480, so it takes two requests: offset 0, then
    // 20480 for the remaining 9520.
    service.WithModel([](ServiceModel& m) {
        m.update.newestVersion = 300;
        m.update.bytes = Bytes(30000, 0x5A);
        return 0;
    });
    LogIn();
    AppController::Instance().GetSettings().newestVersion = 300;
    ASSERT_EQ(Client().Connect(KVCommProtocol::kListServer), 1);
    ASSERT_EQ(Client().SendUpdateChunkRequest(), 1);
    EXPECT_EQ(LastRequest().fields.Number("offset"), 0u);
    EXPECT_EQ(LastRequest().fields.Number("chunkLength"), 20480u);
    EXPECT_EQ(LastRequest().fields.Number("newestVersion"), 300u);
    // After the first chunk the package is not complete yet.
    EXPECT_EQ(AppController::Instance().GetSettings().updateReady, 0);
    ASSERT_EQ(Client().SendUpdateChunkRequest(), 1);
    EXPECT_EQ(LastRequest().fields.Number("offset"), 20480u);
    EXPECT_EQ(AppController::Instance().GetSettings().updateReady, 1);
    // Once complete, the package appears under its final name and the partial file is gone.
    EXPECT_EQ(dir.Read("install/update.pkg"), Bytes(30000, 0x5A));
    EXPECT_FALSE(dir.Exists("install/_update.pkg"));
}

TEST_P(ProtocolBothModes, UpdateChunksNeverGrowPastTheAnnouncedSize)
{
    service.WithModel([](ServiceModel& m) {
        m.update.newestVersion = 300;
        m.update.bytes = Bytes(30000, 0x5A);
        return 0;
    });
    LogIn();
    Settings& settings = AppController::Instance().GetSettings();
    settings.newestVersion = 300;
    // The announced size of 1000 is smaller than the first 20480-byte chunk, so the chunk is
    // refused before any of it is written.
    settings.updatePackageSize = 1000;
    ASSERT_EQ(Client().Connect(KVCommProtocol::kListServer), 1);
    EXPECT_EQ(Client().SendUpdateChunkRequest(), 0);
    EXPECT_TRUE(dir.Read("install/_update.pkg").empty()) << "nothing of the oversized chunk was written";
    EXPECT_EQ(settings.updateReady, 0);
}

TEST_P(ProtocolBothModes, ContentRequestsAndReaders)
{
    LogIn();
    // Opening the sample magazine sends 0x8211 with flag 1, and the reply sets a non-zero session
    // that later content requests carry.
    OpenSampleMagazine();
    RequestRecord r = LastRequest();
    EXPECT_EQ(r.Code(), 0x8211);
    EXPECT_EQ(r.server, ServerKind::Content);
    EXPECT_EQ(r.fields.Number("magazineId"), SampleData::kMagazineId);
    EXPECT_EQ(r.fields.Number("flag"), 1u);
    const uint32_t session = Client().GetMagazineSession();
    EXPECT_NE(session, 0u);

    ASSERT_EQ(Client().SendMagHeaderRequest(SampleData::kMagazineId), 1);
    EXPECT_EQ(LastRequest().fields.Number("session"), session);
    const MagazineBlobs blobs =
        service.WithModel([](ServiceModel& m) { return m.magazines.at(SampleData::kMagazineId); });
    ASSERT_EQ(store.tables.size(), 1u);
    ASSERT_EQ(store.tables[0].bytes.size(), blobs.header.size());
    EXPECT_EQ(Client().GetPageCount(), blobs.PageCount());
    // Each 9-byte table entry from offset 36 has its first four bytes set to 0xFF and its other
    // five copied from the model; for example page index 2 starts at 36 + 18 = 54.
    for (uint32_t i = 0; i < blobs.PageCount(); ++i) {
        const uint8_t* entry = store.tables[0].bytes.data() + 36 + 9 * i;
        EXPECT_EQ(Bytes(entry, entry + 4), Bytes(4, 0xFF));
        EXPECT_EQ(Bytes(entry + 4, entry + 9), Bytes(blobs.header.begin() + 36 + 9 * i + 4, blobs.header.begin() + 36 + 9 * i + 9));
    }

    ASSERT_EQ(Client().SendMagInfoRequest(SampleData::kMagazineId), 1);
    ASSERT_EQ(store.infos.size(), 1u);
    EXPECT_EQ(store.infos[0].id, SampleData::kMagazineId);
    EXPECT_EQ(store.infos[0].bytes, blobs.info);

    const uint16_t pages[] = {2, 3};
    // Pages count from 1, so page numbers 2 and 3 are the model's pages[1] and pages[2].
    ASSERT_EQ(Client().SendPagesRequest(SampleData::kMagazineId, 2, pages), 1);
    r = LastRequest();
    EXPECT_EQ(r.fields.Numbers("pages"), (std::vector<uint32_t>{2, 3}));
    EXPECT_EQ(r.fields.Number("session"), session);
    ASSERT_EQ(store.pages.size(), 2u);
    EXPECT_EQ(store.pages[0].id, 2u);
    EXPECT_EQ(store.pages[0].bytes, blobs.pages[1]);
    EXPECT_EQ(store.pages[1].bytes, blobs.pages[2]);

    const uint16_t cover[] = {1};
    // Cover page 1 is pages[0], stored together with its picture.
    ASSERT_EQ(Client().SendCoverRequest(SampleData::kMagazineId, 1, cover), 1);
    ASSERT_EQ(store.covers.size(), 1u);
    EXPECT_EQ(store.covers[0].bytes, blobs.pages[0]);
    EXPECT_EQ(store.covers[0].extra, SampleData::Jpeg());

    // The close request gets no reply, so the test waits up to 5000 ms for the service's log to
    // grow by one.
    const size_t before = service.Log().Count();
    ASSERT_EQ(Client().SendCloseMagazine(), 1);
    ASSERT_TRUE(service.Log().WaitForCount(before + 1, 5000));
    EXPECT_EQ(LastRequest().Code(), 0x8213);
    EXPECT_EQ(LastRequest().fields.Number("session"), session);
    EXPECT_EQ(Client().GetMagazineSession(), 0u);
    // Nothing of the close request's answer is left to be taken for the next reply.
    ASSERT_EQ(Client().Connect(KVCommProtocol::kListServer), 1);
    // The next exchange has to get its own reply, which shows nothing of the close request's
    // answer was left unread.
    ASSERT_EQ(Client().SendMagazineFlagRequest(1), 1);
}

TEST_P(ProtocolBothModes, EmptyRequestsFollowTheirRules)
{
    LogIn();
    const size_t before = service.Log().Count();
    // None of these calls reaches the service: an empty pictures request returns 1, empty page and
    // cover requests return 0, and close returns 0 with no session open.
    EXPECT_EQ(Client().SendPicturesRequest(0, nullptr), 1);
    EXPECT_EQ(Client().SendPagesRequest(1, 0, nullptr), 0);
    EXPECT_EQ(Client().SendCoverRequest(1, 0, nullptr), 0);
    EXPECT_EQ(Client().SendCloseMagazine(), 0);  // no session open
    EXPECT_EQ(service.Log().Count(), before);
}

TEST_P(ProtocolBothModes, SecondaryReplyLayouts)
{
    LogIn();
    OpenSampleMagazine();
    const MagazineBlobs blobs =
        service.WithModel([](ServiceModel& m) { return m.magazines.at(SampleData::kMagazineId); });
    // Header with a page base (0x8222), single page (0x8210), page by id (0x8206).
    service.SetHook(0x8221, [&](const RequestRecord&, ServiceModel&) {
        MagazineBlobs withBase = blobs;
        withBase.header[6] = 4;
        return Replies{{0x8222, RB::MagHeaderWithBase(SampleData::kMagazineId, withBase)}};
    });
    ASSERT_EQ(Client().SendMagHeaderRequest(SampleData::kMagazineId), 1);
    EXPECT_EQ(Client().GetPageBase(), 4);
    ASSERT_EQ(store.tables.size(), 1u);
    EXPECT_EQ(store.tables[0].bytes.size(), blobs.header.size());

    // The pages request gets two replies with its sequence: a single page 3 and a by-id page.
    service.SetHook(0x8207, [&](const RequestRecord&, ServiceModel&) {
        return Replies{{0x8210, RB::Page(SampleData::kMagazineId, 1, 3, blobs.pages[2])},
                       {0x8206, RB::PagesById(SampleData::kMagazineId, {&blobs.pages[1]})}};
    });
    const uint16_t page[] = {3};
    // Two replies with the request's sequence: the first is taken, the second stays.
    ASSERT_EQ(Client().SendPagesRequest(SampleData::kMagazineId, 1, page), 1);
    ASSERT_EQ(store.pages.size(), 1u);
    EXPECT_EQ(store.pages[0].id, 3u);
    EXPECT_EQ(store.pages[0].bytes, blobs.pages[2]);
    // The next receive picks up the second reply, which is still waiting, and stores it by id.
    ASSERT_EQ(Client().ReceiveAndDispatch(), 1);
    ASSERT_EQ(store.pagesById.size(), 1u);
    EXPECT_EQ(store.pagesById[0].bytes, blobs.pages[1]);
}

// A single-page reply is stored only when it names a page (pages count from 1) and carries a
// record; anything else is refused and nothing reaches the magazine file.
TEST_P(ProtocolBothModes, SinglePageRepliesThatNameNoPageAreRefused)
{
    LogIn();
    OpenSampleMagazine();
    const MagazineBlobs blobs =
        service.WithModel([](ServiceModel& m) { return m.magazines.at(SampleData::kMagazineId); });
    // A sound page-3 reply; one row cuts it to 10 bytes.
    const Bytes sound = RB::Page(SampleData::kMagazineId, 1, 3, blobs.pages[2]);
    struct Case {
        const char* name;
        Bytes body;
        int result;
    };
    const Case cases[] = {
        {"page 0", RB::Page(SampleData::kMagazineId, 1, 0, blobs.pages[2]), 0},
        {"no record", RB::Page(SampleData::kMagazineId, 1, 3, {}), 0},
        {"cut inside the page number", Bytes(sound.begin(), sound.begin() + 10), 0},
        {"page 3", sound, 1},
    };
    const uint16_t page[] = {3};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store.pages.clear();
        // The store is cleared per row, so the size shows whether this row stored a page.
        service.SetHook(0x8207, [&](const RequestRecord&, ServiceModel&) { return Replies{{0x8210, c.body}}; });
        EXPECT_EQ(Client().SendPagesRequest(SampleData::kMagazineId, 1, page), c.result);
        EXPECT_EQ(store.pages.size(), size_t(c.result));
    }
    ASSERT_EQ(store.pages.size(), 1u);
    EXPECT_EQ(store.pages[0].id, 3u);
}

// A page reply is checked whole before anything of it is stored: one whose second record is
// unsound leaves the magazine file as it was, its sound first record included.
TEST_P(ProtocolBothModes, PageRepliesWithAnUnsoundSecondRecordStoreNothing)
{
    LogIn();
    OpenSampleMagazine();
    const MagazineBlobs blobs =
        service.WithModel([](ServiceModel& m) { return m.magazines.at(SampleData::kMagazineId); });
    const uint32_t id = SampleData::kMagazineId;
    const Bytes& second = blobs.pages[1];
    const Bytes& third = blobs.pages[2];
    const Bytes none;
    // 11 bytes, one short of the page id that the by-id reader needs.
    const Bytes noPageId(11, 0x50);  // ends before the page id at bytes 8-11
    struct Case {
        const char* name;
        uint16_t code;
        Bytes body;
        int result;
    };
    const Case cases[] = {
        {"numbered, the second names page 0", 0x8208, RB::Pages(id, 1, {{2, &second}, {0, &third}}), 0},
        {"numbered, the second is empty", 0x8208, RB::Pages(id, 1, {{2, &second}, {3, &none}}), 0},
        {"by id, the second too short for its page id", 0x8206, RB::PagesById(id, {&second, &noPageId}), 0},
        {"numbered, both sound", 0x8208, RB::Pages(id, 1, {{2, &second}, {3, &third}}), 1},
        {"by id, both sound", 0x8206, RB::PagesById(id, {&second, &third}), 1},
    };
    const uint16_t pages[] = {2, 3};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store.pages.clear();
        store.pagesById.clear();
        service.SetHook(0x8207, [&](const RequestRecord&, ServiceModel&) { return Replies{{c.code, c.body}}; });
        EXPECT_EQ(Client().SendPagesRequest(id, 2, pages), c.result);
        // A sound reply stores both records; an unsound one stores neither.
        EXPECT_EQ(store.pages.size() + store.pagesById.size(), c.result ? 2u : 0u);
    }
}

// A pictures reply whose second picture is cut short stores neither picture.
TEST_P(ProtocolBothModes, PicturesRepliesWithACutSecondPictureStoreNothing)
{
    LogIn();
    ASSERT_EQ(Client().Connect(KVCommProtocol::kListServer), 1);
    const Bytes jpeg = SampleData::Jpeg();
    const Bytes whole = RB::Pictures({{701, &jpeg}, {702, &jpeg}});
    // Dropping the last byte cuts the second picture short.
    const Bytes cut(whole.begin(), whole.end() - 1);
    const uint32_t ids[] = {701, 702};
    const struct {
        const Bytes* body;
        size_t stored;
    } cases[] = {{&cut, 0}, {&whole, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        store.pictures.clear();
        service.SetHook(0x8103, [&](const RequestRecord&, ServiceModel&) { return Replies{{0x8104, *c.body}}; });
        EXPECT_EQ(Client().SendPicturesRequest(2, ids), c.stored ? 1 : 0);
        EXPECT_EQ(store.pictures.size(), c.stored);
    }
}

TEST_P(ProtocolBothModes, PageStatusesNothingMoreAndRefusal)
{
    LogIn();
    OpenSampleMagazine();
    const uint16_t page[] = {2};
    // Every page reply layout ends early on these statuses.
    for (uint16_t code : {0x8208, 0x8206, 0x8210}) {
        SCOPED_TRACE(code);
        service.SetHook(0x8207, [code](const RequestRecord&, ServiceModel&) {
            return Replies{{code, RB::Status(RB::kNothingMore)}};
        });
        EXPECT_EQ(Client().SendPagesRequest(SampleData::kMagazineId, 1, page), 1);
        // Nothing more is treated as success but records error 32.
        EXPECT_EQ(GetLastErrorCode(), 32u);

        service.SetHook(0x8207, [code](const RequestRecord&, ServiceModel&) {
            Bytes body = RB::Status(RB::kRefusedMagazine);
            // Four bytes are appended after the refused status: the code's low byte, 0x30, 0, 0,
            // read as little-endian, so 0x8208 gives refused magazine 0x3008.
            body.insert(body.end(), {uint8_t(code), 0x30, 0, 0});
            return Replies{{code, body}};
        });
        EXPECT_EQ(Client().SendPagesRequest(SampleData::kMagazineId, 1, page), 0);
        EXPECT_EQ(GetLastErrorCode(), 131u);
        EXPECT_EQ(Client().GetRefusedMagazine(), 0x3000u | (code & 0xFF));
    }
    // Status-only replies store no pages.
    EXPECT_TRUE(store.pages.empty());
    EXPECT_TRUE(store.pagesById.empty());
}

TEST_P(ProtocolBothModes, BookListOfTheReducedBuild)
{
    LogIn();
    ASSERT_EQ(Client().Connect(KVCommProtocol::kListServer), 1);
    ASSERT_EQ(Client().SendBookListRequest(1), 1);
    const RequestRecord r = LastRequest();
    EXPECT_EQ(r.Code(), 0x8117);
    EXPECT_FALSE(r.refused) << r.error;
    EXPECT_EQ(r.server, ServerKind::List);
    EXPECT_EQ(r.viaGateway, Gateway());
    // The decoded request body is 8 bytes.
    EXPECT_EQ(r.plain.size(), 8u);
    EXPECT_EQ(r.fields.Number("userId"), SampleData::kUserId);
    EXPECT_EQ(r.fields.Number("listArgument"), 1u);
    EXPECT_EQ(r.fields.Number("zero"), 0u);
    EXPECT_EQ(r.fields.Number("ten"), 10u);
    // The whole reply becomes the cached list of kind 5 under the variant it names.
    const Bytes reply = service.WithModel([](ServiceModel& m) { return RB::BookList(1, m.books); });
    ASSERT_EQ(store.lists.size(), 1u);
    EXPECT_EQ(store.lists[0].kind, 5);
    EXPECT_EQ(store.lists[0].variant, 1);
    EXPECT_EQ(store.lists[0].bytes, reply);

    struct Case {
        const char* name;
        Bytes body;
        uint32_t error;
    };
    // Rows give the reply body and the error expected afterwards: a body cut short fails with
    // error 0, and a failing status records its own code.
    const Case refused[] = {
        {"cut before its fixed fields end", {0, 1, 0, 0}, 0},
        {"failing status", RB::Status(4), 4},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        service.SetHook(0x8117, [&](const RequestRecord&, ServiceModel&) { return Replies{{0x8118, c.body}}; });
        // The error is cleared first so the check sees only what this reply set.
        SetLastErrorCode(0);
        EXPECT_EQ(Client().SendBookListRequest(2), 0);
        EXPECT_EQ(GetLastErrorCode(), c.error);
        // The list stored earlier is the only one, because neither refused reply adds one.
        EXPECT_EQ(store.lists.size(), 1u);
    }
}

// No request of the reader asks for 0x8204 or 0x8114, yet the service may send either
// in answer to a request: the reader of the reply's own code takes it.
TEST_P(ProtocolBothModes, StatusAndTextListRepliesTakenByTheirCode)
{
    LogIn();
    ASSERT_EQ(Client().Connect(KVCommProtocol::kListServer), 1);
    const Bytes texts = RB::TextList({u"\u516c\u544a", u"", u"second"});
    Bytes cutString = texts;
    cutString.resize(cutString.size() - 3);
    Bytes countBeyondBody = RB::TextList({u"one"});
    countBeyondBody[2] = 2;
    // The first string's terminator is gone: only its count is taken, and the next count
    // is read from its units, far past the body.
    Bytes noTerminator = RB::TextList({u"ab", u"cd"});
    noTerminator[9] = 'z';
    struct Case {
        const char* name;
        uint16_t code;
        Bytes body;
        int result;
        uint32_t error;
        int state;  // server state afterwards; -1: not looked at
    };
    // Status 0 gives server state 1 and 129 gives state 2; status 5 fails with error 5, an unknown
    // status fails with 241, and an empty body fails with no error set.
    const Case cases[] = {
        {"status 0", 0x8204, RB::Status(0), 1, 0, 1},
        {"status 129", 0x8204, RB::Status(129), 1, 0, 2},
        {"status 5", 0x8204, RB::Status(5), 0, 5, -1},
        {"unknown status", 0x8204, RB::Status(200), 0, 241, -1},
        {"empty body", 0x8204, {}, 0, 0, -1},
        {"texts", 0x8114, texts, 1, 0, 1},
        {"no texts", 0x8114, RB::TextList({}), 1, 0, 1},
        {"string cut short", 0x8114, cutString, 0, 0, -1},
        {"count beyond the body", 0x8114, countBeyondBody, 0, 0, -1},
        {"a string without its terminator", 0x8114, noTerminator, 0, 0, -1},
        {"failing status", 0x8114, RB::Status(3), 0, 3, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service.SetHook(0x8201, [&](const RequestRecord&, ServiceModel&) { return Replies{{c.code, c.body}}; });
        SetLastErrorCode(0);
        // The info request is answered with another reply code, which is read by that code's
        // reader.
        EXPECT_EQ(Client().SendMagInfoRequest(SampleData::kMagazineId), c.result);
        EXPECT_EQ(LastRequest().Code(), 0x8201);
        EXPECT_EQ(GetLastErrorCode(), c.error);
        if (c.state >= 0) {
            EXPECT_EQ(Client().GetServerState(), c.state);
        }
    }
    // Both are status-only as far as the reader is concerned: nothing is stored.
    EXPECT_TRUE(store.infos.empty());
    EXPECT_TRUE(store.lists.empty());
}

TEST_P(ProtocolBothModes, RedirectMovesTheListServer)
{
    LogIn();
    ASSERT_EQ(Client().Connect(KVCommProtocol::kListServer), 1);
    const uint32_t moved = Ipv4(127, 0, 9, 9);
    service.SetHook(0x8121, [&](const RequestRecord&, ServiceModel&) {
        return Replies{{0x8122, RB::Redirect(1, moved)}};
    });
    // The error is preset to 240; the redirect fails the request yet moves the list server and
    // leaves the error as it was.
    SetLastErrorCode(240);
    EXPECT_EQ(Client().SendAccountDataRequest(), 0);
    EXPECT_EQ(Client().GetListServer(), moved);
    EXPECT_EQ(GetLastErrorCode(), 240u);
}

// Runs every ProtocolBothModes test once in direct mode and once through the gateway, naming each
// run with ModeName.
INSTANTIATE_TEST_SUITE_P(Modes, ProtocolBothModes,
                         ::testing::Values(uint8_t(KVCommProtocol::kModeDirect), uint8_t(KVCommProtocol::kModeGateway)),
                         ModeName);
