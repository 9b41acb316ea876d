// Basic types of the window and message layer. Message and key numbers are the
// ones the program's window procedures switch on, so they pass through unchanged.
#pragma once

#include <cstdint>

namespace plat {

// Opaque window handle; never dereferenced, looked up in the window table.
struct HandleTag;
using Handle = HandleTag*;

using WParam = uintptr_t;
using LParam = intptr_t;
using Result = intptr_t;

using WindowProc = Result (*)(Handle window, uint32_t msg, WParam wparam, LParam lparam);
// Thread timers call this on the thread that made them.
using TimerProc = void (*)(Handle window, uint32_t msg, uintptr_t id, uint32_t tick);

struct Message {
    Handle window = nullptr;
    uint32_t msg = 0;
    WParam wparam = 0;
    LParam lparam = 0;
    uint32_t time = 0;
};

enum : uint32_t {
    MsgNull = 0x0000,
    MsgCreate = 0x0001,
    MsgDestroy = 0x0002,
    MsgActivate = 0x0006,
    MsgSetFocus = 0x0007,
    MsgKillFocus = 0x0008,
    MsgSetText = 0x000C,
    MsgGetText = 0x000D,
    MsgGetTextLength = 0x000E,
    MsgPaint = 0x000F,
    MsgClose = 0x0010,
    MsgQuit = 0x0012,
    MsgEraseBackground = 0x0014,
    MsgSettingChange = 0x001A,
    MsgKeyDown = 0x0100,
    MsgKeyUp = 0x0101,
    MsgChar = 0x0102,
    MsgCommand = 0x0111,
    MsgTimer = 0x0113,
    MsgMouseMove = 0x0200,
    MsgLButtonDown = 0x0201,
    MsgLButtonUp = 0x0202,
    MsgLimitText = 0x00C5,  // edit box: maximum length in characters, 0 = default
    MsgUser = 0x0400,
};

// Edit-box notifications, in the high word of the command's wparam.
enum : uint16_t { NotifySetFocus = 0x0100, NotifyKillFocus = 0x0200 };

// Virtual keys the phone has, plus Backspace for edit boxes.
enum : uint32_t {
    KeyBack = 0x08,
    KeyReturn = 0x0D,
    KeyLeft = 0x25,
    KeyUp = 0x26,
    KeyRight = 0x27,
    KeyDown = 0x28,
    KeyF1 = 0x70,
    KeyF2 = 0x71,
};

// Window styles the layer understands.
enum : uint32_t {
    StyleChild = 0x40000000,
    StyleVisible = 0x10000000,
    StyleNumber = 0x2000,  // edit box accepts digits only
};

// Peek flags.
enum : uint32_t { PeekNoRemove = 0, PeekRemove = 1 };

inline LParam MakeLParam(int x, int y)
{
    return static_cast<LParam>((static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16) | static_cast<uint16_t>(x));
}
inline int LowSigned(LParam l) { return static_cast<int16_t>(static_cast<uint32_t>(l) & 0xFFFF); }
inline int HighSigned(LParam l) { return static_cast<int16_t>((static_cast<uint32_t>(l) >> 16) & 0xFFFF); }

}  // namespace plat
