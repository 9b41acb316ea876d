/*
 * Holds the two screen makers installed at start and calls them on demand; an unset maker makes
 * Make answer null, and the shell then keeps a null screen.
 */
#include "ScreenFactory.h"

namespace {

ScreenFactory::UserRegMaker g_userReg = nullptr;
ScreenFactory::MainMaker g_main = nullptr;

}  // namespace

void ScreenFactory::SetMakers(UserRegMaker userReg, MainMaker main)
{
    g_userReg = userReg;
    g_main = main;
}

void ScreenFactory::SetUserRegMaker(UserRegMaker userReg)
{
    g_userReg = userReg;
}

UIBoard* ScreenFactory::MakeUserReg(int mode, int flag)
{
    return g_userReg ? g_userReg(mode, flag) : nullptr;
}

MainScreen* ScreenFactory::MakeMain()
{
    return g_main ? g_main() : nullptr;
}
