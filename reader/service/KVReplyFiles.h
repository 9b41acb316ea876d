// The reply store over the device's files: list replies into their cache files, pictures
// into "pic", covers into "cover", prices into the price list, and the magazine being
// downloaded into its magazine file. Install() makes it the service client's store.
#pragma once

#include "KVMagFileWriter.h"
#include "KVReplyStore.h"
#include "PriceRecord.h"

#include <cstdint>

class KVReplyFiles : public KVReplyStore {
public:
    static KVReplyFiles& Instance();
    // At the start of the service client: the reply readers store into these files, and the
    // application controller reads magazine files through KVMagFiles.
    static void Install();
    // Tests: close any magazine file.
    static void ResetForTests();

    int SaveListReply(int listKind, int variant, const uint8_t* body, uint32_t size) override;
    int SaveListByIdReply(uint16_t listId, const uint8_t* body, uint32_t size) override;
    int SavePicture(uint32_t magazineId, const uint8_t* jpeg, uint32_t size) override;
    int SaveCover(uint32_t magazineId, const uint8_t* record, uint32_t size, const uint8_t* jpeg,
                  uint32_t jpegSize) override;
    int AddPriceRecord(const PriceFields& record) override;
    int WriteMagTable(const uint8_t* table, uint32_t size) override;
    int AppendMagInfo(uint32_t magazineId, const uint8_t* block, uint32_t size) override;
    int AppendPageByNumber(uint16_t page, const uint8_t* record, uint32_t size) override;
    int AppendPageById(const uint8_t* record, uint32_t size) override;
    int FindContentServer(uint32_t magazineId, uint32_t* address) override;

    // The magazine file of a download: opened (or created, never truncated) under its name in
    // the "mag" folder of the chosen storage, and closed at the end of the transaction.
    int OpenMagFile(uint32_t magazineId);
    int CloseMagFile() { return m_writer.CloseMagFile(); }
    int WriteMagHeader() { return m_writer.WriteMagHeader(); }
    // The cover record kept in "cover" appended as the first page; 0 without one.
    int AppendCover(uint32_t magazineId);
    KVMagFileWriter& GetWriter() { return m_writer; }
    // 1 when the table of the open magazine file holds the page (1 = the first entry).
    int HasPageInFile(uint16_t page);

    // The cover picture from the magazine file on the device into "cover"; 1 when the picture
    // is there afterwards.
    static int ExtractCover(uint32_t magazineId);
    static int HasCoverFile(uint32_t magazineId);
    // 1 with the list picture of the title in "pic".
    static int HasPicture(uint32_t titleId);
    // The price record of the magazine in the price list, or NULL.
    static PriceRecord* FindPriceRecord(uint32_t magazineId);
    static int HasPriceRecord(uint32_t magazineId);

private:
    KVReplyFiles() = default;

    KVMagFileWriter m_writer;
};
