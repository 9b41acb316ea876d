#include "CatalogRecord.h"

#include "ReplyCursor.h"

namespace {
constexpr uint32_t kServerEntrySize = 8;

void ReadIssue(ReplyCursor& c, CatalogIssue* out)
{
    out->screenClass = c.Byte();
    out->magazineId = c.Dword();
    out->value = c.Word();
    const uint8_t servers = c.Byte();
    out->serverCount = servers < CatalogIssue::kMaxServers ? servers : CatalogIssue::kMaxServers;
    for (uint32_t k = 0; k < out->serverCount; ++k) {
        out->servers[k].address = c.Dword();
        out->servers[k].word = c.Dword();
    }
    // Entries beyond the kept ones are stepped over so the next issue reads in place.
    c.Skip(uint32_t(servers - out->serverCount) * kServerEntrySize);
}
}  // namespace

int CatalogRecord::Read(ReplyCursor& c, CatalogRecord* out)
{
    *out = CatalogRecord{};
    out->entryValue = c.Word();
    c.WStringCut(out->title, kTitleUnits);
    out->titleId = c.Dword();
    out->flag = c.Byte();
    c.WStringCut(out->second, kSecondUnits);
    c.WStringCut(out->third, kThirdUnits);
    out->issueCount = c.Byte();
    for (uint32_t i = 0; i < out->issueCount && c.Ok(); ++i) {
        CatalogIssue skipped;
        ReadIssue(c, i < kKeptIssues ? &out->issues[i] : &skipped);
    }
    return c.Ok();
}

const CatalogIssue* CatalogRecord::FindIssue(uint32_t magazineId) const
{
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
