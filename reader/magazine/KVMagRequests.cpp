/*
 * Keeps three function pointers that the client sets at start. Each is held in an atomic, so
 * setting and calling may happen on different threads. Each forwarding call loads the pointer once
 * into a local, so the null check and the call use the same value. A hook that is unset makes the
 * call do nothing.
 */
#include "KVMagRequests.h"

#include <atomic>

namespace {
std::atomic<KVMagRequests::PageRequester> g_pages{nullptr};
std::atomic<KVMagRequests::ReadingPageSetter> g_readingPage{nullptr};
std::atomic<KVMagRequests::ReadingCanceller> g_canceller{nullptr};
}  // namespace

void KVMagRequests::SetPageRequester(PageRequester requester)
{
    g_pages = requester;
}

void KVMagRequests::SetReadingPageSetter(ReadingPageSetter setter)
{
    g_readingPage = setter;
}

void KVMagRequests::SetReadingCanceller(ReadingCanceller canceller)
{
    g_canceller = canceller;
}

bool KVMagRequests::HasReadingCanceller()
{
    return g_canceller.load() != nullptr;
}

void KVMagRequests::RequestPages(uint32_t magazineId, const uint32_t* pageIds, uint32_t count)
{
    if (PageRequester requester = g_pages.load())
        requester(magazineId, pageIds, count);
}

void KVMagRequests::SetReadingPage(uint16_t pageIndex)
{
    if (ReadingPageSetter setter = g_readingPage.load())
        setter(pageIndex);
}

void KVMagRequests::CancelReadingDownload()
{
    if (ReadingCanceller canceller = g_canceller.load())
        canceller();
}

