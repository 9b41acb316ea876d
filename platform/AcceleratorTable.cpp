#include "AcceleratorTable.h"

#include "Windowing.h"

namespace plat {

bool AcceleratorTable::Translate(Handle window, const Message& msg) const
{
    if (!window || msg.msg != MsgKeyDown)
        return false;
    for (const Entry& e : m_entries)
        if (e.virtualKey == msg.wparam) {
            // High word 1 marks a command that came from an accelerator.
            SendMessage(window, MsgCommand, (WParam(1) << 16) | e.command, 0);
            return true;
        }
    return false;
}

}  // namespace plat
