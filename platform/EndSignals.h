// The signals that end a program from outside (the terminal closed, an interrupt, a
// termination) close its window instead, so that it ends as when a person closes the
// window: what it saves on closing is saved.
#pragma once

namespace plat {

// Call before any other thread starts: the signals are held in every thread, and one
// thread of their own turns each into a close of the foreground window. With no window
// yet the program ends at once, as the signal would have ended it.
void CloseWindowOnEndSignals();

// In a child process about to run another program: the signals are no longer held.
void ReleaseEndSignals();

}  // namespace plat
