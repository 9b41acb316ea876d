/*
 * Answers every message box without showing it: Abort for abort-retry-ignore button sets,
 * otherwise OK.
 */
#include "UpdaterHost.h"

#include "UpdateWindow.h"

namespace renovix {

int StandInHost::ShowMessageBox(WindowHandle, uint32_t style, const std::u16string&, const std::u16string&)
{
    return (style & 0x0F) == kStyleAbortRetryIgnore ? kAnswerAbort : kAnswerOk;
}

}  // namespace renovix
