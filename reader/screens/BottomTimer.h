// The clock of the full-screen boards' bottom bar: hours and minutes, shadowed, repainted
// only when the minute changes; its owner hides it while a busy indicator stands there.
#pragma once

#include "ShowInterface.h"
#include "UIBoard.h"

#include <cstdint>

class UIStatic;

class BottomTimer : public UIBoard, public ShowInterface {
public:
    static constexpr uint32_t kBoardId = 5001;
    static constexpr uint32_t kBackgroundId = 5019;
    static constexpr uint32_t kTextUnits = 20;
    static constexpr uint16_t kHeight = 22;

    BottomTimer();
    ~BottomTimer() override;

    void SetTime(uint32_t hour, uint32_t minute);
    // Shows the clock again and repaints it with the current time.
    void OnClockTick();
    // The busy indicator takes the clock's place: the clock's strip is painted without it.
    void HideClock();
    // Where the clock text stands on the screen (the 240 x 320 bar's place unless set).
    void SetClockPlace(int32_t x, int32_t y);

    // A whole redraw of the page shows the clock too, not only a repaint of its strip.
    void ShowRect(const Painter& painter) override;

    int IsClockShown() const { return m_shown; }
    const char16_t* GetText() const { return m_text; }
    uint32_t GetRepaintCount() const { return m_repaints; }

private:
    explicit BottomTimer(const Rect& screen);
    void Repaint();
    void InvalidateClock();

    UIStatic* m_background = nullptr;
    int m_shown = 1;
    int32_t m_lastMinute = -1;
    int32_t m_clockX = 100;
    int32_t m_clockY = 302;
    char16_t m_text[kTextUnits] = {};
    uint32_t m_repaints = 0;
};
