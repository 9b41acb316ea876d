/*
 * Thin wrappers that pass each tick call through to the shared Clock.
 */
#include "PlatformTicks.h"

#include "PlatformClock.h"

namespace plat {

uint32_t TickCount()
{
    return Clock::TickCount();
}

void UseVirtualTicks(uint32_t start)
{
    // The virtual local time is frozen at the clock's current time.
    Clock::UseVirtual(start, Clock::Now());
}

void UseRealTicks()
{
    Clock::UseReal();
}

bool IsVirtualTicks()
{
    return Clock::IsVirtual();
}

void AdvanceVirtualTicks(uint32_t ms)
{
    Clock::Advance(ms);
}

void SetTickListener(std::function<void()> listener)
{
    Clock::SetChangeListener(std::move(listener));
}

}  // namespace plat
