// A moment in local time as the program keeps it in files and records (7 bytes).
#pragma once

#include "platform/PlatformClock.h"

#include <cstdint>

struct DateStamp {
    uint16_t year = 0;
    uint8_t month = 0;
    uint8_t day = 0;
    uint8_t hour = 0;
    uint8_t minute = 0;
    uint8_t second = 0;

    static DateStamp FromLocalTime(const plat::LocalTime& t)
    {
        DateStamp s;
        s.year = t.year;
        s.month = static_cast<uint8_t>(t.month);
        s.day = static_cast<uint8_t>(t.day);
        s.hour = static_cast<uint8_t>(t.hour);
        s.minute = static_cast<uint8_t>(t.minute);
        s.second = static_cast<uint8_t>(t.second);
        return s;
    }
};
