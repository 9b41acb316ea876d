// The file header of a magazine: read once when a magazine is opened. The place of the page
// table is decided here and kept, so a later refresh reads the same bytes.
#pragma once

#include <cstdint>

class CVOString;
class KVFileReader;

struct KVMagHeader {
    uint32_t magic = 0;
    uint32_t magazineId = 0;
    uint32_t textOffsets[3] = {};
    uint16_t pageCount = 0;  // as stored; the page table keeps only the entries the file holds
    uint32_t value22 = 0;
    int8_t firstCatalog = -1;
    uint8_t value27 = 0;
    uint16_t designWidth = 0;
    uint16_t designHeight = 0;
    uint8_t reserved[16] = {};
    uint32_t actionOffset = 0;
    uint32_t tableOffset = 56;

    // 1 when the file starts with a magazine magic; fields the file does not hold yet (a new
    // file of 20 bytes) keep their empty values.
    int Read(KVFileReader& source);
    // Header text 0..2 into out; an offset that cannot be read, or a count that runs past the
    // end of the file, gives an empty text.
    void ReadText(KVFileReader& source, int index, CVOString* out) const;
    // Checks the magazine-level action block: 1 with the offset and length of its action list
    // when the tag is ACT-0 and a non-zero length lies inside the file.
    int LocateActionBlock(KVFileReader& source, uint64_t* listOffset, uint32_t* listLength) const;
};
