/*
 * Builds the shared lists lazily on the first Instance call and keeps them in a function-local
 * holder, which ResetForTests can empty.
 */
#include "SharedLists.h"

namespace {

std::unique_ptr<SharedLists>& Holder()
{
    static std::unique_ptr<SharedLists> holder;
    return holder;
}

}  // namespace

SharedLists& SharedLists::Instance()
{
    std::unique_ptr<SharedLists>& holder = Holder();
    if (!holder)
        holder.reset(new SharedLists());
    return *holder;
}

void SharedLists::ResetForTests()
{
    Holder().reset();
}

SharedLists::SharedLists()
{
    for (auto& list : m_lists)
        list = std::make_unique<LockedPtrList>();
}

LockedPtrList* SharedLists::GetList(int index)
{
    // Index 1 maps to array slot 0, so the enum values 1 to 4 cover all four slots.
    return index >= kListCatalog && index <= kListDownloads ? m_lists[index - 1].get() : nullptr;
}
