#include "ClockTimer.h"

namespace {

ClockTimer::Starter g_starter = nullptr;
ClockTimer::Stopper g_stopper = nullptr;
// The platform chooses the timer's id: the stop needs the one the start was given.
uintptr_t g_timer = 0;
int g_users = 0;

}  // namespace

void ClockTimer::SetCalls(Starter starter, Stopper stopper)
{
    g_starter = starter;
    g_stopper = stopper;
}

void ClockTimer::Start()
{
    if (g_users++ == 0 && g_starter)
        g_timer = g_starter();
}

void ClockTimer::Stop()
{
    if (g_users == 0 || --g_users > 0)
        return;
    if (g_timer && g_stopper)
        g_stopper(g_timer);
    g_timer = 0;
}

int ClockTimer::IsStarted()
{
    return g_timer != 0;
}

void ClockTimer::ResetForTests()
{
    g_timer = 0;
    g_users = 0;
}
