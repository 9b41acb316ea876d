// The reader's one window as every layer sees it: posting to it from any thread, its
// surface, the input methods and the UI timer the shell keeps. The shell makes the window
// and fills these in; everything else only reads them.
#pragma once

#include "platform/PlatformTypes.h"
#include "platform/Surface.h"

#include <cstdint>

// One input method the platform offers; a singly linked list owned here.
struct InputMethodRecord {
    static constexpr uint32_t kNameUnits = 260;
    char16_t name[kNameUnits];
    uint8_t classId[16];
    InputMethodRecord* next;
};

// Posts to the main window; the way the worker thread and screens reach the UI thread.
// 1 posted; 0 when there is no window (yet) to post to.
int PostUiMessage(uint32_t msg, uint32_t wParam, uint32_t lParam);
// The one post to the main window that the shell's own messages (the quit) share.
int PostToMainWindow(uint32_t msg, plat::WParam wParam, plat::LParam lParam);

void SetMainWindowSlot(plat::Handle* slot);
plat::Handle* GetMainWindowSlot();
// Keeps the window the shell made (the shell also stores it through the slot).
void SetMainWindow(plat::Handle window);
plat::Handle GetMainWindow();
plat::Surface* GetMainWindowSurface();

InputMethodRecord* GetInputMethodList();
// Appends a copy of the name (cut to its field) and class id.
void AppendInputMethod(const char16_t* name, uint32_t nameUnits, const uint8_t classId[16]);
void FreeInputMethods();

void SetUiTimerId(uint32_t id);
uint32_t GetUiTimerId();
// The input panel: up (nonzero) or forced down.
void SetInputPanelPreference(int up);
// Window title (1) and class name (2).
const char16_t* LoadResourceString(int id);

// Tests: forget the window, timer and input methods.
void ResetMainWindowForTests();
