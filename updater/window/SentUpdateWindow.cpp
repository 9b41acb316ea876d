/*
 * Turns each UpdateWindow call into one synchronous message to the target window, packing its
 * arguments into the message's two parameters under the numbers of StatusMessage.
 */
#include "SentUpdateWindow.h"

#include "StatusMessages.h"
#include "platform/Windowing.h"

namespace renovix {

plat::Result SentUpdateWindow::Send(uint32_t msg, plat::WParam wparam, plat::LParam lparam)
{
    return plat::SendMessage(m_window, msg, wparam, lparam);
}

int SentUpdateWindow::ShowMessage(uint32_t style, const std::u16string& text)
{
    // The text goes by address, which stays valid because the send returns only after the window
    // has handled the message; the result is the button pressed.
    return static_cast<int>(Send(kMsgShowMessage, style, reinterpret_cast<plat::LParam>(&text)));
}

void SentUpdateWindow::BeginReplacing(uint32_t fileCount)
{
    Send(kMsgBeginReplacing, fileCount, 0);
}

void SentUpdateWindow::ShowFile(uint32_t index, const std::u16string& path)
{
    Send(kMsgShowFile, index, reinterpret_cast<plat::LParam>(&path));
}

void SentUpdateWindow::Complete()
{
    Send(kMsgComplete, 0, 0);
}

void SentUpdateWindow::BeginRestoring()
{
    Send(kMsgBeginRestoring, 0, 0);
}

void SentUpdateWindow::BeginCleanup()
{
    Send(kMsgBeginCleanup, 0, 0);
}

void SentUpdateWindow::ShowProgress(uint64_t total, uint64_t done)
{
    Send(kMsgShowProgress, static_cast<plat::WParam>(total), static_cast<plat::LParam>(done));
}

}  // namespace renovix
