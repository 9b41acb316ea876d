// One title of a magazine list, rebuilt from a cached list body (replies 0x8102 and 0x8112):
// an item of the shared catalog list. Only the first two issues are kept.
#pragma once

#include <cstdint>

class ReplyCursor;

struct CatalogServer {
    uint32_t address = 0;  // IPv4, network order
    uint32_t word = 0;
};

struct CatalogIssue {
    static constexpr uint32_t kMaxServers = 3;
    uint8_t screenClass = 0;
    uint32_t magazineId = 0;
    uint16_t value = 0;
    uint8_t serverCount = 0;  // kept entries, at most kMaxServers
    CatalogServer servers[kMaxServers];
};

struct CatalogRecord {
    // Every record of the catalog list starts with its kind, so a reader of the list knows
    // whether it holds titles or book-list entries.
    static constexpr uint32_t kRecordKind = 1;
    static constexpr uint32_t kTitleUnits = 33;
    static constexpr uint32_t kSecondUnits = 32;
    static constexpr uint32_t kThirdUnits = 150;
    static constexpr uint32_t kKeptIssues = 2;

    uint32_t recordKind = kRecordKind;
    uint16_t entryValue = 0;
    char16_t title[kTitleUnits] = {};
    uint32_t titleId = 0;
    uint8_t flag = 0;
    char16_t second[kSecondUnits] = {};
    char16_t third[kThirdUnits] = {};
    uint8_t issueCount = 0;  // as listed; at most kKeptIssues are kept
    CatalogIssue issues[kKeptIssues];

    // Reads one list entry from a reply body; 0 when it runs past the end of the body. The
    // service client's reading, defined in its own CatalogRecord.cpp.
    static int Read(ReplyCursor& c, CatalogRecord* out);
    // The kept issue with that magazine id, or NULL.
    const CatalogIssue* FindIssue(uint32_t magazineId) const;
    // The record behind a catalog-list item, or NULL when the item is of another kind.
    static CatalogRecord* From(void* item);
};
