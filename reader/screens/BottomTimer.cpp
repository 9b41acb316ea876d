#include "BottomTimer.h"

#include "AppController.h"
#include "HomeCommon.h"
#include "PlatformClock.h"
#include "UIStatic.h"

BottomTimer::BottomTimer() : BottomTimer(AppController::Instance().GetScreenRect()) {}

// A strip the screen's width; its background the whole screen.
BottomTimer::BottomTimer(const Rect& screen) : UIBoard(kBoardId, uint16_t(screen.w), kHeight, 0, 0)
{
    SetSize(uint16_t(screen.w), kHeight);
    m_background = new UIStatic(this, kBackgroundId, screen.w, screen.h);
    AddChild(0, 0, m_background, 0, 1);
    const plat::LocalTime now = plat::Clock::Now();
    SetTime(now.hour, now.minute);
}

BottomTimer::~BottomTimer()
{
    RemoveChild(m_background, 0, 0);
    delete m_background;
}

void BottomTimer::SetTime(uint32_t hour, uint32_t minute)
{
    if (int32_t(minute) == m_lastMinute)
        return;
    m_lastMinute = int32_t(minute);
    home::FormatClock(m_text, hour, minute);
    Repaint();
}

void BottomTimer::OnClockTick()
{
    m_shown = 1;
    m_lastMinute = -1;  // repainted even within the same minute
    const plat::LocalTime now = plat::Clock::Now();
    SetTime(now.hour, now.minute);
}

void BottomTimer::HideClock()
{
    if (!m_shown)
        return;
    m_shown = 0;
    // Else the digits the indicator does not cover stay beside its caption. (Not counted as
    // a repaint of the time.)
    InvalidateClock();
}

void BottomTimer::SetClockPlace(int32_t x, int32_t y)
{
    m_clockX = x;
    m_clockY = y;
    Repaint();
}

void BottomTimer::Repaint()
{
    ++m_repaints;
    InvalidateClock();
}

void BottomTimer::InvalidateClock()
{
    UIBoard::GetRoot()->InvalidateRect(m_clockX, m_clockY - 3, 50, 17);
}

// The clock's place is the screen's.
void BottomTimer::ShowRect(const Painter& painter)
{
    if (m_shown)
        home::DrawShadowedClock(painter.OnScreen(), m_text, m_clockX, m_clockY);
}
