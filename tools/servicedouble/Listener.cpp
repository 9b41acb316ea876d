/*
 * Runs one loopback listening socket with a thread that waits in poll() on it and on a wake pipe,
 * handing each accepted socket to the callback on that thread. Start() must succeed before Stop()
 * does anything; Stop() signals the pipe, joins the thread, then closes all three descriptors.
 */
#include "Listener.h"

#include "SocketIo.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace servicedouble {

bool Listener::Start(uint16_t port, AcceptFn onAccept)
{
    m_fd = SocketIo::ListenLoopback(port, m_port);
    if (m_fd < 0)
        return false;
    // If the wake pipe cannot be made, the socket is closed and m_fd reset, so a later Stop() or
    // the destructor does nothing.
    if (pipe2(m_wake, O_CLOEXEC) != 0) {
        SocketIo::Close(m_fd);
        m_fd = -1;
        return false;
    }
    m_onAccept = std::move(onAccept);
    m_thread = std::thread([this] { AcceptLoop(); });
    return true;
}

void Listener::AcceptLoop()
{
    for (;;) {
        pollfd fds[2] = {{m_fd, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
        // A failed poll, such as one interrupted by a signal, is retried.
        if (poll(fds, 2, -1) < 0)
            continue;
        // The wake pipe is checked before the socket, so a pending connection is not accepted once
        // Stop() has written.
        if (fds[1].revents)
            return;
        if (fds[0].revents & POLLIN) {
            int fd = accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd >= 0)
                m_onAccept(fd);
        }
    }
}

void Listener::Stop()
{
    if (m_fd < 0)
        return;
    // Closing happens only after the join, so the accept thread never polls a closed or reused
    // descriptor.
    const char stop = 1;
    (void)!write(m_wake[1], &stop, 1);
    if (m_thread.joinable())
        m_thread.join();
    SocketIo::Close(m_fd);
    SocketIo::Close(m_wake[0]);
    SocketIo::Close(m_wake[1]);
    m_fd = -1;
}

} // namespace servicedouble
