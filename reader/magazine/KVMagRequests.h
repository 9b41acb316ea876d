// Where an opened magazine reaches the service client, which links in on top of the magazine
// code and fills these in at start: asking for missing pages, and telling the running reading
// download which page the viewer wants next. Unset hooks do nothing.
#pragma once

#include <cstdint>

class KVMagRequests {
public:
    // Marks the pages wanted in the magazine's page state and queues the reading download.
    using PageRequester = void (*)(uint32_t magazineId, const uint32_t* pageIds, uint32_t count);
    using ReadingPageSetter = void (*)(uint16_t pageIndex);

    static void SetPageRequester(PageRequester requester);
    static void SetReadingPageSetter(ReadingPageSetter setter);

    static void RequestPages(uint32_t magazineId, const uint32_t* pageIds, uint32_t count);
    static void SetReadingPage(uint16_t pageIndex);
};
