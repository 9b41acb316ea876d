// The account screen of the Smartphone reader: the same pages, checks and requests, driven
// by keys and soft keys alone. The device has no pen and no input panel, so there is no
// input-method button or menu, a tap reaches only the new-account check box, and the edit
// boxes change focus only by Up and Down.
#pragma once

#include "KVUserReg.h"

class UIBoard;

class KVUserRegSmartphone : public KVUserReg {
public:
    KVUserRegSmartphone(int mode, int flag);

    // The account-screen maker this build's start installs.
    static UIBoard* Make(int mode, int flag);

    int HandleEvent(uint32_t code, int32_t p1, int32_t p2, uint32_t tick) override;
    int HandleSysMsg(uint32_t code, uint32_t wParam, uint32_t lParam, uint32_t tick) override;
};
