/*
 * StandInMain adds a full-screen PlaceholderBoard to the root board at Init, removes it when
 * destroyed, and counts every tick handed to it.
 */
#include "StandInMain.h"

StandInMain::StandInMain() = default;

StandInMain::~StandInMain()
{
    if (m_board)
        UIBoard::GetRoot()->RemoveChild(m_board.get(), 0, 0);
}

void StandInMain::Init(int startArgument)
{
    m_start = startArgument;
    m_board = std::make_unique<PlaceholderBoard>(0, u"Main screens");
    UIBoard::GetRoot()->AddChild(0, 0, m_board.get(), 0, 1);
}

void StandInMain::DispatchTick(uint32_t, uint32_t, uint32_t, uint32_t)
{
    ++m_ticks;
}
