// One category of a cached category reply (list kind 4): an item of the shared category
// list, with the first sub-items kept.
#pragma once

#include <cstdint>

class ReplyCursor;

struct CategoryItem {
    uint16_t id = 0;
    char16_t name[32] = {};
};

struct CategoryRecord {
    static constexpr uint32_t kNameUnits = 32;
    static constexpr uint32_t kKeptItems = 32;

    uint8_t value = 0;
    char16_t name[kNameUnits] = {};
    uint8_t itemCount = 0;  // kept sub-items, at most kKeptItems
    CategoryItem items[kKeptItems];

    // Reads one category from a reply body; 0 when it runs past the end of the body. The
    // service client's reading, defined in its own CategoryRecord.cpp.
    static int Read(ReplyCursor& c, CategoryRecord* out);
};
