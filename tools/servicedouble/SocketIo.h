// Blocking loopback socket helpers for the double's servers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace servicedouble {

class SocketIo {
public:
    // A listening socket on 127.0.0.1 (port 0: one the system picks); -1 on failure.
    static int ListenLoopback(uint16_t port, uint16_t& boundPort);
    static bool SendAll(int fd, const uint8_t* data, size_t size);
    // False when the peer closed or the socket failed before 'size' bytes came.
    static bool ReadExact(int fd, uint8_t* out, size_t size);
    // Reads byte by byte up to and including CR LF CR LF, so no body byte is taken.
    static bool ReadHttpHead(int fd, std::string& head, size_t limit);
    static void SetNoDelay(int fd);
    static void ShutdownBoth(int fd);
    static void Close(int fd);
};

} // namespace servicedouble
