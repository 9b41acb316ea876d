// Where the controller reaches the screens, which link in on top of the foundation and
// install their makers at start (each reader build its own).
#pragma once

#include "MainScreen.h"

#include <cstdint>

class UIBoard;

class ScreenFactory {
public:
    using UserRegMaker = UIBoard* (*)(int mode, int flag);
    using MainMaker = MainScreen* (*)();

    // Without makers no screen is made.
    static void SetMakers(UserRegMaker userReg, MainMaker main);
    // A build whose account screen is its own replaces the shared one's maker alone.
    static void SetUserRegMaker(UserRegMaker userReg);
    static UIBoard* MakeUserReg(int mode, int flag);
    static MainScreen* MakeMain();
};
