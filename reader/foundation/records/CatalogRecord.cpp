/*
 * Looks up kept issues and tells title records apart from other catalog-list items.
 */
#include "CatalogRecord.h"

const CatalogIssue* CatalogRecord::FindIssue(uint32_t magazineId) const
{
    // issueCount may exceed the two kept slots, so only the stored slots are searched.
    const uint32_t kept = issueCount < kKeptIssues ? issueCount : kKeptIssues;
    for (uint32_t i = 0; i < kept; ++i)
        if (issues[i].magazineId == magazineId)
            return &issues[i];
    return nullptr;
}

CatalogRecord* CatalogRecord::From(void* item)
{
    CatalogRecord* r = static_cast<CatalogRecord*>(item);
    return r && r->recordKind == kRecordKind ? r : nullptr;
}
