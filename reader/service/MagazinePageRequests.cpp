#include "MagazinePageRequests.h"

#include "KVCommTransaction.h"

uint16_t ReadingPageOfIndex(uint16_t pageIndex)
{
    // An index beyond any page stays beyond the count instead of wrapping to "none".
    return pageIndex == UINT16_MAX ? UINT16_MAX : uint16_t(pageIndex + 1u);
}

void SetWantedReadingPage(uint16_t pageIndex)
{
    KVCommTransaction::Instance().SetReadingPage(ReadingPageOfIndex(pageIndex));
}
