// Each way the service can answer badly ends the exchange with the right error,
// without a crash or a hang, directly and through the gateway.
#include "ProtocolFixture.h"

#include "KVCMNETComm.h"
#include "KVCMWAPComm.h"
#include "LastError.h"

#include "servicedouble/ReplyBuilder.h"

#include <chrono>
#include <thread>

using namespace servicedouble;

class TransportMisbehaviour : public ProtocolBothModes {
protected:
    void SetUp() override
    {
        ProtocolBothModes::SetUp();
        LogIn();
        ASSERT_EQ(Client().Connect(KVCommProtocol::kListServer), 1);
        SetLastErrorCode(240);
    }
    int Exchange() { return Client().SendMagListRequest(1, 1); }
};

TEST_P(TransportMisbehaviour, StatusBytes)
{
    struct Case {
        uint8_t status;
        int result;
        uint32_t error;
    };
    const Case cases[] = {{5, 0, 5}, {16, 0, 16}, {200, 0, 241}, {10, 0, 241}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.status));
        Misbehave(Fault::Status, c.status);
        EXPECT_EQ(Exchange(), c.result);
        EXPECT_EQ(GetLastErrorCode(), c.error);
        ASSERT_EQ(Client().Connect(KVCommProtocol::kListServer), 1);
    }
    EXPECT_TRUE(store.lists.empty());
}

TEST_P(TransportMisbehaviour, WrongSequenceThenTheRightReply)
{
    Misbehave(Fault::WrongSequence);
    EXPECT_EQ(Exchange(), 1);
    // Both replies were read and stored; nothing is left over for the next exchange.
    EXPECT_EQ(store.lists.size(), 2u);
    ASSERT_EQ(Client().Connect(KVCommProtocol::kListServer), 1);
    EXPECT_EQ(Exchange(), 1);
    EXPECT_EQ(store.lists.size(), 3u);
}

TEST_P(TransportMisbehaviour, OneByteWritesAreReassembled)
{
    Misbehave(Fault::ByteWrites);
    EXPECT_EQ(Exchange(), 1);
    EXPECT_EQ(store.lists.size(), 1u);
}

TEST_P(TransportMisbehaviour, BadMarkAndOversizeLengthAreRefused)
{
    Misbehave(Fault::BadMark);
    EXPECT_EQ(Exchange(), 0);
    ASSERT_EQ(Client().Connect(KVCommProtocol::kListServer), 1);
    Misbehave(Fault::OversizeLength);
    EXPECT_EQ(Exchange(), 0);
    EXPECT_TRUE(store.lists.empty());
    // The next request goes out on a fresh connection and succeeds.
    ASSERT_EQ(Client().Connect(KVCommProtocol::kListServer), 1);
    EXPECT_EQ(Exchange(), 1);
}

TEST_P(TransportMisbehaviour, SilenceTimesOutWith241)
{
    Misbehave(Fault::Silence);
    EXPECT_EQ(Exchange(), 0);
    EXPECT_EQ(GetLastErrorCode(), 241u);
    ASSERT_EQ(Client().Connect(KVCommProtocol::kListServer), 1);
    EXPECT_EQ(Exchange(), 1);
}

TEST_P(TransportMisbehaviour, ClosedConnectionFails)
{
    Misbehave(Fault::Close);
    EXPECT_EQ(Exchange(), 0);
    EXPECT_EQ(GetLastErrorCode(), 240u);
    ASSERT_EQ(Client().Connect(KVCommProtocol::kListServer), 1);
    EXPECT_EQ(Exchange(), 1);
}

TEST_P(TransportMisbehaviour, KeptConnectionClosedByTheServerIsReplaced)
{
    // The whole reply goes out, then the server closes the kept connection.
    Misbehave(Fault::CutAfter, 100000);
    EXPECT_EQ(Exchange(), 1);
    KVCMNETComm* kept = Gateway() ? Client().GetGatewayConnection()
                                  : Client().GetDirectConnection(KVCommProtocol::kListServer);
    ASSERT_NE(kept, nullptr);
    // The server's close reaches us soon after its reply; from then on the kept
    // connection no longer counts as usable.
    for (int i = 0; i < 200 && kept->CanReceive(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(kept->CanSend(), 0);
    EXPECT_EQ(kept->CanReceive(), 0);
    ASSERT_EQ(Client().Connect(KVCommProtocol::kListServer), 1);
    EXPECT_EQ(Exchange(), 1);
    EXPECT_EQ(store.lists.size(), 2u);
}

TEST_P(TransportMisbehaviour, GatewayHttpFaults)
{
    if (!Gateway())
        GTEST_SKIP() << "gateway only";
    Misbehave(Fault::HttpStatus, 404);
    EXPECT_EQ(Exchange(), 0);
    EXPECT_EQ(GetLastErrorCode(), 240u);
    // An empty error reply leaves the connection usable.
    EXPECT_EQ(Client().GetGatewayConnection()->IsConnected(), 1);
    ASSERT_EQ(Client().Connect(KVCommProtocol::kListServer), 1);
    Misbehave(Fault::SplitHttpHead, 7);
    EXPECT_EQ(Exchange(), 1);
    EXPECT_EQ(store.lists.size(), 1u);
}

// A 200 reply that carries no packet (Content-Length 0) ends the exchange and drops the
// connection; the next request dials again and goes through.
TEST_P(TransportMisbehaviour, GatewayOkWithoutABodyDropsTheConnection)
{
    if (!Gateway())
        GTEST_SKIP() << "gateway only";
    Misbehave(Fault::EmptyHttpOk);
    EXPECT_EQ(Exchange(), 0);
    EXPECT_EQ(Client().GetGatewayConnection()->IsConnected(), 0);
    EXPECT_TRUE(store.lists.empty());
    ASSERT_EQ(Client().Connect(KVCommProtocol::kListServer), 1);
    EXPECT_EQ(Exchange(), 1);
    EXPECT_EQ(store.lists.size(), 1u);
}

// A refused reply (any status but 200) with a body, even one that holds a whole packet, is
// not read as an answer; the connection stays and the next reply is read from its head.
TEST_P(TransportMisbehaviour, GatewayRefusalWithABodyIsNotAnAnswer)
{
    if (!Gateway())
        GTEST_SKIP() << "gateway only";
    for (uint32_t status : {404u, 500u, 302u}) {
        SCOPED_TRACE(status);
        Misbehave(Fault::HttpErrorBody, status);
        EXPECT_EQ(Exchange(), 0);
        EXPECT_EQ(GetLastErrorCode(), 240u);
        EXPECT_EQ(Client().GetGatewayConnection()->IsConnected(), 1);
        EXPECT_TRUE(store.lists.empty());
        ASSERT_EQ(Client().Connect(KVCommProtocol::kListServer), 1);
    }
    EXPECT_EQ(Exchange(), 1);
    EXPECT_EQ(store.lists.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Modes, TransportMisbehaviour,
                         ::testing::Values(uint8_t(KVCommProtocol::kModeDirect), uint8_t(KVCommProtocol::kModeGateway)),
                         ModeName);
