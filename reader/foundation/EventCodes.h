// The program's own event codes, key codes, window messages and timer ids. Every
// routed event carries four 32-bit values: code, first, second, tick.
#pragma once

#include <cstdint>

enum EventCode : uint32_t {
    kEventPenDown = 0x1001,
    kEventPenUp = 0x1002,
    kEventPenMove = 0x1003,
    kEventKeyDown = 0x1004,
    kEventKeyUp = 0x1005,
    kEventRedrawAll = 0x100A,
    kEventDeleteMain = 0x100B,     // deferred: delete the main screens
    kEventDeleteViewer = 0x100C,   // deferred: delete the viewer
    kEventBackToMain = 0x100D,     // back from the viewer to the main screens
    kEventDeleteUserReg = 0x100E,  // deferred: delete the account screen
    kEventEditFocus = 0x21F9,
    kEventFirst = 0x1000,
    kEventLast = 0x1FFF,
};

enum KeyCode : uint32_t {
    kKeyUp = 0x7000,
    kKeyDown = 0x7001,
    kKeyLeft = 0x7002,
    kKeyRight = 0x7003,
    kKeyEnter = 0x7004,
    kKeySoftLeft = 0x7005,
    kKeySoftRight = 0x7006,
    kEditFocusIn = 0x7009,
    kEditFocusOut = 0x7010,
};

// Posted to the main window; the user range is 0x0400-0x7FFF.
enum AppMessage : uint32_t {
    kMsgUserFirst = 0x0400,
    kMsgUserLast = 0x7FFF,
    kMsgUiTimer = 0x5501,         // wParam timer id, lParam interval (0 = stop)
    kMsgUiTimerExpired = 0x5502,  // wParam timer id
    kMsgClockTick = 0x5503,       // delivered directly: minute, hour
    kMsgInputPanel = 0x5005,      // wParam nonzero raises the input panel
    kMsgPurgeAndQuit = 0x6000,
    kMsgRequestFirst = 0x4000,
    kMsgRequestLast = 0x4FFF,
};

enum TimerId : uint32_t {
    kClockTimerId = 32,
    kClockTimerInterval = 5000,
    kBusyTimerId = 1001,
};

