// The reader's shell: program entry and message loop, the one full-screen window and
// its procedure, the message-loop hook of the native edit boxes, the UI timer, the
// clock timer and the purge at exit. Everything runs on the UI thread; what other
// layers need of the window (posting to it, its surface) is in MainWindow.h.
#pragma once

#include "MainWindow.h"
#include "platform/PlatformTypes.h"

#include <cstdint>

// The program's instance as the platform hands it to the entry; the shell keeps nothing in it.
struct AppInstance {};

// Exit code: the quit message's value, or 0 when the program did not start.
int WinMain(const AppInstance* instance, const AppInstance* previous, const char16_t* commandLine, int showMode);
// Gets and dispatches the UI thread's messages until the quit message; answers its value.
int RunMessageLoop();
// 1 started; 0 when another reader runs (it is brought forward) or the window could not be made.
int InitInstance(const AppInstance* instance, const char16_t* commandLine, int showMode);
plat::Result MainWndProc(plat::Handle window, uint32_t msg, plat::WParam wparam, plat::LParam lparam);
// 1 when it turned a key-up on an edit box into an event, else what translating answered.
int PreTranslateEditMessage(const plat::Message& msg);

// The key code of a platform virtual key; 0 for a key the phone does not have.
uint32_t MapVirtualKey(uint32_t virtualKey);

// The 5-second clock: a thread timer of the UI thread. Answers the id the platform gave.
uintptr_t StartClockTimer(uint32_t id, uint32_t intervalMs);
void StopClockTimer(uintptr_t id);
// The handler of 0x6000: ages out the caches of the program folder and quits.
void PurgeCaches();

// Tests: forget the window, timers and input methods.
void ResetShellForTests();
