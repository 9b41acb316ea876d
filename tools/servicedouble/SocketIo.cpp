/*
 * Thin blocking wrappers over POSIX sockets: a loopback listener, and send and receive loops that
 * either finish the whole transfer or report failure.
 */
#include "SocketIo.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace servicedouble {

int SocketIo::ListenLoopback(uint16_t port, uint16_t& boundPort)
{
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    int yes = 1;
    // SO_REUSEADDR lets a restarted double bind a fixed port again while old connections linger.
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(port);
    socklen_t len = sizeof addr;
    // getsockname reads back the port actually bound, which turns a requested port 0 into a known
    // one.
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(fd, 16) != 0
        || getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        close(fd);
        return -1;
    }
    boundPort = ntohs(addr.sin_port);
    return fd;
}

bool SocketIo::SendAll(int fd, const uint8_t* data, size_t size)
{
    while (size > 0) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error instead of a SIGPIPE.
        ssize_t n = send(fd, data, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

bool SocketIo::ReadExact(int fd, uint8_t* out, size_t size)
{
    while (size > 0) {
        ssize_t n = recv(fd, out, size, 0);
        // Interrupted calls are retried; recv returning 0 means the peer closed, and it fails like
        // an error.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        out += n;
        size -= size_t(n);
    }
    return true;
}

bool SocketIo::ReadHttpHead(int fd, std::string& head, size_t limit)
{
    head.clear();
    while (head.size() < limit) {
        uint8_t c;
        if (!ReadExact(fd, &c, 1))
            return false;
        head.push_back(char(c));
        if (head.size() >= 4 && head.compare(head.size() - 4, 4, "\r\n\r\n") == 0)
            return true;
    }
    // The limit was reached without a CR LF CR LF.
    return false;
}

void SocketIo::SetNoDelay(int fd)
{
    int yes = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
}

void SocketIo::ShutdownBoth(int fd)
{
    // This also makes a read blocked on the socket in another thread return, which is how Stop
    // ends connection threads.
    shutdown(fd, SHUT_RDWR);
}

void SocketIo::Close(int fd)
{
    close(fd);
}

} // namespace servicedouble
