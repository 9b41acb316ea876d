/*
 * Helpers let a raw client drive the running double either directly or through its gateway.
 * ClientFor opens one connection per target on first use; in gateway mode every kind shares the
 * single gateway connection. Send wraps a packet for the gateway when needed, and Receive turns
 * the next packet or HTTP 200 body into a ReplyPacket. LogIn must run before SessionRequest, since
 * requests are encrypted with the stored session key.
 */
#include "ServiceDoubleFixture.h"

#include "servicedouble/ByteReader.h"
#include "servicedouble/ByteWriter.h"

using namespace servicedouble;

// Splits the 15-byte header (mark, a U16 that is read and dropped, code, sequence, user id,
// length) from the rest, which becomes the body whatever the length field says.
ReplyPacket ParseReply(const Bytes& packet)
{
    ReplyPacket r;
    ByteReader in(packet);
    r.mark = uint8_t(in.U8());
    in.U16();
    r.code = uint16_t(in.U16());
    r.sequence = uint16_t(in.U16());
    r.userId = in.U32();
    r.lengthField = in.U32();
    r.body = in.Raw(in.Remaining());
    return r;
}

void ServiceDoubleFixture::SetUp()
{
    viaGateway = UseGateway();
    ASSERT_TRUE(service.Start());
}

RawServiceClient& ServiceDoubleFixture::ClientFor(ServerKind kind)
{
    // In gateway mode every kind maps to the Gateway entry, so one connection carries all traffic.
    // A failed connect is reported with EXPECT, not ASSERT, so the test goes on.
    const ServerKind target = viaGateway ? ServerKind::Gateway : kind;
    auto& client = m_clients[target];
    if (!client) {
        client = std::make_unique<RawServiceClient>();
        EXPECT_TRUE(client->Connect(service.Port(target)));
    }
    return *client;
}

void ServiceDoubleFixture::Send(ServerKind kind, const Bytes& packet)
{
    if (viaGateway) {
        const uint32_t address = kind == ServerKind::Login ? Ipv4(127, 0, 8, 2) : Ipv4(127, 0, 8, 3);
        ASSERT_TRUE(ClientFor(kind).SendViaGateway(packet, DottedAddress(address), RealPort(kind)));
    } else {
        ASSERT_TRUE(ClientFor(kind).Send(packet));
    }
}

std::optional<ReplyPacket> ServiceDoubleFixture::Receive(ServerKind kind)
{
    if (!viaGateway) {
        auto packet = ClientFor(kind).ReadPacket();
        return packet ? std::optional(ParseReply(*packet)) : std::nullopt;
    }
    auto http = ClientFor(kind).ReadHttpReply();
    // A non-200 status or no reply yields nullopt. The head must also carry a Content-Length equal
    // to the body read.
    if (!http || http->status != 200)
        return std::nullopt;
    EXPECT_NE(http->head.find("Content-Length: " + std::to_string(http->body.size())), std::string::npos);
    return ParseReply(http->body);
}

std::optional<ReplyPacket> ServiceDoubleFixture::Exchange(ServerKind kind, const Bytes& packet)
{
    Send(kind, packet);
    return Receive(kind);
}

Bytes ServiceDoubleFixture::LoginRequest(uint16_t sequence)
{
    RawRequest r;
    r.code = 0x8003;
    r.sequence = sequence;
    r.userId = SampleData::kUserId;
    r.plain = LoginBody(SampleData::kUserId, SampleData::kPassword);
    r.key = Bytes{'4', '2', '9', '4', '9', '6', '7', '2', '9', '5', '1', '2', '3', '4', '5', '6'};
    r.keyInClear = true;
    return EncodeRequest(r);
}

void ServiceDoubleFixture::LogIn()
{
    auto reply = Exchange(ServerKind::Login, LoginRequest());
    ASSERT_TRUE(reply);
    ASSERT_EQ(reply->Status(), 0);
    // The session key is body bytes 1 to 16, right after the status byte in the login reply.
    sessionKey.assign(reply->body.begin() + 1, reply->body.begin() + 17);
}

Bytes ServiceDoubleFixture::SessionRequest(uint16_t code, const Bytes& plain, uint16_t sequence)
{
    RawRequest r;
    r.code = code;
    r.sequence = sequence;
    r.userId = SampleData::kUserId;
    r.plain = plain;
    // Without keyInClear the request is sealed with the stored session key, which is sixteen zero
    // bytes until LogIn replaces it.
    r.key = sessionKey;
    return EncodeRequest(r);
}

Bytes ServiceDoubleFixture::UserIdBody(uint32_t userId)
{
    return ByteWriter().U32(userId).Take();
}
