// A raw client talking to the double: login, session-key requests, a
// magazine download's replies, refusals, and what the double records.
#include "ServiceDoubleFixture.h"

#include "servicedouble/ByteReader.h"
#include "servicedouble/ByteWriter.h"
#include "servicedouble/DefaultScript.h"
#include "servicedouble/ReplyBuilder.h"

using namespace servicedouble;

// Runs every ServiceDoubleBothModes test twice, with the parameter false (named Direct) and true
// (named Gateway); UseGateway returns the parameter, so SetUp picks the transport from it.
INSTANTIATE_TEST_SUITE_P(Transport, ServiceDoubleBothModes, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Gateway" : "Direct"; });

// The login goes out as code 0x8003 with sequence 42. The reply must echo that sequence, answer
// with 0x8004, and announce in its length field exactly the number of body bytes that follow the
// header.
TEST_P(ServiceDoubleBothModes, LoginReplyIsWellFormedAndTheRequestIsRecorded)
{
    auto reply = Exchange(ServerKind::Login, LoginRequest(42));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->mark, 0xF0);
    EXPECT_EQ(reply->code, 0x8004);
    EXPECT_EQ(reply->sequence, 42);
    EXPECT_EQ(reply->lengthField, reply->body.size());

    // The login reply body is read field by field: a status byte, the 16-byte session key, the
    // list server address, six skipped bytes, an update flag, ten skipped bytes, then two UTF-16
    // strings. Nothing may be left after the last string.
    ByteReader in(reply->body);
    EXPECT_EQ(in.U8(), 0u);
    const Bytes key = in.Raw(16);
    EXPECT_EQ(in.U32(), Ipv4(127, 0, 8, 3)) << "list server";
    in.Skip(4 + 2);
    EXPECT_EQ(in.U8(), 0u) << "no update on offer";
    in.Skip(10);
    EXPECT_EQ(in.Utf16(), u"");
    EXPECT_EQ(in.Utf16(), u"样例读者");
    EXPECT_TRUE(in.Ok());
    EXPECT_EQ(in.Remaining(), 0u);

    // The key handed to the client must be the same key the model now holds for the sample user,
    // since later requests are read with it.
    auto held = service.WithModel([](ServiceModel& m) { return m.SessionKey(SampleData::kUserId); });
    ASSERT_TRUE(held);
    EXPECT_EQ(key, Bytes(held->begin(), held->end()));

    // Exactly one record exists because this test sends only the login.
    auto records = service.Log().Snapshot();
    ASSERT_EQ(records.size(), 1u);
    const RequestRecord& r = records[0];
    EXPECT_FALSE(r.refused) << r.error;
    EXPECT_EQ(r.Code(), 0x8003);
    EXPECT_EQ(r.Sequence(), 42);
    EXPECT_EQ(r.server, ServerKind::Login);
    EXPECT_EQ(r.viaGateway, viaGateway);
    // The login request carries its key in clear, which the record shows as a fresh key.
    EXPECT_TRUE(r.freshKey);
    EXPECT_EQ(r.plain, LoginBody(SampleData::kUserId, SampleData::kPassword));
    EXPECT_EQ(r.fields.Number("userId"), SampleData::kUserId);
    EXPECT_EQ(r.fields.Text("password"), SampleData::kPassword);
    EXPECT_EQ(r.fields.Number("screenClass"), 5u);
    EXPECT_EQ(r.fields.Bytes("token"), Bytes(16, 0));
    // Only the gateway path records the host and port the client asked the gateway to reach; Send
    // addresses login traffic to 127.0.8.2.
    if (viaGateway) {
        EXPECT_EQ(r.onlineHost, "127.0.8.2");
        EXPECT_EQ(r.onlinePort, 8082);
    }
    EXPECT_EQ(r.replyCodes, std::vector<uint16_t>{0x8004});
}

TEST_P(ServiceDoubleBothModes, LaterRequestsAreReadWithTheSessionKeyOnly)
{
    // After LogIn the fixture encrypts with the returned session key. A keep-alive (0x8007) with
    // sequence 5 is therefore answered as 0x8008 with a single zero status byte.
    LogIn();
    auto reply = Exchange(ServerKind::Login, SessionRequest(0x8007, UserIdBody(), 5));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->code, 0x8008);
    EXPECT_EQ(reply->sequence, 5);
    EXPECT_EQ(reply->body, Bytes{0});

    // Swapping in a different key makes the next request unreadable under the session key. The
    // double replies with nothing, closes the connection, and records an error that starts with
    // "padding"; rfind at position 0 tests the prefix.
    sessionKey = Bytes(16, 0);
    Send(ServerKind::Login, SessionRequest(0x8007, UserIdBody()));
    EXPECT_TRUE(ClientFor(ServerKind::Login).ReadUntilClosed().empty());
    auto last = service.Log().Snapshot().back();
    EXPECT_TRUE(last.refused);
    EXPECT_EQ(last.error.rfind("padding", 0), 0u) << last.error;
}

TEST_P(ServiceDoubleBothModes, BadPaddingIsRefusedAndRecorded)
{
    // A login whose filler bytes are wrong: the double closes without a word.
    Bytes padded = Tea::Pad(LoginBody(SampleData::kUserId, SampleData::kPassword));
    // Overwrites the third byte of the padded plaintext so the filler check fails once the double
    // decrypts it.
    padded[2] = 0xAC;
    const Bytes key(16, '7');
    // The body puts the 16-byte key in clear ahead of the ciphertext.
    Bytes body = key;
    const Bytes cipher = Tea::EncryptPadded(padded, Tea::KeyFromBytes(key.data()));
    body.insert(body.end(), cipher.begin(), cipher.end());
    // The header is built by hand: mark 0xF1, a U16 of 1, code 0x8003, sequence 9, user id and
    // body length. This is the same 15-byte layout ParseReply reads (1+2+2+2+4+4).
    Bytes packet = ByteWriter().U8(0xF1).U16(1).U16(0x8003).U16(9).U32(SampleData::kUserId).U32(uint32_t(body.size()))
                       .Raw(body).Take();
    Send(ServerKind::Login, packet);
    EXPECT_TRUE(ClientFor(ServerKind::Login).ReadUntilClosed().empty());

    auto records = service.Log().Snapshot();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_TRUE(records[0].refused);
    EXPECT_EQ(records[0].Code(), 0x8003);
    EXPECT_NE(records[0].error.find("filler"), std::string::npos) << records[0].error;
    // A refused request has no reply codes recorded.
    EXPECT_TRUE(records[0].replyCodes.empty());
}

TEST_P(ServiceDoubleBothModes, SampleMagazineComesAsHeaderInformationPagesAndCover)
{
    LogIn();
    const uint32_t id = SampleData::kMagazineId;
    const uint32_t user = SampleData::kUserId;
    // Opening the magazine (0x8211) returns a status byte followed by the session number that the
    // header and page requests must quote.
    auto open = Exchange(ServerKind::Content, SessionRequest(0x8211, ByteWriter().U32(user).U32(0).U32(id).U8(1).Take()));
    ASSERT_TRUE(open);
    ASSERT_EQ(open->code, 0x8212);
    ByteReader openIn(open->body);
    openIn.U8();
    const uint32_t session = openIn.U32();

    // A copy of the model's blobs for the sample magazine, taken under WithModel, is what each
    // reply is compared against.
    const MagazineBlobs magazine = service.WithModel([](ServiceModel& m) { return m.magazines[SampleData::kMagazineId]; });
    auto header = Exchange(ServerKind::Content, SessionRequest(0x8221, ByteWriter().U32(session).U32(user).U32(id).Take()));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->code, 0x8220);
    EXPECT_EQ(header->body, ReplyBuilder::MagHeader(id, magazine));
    EXPECT_EQ(magazine.PageCount(), 3);

    auto info = Exchange(ServerKind::Content, SessionRequest(0x8201, ByteWriter().U32(user).U32(id).Take()));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->code, 0x8202);
    ByteReader infoIn(info->body);
    // Skipping the status byte and four more bytes leaves the information blob as the rest of the
    // body.
    infoIn.Skip(5);
    EXPECT_EQ(infoIn.Raw(infoIn.Remaining()), magazine.info);

    // Page 2 by number: the record table points at the page number and the record.
    auto pages = Exchange(ServerKind::Content,
                          SessionRequest(0x8207, ByteWriter().U32(session).U32(user).U32(id).U8(1).U16(2).Take()));
    ASSERT_TRUE(pages);
    EXPECT_EQ(pages->code, 0x8208);
    ByteReader pagesIn(pages->body);
    // The pages reply holds a status byte, eight skipped bytes, and a record count that must be 1.
    // Then comes a U16 offset, counted from the start of the body, to the record.
    pagesIn.Skip(1 + 8);
    ASSERT_EQ(pagesIn.U8(), 1u);
    const uint32_t offset = pagesIn.U16();
    ASSERT_LT(offset, pages->body.size());
    // The record starts with the page number it answers (2), then the page bytes. These match
    // pages[1] because pages are numbered from 1 but stored from index 0.
    ByteReader record(pages->body.data() + offset, pages->body.size() - offset);
    EXPECT_EQ(record.U16(), 2u);
    const Bytes page = record.Raw(record.Remaining());
    EXPECT_EQ(page, magazine.pages[1]);
    ByteReader pageIn(page);
    // Bytes 8 to 11 of the page carry its page-table id.
    pageIn.Skip(8);
    EXPECT_EQ(pageIn.U32(), magazine.PageIdAt(1)) << "the record carries the id of its page-table entry";

    auto cover = Exchange(ServerKind::Content, SessionRequest(0x8217, ByteWriter().U32(user).U32(id).U8(1).U16(1).Take()));
    ASSERT_TRUE(cover);
    EXPECT_EQ(cover->code, 0x8218);
    ByteReader coverIn(cover->body);
    // The cover reply has the same shape with four skipped bytes: status, a count of 1, and a U16
    // offset. The first two bytes at that offset are skipped as the record's leading U16, like the
    // page number above.
    coverIn.Skip(1 + 4);
    ASSERT_EQ(coverIn.U8(), 1u);
    const uint32_t coverAt = coverIn.U16();
    const Bytes coverRecord(cover->body.begin() + coverAt + 2, cover->body.end());
    // The four bytes at record offset 21 hold the JPEG length, and the JPEG starts at offset 29.
    // The length must stay inside the record, and the sample JPEG must appear there byte for byte.
    ByteReader jpegIn(coverRecord.data() + 21, 4);
    const uint32_t jpegLength = jpegIn.U32();
    ASSERT_LE(29 + jpegLength, coverRecord.size()) << "the cover's length field stays inside its record";
    EXPECT_EQ(Bytes(coverRecord.begin() + 29, coverRecord.begin() + 29 + long(SampleData::Jpeg().size())),
              SampleData::Jpeg());
}

TEST_F(ServiceDoubleFixture, PagesOfAMagazineNotOpenAreRefusedByStatus)
{
    // Session 1234 was never opened with 0x8211. The pages request is therefore answered with
    // status kNotAvailable rather than by closing the connection.
    LogIn();
    auto pages = Exchange(ServerKind::Content, SessionRequest(0x8207, ByteWriter().U32(1234).U32(SampleData::kUserId)
                                                                          .U32(SampleData::kMagazineId).U8(1).U16(1).Take()));
    ASSERT_TRUE(pages);
    EXPECT_EQ(pages->Status(), DefaultScript::kNotAvailable);
}

TEST_F(ServiceDoubleFixture, CommandSentToTheWrongServerIsRefused)
{
    // 0x8101 is a list-server command. Sent to the login server it is refused: the connection
    // closes with nothing read, and the error names the login server.
    LogIn();
    Send(ServerKind::Login, SessionRequest(0x8101, ByteWriter().U32(SampleData::kUserId).U8(1).U8(1).Take()));
    EXPECT_TRUE(ClientFor(ServerKind::Login).ReadUntilClosed().empty());
    auto last = service.Log().Snapshot().back();
    EXPECT_TRUE(last.refused);
    EXPECT_NE(last.error.find("login server"), std::string::npos) << last.error;
}

TEST_F(ServiceDoubleFixture, RegisteredUserCanLogInWithThePassword)
{
    // Registration (0x8001) carries a device id, a U32, a password and a U16, under a key sent in
    // clear. The reply's status 0 is followed by the new user id.
    RawRequest reg;
    reg.code = 0x8001;
    reg.plain = ByteWriter().Ascii("860012345678901").U32(1).Ascii("pw").U16(3).Take();
    reg.key = Bytes(16, '1');
    reg.keyInClear = true;
    auto reply = Exchange(ServerKind::Login, EncodeRequest(reg));
    ASSERT_TRUE(reply);
    ASSERT_EQ(reply->code, 0x8002);
    ByteReader in(reply->body);
    ASSERT_EQ(in.U8(), 0u);
    const uint32_t userId = in.U32();
    EXPECT_NE(userId, 0u);

    // The login reuses the registered password under a different clear key. The same request with
    // another password gets kWrongPassword, and the registration's device id is kept in its logged
    // fields.
    RawRequest login;
    login.code = 0x8003;
    login.userId = userId;
    login.plain = LoginBody(userId, "pw");
    login.key = Bytes(16, '2');
    login.keyInClear = true;
    auto logged = Exchange(ServerKind::Login, EncodeRequest(login));
    ASSERT_TRUE(logged);
    EXPECT_EQ(logged->Status(), 0);

    login.plain = LoginBody(userId, "other");
    auto wrong = Exchange(ServerKind::Login, EncodeRequest(login));
    ASSERT_TRUE(wrong);
    EXPECT_EQ(wrong->Status(), DefaultScript::kWrongPassword);
    EXPECT_EQ(service.Log().WithCode(0x8001)[0].fields.Text("deviceId"), "860012345678901");
}

TEST_F(ServiceDoubleFixture, UpdatePackageIsServedInChunksUntilNothingRemains)
{
    // Each package byte is i*7 truncated to eight bits, so a chunk's content depends on its offset
    // and a chunk served from the wrong place would not match.
    Bytes package(50000);
    for (size_t i = 0; i < package.size(); ++i)
        package[i] = uint8_t(i * 7);
    service.WithModel([&](ServiceModel& m) { m.update = {2, package}; });
    LogIn();

    struct Case {
        uint32_t offset;
        uint32_t length;
        uint32_t remaining;
    };
    // Each case asks for 20480 bytes from an offset. From 0 the double sends 20480 and leaves
    // 50000-20480=29520; from 40960 only 9040 remain and all are sent; at 50000 the chunk is
    // empty. A reply is status, six skipped bytes, offset, length, remaining, then the data.
    for (const Case c : {Case{0, 20480, 29520}, Case{40960, 9040, 0}, Case{50000, 0, 0}}) {
        auto reply = Exchange(ServerKind::List, SessionRequest(0x8115, ByteWriter().U32(SampleData::kUserId).U16(3).U16(1)
                                                                           .U16(2).U32(c.offset).U32(20480).Take()));
        ASSERT_TRUE(reply);
        ByteReader in(reply->body);
        ASSERT_EQ(in.U8(), 0u);
        in.Skip(6);
        EXPECT_EQ(in.U32(), c.offset);
        EXPECT_EQ(in.U32(), c.length);
        EXPECT_EQ(in.U32(), c.remaining);
        EXPECT_EQ(in.Raw(in.Remaining()), Bytes(package.begin() + c.offset, package.begin() + c.offset + c.length));
    }
    // An offset one past the end is not served as an empty chunk; it is answered with a non-zero
    // status.
    auto beyond = Exchange(ServerKind::List, SessionRequest(0x8115, ByteWriter().U32(SampleData::kUserId).U16(3).U16(1)
                                                                        .U16(2).U32(50001).U32(20480).Take()));
    ASSERT_TRUE(beyond);
    EXPECT_NE(beyond->Status(), 0);
}

TEST_F(ServiceDoubleFixture, HookReplacesTheDefaultAnswerOfItsCommand)
{
    // The hook starts from the default answer and appends a redirect (0x8102), so the client
    // receives two packets for one request.
    service.SetHook(0x8101, [](const RequestRecord& r, ServiceModel& m) {
        Replies replies = DefaultScript::Answer(r, m);
        replies.push_back({0x8102, ReplyBuilder::Redirect(1, Ipv4(127, 0, 9, 9))});
        return replies;
    });
    LogIn();
    auto list = Exchange(ServerKind::List, SessionRequest(0x8101, ByteWriter().U32(SampleData::kUserId).U8(1).U8(1).Take()));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->Status(), 0);
    // The redirect is the second packet of the same answer, so it is read without sending anything
    // more.
    auto redirect = Receive(ServerKind::List);
    ASSERT_TRUE(redirect);
    EXPECT_EQ(redirect->body, ReplyBuilder::Redirect(1, Ipv4(127, 0, 9, 9)));
}

// The double charges as the service does: a magazine the balance and the monthly balance
// together pay is granted (status 0), a dearer one refused (128, the reader's server state
// 3); a free or unpriced magazine is always granted and a status set for a magazine wins.
TEST(ServiceDoubleCharge, ChargeBeyondTheAccountIsRefused)
{
    const struct {
        const char* what;
        uint32_t priceA, priceB;  // the price record's two price words; 0, 0: no record
        uint32_t balance, monthly;
        int setStatus;            // -1: none set
        uint8_t status;
    } cases[] = {
        {"paid by the balance", Money(2, 50), Money(2, 50), Money(20, 0), Money(0, 30), -1, 0},
        {"paid exactly by both together", Money(2, 50), Money(2, 50), Money(2, 0), Money(0, 50), -1, 0},
        {"one hundredth short", Money(2, 50), Money(2, 50), Money(2, 0), Money(0, 49), -1, 128},
        {"short of the larger price word", Money(1, 0), Money(12, 0), Money(10, 0), Money(0, 30), -1, 128},
        {"free", 0, 0, 0, 0, -1, 0},
        {"a status set for it", Money(2, 50), Money(2, 50), 0, 0, 129, 129},
    };
    // In the second case 2.00 plus 0.50 meets the price of 2.50 exactly and is granted; in the
    // third, 2.00 plus 0.49 falls one hundredth short. In the fourth, the 10.30 held covers the
    // 1.00 price word but not the 12.00 one, so it is refused.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case builds a bare model and calls DefaultScript::Answer directly, with no server
        // or connection involved.
        ServiceModel model;
        // Both price words zero means no price record is added at all, which is the free case.
        if (c.priceA || c.priceB)
            model.prices[77] = {77, c.priceA, c.priceB, 0, 0, 0, 0, 0, 0};
        model.account.a = c.balance;
        model.account.b = c.monthly;
        if (c.setStatus >= 0)
            model.flagStatus[77] = uint8_t(c.setStatus);
        RequestRecord request;
        request.header.code = 0x8129;
        request.fields.SetNumber("userId", SampleData::kUserId);
        request.fields.SetNumber("magazineId", 77);
        // The charge request is 0x8129 carrying only the user and magazine fields. The single
        // reply is 0x8128, whose first byte is the status.
        const Replies replies = DefaultScript::Answer(request, model);
        ASSERT_EQ(replies.size(), 1u);
        EXPECT_EQ(replies[0].code, 0x8128);
        ASSERT_FALSE(replies[0].body.empty());
        EXPECT_EQ(replies[0].body[0], c.status);
    }
}

TEST_F(ServiceDoubleFixture, BodiesAreDecodedByTheirLayoutAndLeftoversRefused)
{
    LogIn();
    // Five numbers announced, three sent: the count stays as sent, the list holds three.
    const Bytes recommend = ByteWriter().U32(SampleData::kUserId).Utf16(u"张三").U8(5).Ascii("13800000001")
                                .Ascii("13800000002").Ascii("13800000003").Take();
    auto reply = Exchange(ServerKind::List, SessionRequest(0x8133, recommend));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->code, 0x8134);
    // The logged record keeps the announced count of 5, while the number list holds only the three
    // numbers sent.
    const RequestRecord r = service.Log().WithCode(0x8133).at(0);
    EXPECT_EQ(r.fields.WideText("senderName"), u"张三");
    EXPECT_EQ(r.fields.Number("count"), 5u);
    EXPECT_EQ(r.fields.Texts("phoneNumbers"),
              (std::vector<std::string>{"13800000001", "13800000002", "13800000003"}));

    // A 0x8121 body of the user id plus one extra byte is refused as left over, and the connection
    // closes without a reply.
    Bytes withExtra = UserIdBody();
    withExtra.push_back(0);
    Send(ServerKind::List, SessionRequest(0x8121, withExtra));
    EXPECT_TRUE(ClientFor(ServerKind::List).ReadUntilClosed().empty());
    const RequestRecord extra = service.Log().WithCode(0x8121).at(0);
    EXPECT_TRUE(extra.refused);
    EXPECT_NE(extra.error.find("left over"), std::string::npos) << extra.error;
}

TEST_F(ServiceDoubleFixture, GatewayRefusesATargetWithoutServer)
{
    // Setting viaGateway before any client exists makes ClientFor open the gateway connection.
    // Port 9999 has no server behind it, so the gateway closes the connection and records an error
    // naming the port.
    viaGateway = true;
    ASSERT_TRUE(ClientFor(ServerKind::Login).SendViaGateway(LoginRequest(), "127.0.8.2", 9999));
    EXPECT_TRUE(ClientFor(ServerKind::Login).ReadUntilClosed().empty());
    auto last = service.Log().Snapshot().back();
    EXPECT_TRUE(last.refused);
    EXPECT_NE(last.error.find("9999"), std::string::npos) << last.error;
}

TEST_F(ServiceDoubleFixture, EndpointsSendTheRealServersToTheDouble)
{
    const std::string value = service.EndpointsValue({"10.0.0.172", "service.example", ""});
    auto expect = [&](const std::string& from, ServerKind kind) {
        const std::string entry = from + "=127.0.0.1:" + std::to_string(service.Port(kind));
        EXPECT_NE(value.find(entry), std::string::npos) << value;
    };
    expect("127.0.8.2:8082", ServerKind::Login);
    expect("127.0.8.3:8083", ServerKind::List);
    expect("127.0.8.1:8081", ServerKind::Content);
    expect("10.0.0.172:80", ServerKind::Gateway);
    expect("service.example:8082", ServerKind::Login);
}
