/*
 * Speaks the service protocol by hand over a loopback TCP socket, so tests can send packets the
 * real client never would. EncodeRequest encrypts the plain body with the request key and prepends
 * a 15-byte little-endian header. The header holds a marker, code, sequence, user id and body
 * length. Connect must succeed before any send or read, since every call uses the socket it opens.
 * The gateway path wraps a packet in an HTTP POST, and ReadHttpReply parses the reply head and its
 * Content-Length body.
 */
#include "RawServiceClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace {

// Writes the lowest `bytes` bytes of v, least significant first: v=0x0102 with bytes=2 gives 02
// 01, and any higher bytes are dropped.
void PutLe(Bytes& out, uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(uint8_t(v >> (8 * i)));
}

uint32_t GetLe32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

} // namespace

Bytes EncodeRequest(const RawRequest& r)
{
    Bytes cipher = servicedouble::Tea::FeedbackEncrypt(r.plain, servicedouble::Tea::KeyFromBytes(r.key.data()));
    Bytes body;
    // When set, the clear key bytes come before the cipher text and count toward the body length.
    if (r.keyInClear)
        body = r.key;
    body.insert(body.end(), cipher.begin(), cipher.end());
    Bytes packet;
    // Header offsets: 0 marker, 1-2 the constant 1, 3-4 code, 5-6 sequence, 7-10 user id, 11-14
    // body length, 15 in all.
    PutLe(packet, 0xF1, 1);
    PutLe(packet, 1, 2);
    PutLe(packet, r.code, 2);
    PutLe(packet, r.sequence, 2);
    PutLe(packet, r.userId, 4);
    PutLe(packet, uint32_t(body.size()), 4);
    packet.insert(packet.end(), body.begin(), body.end());
    return packet;
}

Bytes LoginBody(uint32_t userId, const std::string& password, uint16_t installedVersion)
{
    Bytes b;
    PutLe(b, userId, 4);
    PutLe(b, 3, 2); // client word
    PutLe(b, installedVersion, 2);
    b.insert(b.end(), 16, 0); // no registration token after a restart
    PutLe(b, 5, 1);           // screen class
    PutLe(b, 2, 1);           // direct
    // The length includes the terminating zero, so "abc" is sent as length 4 followed by 61 62 63
    // 00.
    PutLe(b, uint32_t(password.size() + 1), 2);
    b.insert(b.end(), password.begin(), password.end());
    b.push_back(0);
    return b;
}

RawServiceClient::~RawServiceClient()
{
    if (m_fd >= 0)
        close(m_fd);
}

bool RawServiceClient::Connect(uint16_t port)
{
    m_fd = socket(AF_INET, SOCK_STREAM, 0);
    if (m_fd < 0)
        return false;
    // A safety net against a hung double; no test waits this long when things work.
    timeval limit{10, 0};
    // recv fails once the timeout passes, so ReadBytes returns nullopt instead of blocking
    // forever.
    setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(port);
    return connect(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
}

bool RawServiceClient::Send(const Bytes& packet)
{
    // MSG_NOSIGNAL turns a closed peer into an error instead of SIGPIPE, and a partial send counts
    // as failure.
    return send(m_fd, packet.data(), packet.size(), MSG_NOSIGNAL) == ssize_t(packet.size());
}

bool RawServiceClient::SendViaGateway(const Bytes& packet, const std::string& host, uint16_t port)
{
    // X-Online-Host names the real destination, and Content-Length is exactly the packet size.
    std::string head = "POST / HTTP/1.1\r\nHost:127.0.0.1:80\r\nX-Online-Host:" + host + ":" + std::to_string(port)
        + "\r\nContent-Length:" + std::to_string(packet.size()) + "\r\nConnection: Keep-Alive\r\n\r\n";
    Bytes all(head.begin(), head.end());
    all.insert(all.end(), packet.begin(), packet.end());
    return Send(all);
}

std::optional<Bytes> RawServiceClient::ReadBytes(size_t n)
{
    Bytes out(n);
    size_t got = 0;
    // recv may return fewer bytes than asked, so this loops; a close, error or timeout discards
    // the partial data and gives nullopt.
    while (got < n) {
        ssize_t r = recv(m_fd, out.data() + got, n - got, 0);
        if (r <= 0)
            return std::nullopt;
        got += size_t(r);
    }
    return out;
}

std::optional<Bytes> RawServiceClient::ReadPacket()
{
    auto header = ReadBytes(15);
    if (!header)
        return std::nullopt;
    // The body length is read from header offset 11, and the returned packet keeps the header in
    // front.
    auto body = ReadBytes(GetLe32(header->data() + 11));
    if (!body)
        return std::nullopt;
    header->insert(header->end(), body->begin(), body->end());
    return header;
}

std::optional<HttpReply> RawServiceClient::ReadHttpReply()
{
    HttpReply reply;
    // Reading one byte at a time stops exactly at the blank line, so no body byte is consumed
    // early.
    while (reply.head.size() < 4 || reply.head.compare(reply.head.size() - 4, 4, "\r\n\r\n") != 0) {
        auto c = ReadBytes(1);
        if (!c)
            return std::nullopt;
        reply.head.push_back(char((*c)[0]));
    }
    // Assumes the head starts with "HTTP/1.1 ", so "HTTP/1.1 200 OK" yields 200; with no
    // Content-Length field the body is empty.
    reply.status = std::atoi(reply.head.c_str() + strlen("HTTP/1.1 "));
    const char* field = strstr(reply.head.c_str(), "Content-Length:");
    size_t length = field ? std::strtoul(field + strlen("Content-Length:"), nullptr, 10) : 0;
    auto body = ReadBytes(length);
    if (!body)
        return std::nullopt;
    reply.body = *body;
    return reply;
}

Bytes RawServiceClient::ReadUntilClosed()
{
    Bytes all;
    uint8_t chunk[4096];
    for (;;) {
        // A close, error or receive timeout all end the loop and return what was gathered.
        ssize_t r = recv(m_fd, chunk, sizeof chunk, 0);
        if (r <= 0)
            return all;
        all.insert(all.end(), chunk, chunk + r);
    }
}

bool RawServiceClient::HasPendingData()
{
    pollfd p{m_fd, POLLIN, 0};
    // A zero timeout makes this a non-blocking check, and poll also reports hang-up or error
    // events, which count as pending.
    return poll(&p, 1, 0) > 0;
}
