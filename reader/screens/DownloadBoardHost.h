// What the download board asks of the screen manager that owns it: the handler that takes
// the routed messages while a switch message is posted, and the shared busy indicator.
#pragma once

#include <cstdint>

class SysMSGInterface;

class DownloadBoardHost {
public:
    virtual ~DownloadBoardHost() = default;
    // Registered with the event router before a screen-switch message is posted.
    virtual SysMSGInterface* GetSwitchHandler() = 0;
    virtual void StartBusy(const char16_t* text) = 0;
    virtual void StepBusy() = 0;
    virtual void StopBusy() = 0;
    // The message row the manager kept from the last message opened (selected again when
    // the message page is shown).
    virtual int GetStoredMessageRow() { return 0; }
};
