/*
 * Starts the clock at most once per process, through the starter the shell installed.
 */
#include "ClockTimer.h"

namespace {

ClockTimer::Starter g_starter = nullptr;
int g_started = 0;

}  // namespace

void ClockTimer::SetStarter(Starter starter)
{
    g_starter = starter;
}

void ClockTimer::Ensure()
{
    // Asking before a starter is installed does not mark the clock started, so a later Ensure
    // still starts it.
    if (g_started || !g_starter)
        return;
    g_started = 1;
    g_starter();
}

int ClockTimer::IsStarted()
{
    return g_started;
}

void ClockTimer::ResetForTests()
{
    g_started = 0;
}
