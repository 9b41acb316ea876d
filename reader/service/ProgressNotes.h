// Thins out the download's progress notes to the screens: a page note goes at once when the
// last one went at least the interval ago, else it waits, replaced by any later one, until the
// next note of the worker, the end of the download or the next page past the interval. A
// screen that redraws per note then redraws a few times a second, not once per page, and
// still sees the last page before the completion.
#pragma once

#include <chrono>
#include <cstdint>

class ProgressNotes {
public:
    static constexpr uint32_t kIntervalMs = 80;
    using Poster = void (*)(uint32_t message, uint32_t wParam, uint32_t lParam);
    using TimePoint = std::chrono::steady_clock::time_point;

    explicit ProgressNotes(uint32_t intervalMs = kIntervalMs) : m_interval(intervalMs) {}

    // A progress note at `now`: posted, or kept as the waiting one.
    void Progress(Poster poster, uint32_t message, uint32_t wParam, uint32_t lParam,
                  TimePoint now = std::chrono::steady_clock::now());
    // The waiting note, if any, goes now (before any other note, so the order stays).
    void Flush(Poster poster, TimePoint now = std::chrono::steady_clock::now());
    bool HasWaiting() const { return m_waiting; }
    // The next note goes at once (a new download starts); flush first.
    void Restart() { m_sentOnce = false; }

private:
    void Post(Poster poster, uint32_t message, uint32_t wParam, uint32_t lParam, TimePoint now);

    std::chrono::milliseconds m_interval;
    bool m_sentOnce = false;
    TimePoint m_lastSent{};
    bool m_waiting = false;
    uint32_t m_message = 0;
    uint32_t m_wParam = 0;
    uint32_t m_lParam = 0;
};
