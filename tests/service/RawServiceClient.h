// A bare socket client for the service double's tests: it builds request
// packets with a few lines of its own and reads replies byte-exactly, so the
// tests see what the double really puts on the wire.
#pragma once

#include "servicedouble/Tea.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

struct RawRequest {
    uint16_t code = 0;
    uint16_t sequence = 0;
    uint32_t userId = 0;
    Bytes plain;
    Bytes key = Bytes(16, 0);
    bool keyInClear = false; // registration and login carry their key before the ciphertext
};

// The request packet as the client must build it.
Bytes EncodeRequest(const RawRequest& request);
// A login body for the given user and password.
Bytes LoginBody(uint32_t userId, const std::string& password, uint16_t installedVersion = 1);

struct HttpReply {
    int status = 0;
    std::string head;
    Bytes body;
};

class RawServiceClient {
public:
    ~RawServiceClient();
    bool Connect(uint16_t port);
    bool Send(const Bytes& packet);
    // Wraps the packet in the gateway's POST, naming the target server.
    bool SendViaGateway(const Bytes& packet, const std::string& host, uint16_t port);

    // One packet: header, then as many bytes as its length field says.
    std::optional<Bytes> ReadPacket();
    // Exactly n bytes, or nothing.
    std::optional<Bytes> ReadBytes(size_t n);
    // One HTTP response with its Content-Length body.
    std::optional<HttpReply> ReadHttpReply();
    // Everything until the double closes the connection.
    Bytes ReadUntilClosed();
    bool HasPendingData();

private:
    int m_fd = -1;
};
