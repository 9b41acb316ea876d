// The tick count every timer and event reads, as the message layer names it: the
// tick side of the one clock (PlatformClock.h). Switching to virtual ticks switches
// the whole clock, so the local time stands still with the ticks.
#pragma once

#include <cstdint>
#include <functional>

namespace plat {

// Milliseconds since an arbitrary start, wrapping like a 32-bit counter.
uint32_t TickCount();

// Virtual time: the clock stands still at start (local time: now) until advanced.
void UseVirtualTicks(uint32_t start);
void UseRealTicks();
bool IsVirtualTicks();
// Moves the virtual clock forward and wakes every waiting message queue.
void AdvanceVirtualTicks(uint32_t ms);

// Called after every change of the virtual clock (the message queues listen here).
void SetTickListener(std::function<void()> listener);

}  // namespace plat
