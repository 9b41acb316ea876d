// One entry of a cached book-list reply (list kind 5): while such a list is loaded these are
// the items of the shared catalog list.
#pragma once

#include "DateStamp.h"

#include <cstdint>

class ReplyCursor;

struct BookListRecord {
    static constexpr uint32_t kRecordKind = 5;
    static constexpr uint32_t kTitleUnits = 30;

    uint32_t recordKind = kRecordKind;  // tells these apart from catalog records
    uint32_t id = 0;
    uint8_t value = 0;
    uint16_t value2 = 0;
    char16_t title[kTitleUnits] = {};
    DateStamp first;
    DateStamp second;

    // Reads one entry from a reply body; 0 when it runs past the end of the body. The
    // service client's reading, defined in its own BookListRecord.cpp.
    static int Read(ReplyCursor& c, BookListRecord* out);
};
