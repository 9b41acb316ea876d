// A connection through the carrier's WAP gateway: every packet goes out as the body
// of an HTTP POST naming the real server in "X-Online-Host", and every response comes
// back as the body of an HTTP reply.
#pragma once

#include "KVCMNETComm.h"

class KVCMWAPComm : public KVCMNETComm {
public:
    static constexpr uint32_t kHeadSize = 1024;
    // Longest reply head we read before giving up on it.
    static constexpr uint32_t kMaxReplyHead = 2048;
    static constexpr uint16_t kGatewayPort = 80;

    // The POST head for a packet of packetLength bytes (header and body) to a server
    // at address:port (network order); without X-Online-Host when either is 0.
    int BuildHead(uint32_t address, uint16_t port, uint32_t packetLength);
    // The same, naming the server by its host name.
    int BuildHeadForHost(const char* host, uint16_t port, uint32_t packetLength);
    // Copies the head text (no terminator) into out; answers its length, 0 when it
    // does not fit.
    uint32_t CopyHead(uint8_t* out, uint32_t capacity) const;
    const char* GetHead() const { return m_head; }

    // One reply: the HTTP head, then content-length bytes of packet into buffer.
    int ReceivePacket(uint8_t* buffer, uint32_t* total);

private:
    int WriteHead(const char* server, uint16_t port, uint32_t packetLength);
    // Reads the reply head up to and including its empty line, and no further.
    int ReceiveHead(char* head, uint32_t* length);
    static int IsStatusOk(const char* head, uint32_t length);

    char m_head[kHeadSize] = {};
    uint32_t m_headLength = 0;
};
