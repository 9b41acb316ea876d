// One title of a magazine list as the list screens and the download list use it, built
// from a cached list body; only the first two issues are kept.
#pragma once

#include <cstdint>
#include <vector>

struct CatalogIssue {
    static constexpr uint32_t kMaxServers = 3;
    uint8_t screenClass = 0;
    uint32_t magazineId = 0;
    uint16_t value = 0;
    uint8_t serverCount = 0;
    uint32_t serverAddress[kMaxServers] = {};  // IPv4, network order
    uint32_t serverWord[kMaxServers] = {};
};

struct CatalogRecord {
    static constexpr uint32_t kTitleUnits = 33;
    static constexpr uint32_t kSecondUnits = 32;
    static constexpr uint32_t kThirdUnits = 150;
    static constexpr uint32_t kKeptIssues = 2;

    uint16_t entryValue = 0;
    char16_t title[kTitleUnits] = {};
    uint32_t titleId = 0;
    uint8_t flag = 0;
    char16_t second[kSecondUnits] = {};
    char16_t third[kThirdUnits] = {};
    uint8_t issueCount = 0;
    CatalogIssue issues[kKeptIssues];

    // The kept issue of that magazine id; NULL when neither is.
    const CatalogIssue* FindIssue(uint32_t magazineId) const;
};

// Reads count list entries (the layout of a magazine list reply after its count byte)
// into records; 0 when the body ends early or a text does not fit its field.
int ParseListEntries(const uint8_t* data, uint32_t size, uint32_t count, std::vector<CatalogRecord>* out);
