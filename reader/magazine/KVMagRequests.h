// Where an opened magazine and its viewer reach the service client, which links in on top of
// the magazine code and fills these in at start: asking for missing pages, telling the running
// reading download which page the viewer wants next and cancelling the reading download.
// Unset hooks do nothing. The viewer's own requests go the one way every screen's do
// (ServiceHooks::PostRequest).
#pragma once

#include <cstdint>

class KVMagRequests {
public:
    // Marks the pages wanted in the magazine's page state and queues the reading download.
    using PageRequester = void (*)(uint32_t magazineId, const uint32_t* pageIds, uint32_t count);
    using ReadingPageSetter = void (*)(uint16_t pageIndex);
    using ReadingCanceller = void (*)();

    static void SetPageRequester(PageRequester requester);
    static void SetReadingPageSetter(ReadingPageSetter setter);
    static void SetReadingCanceller(ReadingCanceller canceller);
    static bool HasReadingCanceller();

    static void RequestPages(uint32_t magazineId, const uint32_t* pageIds, uint32_t count);
    static void SetReadingPage(uint16_t pageIndex);
    static void CancelReadingDownload();
};
