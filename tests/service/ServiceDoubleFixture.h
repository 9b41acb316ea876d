// A running double with raw clients that reach it directly or through its
// gateway, and the few requests the tests send.
#pragma once

#include "RawServiceClient.h"

#include "servicedouble/SampleData.h"
#include "servicedouble/ServiceDouble.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

struct ReplyPacket {
    uint8_t mark = 0;
    uint16_t code = 0;
    uint16_t sequence = 0;
    uint32_t userId = 0;
    uint32_t lengthField = 0;
    Bytes body;
    uint8_t Status() const { return body.empty() ? 0xFF : body[0]; }
};

ReplyPacket ParseReply(const Bytes& packet);

class ServiceDoubleFixture : public ::testing::Test {
protected:
    void SetUp() override;
    // Whether the raw clients go through the gateway; set before the fixture starts.
    virtual bool UseGateway() const { return false; }

    // The client for a server: its own connection in direct mode, the one gateway connection otherwise.
    RawServiceClient& ClientFor(servicedouble::ServerKind kind);
    // Sends a packet to a server over the current transport.
    void Send(servicedouble::ServerKind kind, const Bytes& packet);
    // Reads the next reply packet from that server (in gateway mode, an HTTP 200 body).
    std::optional<ReplyPacket> Receive(servicedouble::ServerKind kind);
    std::optional<ReplyPacket> Exchange(servicedouble::ServerKind kind, const Bytes& packet);

    // Logs the sample user in and keeps the session key.
    void LogIn();
    // A request under the session key.
    Bytes SessionRequest(uint16_t code, const Bytes& plain, uint16_t sequence = 77);
    Bytes LoginRequest(uint16_t sequence = 42);
    static Bytes UserIdBody(uint32_t userId = servicedouble::SampleData::kUserId);

    servicedouble::ServiceDouble service;
    bool viaGateway = false;
    Bytes sessionKey = Bytes(16, 0);

private:
    std::map<servicedouble::ServerKind, std::unique_ptr<RawServiceClient>> m_clients;
};

// The same cases once directly and once through the gateway.
class ServiceDoubleBothModes : public ServiceDoubleFixture, public ::testing::WithParamInterface<bool> {
protected:
    bool UseGateway() const override { return GetParam(); }
};
