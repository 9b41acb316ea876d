// One listening socket on loopback with its accept thread.
#pragma once

#include <cstdint>
#include <functional>
#include <thread>

namespace servicedouble {

class Listener {
public:
    using AcceptFn = std::function<void(int fd)>;

    Listener() = default;
    ~Listener() { Stop(); }
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    // Port 0 lets the system choose; Port() then tells which.
    bool Start(uint16_t port, AcceptFn onAccept);
    void Stop();
    uint16_t Port() const { return m_port; }

private:
    void AcceptLoop();

    int m_fd = -1;
    int m_wake[2] = {-1, -1};
    uint16_t m_port = 0;
    AcceptFn m_onAccept;
    std::thread m_thread;
};

} // namespace servicedouble
