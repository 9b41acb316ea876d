/*
 * Keeps the one process-wide clock. The tick count and local time come from the host's monotonic
 * and real-time clocks unless virtual mode is on. In virtual mode, a mutex-guarded state holds a
 * tick and a civil millisecond count that change only through UseVirtual, Advance and
 * SetLocalTime. The civil count runs from 1970-01-01 on the Gregorian calendar with no time zone,
 * and the day-number helpers turn it to and from LocalTime. After each change of the virtual state
 * the single registered listener is called, once the state lock is released.
 */
#include "PlatformClock.h"

#include <ctime>
#include <functional>
#include <mutex>

namespace plat {

namespace {

// Milliseconds since 1970-01-01 counted in local civil time (no time zone), so that
// advancing the virtual clock rolls days, months and years over correctly.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d)
{
    // Counts years from March so the leap day falls at the end of a year; 146097 is the number of
    // days in 400 Gregorian years. Worked for 1970-01-01: y becomes 1969, era 4, yoe 369, doy 306,
    // doe 135080, and 4*146097+135080-719468 gives 0.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void CivilFromDays(int64_t z, int64_t* y, unsigned* m, unsigned* d)
{
    // Inverse of DaysFromCivil: it shifts to the same March-based count and splits it into
    // 400-year eras, then finds the year, the day of the year and the month. January and February
    // belong to the next calendar year, hence the final +1.
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    *d = doy - (153 * mp + 2) / 5 + 1;
    *m = mp < 10 ? mp + 3 : mp - 9;
    *y = static_cast<int64_t>(yoe) + era * 400 + (*m <= 2);
}

int64_t CivilMs(const LocalTime& t)
{
    int64_t days = DaysFromCivil(t.year, t.month, t.day);
    // dayOfWeek is ignored here and derived again on the way out. Fields are not range-checked, so
    // an hour of 25 simply rolls into the next day.
    return ((days * 24 + t.hour) * 60 + t.minute) * 60000 + t.second * 1000 + t.milliseconds;
}

LocalTime FromCivilMs(int64_t ms)
{
    // Floors toward minus infinity so that times before 1970 get a non-negative rest: -1 ms gives
    // day -1 and rest 86399999, that is 1969-12-31 23:59:59.999.
    int64_t days = ms >= 0 ? ms / 86400000 : -((-ms + 86399999) / 86400000);
    int64_t rest = ms - days * 86400000;
    int64_t y;
    unsigned m, d;
    CivilFromDays(days, &y, &m, &d);
    LocalTime t;
    t.year = static_cast<uint16_t>(y);
    t.month = static_cast<uint16_t>(m);
    t.day = static_cast<uint16_t>(d);
    // The +11 keeps the remainder of a negative day count non-negative: day -1 gives 10 % 7 = 3, a
    // Wednesday.
    t.dayOfWeek = static_cast<uint16_t>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
    t.hour = static_cast<uint16_t>(rest / 3600000);
    t.minute = static_cast<uint16_t>(rest / 60000 % 60);
    t.second = static_cast<uint16_t>(rest / 1000 % 60);
    t.milliseconds = static_cast<uint16_t>(rest % 1000);
    return t;
}

struct VirtualState {
    std::mutex mutex;
    bool active = false;
    uint32_t tick = 0;
    int64_t civilMs = 0;
};

VirtualState& State()
{
    static VirtualState state;
    return state;
}

std::mutex g_listenerMutex;
std::function<void()> g_listener;

// Whoever waits for time to pass (the message queues) looks again.
void NotifyListener()
{
    // Copies the listener under its lock and calls it outside, so the listener may itself call
    // SetChangeListener without deadlock.
    std::function<void()> listener;
    {
        std::lock_guard<std::mutex> lock(g_listenerMutex);
        listener = g_listener;
    }
    if (listener)
        listener();
}

}  // namespace

uint32_t Clock::TickCount()
{
    VirtualState& s = State();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        if (s.active)
            return s.tick;
    }
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // The result is truncated to 32 bits, so the real tick count wraps about every 49.7 days.
    return static_cast<uint32_t>(static_cast<uint64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000);
}

LocalTime Clock::Now()
{
    VirtualState& s = State();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        if (s.active)
            return FromCivilMs(s.civilMs);
    }
    timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    return LocalTimeFromHost(ts.tv_sec, static_cast<uint32_t>(ts.tv_nsec));
}

void Clock::UseVirtual(uint32_t startTick, const LocalTime& start)
{
    VirtualState& s = State();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        s.active = true;
        s.tick = startTick;
        s.civilMs = CivilMs(start);
    }
    NotifyListener();
}

void Clock::Advance(uint32_t ms)
{
    VirtualState& s = State();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        // Both move by the same ms, but the tick wraps modulo 2^32 and the civil count does not.
        // When virtual mode is off the values still move, though they are not read until
        // UseVirtual overwrites them.
        s.tick += ms;
        s.civilMs += ms;
    }
    NotifyListener();
}

void Clock::SetLocalTime(const LocalTime& time)
{
    VirtualState& s = State();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        s.civilMs = CivilMs(time);
    }
    NotifyListener();
}

void Clock::UseReal()
{
    VirtualState& s = State();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        s.active = false;
    }
    NotifyListener();
}

void Clock::SetChangeListener(std::function<void()> listener)
{
    std::lock_guard<std::mutex> lock(g_listenerMutex);
    g_listener = std::move(listener);
}

bool Clock::IsVirtual()
{
    VirtualState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.active;
}

LocalTime LocalTimeFromHost(int64_t seconds, uint32_t nanoseconds)
{
    time_t t = static_cast<time_t>(seconds);
    tm parts{};
    localtime_r(&t, &parts);
    LocalTime out;
    out.year = static_cast<uint16_t>(parts.tm_year + 1900);
    out.month = static_cast<uint16_t>(parts.tm_mon + 1);
    out.dayOfWeek = static_cast<uint16_t>(parts.tm_wday);
    out.day = static_cast<uint16_t>(parts.tm_mday);
    out.hour = static_cast<uint16_t>(parts.tm_hour);
    out.minute = static_cast<uint16_t>(parts.tm_min);
    out.second = static_cast<uint16_t>(parts.tm_sec);
    out.milliseconds = static_cast<uint16_t>(nanoseconds / 1000000);
    return out;
}

bool HostFromLocalTime(const LocalTime& time, int64_t* seconds)
{
    tm parts{};
    parts.tm_year = time.year - 1900;
    parts.tm_mon = time.month - 1;
    parts.tm_mday = time.day;
    parts.tm_hour = time.hour;
    parts.tm_min = time.minute;
    parts.tm_sec = time.second;
    // A value of -1 lets mktime decide whether daylight saving applies; dayOfWeek and milliseconds
    // are not used.
    parts.tm_isdst = -1;
    time_t t = mktime(&parts);
    if (t == static_cast<time_t>(-1))
        return false;
    *seconds = static_cast<int64_t>(t);
    return true;
}

}  // namespace plat
