// Where the controller reaches the top screens, which live above every library that asks
// for a switch (the viewer going back, the account screen going on). The shell installs
// itself at start; without it a switch does nothing.
#pragma once

#include <cstdint>

class ScreenSwitch {
public:
    virtual ~ScreenSwitch() = default;
    virtual void ShowUserRegScreen(int mode, int flag) = 0;
    // The name, id and value are already kept by the controller.
    virtual void ShowMainScreen(int startArgument) = 0;
    virtual void OpenMagazine(const char16_t* path, int a, int b, int c) = 0;
    virtual void DeleteUserRegScreen() = 0;
    virtual void DeleteMainScreen() = 0;
    virtual void DeleteViewerScreen() = 0;
    // The clock tick for the main screens, when they exist.
    virtual void DispatchTick(uint32_t, uint32_t, uint32_t, uint32_t) {}
};
