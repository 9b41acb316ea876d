// The tick count every timer and event reads. Real time by default; the headless
// backend and tests switch to a virtual clock that only moves when advanced.
#pragma once

#include <cstdint>
#include <functional>

namespace plat {

// Milliseconds since an arbitrary start, wrapping like a 32-bit counter.
uint32_t TickCount();

// Virtual time: the tick count stands still at start until advanced.
void UseVirtualTicks(uint32_t start);
void UseRealTicks();
bool IsVirtualTicks();
// Moves the virtual clock forward and wakes every waiting message queue.
void AdvanceVirtualTicks(uint32_t ms);

// Called after every change of the virtual clock (the message queues listen here).
void SetTickListener(std::function<void()> listener);

}  // namespace plat
