// What the RSS boards share: their lists' look, emptying a list, the busy indicator of a
// full-screen board's bottom bar, and the pieces of their state lines.
#pragma once

#include "Rect.h"
#include "HomeCommon.h"

#include <cstdint>
#include <string>

class BottomTimer;
class KVScreenImage;
class UIBase;
class UIBoard;
class UIFlash;
class SysMSGInterface;
class UIList;

namespace feedboard {

// A list in the home screen's colours: text size 12 in (r, g, b).
UIList* MakeList(uint32_t id, int32_t w, int32_t h, uint32_t iconW, uint32_t iconH, uint8_t r, uint8_t g, uint8_t b);
// No rows, the first row selected and shown.
void ClearList(UIList* list);
// Shows and enables a control, or hides and disables it.
void ShowControl(UIBase* control, int shown);

// The busy indicator in the bottom bar of a full-screen board: it stands where the clock
// is, which is hidden while it runs.
class BusyStrip {
public:
    BusyStrip() = default;
    ~BusyStrip();
    BusyStrip(const BusyStrip&) = delete;
    BusyStrip& operator=(const BusyStrip&) = delete;

    // Stops a running one first; NULL text shows the usual caption.
    void Start(UIBoard* board, BottomTimer* clock, const char16_t* text);
    void Stop();
    void Step();
    // The UI timer expired: the board takes the routed messages again and, when it is the
    // busy timer, the indicator steps.
    void OnTimer(uint32_t timerId, SysMSGInterface* board);
    int IsRunning() const { return m_running; }

private:
    UIBoard* m_board = nullptr;
    BottomTimer* m_clock = nullptr;
    UIFlash* m_flash = nullptr;
    int m_running = 0;
};

// A board's status line: its text while shown.
class StatusLine {
public:
    // 1 when it changed (and wants a repaint).
    int Set(int show, const char16_t* text);
    const char16_t* Text() const { return m_shown ? m_text : nullptr; }

private:
    int m_shown = 0;
    const char16_t* m_text = nullptr;
};

// The status box of a full-screen board, above its bottom bar.
constexpr Rect kPageStatusBox{68, 265, 161, 25};
// Shows or hides the status line of a full-screen board and repaints its box.
void SetPageStatus(UIBoard* board, StatusLine* status, int show, const char16_t* text);
// Paints the status box of a full-screen board when the line is shown.
void PaintPageStatus(const Painter& painter, const StatusLine& status);

// The state descriptions' text helpers are the home screen's.
using home::Rows;
using home::Utf8;

}  // namespace feedboard
