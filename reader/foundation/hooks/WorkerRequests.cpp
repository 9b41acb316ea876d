/*
 * Implements the base worker. Most requests take nothing and answer 0, and IsIdle answers 1. The
 * download-record methods work on the shared download list directly, under its lock. IsStalled and
 * CopyDownloadRecord both go through EditDownloadRecord, which hands the first record with the
 * magazine id to a callback.
 */
#include "WorkerRequests.h"

#include "EventCodes.h"
#include "LastError.h"
#include "LoadListRecord.h"
#include "SharedLists.h"

uint32_t WorkerRequests::StallError(int reason)
{
    // The two service reasons map to notification error codes and the two storage reasons map to
    // last-error codes; kNotStalled and any unknown reason give 0.
    switch (reason) {
    case kStalledIncomplete: return notify::kErrorServiceIncomplete;
    case kStalledUndeliverable: return notify::kErrorServiceUndeliverable;
    case kStalledStorageFull: return kErrorStorageFull;
    case kStalledStorageLocked: return kErrorStorageLocked;
    default: return 0;
    }
}

int WorkerRequests::PostRequest(uint32_t, uint32_t, uint32_t, uint32_t)
{
    return 0;
}

int WorkerRequests::PostTextRequest(uint32_t, const char*, uint32_t, uint32_t)
{
    return 0;
}

int WorkerRequests::HasLocalData(uint32_t, uint32_t, uint32_t)
{
    return 0;
}

void WorkerRequests::CancelReadingDownload() {}

int WorkerRequests::RequestAccountUpdate(const char*, const char*, const char16_t*)
{
    return 0;
}

int WorkerRequests::RequestRecommend(const char16_t*, uint32_t, const char*)
{
    return 0;
}

void WorkerRequests::AddToDownloadList(uint32_t, int) {}

void WorkerRequests::PauseDownload(uint32_t) {}

void WorkerRequests::DeleteMagazine(uint32_t) {}

void WorkerRequests::SetAutoDownload(uint32_t, int) {}

int WorkerRequests::IsStalled(uint32_t magazineId)
{
    LoadListRecord r;
    // A listed record that is not complete gives its stop reason; for example, stopReason 3 gives
    // kStalledStorageFull. An unlisted or completed magazine gives kNotStalled.
    return CopyDownloadRecord(magazineId, &r) && !r.complete ? int(r.stopReason) : int(kNotStalled);
}

void WorkerRequests::RequestPages(uint32_t, const uint32_t*, uint32_t) {}

void WorkerRequests::SetReadingPage(uint16_t) {}

void WorkerRequests::RequestLogin(int, uint32_t, const char*, const uint8_t*) {}

void WorkerRequests::OnClockTick() {}

int WorkerRequests::HasListedId(uint32_t)
{
    return 0;
}

int WorkerRequests::IsIdle()
{
    // Nothing is ever queued in the base, so it always reports idle.
    return 1;
}

// The base ignores the save flag: no edit is written anywhere.
int WorkerRequests::EditDownloadRecord(uint32_t magazineId, RecordEdit edit, void* context, int)
{
    LockedPtrList* list = SharedLists::Instance().GetList(SharedLists::kListDownloads);
    if (!list)
        return 0;
    // Hold keeps the list locked until return, so the edit runs while the lock is held.
    LockedPtrList::Hold hold(*list);
    for (uint32_t i = 0; i < list->GetCount(); ++i) {
        auto* record = static_cast<LoadListRecord*>(list->GetAt(i));
        // Null slots are skipped and the first matching id wins; a later duplicate is never
        // reached.
        if (record && record->magazineId == magazineId)
            return edit(record, context);
    }
    return 0;
}

namespace {
int CopyRecord(LoadListRecord* record, void* out)
{
    *static_cast<LoadListRecord*>(out) = *record;
    return 1;
}
}  // namespace

int WorkerRequests::CopyDownloadRecord(uint32_t magazineId, LoadListRecord* out)
{
    // Passes save as 0, so a copy never saves the list.
    return EditDownloadRecord(magazineId, CopyRecord, out, 0);
}

void WorkerRequests::ReadDownloadList(RecordVisit visit, void* context)
{
    LockedPtrList* list = SharedLists::Instance().GetList(SharedLists::kListDownloads);
    if (!list)
        return;
    // Each visit runs under the lock; a visit answering 0 ends the reading at once.
    LockedPtrList::Hold hold(*list);
    for (uint32_t i = 0; i < list->GetCount(); ++i) {
        const auto* record = static_cast<const LoadListRecord*>(list->GetAt(i));
        if (record && !visit(*record, context))
            return;
    }
}

// The base never reorders the list.
int WorkerRequests::MoveDownloadUp(uint32_t)
{
    return 0;
}

int WorkerRequests::MoveDownloadDown(uint32_t)
{
    return 0;
}

// The base finds no file and leaves path untouched.
int WorkerRequests::FindMagazineFile(uint32_t, char16_t*)
{
    return 0;
}
