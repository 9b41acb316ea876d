/*
 * Reads the cached system-message list as a channel-layout feed document and serves the items of
 * its first channel as rows. The file's path comes from the web cache for a fixed query and kind.
 * Reload drops the old document first, so a refused path leaves zero rows rather than stale ones.
 * A negative row or a missing document gives a null title or link.
 */
#include "SystemMessageList.h"

#include "FeedDocument.h"
#include "KVPath.h"
#include "KVWebCache.h"

namespace {

// The query of the list; its cache file is fixed by its kind.
constexpr char kListQuery[] = "MSGLIST";
constexpr int kListKind = 11;

}  // namespace

SystemMessageList::SystemMessageList() = default;

SystemMessageList::~SystemMessageList() = default;

int SystemMessageList::Reload()
{
    m_document.reset();
    KVPath path;
    if (!KVWebCache::CachePath(kListQuery, kListKind, 0, &path))
        return 0;
    m_document = std::make_unique<FeedDocument>(path.GetFullPath(), FeedDocument::kLayoutChannel);
    return GetCount();
}

int SystemMessageList::GetCount() const
{
    return m_document ? m_document->GetItemCount(0) : 0;
}

const char16_t* SystemMessageList::GetTitle(int row) const
{
    return m_document && row >= 0 ? m_document->GetItemTitle(0, uint32_t(row)) : nullptr;
}

const char16_t* SystemMessageList::GetLink(int row) const
{
    return m_document && row >= 0 ? m_document->GetItemLink(0, uint32_t(row)) : nullptr;
}
