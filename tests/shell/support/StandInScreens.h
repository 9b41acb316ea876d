// What the shell's tests show in place of the screens, so that the shell runs and is
// tested on its own: a placeholder account screen and a main screen that counts ticks.
#pragma once

#include "MainScreen.h"

class UIBoard;

UIBoard* MakeStandInUserReg(int mode, int flag);
MainScreen* MakeStandInMain();
// Both stand-ins as the screen factory's makers.
void InstallStandInScreens();
