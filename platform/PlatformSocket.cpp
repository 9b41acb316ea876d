#include "PlatformSocket.h"

#include "PlatformEndpoints.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <string_view>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

namespace plat {

namespace {

std::atomic<uint32_t> g_scaleNumerator{1};
std::atomic<uint32_t> g_scaleDenominator{1};

bool SetBlocking(int fd, bool blocking)
{
    const int flags = fcntl(fd, F_GETFL, 0);
    if (flags < 0)
        return false;
    return fcntl(fd, F_SETFL, blocking ? (flags & ~O_NONBLOCK) : (flags | O_NONBLOCK)) == 0;
}

// Waits for the events within the scaled time; an interrupted wait goes on.
WaitResult WaitFor(int fd, short events, uint32_t timeoutMs)
{
    if (fd < 0)
        return WaitResult::Failed;
    pollfd p{fd, events, 0};
    int rc;
    do {
        rc = poll(&p, 1, int(Socket::ScaleWait(timeoutMs)));
    } while (rc < 0 && errno == EINTR);
    if (rc == 0)
        return WaitResult::TimedOut;
    if (rc < 0 || (p.revents & POLLNVAL))
        return WaitResult::Failed;
    if (p.revents & events)
        return WaitResult::Ready;
    // Only an error or hang-up: a read then reports it, a write fails.
    return (events & POLLIN) ? WaitResult::Ready : WaitResult::Failed;
}

// Names under the reserved top-level domain "invalid" never resolve, so asking DNS for
// them only costs a round trip (and leaves a lookup running when the program ends).
bool IsReservedInvalidName(const char* name)
{
    std::string_view host(name);
    while (!host.empty() && host.back() == '.')
        host.remove_suffix(1);
    constexpr std::string_view kLabel = "invalid";
    if (host.size() < kLabel.size())
        return false;
    const size_t at = host.size() - kLabel.size();
    return (at == 0 || host[at - 1] == '.') && strncasecmp(host.data() + at, kLabel.data(), kLabel.size()) == 0;
}

}  // namespace

int Socket::Open()
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
    if (fd < 0)
        return kInvalid;
    // Every request leaves in one send and waits for its reply: a small request held back
    // until the server acknowledges the one before (which it delays when that one needed no
    // answer) costs up to the peer's delayed-acknowledgement time.
    const int on = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return fd;
}

void Socket::Close(int fd)
{
    if (fd < 0)
        return;
    shutdown(fd, SHUT_RDWR);
    close(fd);
}

WaitResult Socket::Connect(int fd, uint32_t address, uint16_t port, uint32_t timeoutMs)
{
    Endpoints::Map(&address, &port);
    if (fd < 0 || !Endpoints::IsAllowed(address) || !SetBlocking(fd, false))
        return WaitResult::Failed;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = address;
    WaitResult result = WaitResult::Ready;
    if (connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
        result = errno == EINPROGRESS ? WaitFor(fd, POLLOUT, timeoutMs) : WaitResult::Failed;
        if (result == WaitResult::Ready) {
            // Writable also after a refusal; only SO_ERROR tells the two apart.
            int error = 0;
            socklen_t size = sizeof error;
            if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0)
                result = WaitResult::Failed;
        }
    }
    SetBlocking(fd, true);
    return result;
}

WaitResult Socket::WaitWritable(int fd, uint32_t timeoutMs)
{
    return WaitFor(fd, POLLOUT, timeoutMs);
}

WaitResult Socket::WaitReadable(int fd, uint32_t timeoutMs)
{
    return WaitFor(fd, POLLIN, timeoutMs);
}

int Socket::Send(int fd, const void* data, uint32_t length)
{
    ssize_t n;
    do {
        n = send(fd, data, length, MSG_NOSIGNAL | MSG_DONTWAIT);
    } while (n < 0 && errno == EINTR);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
        return 0;  // full after all; the caller waits again
    return n < 0 ? -1 : int(n);
}

int Socket::Receive(int fd, void* out, uint32_t capacity)
{
    ssize_t n;
    do {
        n = recv(fd, out, capacity, 0);
    } while (n < 0 && errno == EINTR);
    return n < 0 ? -1 : int(n);
}

int Socket::ReceiveAvailable(int fd, void* out, uint32_t capacity)
{
    ssize_t n;
    do {
        n = recv(fd, out, capacity, MSG_DONTWAIT);
    } while (n < 0 && errno == EINTR);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
        return kNothingYet;
    return n < 0 ? -1 : int(n);
}

bool Socket::IsQuietAndWritable(int fd)
{
    if (fd < 0)
        return false;
    pollfd p{fd, short(POLLIN | POLLOUT), 0};
    if (poll(&p, 1, 0) != 1)
        return false;
    // Anything readable on an idle connection is either the peer's end of stream or
    // bytes nobody asked for; neither connection is fit to carry the next request.
    return (p.revents & POLLOUT) && !(p.revents & (POLLIN | POLLERR | POLLHUP | POLLNVAL));
}

void Socket::SetWaitScale(uint32_t numerator, uint32_t denominator)
{
    g_scaleNumerator = numerator;
    g_scaleDenominator = denominator ? denominator : 1;
}

uint32_t Socket::ScaleWait(uint32_t timeoutMs)
{
    const uint64_t scaled = uint64_t(timeoutMs) * g_scaleNumerator / g_scaleDenominator;
    return scaled > 0x7FFFFFFF ? 0x7FFFFFFF : uint32_t(scaled);
}

uint32_t ResolveHostName(const char* name)
{
    if (!name || !*name)
        return 0;
    uint32_t address = 0;
    if (Endpoints::LookupName(name, &address) || ParseDotted(name, &address))
        return address;
    if (Endpoints::LookupsRestricted() || IsReservedInvalidName(name))
        return 0;  // tests never ask DNS, and no DNS server knows an ".invalid" name
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(name, nullptr, &hints, &found) != 0 || !found)
        return 0;
    address = reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
    freeaddrinfo(found);
    return address;
}

}  // namespace plat
