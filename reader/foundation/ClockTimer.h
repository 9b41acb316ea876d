// The 5-second clock of the main screens. The screens ask for it; the shell, which owns
// the window's timers, installs the starter at start. The clock is started once per
// process and never stopped: the worker's keep-alive rides on its tick, also while the
// viewer or the account screen is up.
#pragma once

class ClockTimer {
public:
    using Starter = void (*)();

    static void SetStarter(Starter starter);
    // Starts the clock the first time it is asked for; later calls do nothing.
    static void Ensure();
    static int IsStarted();
    // Tests: forget that the clock was started.
    static void ResetForTests();
};
