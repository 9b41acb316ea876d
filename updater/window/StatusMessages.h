// Numbers of the messages between the worker and the status window, its timer and
// its commands.
#pragma once

#include <cstdint>

namespace renovix {

enum StatusMessage : uint32_t {
    kMsgShowMessage = 2024,     // style, text -> the pressed button
    kMsgBeginReplacing = 2025,  // file count
    kMsgShowFile = 2026,        // index, path
    kMsgComplete = 2027,
    kMsgBeginRestoring = 2028,
    kMsgBeginCleanup = 2029,
    kMsgShowProgress = 2030,    // total, done
};

enum StatusCommand : uint16_t {
    kCmdClose = 40000,    // Pocket PC: asks the window to close
    kCmdDestroy = 40001,  // Smartphone: destroys the window
    kCmdAbout = 40002,    // Pocket PC: the About box
};

constexpr uintptr_t kDotsTimer = 1000;
constexpr uint32_t kDotsPeriodMs = 500;
// How long the window waits for the worker after the completion message.
constexpr uint32_t kWorkerWaitMs = 2000;

}  // namespace renovix
