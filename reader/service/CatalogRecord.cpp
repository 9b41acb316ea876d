/*
 * Decodes catalog titles from a reply cursor, keeping only the first issues and servers while
 * still consuming every byte so later records stay aligned.
 */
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
    // Issues past kKeptIssues are decoded into a scratch record to advance the cursor; the loop
    // stops as soon as the cursor reports a failure.
    for (uint32_t i = 0; i < out->issueCount && c.Ok(); ++i) {
        CatalogIssue skipped;
        ReadIssue(c, i < kKeptIssues ? &out->issues[i] : &skipped);
    }
    return c.Ok();
}
