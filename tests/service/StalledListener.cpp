#include "StalledListener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int kQueuedWaitMs = 5000;

}  // namespace

StalledListener::~StalledListener()
{
    if (m_filler >= 0)
        close(m_filler);
    if (m_listener >= 0)
        close(m_listener);
}

bool StalledListener::Start()
{
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof at;
    m_listener = socket(AF_INET, SOCK_STREAM, 0);
    if (m_listener < 0 || bind(m_listener, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0 ||
        listen(m_listener, 0) != 0 || getsockname(m_listener, reinterpret_cast<sockaddr*>(&at), &size) != 0)
        return false;
    m_port = ntohs(at.sin_port);
    // A backlog of 0 holds one finished connection; once it sits in the queue the
    // queue counts as full and further SYNs are dropped, not refused.
    m_filler = socket(AF_INET, SOCK_STREAM, 0);
    if (m_filler < 0 || connect(m_filler, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0)
        return false;
    // The listener turns readable when the connection has reached the queue.
    pollfd p{m_listener, POLLIN, 0};
    return poll(&p, 1, kQueuedWaitMs) == 1 && (p.revents & POLLIN);
}
