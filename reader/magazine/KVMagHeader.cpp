/*
 * Read fills the header from the file's start: it checks for either magic tag, copies up to 56
 * bytes into a buffer preset with defaults, decodes the fields in order with a memory reader, and
 * then picks where the page table starts. ReadText and LocateActionBlock use the offsets Read
 * stored, so Read must succeed first. Each of them checks that the file holds the bytes before
 * reading them.
 */
#include "KVMagHeader.h"

#include "CVOString.h"
#include "KVFileReader.h"
#include "KVMagFormat.h"
#include "KVMemReader.h"
#include "KVTextRef.h"

#include <cstring>

using namespace KVMagFormat;

int KVMagHeader::Read(KVFileReader& source)
{
    *this = KVMagHeader{};
    if (!source.Seek(0, KVFile::kSeekBegin) || source.ReadDword(&magic) != 4 || (magic != kMagic && magic != kMagicAlt))
        return 0;

    // Missing bytes read as the empty values: zero, and -1 for the first-catalog index.
    uint8_t bytes[kHeaderSize] = {};
    // Byte 26 is the first-catalog byte, after the page count at 20 and a u32 at 22; presetting it
    // makes a file too short to reach it read as -1.
    bytes[26] = 0xFF;
    const uint64_t size = source.GetSize();
    // A file shorter than the header copies only its own bytes; the rest keep their presets.
    source.ReadAt(0, bytes, uint32_t(size < kHeaderSize ? size : kHeaderSize));

    KVMemReader r(bytes, kHeaderSize);
    r.Seek(kOffMagazineId, KVMemReader::kFromStart);
    r.ReadDword(&magazineId);
    for (uint32_t& offset : textOffsets)
        r.ReadDword(&offset);
    r.ReadWord(&pageCount);
    r.ReadDword(&value22);
    uint8_t catalog = 0;
    r.ReadByte(&catalog);
    firstCatalog = int8_t(catalog);
    r.ReadByte(&value27);
    r.ReadWord(&designWidth);
    r.ReadWord(&designHeight);
    r.ReadBytes(reserved, kReservedSize);
    r.ReadDword(&actionOffset);

    // Files this system writes keep a small value (or 0xFFFFFFFF) at 52 and their table at
    // 56; in older files the first table entry's record offset stands there instead.
    uint32_t optional = 0;
    if (size >= kHeaderSize) {
        r.ReadDword(&optional);
        // A value of 3 or 0xFFFFFFFF puts the table at 56; a value of 1200 puts it at 52. A file
        // shorter than 56 bytes keeps the default tableOffset.
        tableOffset = (optional <= 10 || optional == 0xFFFFFFFF) ? kTableOffset : kTableOffsetShort;
    }
    return 1;
}

void KVMagHeader::ReadText(KVFileReader& source, int index, CVOString* out) const
{
    out->Assign(u"");
    // Only indices 0 to 2 have text offsets; any other index leaves the output empty.
    if (index < 0 || index > 2)
        return;
    const uint64_t offset = textOffsets[index];
    uint16_t units = 0;
    // Holds confirms that 2 * units bytes follow the count before any buffer is allocated.
    if (!source.Seek(int64_t(offset), KVFile::kSeekBegin) || source.ReadWord(&units) != 2 ||
        !source.Holds(offset + 2, uint64_t(units) * 2))
        return;
    // Both buffers are sized from the count, with one spare for the terminator.
    uint8_t* raw = new uint8_t[size_t(units) * 2 + 1];
    char16_t* text = new char16_t[size_t(units) + 1];
    // If the read fails, out keeps the empty text assigned above.
    if (source.ReadAt(offset + 2, raw, uint32_t(units) * 2)) {
        KVTextRef::Decode(raw, units, text);
        text[units] = 0;
        out->Assign(text);
    }
    delete[] text;
    delete[] raw;
}

int KVMagHeader::LocateActionBlock(KVFileReader& source, uint64_t* listOffset, uint32_t* listLength) const
{
    uint32_t tag = 0, length = 0;
    // An offset of 0 means there is no block; otherwise the tag must match and a nonzero length
    // must fit inside the file after the 8-byte tag and length.
    if (actionOffset == 0 || !source.Seek(int64_t(actionOffset), KVFile::kSeekBegin) || source.ReadDword(&tag) != 4 ||
        tag != kTagActionBlock || source.ReadDword(&length) != 4 || length == 0 ||
        !source.Holds(uint64_t(actionOffset) + 8, length))
        return 0;
    *listOffset = uint64_t(actionOffset) + 8;
    *listLength = length;
    return 1;
}
