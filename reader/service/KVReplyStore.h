// Where the reply readers of the service client put what must outlive the exchange:
// cached list replies, pictures, covers, price records and the magazine file being
// written. The readers check every count, length and offset before they call it.
#pragma once

#include <cstdint>

class KVReplyStore {
public:
    // One record of a price reply, in the order of the price file.
    struct PriceFields {
        uint32_t magazineId = 0;
        uint32_t value1 = 0;
        uint32_t value2 = 0;
        uint8_t byte1 = 0;
        uint8_t byte2 = 0;
        uint8_t byte3 = 0;
        uint32_t value3 = 0;
        uint32_t value4 = 0;
        uint32_t value5 = 0;
    };

    virtual ~KVReplyStore() = default;

    // A list reply body from its status byte on: list kinds 1-3 (0x8102), 4 (0x810E),
    // 5 (0x8118).
    virtual int SaveListReply(int listKind, int variant, const uint8_t* body, uint32_t size) = 0;
    virtual int SaveListByIdReply(uint16_t listId, const uint8_t* body, uint32_t size) = 0;
    // A title's list picture; an existing picture is kept.
    virtual int SavePicture(uint32_t magazineId, const uint8_t* jpeg, uint32_t size) = 0;
    // A magazine's cover record and the JPEG inside it.
    virtual int SaveCover(uint32_t magazineId, const uint8_t* record, uint32_t size, const uint8_t* jpeg,
                          uint32_t jpegSize) = 0;
    virtual int AddPriceRecord(const PriceFields& record) = 0;

    // The open magazine file: header and page table at offset 20 (every page offset
    // already marked absent), the information block, and page records located by
    // page number (1 = first entry) or by the page id in their bytes 8-11.
    virtual int WriteMagTable(const uint8_t* table, uint32_t size) = 0;
    virtual int AppendMagInfo(uint32_t magazineId, const uint8_t* block, uint32_t size) = 0;
    virtual int AppendPageByNumber(uint16_t page, const uint8_t* record, uint32_t size) = 0;
    virtual int AppendPageById(const uint8_t* record, uint32_t size) = 0;

    // The content server of a magazine from the catalog or the download list.
    virtual int FindContentServer(uint32_t magazineId, uint32_t* address) = 0;
};
