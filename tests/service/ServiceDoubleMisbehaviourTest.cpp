// Each misbehaviour of the double as a raw client sees it on the wire.
#include "ServiceDoubleFixture.h"

#include "servicedouble/ByteWriter.h"

using namespace servicedouble;

namespace {

// The keep-alive command, answered by the login server as 0x8008 with a single status byte.
constexpr uint16_t kKeepAlive = 0x8007;

} // namespace

class ServiceDoubleMisbehaviour : public ServiceDoubleFixture {
protected:
    void SetUp() override
    {
        ServiceDoubleFixture::SetUp();
        // Every test starts logged in, so the log already holds one record before the test's own
        // requests.
        LogIn();
    }

    void MisbehaveOnce(Fault fault, uint32_t value = 0)
    {
        // Plans the fault for one request of any command; the null optional leaves the command
        // open.
        service.Plan().ForNextRequests({fault, value}, 1, std::nullopt);
    }

    // A keep-alive whose reply the test then reads as it likes.
    void SendKeepAlive(uint16_t sequence)
    {
        Send(ServerKind::Login, SessionRequest(kKeepAlive, UserIdBody(), sequence));
    }

    // The correct reply the double gives when it behaves.
    std::optional<ReplyPacket> KeepAlive(uint16_t sequence)
    {
        SendKeepAlive(sequence);
        return Receive(ServerKind::Login);
    }

    RawServiceClient& Login() { return ClientFor(ServerKind::Login); }
};

TEST_F(ServiceDoubleMisbehaviour, StatusByteIsReplacedForTheNextRequestsOnly)
{
    // The status is replaced for exactly two keep-alives; the third gets the normal 0. The record
    // shows the applied fault as "status=131".
    service.Plan().ForNextRequests({Fault::Status, 131}, 2, std::nullopt);
    EXPECT_EQ(KeepAlive(1)->Status(), 131);
    EXPECT_EQ(KeepAlive(2)->Status(), 131);
    EXPECT_EQ(KeepAlive(3)->Status(), 0);
    EXPECT_EQ(service.Log().WithCode(kKeepAlive)[0].faults, "status=131");
}

TEST_F(ServiceDoubleMisbehaviour, RequestCountedFaultWaitsForItsCommand)
{
    // Restricted to command 0x8121, the fault skips the keep-alive and hits the first 0x8121.
    service.Plan().ForNextRequests({Fault::Status, 9}, 1, uint16_t(0x8121));
    EXPECT_EQ(KeepAlive(1)->Status(), 0);
    auto account = Exchange(ServerKind::List, SessionRequest(0x8121, UserIdBody()));
    ASSERT_TRUE(account);
    EXPECT_EQ(account->Status(), 9);
}

TEST_F(ServiceDoubleMisbehaviour, ByteWritesStillCarryTheWholeReply)
{
    const auto normal = KeepAlive(4);
    MisbehaveOnce(Fault::ByteWrites);
    const auto split = KeepAlive(4);
    ASSERT_TRUE(normal && split);
    EXPECT_EQ(split->body, normal->body);
    EXPECT_EQ(service.Log().Snapshot().back().faults, "byte-writes");
}

TEST_F(ServiceDoubleMisbehaviour, BadMarkAndOversizeLengthShowInTheHeader)
{
    MisbehaveOnce(Fault::BadMark);
    EXPECT_EQ(KeepAlive(1)->mark, 0xF1);

    MisbehaveOnce(Fault::OversizeLength);
    // Only the 15 header bytes are read first, since the length field no longer matches the body.
    // The next single byte is the body's unchanged status.
    SendKeepAlive(2);
    auto header = Login().ReadBytes(15);
    ASSERT_TRUE(header);
    EXPECT_EQ(ParseReply(*header).lengthField, 255986u);
    EXPECT_EQ(Login().ReadBytes(1), Bytes{0}) << "the body itself is unchanged";
}

TEST_F(ServiceDoubleMisbehaviour, SilenceKeepsTheConnectionOpen)
{
    MisbehaveOnce(Fault::Silence);
    SendKeepAlive(10);
    // Waits until the double has recorded the login and the silenced keep-alive before checking
    // that nothing arrived.
    ASSERT_TRUE(service.Log().WaitForCount(2, 5000));
    EXPECT_FALSE(Login().HasPendingData());
    auto next = KeepAlive(11);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->sequence, 11) << "nothing was sent for the silenced request";
}

TEST_F(ServiceDoubleMisbehaviour, CloseEndsTheConnectionWithoutAReply)
{
    MisbehaveOnce(Fault::Close);
    SendKeepAlive(1);
    EXPECT_TRUE(Login().ReadUntilClosed().empty());
    EXPECT_EQ(service.Log().Snapshot().back().faults, "close");
}

TEST_F(ServiceDoubleMisbehaviour, CutAfterSendsOnlyThatManyBytes)
{
    const auto whole = service.Log().Snapshot().size();
    // The cut at 20 bytes leaves the 15-byte header plus 5 body bytes. The length field announces
    // more than 5, proving the reply was cut, and the request is still logged once.
    MisbehaveOnce(Fault::CutAfter, 20);
    Send(ServerKind::Login, LoginRequest(8));
    const Bytes got = Login().ReadUntilClosed();
    ASSERT_EQ(got.size(), 20u);
    ReplyPacket head = ParseReply(got);
    EXPECT_EQ(head.mark, 0xF0);
    EXPECT_EQ(head.code, 0x8004);
    EXPECT_EQ(head.sequence, 8);
    EXPECT_GT(head.lengthField, 5u);
    EXPECT_EQ(service.Log().Count(), whole + 1);
}

TEST_F(ServiceDoubleMisbehaviour, ConnectionFaultsCoverEveryRequestOfTheNextConnectionOnly)
{
    // The fault covers every request on the next list connection. The fixture's own list
    // connection gets status 7 twice, while a newly opened connection is answered normally.
    service.Plan().ForNextConnections(ServerKind::List, {Fault::Status, 7}, 1);
    auto first = Exchange(ServerKind::List, SessionRequest(0x8121, UserIdBody()));
    auto again = Exchange(ServerKind::List, SessionRequest(0x8121, UserIdBody()));
    ASSERT_TRUE(first && again);
    EXPECT_EQ(first->Status(), 7);
    EXPECT_EQ(again->Status(), 7);

    RawServiceClient fresh;
    ASSERT_TRUE(fresh.Connect(service.Port(ServerKind::List)));
    ASSERT_TRUE(fresh.Send(SessionRequest(0x8121, UserIdBody())));
    auto other = fresh.ReadPacket();
    ASSERT_TRUE(other);
    EXPECT_EQ(ParseReply(*other).Status(), 0);
}

class ServiceDoubleGatewayMisbehaviour : public ServiceDoubleMisbehaviour {
protected:
    bool UseGateway() const override { return true; }
};

TEST_F(ServiceDoubleGatewayMisbehaviour, HttpErrorStatusCarriesNoBodyAndKeepsTheConnection)
{
    // The HTTP error comes without a body. A keep-alive sent afterward on the same gateway
    // connection is still answered with its own sequence.
    MisbehaveOnce(Fault::HttpStatus, 404);
    SendKeepAlive(1);
    auto error = Login().ReadHttpReply();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->status, 404);
    EXPECT_EQ(error->head.rfind("HTTP/1.1 404 ", 0), 0u);
    EXPECT_TRUE(error->body.empty());
    auto next = KeepAlive(2);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->sequence, 2);
}

TEST_F(ServiceDoubleGatewayMisbehaviour, SplitHeadStillReadsAsOneReply)
{
    // The HTTP head is sent in pieces, but the reader still assembles one 200 reply whose packet
    // carries sequence 3.
    MisbehaveOnce(Fault::SplitHttpHead, 5);
    SendKeepAlive(3);
    auto reply = Login().ReadHttpReply();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 200);
    EXPECT_EQ(ParseReply(reply->body).sequence, 3);
    EXPECT_EQ(service.Log().Snapshot().back().faults, "split-http-head=5");
}

TEST_F(ServiceDoubleGatewayMisbehaviour, CutAfterCountsTheHttpHead)
{
    // Through the gateway the cut counts from the first HTTP byte, so 12 bytes yield only the
    // status line's start.
    MisbehaveOnce(Fault::CutAfter, 12);
    SendKeepAlive(1);
    const Bytes got = Login().ReadUntilClosed();
    EXPECT_EQ(std::string(got.begin(), got.end()), "HTTP/1.1 200");
}

class ServiceDoubleMisbehaviourBothModes : public ServiceDoubleMisbehaviour, public ::testing::WithParamInterface<bool> {
protected:
    bool UseGateway() const override { return GetParam(); }
};

INSTANTIATE_TEST_SUITE_P(Transport, ServiceDoubleMisbehaviourBothModes, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Gateway" : "Direct"; });

TEST_P(ServiceDoubleMisbehaviourBothModes, WrongSequenceComesFirstThenTheRightReply)
{
    // One keep-alive produces two replies: first a copy with sequence 301 (one more than sent),
    // then the true reply with 300. Both have the same body.
    MisbehaveOnce(Fault::WrongSequence);
    SendKeepAlive(300);
    auto first = Receive(ServerKind::Login);
    auto second = Receive(ServerKind::Login);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->sequence, 301);
    EXPECT_EQ(second->sequence, 300);
    EXPECT_EQ(first->body, second->body);
}
