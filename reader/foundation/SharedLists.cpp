#include "SharedLists.h"

namespace {

std::unique_ptr<SharedLists>& Holder()
{
    // Not destroyed at exit: the worker thread may still fill the lists then. Tests drop
    // the lists (and their records) with ResetForTests.
    static auto* holder = new std::unique_ptr<SharedLists>();
    return *holder;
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

SharedLists::~SharedLists()
{
    for (auto& list : m_lists)
        list->RemoveAll();
}

LockedPtrList* SharedLists::GetList(int index)
{
    return index >= kListCatalog && index <= kListDownloads ? m_lists[index - 1].get() : nullptr;
}
