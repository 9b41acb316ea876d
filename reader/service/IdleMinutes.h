// Minutes between two moments of local time, counting the date: a stamp from before
// midnight or from another day is as old as it really is.
#pragma once

#include "DateStamp.h"

#include <cstdint>

// Whole minutes from `since` to `now`; kNever when `since` lies after `now` (a clock set
// back), so that the link is treated as long idle.
constexpr uint32_t kIdleNever = 0xFFFFFFFFu;
uint32_t IdleMinutes(const DateStamp& since, const DateStamp& now);
