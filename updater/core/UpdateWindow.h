// What the worker tells the status window. The window layer delivers each call to the
// window's thread and returns only when the window has handled it, so the worker waits
// while the window paints or shows a message box.
#pragma once

#include <cstdint>
#include <string>

namespace renovix {

// Message-box styles and answers, numbered as the platform's message boxes number them.
enum MessageStyle : uint32_t {
    kStyleOk = 0x00,
    kStyleAbortRetryIgnore = 0x02,
    kIconError = 0x10,
    kIconQuestion = 0x20,
    kIconInformation = 0x40,
};

enum MessageAnswer : int {
    kAnswerNone = 0,
    kAnswerOk = 1,
    kAnswerCancel = 2,
    kAnswerAbort = 3,
    kAnswerRetry = 4,
    kAnswerIgnore = 5,
    kAnswerYes = 6,
    kAnswerNo = 7,
};

class UpdateWindow {
public:
    virtual ~UpdateWindow() = default;
    // 2024: a message box with no caption; answers the button pressed.
    virtual int ShowMessage(uint32_t style, const std::u16string& text) = 0;
    // 2025: replacing starts (phase 1).
    virtual void BeginReplacing(uint32_t fileCount) = 0;
    // 2026: the file being replaced.
    virtual void ShowFile(uint32_t index, const std::u16string& path) = 0;
    // 2027: all done; the window ends its loop.
    virtual void Complete() = 0;
    // 2028: restoring (phase 3), sent once at the start and after each restored file.
    virtual void BeginRestoring() = 0;
    // 2029: removing the backups (phase 4).
    virtual void BeginCleanup() = 0;
    // 2030: progress of the current phase.
    virtual void ShowProgress(uint64_t total, uint64_t done) = 0;
};

}  // namespace renovix
