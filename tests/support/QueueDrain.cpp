/*
 * Removes each waiting message from the calling thread's queue, dispatching paints and keeping the
 * codes of all others.
 */
#include "QueueDrain.h"

#include "platform/Windowing.h"

std::vector<uint32_t> DrainQueue(size_t limit, bool* overflow)
{
    std::vector<uint32_t> codes;
    plat::Message m;
    size_t taken = 0;
    if (overflow)
        *overflow = false;
    while (plat::PeekMessage(&m, nullptr, 0, 0, plat::PeekRemove)) {
        // The message that passes limit is already removed, but it is dropped unseen.
        if (++taken > limit) {
            if (overflow)
                *overflow = true;
            break;
        }
        if (m.msg == plat::MsgPaint)
            plat::DispatchMessage(m);
        else
            codes.push_back(m.msg);
    }
    return codes;
}
