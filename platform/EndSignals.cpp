/*
 * Turns the end-of-program signals into a close of the foreground window: the signals are blocked
 * in the calling thread, and a detached thread waits for them with sigwait and posts the close
 * message.
 */
#include "EndSignals.h"

#include "Windowing.h"

#include <pthread.h>
#include <signal.h>

#include <cstdlib>
#include <thread>

namespace plat {

namespace {

sigset_t EndSet()
{
    sigset_t set;
    sigemptyset(&set);
    for (int signal : {SIGHUP, SIGINT, SIGTERM})
        sigaddset(&set, signal);
    return set;
}

void WatchEndSignals(sigset_t set)
{
    for (;;) {
        int signal = 0;
        if (sigwait(&set, &signal) != 0)
            continue;
        Handle window = GetForegroundWindow();
        // With no window, or when the post fails, the program ends at once with the shell's signal
        // status: SIGTERM (15) gives 143.
        if (!window || !PostMessage(window, MsgClose, 0, 0))
            std::_Exit(128 + signal);
    }
}

}  // namespace

void CloseWindowOnEndSignals()
{
    const sigset_t set = EndSet();
    // Blocked before other threads exist, so every thread started afterwards inherits the mask,
    // and only sigwait in the watcher thread receives these signals.
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    std::thread(WatchEndSignals, set).detach();
}

void ReleaseEndSignals()
{
    const sigset_t set = EndSet();
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

}  // namespace plat
