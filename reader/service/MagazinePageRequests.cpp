#include "MagazinePageRequests.h"

#include "AppController.h"
#include "EventCodes.h"
#include "KVCommTransaction.h"
#include "KVDownloadList.h"
#include "LoadListRecord.h"

#include <algorithm>
#include <mutex>

namespace {
constexpr uint32_t kReadingPriority = 2;

int MarkEntries(PageStateRecord* record, const uint32_t* keys, uint32_t count)
{
    int changed = 0;
    for (PageStateEntry& e : record->entries) {
        if (!e.wanted && std::find(keys, keys + count, e.key) != keys + count) {
            e.wanted = 1;
            changed = 1;
        }
    }
    return changed;
}

void MarkIncomplete(uint32_t magazineId)
{
    {
        std::lock_guard<std::recursive_mutex> lock(KVDownloadList::Lock());
        LoadListRecord* record = KVDownloadList::FindRecord(magazineId);
        if (!record)
            return;
        record->complete = 0;
    }
    KVDownloadList::Save();
}
}  // namespace

void MarkPagesWanted(uint32_t magazineId, const uint32_t* keys, uint32_t count)
{
    AppController& app = AppController::Instance();
    PageStateRecord* cached = app.GetCachedPageState();
    const int useCache = cached && cached->magazineId == magazineId;
    PageStateRecord holder;
    PageStateRecord* record = useCache ? cached : &holder;
    if (!useCache)
        app.LoadPageState(magazineId, &holder, 1);
    if (keys && MarkEntries(record, keys, count)) {
        MarkIncomplete(magazineId);
        app.SavePageState(magazineId, record, useCache ? 1 : 0);
    }
    LoadListRecord listed;
    if (KVDownloadList::CopyRecord(magazineId, &listed))
        KVCommTransaction::Instance().PostRequest(request::kReadingDownload, magazineId, listed.titleId,
                                                  kReadingPriority);
}

uint16_t ReadingPageOfIndex(uint16_t pageIndex)
{
    // An index beyond any page stays beyond the count instead of wrapping to "none".
    return pageIndex == UINT16_MAX ? UINT16_MAX : uint16_t(pageIndex + 1u);
}

void SetWantedReadingPage(uint16_t pageIndex)
{
    KVCommTransaction::Instance().SetReadingPage(ReadingPageOfIndex(pageIndex));
}
