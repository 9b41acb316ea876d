#include "CatalogRecord.h"

#include "ReplyCursor.h"

namespace {

// A text longer than its field is cut to fit, terminator kept.
void ReadText(ReplyCursor& c, char16_t* out, uint32_t capacity)
{
    const uint16_t units = c.Word();
    for (uint32_t i = 0; i < units; ++i) {
        const uint16_t unit = c.Word();
        if (i + 1 < capacity)
            out[i] = char16_t(unit);
    }
    out[units < capacity ? units : capacity - 1] = 0;
}

void ReadIssue(ReplyCursor& c, CatalogIssue* issue)
{
    issue->screenClass = c.Byte();
    issue->magazineId = c.Dword();
    issue->value = c.Word();
    const uint8_t servers = c.Byte();
    for (uint32_t s = 0; s < servers && c.Ok(); ++s) {
        const uint32_t address = c.Dword();
        const uint32_t word = c.Dword();
        if (s < CatalogIssue::kMaxServers) {
            issue->serverAddress[s] = address;
            issue->serverWord[s] = word;
        }
    }
    issue->serverCount = servers < CatalogIssue::kMaxServers ? servers : CatalogIssue::kMaxServers;
}

}  // namespace

const CatalogIssue* CatalogRecord::FindIssue(uint32_t magazineId) const
{
    for (uint32_t i = 0; i < kKeptIssues && i < issueCount; ++i)
        if (issues[i].magazineId == magazineId)
            return &issues[i];
    return nullptr;
}

int ParseListEntries(const uint8_t* data, uint32_t size, uint32_t count, std::vector<CatalogRecord>* out)
{
    out->clear();
    ReplyCursor c(data, size);
    for (uint32_t i = 0; i < count && c.Ok(); ++i) {
        CatalogRecord r;
        r.entryValue = c.Word();
        ReadText(c, r.title, CatalogRecord::kTitleUnits);
        r.titleId = c.Dword();
        r.flag = c.Byte();
        ReadText(c, r.second, CatalogRecord::kSecondUnits);
        ReadText(c, r.third, CatalogRecord::kThirdUnits);
        r.issueCount = c.Byte();
        for (uint32_t k = 0; k < r.issueCount && c.Ok(); ++k) {
            CatalogIssue skipped;
            ReadIssue(c, k < CatalogRecord::kKeptIssues ? &r.issues[k] : &skipped);
        }
        if (c.Ok())
            out->push_back(r);
    }
    return c.Ok();
}
