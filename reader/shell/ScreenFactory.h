// Where the controller reaches the screens, which link in on top of the foundation and
// install their makers at start (each reader build its own). Without makers the
// stand-ins are shown, so the shell runs and is tested on its own.
#pragma once

#include "MainScreen.h"

#include <cstdint>

class UIBoard;

class ScreenFactory {
public:
    using UserRegMaker = UIBoard* (*)(int mode, int flag);
    using MainMaker = MainScreen* (*)();

    // NULL makers bring the stand-ins back.
    static void SetMakers(UserRegMaker userReg, MainMaker main);
    // A build whose account screen is its own replaces the shared one's maker alone.
    static void SetUserRegMaker(UserRegMaker userReg);
    static UIBoard* MakeUserReg(int mode, int flag);
    static MainScreen* MakeMain();
};
