// The 5-second clock of the main screens. The main menu bar starts it when it is built and
// stops it when it goes; the shell, which owns the window's timers, installs the two calls
// at start. Starts and stops are counted, so a bar built before the old one is deleted
// keeps the clock, and there is never more than one timer.
#pragma once

#include <cstdint>

class ClockTimer {
public:
    using Starter = uintptr_t (*)();
    using Stopper = void (*)(uintptr_t id);

    static void SetCalls(Starter starter, Stopper stopper);
    static void Start();
    static void Stop();
    static int IsStarted();
    // Tests: forget the clock without stopping it.
    static void ResetForTests();
};
