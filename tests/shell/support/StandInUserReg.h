// What stands for the account screen in the shell's tests: a placeholder board that registers itself as the
// router's handler and takes no message.
#pragma once

#include "PlaceholderBoard.h"
#include "SysMSGInterface.h"

class StandInUserReg : public PlaceholderBoard, public SysMSGInterface {
public:
    static constexpr uint32_t kBoardId = 3088;

    StandInUserReg(int mode, int flag);
    ~StandInUserReg() override;

    int HandleSysMsg(uint32_t code, uint32_t value1, uint32_t value2, uint32_t tick) override;
    int GetMode() const { return m_mode; }
    int GetFlag() const { return m_flag; }

private:
    int m_mode;
    int m_flag;
};
