// TCP sockets with the waits the program sets: every wait is bounded (poll), a refused
// connect is a failure, and a peer that went away never raises SIGPIPE. Addresses are
// IPv4 in network order; connections pass through the endpoint table.
#pragma once

#include <cstdint>

namespace plat {

enum class WaitResult { Ready, TimedOut, Failed };

class Socket {
public:
    static constexpr int kInvalid = -1;

    // A TCP stream socket, or kInvalid.
    static int Open();
    // Shuts both directions down and closes; kInvalid is ignored.
    static void Close(int fd);

    // Connects within timeoutMs (scaled). Failed covers a refused or unreachable peer.
    static WaitResult Connect(int fd, uint32_t address, uint16_t port, uint32_t timeoutMs);
    static WaitResult WaitWritable(int fd, uint32_t timeoutMs);
    static WaitResult WaitReadable(int fd, uint32_t timeoutMs);
    // Bytes sent, or -1 when the connection failed.
    static int Send(int fd, const void* data, uint32_t length);
    // Bytes received, 0 when the peer closed, -1 on failure.
    static int Receive(int fd, void* out, uint32_t capacity);
    // What has arrived, without waiting: bytes received, kNothingYet when nothing waits,
    // 0 when the peer closed, -1 on failure.
    static constexpr int kNothingYet = -2;
    static int ReceiveAvailable(int fd, void* out, uint32_t capacity);
    // True when the connection can take data at once and nothing unread or no end of
    // stream from the peer waits on it: a kept connection may be used again.
    static bool IsQuietAndWritable(int fd);

    // Tests: every wait is multiplied by numerator / denominator (1/1 by default).
    static void SetWaitScale(uint32_t numerator, uint32_t denominator);
    static uint32_t ScaleWait(uint32_t timeoutMs);
};

// The first IPv4 address of a host name (network order), 0 when it does not resolve.
// Names of the endpoint table resolve without DNS; names under ".invalid" never do.
uint32_t ResolveHostName(const char* name);

}  // namespace plat
