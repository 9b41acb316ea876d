/*
 * Turns two local date-time stamps into minute numbers counted from 1970-01-01 and answers their
 * difference, so an idle span crosses midnight and day changes correctly.
 */
#include "IdleMinutes.h"

namespace {

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t year, int64_t month, int64_t day)
{
    year -= month <= 2 ? 1 : 0;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yoe = year - era * 400;
    const int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // Worked for 1970-01-01: year 1969, era 4, yoe 369, doy 306, doe 135080, and 4 * 146097 +
    // 135080 - 719468 gives 0.
    return era * 146097 + doe - 719468;
}

int64_t MinuteNumber(const DateStamp& s)
{
    return DaysFromCivil(s.year, s.month, s.day) * 1440 + int64_t(s.hour) * 60 + s.minute;
}

}  // namespace

uint32_t IdleMinutes(const DateStamp& since, const DateStamp& now)
{
    const int64_t minutes = MinuteNumber(now) - MinuteNumber(since);
    // A negative span, where since lies after now, and any span too large for 32 bits both give
    // kIdleNever.
    if (minutes < 0 || minutes >= int64_t(kIdleNever))
        return kIdleNever;
    return uint32_t(minutes);
}
