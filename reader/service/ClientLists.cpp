/*
 * Gives each list number a list: the one handed in by Attach if present, otherwise a built-in
 * static list.
 */
#include "ClientLists.h"

namespace {
constexpr int kListCount = 4;

LockedPtrList* BuiltIn(int index)
{
    // Function-local statics are created on first use, so the built-in lists exist before any
    // caller reaches them.
    static LockedPtrList lists[kListCount];
    return &lists[index];
}

LockedPtrList* g_attached[kListCount] = {};

int IndexOf(int which)
{
    // Numbers 1 to 4 map to slots 0 to 3; any other number falls to slot 0, the catalog.
    return which >= ClientLists::kCatalog && which <= ClientLists::kDownloads ? which - 1 : 0;
}
}  // namespace

LockedPtrList& ClientLists::Get(int which)
{
    const int i = IndexOf(which);
    return g_attached[i] ? *g_attached[i] : *BuiltIn(i);
}

void ClientLists::Attach(LockedPtrList* catalog, LockedPtrList* prices, LockedPtrList* categories,
                         LockedPtrList* downloads)
{
    LockedPtrList* given[kListCount] = {catalog, prices, categories, downloads};
    for (int i = 0; i < kListCount; ++i)
        g_attached[i] = given[i];
}

void ClientLists::ResetForTests()
{
    for (int i = 0; i < kListCount; ++i) {
        g_attached[i] = nullptr;
        BuiltIn(i)->RemoveAll();
    }
}
