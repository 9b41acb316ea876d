// Saving and loading a list of fixed-size records ("LoadList.dat", "PriceList.dat"): the list
// helpers of the transactions call these with the path and the record kind.
#pragma once

#include "LockedPtrList.h"

#include <cstdint>

class ClientRecordFile {
public:
    enum Kind { kLoadList = 1, kPriceList = 2 };

    static uint32_t RecordSize(int kind);
    // Creates the file anew and writes every record; 1 when all were written.
    static int Save(const char16_t* path, LockedPtrList& list, int kind);
    // A missing file empties the list; an empty file or one whose size is not a multiple of
    // the record size leaves the list as it is; otherwise the list is refilled. Answers 1
    // when the list was refilled.
    static int Load(const char16_t* path, LockedPtrList& list, int kind);
    // The same from bytes already read (what Load does after reading the file).
    static int LoadFromBytes(const uint8_t* data, uint32_t size, LockedPtrList& list, int kind);
    // 1 when a record of a list of that kind starts with the magazine id (both kinds do);
    // 0 for any other kind.
    static int ListContainsId(LockedPtrList& list, uint32_t id, int kind);
};
