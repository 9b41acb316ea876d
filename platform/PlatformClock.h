// The one clock of the programs: the tick count in milliseconds and the local time.
// Tests switch it to a virtual clock that stands still until they advance it, so that
// timers, ages of files and clock displays can be tested without waiting.
#pragma once

#include <cstdint>
#include <functional>

namespace plat {

struct LocalTime {
    uint16_t year = 0;
    uint16_t month = 0;      // 1-12
    uint16_t dayOfWeek = 0;  // 0 = Sunday
    uint16_t day = 0;        // 1-31
    uint16_t hour = 0;
    uint16_t minute = 0;
    uint16_t second = 0;
    uint16_t milliseconds = 0;
};

class Clock {
public:
    static uint32_t TickCount();
    static LocalTime Now();

    // Virtual clock: starts at the given tick and local time and moves only by Advance.
    static void UseVirtual(uint32_t startTick, const LocalTime& start);
    // Moves the tick count and the local time on together.
    static void Advance(uint32_t ms);
    // Sets the virtual local time (day of week is derived); the tick count is kept.
    static void SetLocalTime(const LocalTime& time);
    static void UseReal();
    static bool IsVirtual();
    // Called after every change of the virtual clock (the message queues listen here).
    static void SetChangeListener(std::function<void()> listener);
};

// Host seconds since the epoch as local time (used for file times).
LocalTime LocalTimeFromHost(int64_t seconds, uint32_t nanoseconds);
// Local time as host seconds since the epoch; false when the host cannot represent it.
bool HostFromLocalTime(const LocalTime& time, int64_t* seconds);

}  // namespace plat
