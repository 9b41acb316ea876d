// Finding and reading one page record of the file: the checks that decide whether a record is
// usable before any of it is taken into memory.
#pragma once

#include <cstdint>

class KVFileReader;

struct KVPageRecord {
    uint64_t offset = 0;
    uint32_t tag = 0;
    uint32_t size = 0;  // the whole record: its length field + 8
    uint8_t type = 0;

    // 1 when a "PAGE" or "CONT" record with a non-zero length starts at offset and lies
    // wholly inside the file.
    int Locate(KVFileReader& source, uint64_t recordOffset);
    // Reads the located record into buffer (at least size bytes).
    int Load(KVFileReader& source, uint8_t* buffer, uint32_t capacity) const;
};
