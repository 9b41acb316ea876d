// Fixed values of the magazine file (".hmag"): tags, header places and the limits of the
// reader's page model. Reader and writer share them so both agree on one layout.
#pragma once

#include <cstdint>

namespace KVMagFormat {

constexpr uint32_t MakeTag(char a, char b, char c, char d)
{
    return uint32_t(uint8_t(a)) | uint32_t(uint8_t(b)) << 8 | uint32_t(uint8_t(c)) << 16 |
           uint32_t(uint8_t(d)) << 24;
}

constexpr uint32_t kMagic = MakeTag('K', 'V', 'A', 'G');
constexpr uint32_t kMagicAlt = MakeTag('j', 'm', 'a', 'g');

constexpr uint32_t kTagPage = MakeTag('P', 'A', 'G', 'E');
constexpr uint32_t kTagCatalog = MakeTag('C', 'O', 'N', 'T');
constexpr uint32_t kTagBackground = MakeTag('B', 'L', 'A', 'C');
constexpr uint32_t kTagStyle = MakeTag('C', 'T', 'Y', 'P');
constexpr uint32_t kTagColumns = MakeTag('C', 'O', 'L', 'M');
constexpr uint32_t kTagItemIndex = MakeTag('C', 'I', 'N', 'X');
constexpr uint32_t kTagText = MakeTag('T', 'E', 'X', 'T');
constexpr uint32_t kTagDescription = MakeTag('D', 'E', 'S', 'C');
constexpr uint32_t kTagAreaIndex = MakeTag('A', 'R', 'I', 'N');
constexpr uint32_t kTagGoods = MakeTag('G', 'O', 'D', 'S');
constexpr uint32_t kTagAdGoods = MakeTag('A', 'D', 'G', 'D');
constexpr uint32_t kTagActionBlock = MakeTag('A', 'C', 'T', '\0');
constexpr uint32_t kTagAction = MakeTag('A', 'C', 'T', 'I');
constexpr uint32_t kTagRuns = MakeTag('R', 'T', 'F', '\0');

// File header.
constexpr uint32_t kOffMagazineId = 4;
constexpr uint32_t kOffTextOffsets = 8;
constexpr uint32_t kOffPageCount = 20;
constexpr uint32_t kOffReserved16 = 32;
constexpr uint32_t kOffActionBlock = 48;
constexpr uint32_t kOffOptional = 52;
constexpr uint32_t kHeaderSize = 56;
constexpr uint32_t kNewFileSize = 20;  // magic and 16 bytes 0xFF
constexpr uint32_t kReservedSize = 16;

// Page table.
constexpr uint32_t kTableOffset = 56;
constexpr uint32_t kTableOffsetShort = 52;  // files without the optional u32 at 52
constexpr uint32_t kPageEntrySize = 9;
// The page table inside the magazine reply, which starts at the page count.
constexpr uint32_t kReplyTableOffset = kTableOffset - kOffPageCount;
constexpr uint32_t kPageMissing = 0xFFFFFFFF;
// The scan of the resume rule also treats this value as "not there".
constexpr uint32_t kPageMissingAlt = 0xFFFFFFFE;

// Page records.
constexpr uint32_t kRecordHeaderSize = 17;
constexpr uint32_t kRecordTypeAt = 16;  // the type byte, after tag, length, page id and a u32
constexpr uint8_t kTypeCatalog = 1;
constexpr uint8_t kTypeContent = 2;
constexpr uint32_t kStyleSize = 76;
constexpr uint32_t kColumnEntrySize = 10;
constexpr uint32_t kAreaEntrySize = 12;
constexpr uint32_t kLinkAreaSize = 23;
constexpr uint32_t kRunHeaderSize = 16;
constexpr uint32_t kElementHeaderSize = 24;

// Limits of the reader's page model; further entries are ignored.
constexpr uint32_t kMaxColumns = 48;
constexpr uint32_t kMaxItems = 48;
constexpr uint32_t kMaxElements = 16;
constexpr uint32_t kMaxAreas = 64;
constexpr uint32_t kMaxGoods = 10;
constexpr uint32_t kMaxAdGoods = 10;
constexpr uint32_t kMaxAreaActions = 16;
constexpr uint32_t kMaxMagActions = 4;

}  // namespace KVMagFormat
