/*
 * StandInUserReg becomes the EventRouter's handler and a child of the root board when built, and
 * leaves both when destroyed. HandleSysMsg answers 0 for every message.
 */
#include "StandInUserReg.h"

#include "EventRouter.h"

StandInUserReg::StandInUserReg(int mode, int flag) : PlaceholderBoard(kBoardId, u"Account screen"), m_mode(mode), m_flag(flag)
{
    EventRouter::Instance().SetHandler(this);
    UIBoard::GetRoot()->AddChild(0, 0, this, 0, 1);
}

StandInUserReg::~StandInUserReg()
{
    // Nothing may keep pointing at a deleted screen.
    EventRouter::Instance().ClearHandler(this);
    UIBoard::GetRoot()->RemoveChild(this, 0, 0);
}

int StandInUserReg::HandleSysMsg(uint32_t, uint32_t, uint32_t, uint32_t)
{
    return 0;
}
