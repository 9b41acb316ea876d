// A loopback listener whose queue of unaccepted connections is already full, so the
// kernel drops the next connection's SYN: that connect gets no answer at all and
// only the caller's own time-out ends it. Nobody ever accepts here.
#pragma once

#include <cstdint>

class StalledListener {
public:
    StalledListener() = default;
    ~StalledListener();
    StalledListener(const StalledListener&) = delete;
    StalledListener& operator=(const StalledListener&) = delete;

    // Listens with a backlog of 0 and parks one connection in the queue, which fills
    // it; false when that could not be done.
    bool Start();
    uint16_t Port() const { return m_port; }

private:
    int m_listener = -1;
    int m_filler = -1;
    uint16_t m_port = 0;
};
