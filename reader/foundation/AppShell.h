// The reader's shell: program entry and message loop, the one full-screen window and
// its procedure, the message-loop hook of the native edit boxes, the UI timer, the
// clock timer and the purge at exit. Everything runs on the UI thread, except
// PostUiMessage, which any thread may call.
#pragma once

#include "BuildProfile.h"
#include "platform/PlatformTypes.h"
#include "platform/Surface.h"

#include <cstdint>

// One input method the platform offers; a singly linked list owned by the shell.
struct InputMethodRecord {
    static constexpr uint32_t kNameUnits = 260;
    char16_t name[kNameUnits];
    uint8_t classId[16];
    InputMethodRecord* next;
};

// Exit code: the quit message's value, or 0 when the program did not start.
int WinMain(const AppInstance* instance, const AppInstance* previous, const char16_t* commandLine, int showMode);
// 1 started; 0 when another reader runs (it is brought forward) or the window could not be made.
int InitInstance(const AppInstance* instance, const char16_t* commandLine, int showMode);
plat::Result MainWndProc(plat::Handle window, uint32_t msg, plat::WParam wparam, plat::LParam lparam);
// 1 when it turned a key-up on an edit box into an event, else what translating answered.
int PreTranslateEditMessage(const plat::Message& msg);

// Posts to the main window; the way the worker thread and screens reach the UI thread.
void PostUiMessage(uint32_t msg, uint32_t wParam, uint32_t lParam);
// The 5-second clock: a thread timer of the UI thread. Answers the id the platform gave.
uintptr_t StartClockTimer(uint32_t id, uint32_t intervalMs);
void StopClockTimer(uintptr_t id);
// The handler of 0x6000: ages out the caches of the program folder and quits.
void PurgeCaches();

void SetMainWindowSlot(plat::Handle* slot);
plat::Handle* GetMainWindowSlot();
plat::Handle GetMainWindow();
plat::Surface* GetMainWindowSurface();
const AppInstance* GetAppInstance();
InputMethodRecord* GetInputMethodList();
uint32_t GetUiTimerId();
// The input panel: up (nonzero) or forced down.
void SetInputPanelPreference(int up);
// Window title (1) and class name (2).
const char16_t* LoadResourceString(int id);

// Tests: forget the window, timers and input methods.
void ResetShellForTests();
