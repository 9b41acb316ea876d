#include "KVCMWAPComm.h"

#include "platform/PlatformEndpoints.h"

#include <cstdio>
#include <cstring>
#include <string>

int KVCMWAPComm::BuildHead(uint32_t address, uint16_t port, uint32_t packetLength)
{
    const std::string server = address ? plat::FormatDotted(address) : std::string();
    return WriteHead(address ? server.c_str() : nullptr, port, packetLength);
}

int KVCMWAPComm::BuildHeadForHost(const char* host, uint16_t port, uint32_t packetLength)
{
    return WriteHead(host && *host ? host : nullptr, port, packetLength);
}

int KVCMWAPComm::WriteHead(const char* server, uint16_t port, uint32_t packetLength)
{
    // The head names the carrier gateway even on a connection that goes straight to the
    // server (the web fetch in direct mode): the server expects the same head either way.
    const std::string gateway = plat::FormatDotted(plat::Endpoints::GatewayAddress());
    char online[96] = {};
    if (server && port)
        snprintf(online, sizeof online, "X-Online-Host:%s:%u\r\n", server, unsigned(port));
    const int n = snprintf(m_head, kHeadSize,
                           "POST / HTTP/1.1\r\nHost:%s:%u\r\n%sContent-Length:%u\r\nConnection: Keep-Alive\r\n\r\n",
                           gateway.c_str(), unsigned(kGatewayPort), online, unsigned(packetLength));
    m_headLength = n > 0 && uint32_t(n) < kHeadSize ? uint32_t(n) : 0;
    if (!m_headLength)
        m_head[0] = 0;
    return m_headLength ? 1 : 0;
}

uint32_t KVCMWAPComm::CopyHead(uint8_t* out, uint32_t capacity) const
{
    if (!out || m_headLength > capacity)
        return 0;
    memcpy(out, m_head, m_headLength);
    return m_headLength;
}

int KVCMWAPComm::ReceiveHead(char* head, uint32_t* length)
{
    uint32_t have = 0;
    for (;;) {
        if (!FillPending())
            return 0;
        // Search the bytes already in the head and the new ones together, so that an
        // empty line split across two chunks is still found.
        const uint32_t take = PendingSize() < kMaxReplyHead - have ? PendingSize() : kMaxReplyHead - have;
        memcpy(head + have, PendingData(), take);
        const uint32_t from = have >= 3 ? have - 3 : 0;
        uint32_t end = 0;
        if (FindHttpBody(head + from, have + take - from, &end)) {
            ConsumePending(from + end - have);
            *length = from + end;
            return 1;
        }
        ConsumePending(take);
        have += take;
        if (have >= kMaxReplyHead)
            return 0;
    }
}

int KVCMWAPComm::IsStatusOk(const char* head, uint32_t length)
{
    static const char kOk[] = "HTTP/1.1 200";
    const uint32_t n = sizeof kOk - 1;
    return length > n && memcmp(head, kOk, n) == 0 && (head[n] == ' ' || head[n] == '\r') ? 1 : 0;
}

int KVCMWAPComm::ReceivePacket(uint8_t* buffer, uint32_t* total)
{
    if (!IsConnected() || !buffer || !total)
        return 0;
    char head[kMaxReplyHead];
    uint32_t headLength = 0;
    if (!ReceiveHead(head, &headLength)) {
        Close();  // no reply head in bounds: the stream can't be trusted any more
        return 0;
    }
    const uint32_t length = ParseContentLength(head, headLength);
    if (!IsStatusOk(head, headLength)) {
        // Refused; the error body is read away so that the kept connection starts the
        // next reply at its head.
        if (length > kMaxPacket || (length && !ReceiveExactly(buffer, length)))
            Close();
        return 0;
    }
    if (length == 0 || length > kMaxPacket) {
        Close();
        return 0;
    }
    if (!ReceiveExactly(buffer, length))
        return 0;
    MarkActivity();
    *total = length;
    return 1;
}
