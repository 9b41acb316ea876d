// The account block of the current user as the account replies deliver it: two
// account values, a date and a last value (-1 until a reply has set it).
#pragma once

#include "DateStamp.h"

#include <cstdint>

struct AccountStatus {
    uint32_t first = 0;
    uint32_t second = 0;
    DateStamp date;
    uint8_t spare = 0;
    int32_t last = -1;
};
