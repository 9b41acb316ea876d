// The service client's files on the device: cached list replies and the catalog built
// from them, list pictures, covers, the price list, the download list ("LoadList.dat"),
// the magazine file being written and the resume scan of magazine files. The reply
// readers of KVCommProtocol store through it, the worker asks it what is on the device.
#pragma once

#include "CatalogRecord.h"
#include "DateStamp.h"
#include "KVClientFiles.h"
#include "KVMagFileWriter.h"
#include "KVReplyStore.h"
#include "LoadListRecord.h"
#include "LockedPtrList.h"

#include <mutex>
#include <vector>

class PageStateRecord;

class KVServiceFiles : public KVReplyStore, public KVClientFiles {
public:
    // Outcomes of AddToDownloadList.
    enum AddResult { kAddNotInCatalog = -1, kAdded = 0, kAlreadyQueued = 1, kAlreadyComplete = 2, kRequeued = 3,
                     kListedOther = 4 };
    static constexpr uint32_t kMaxPages = 1000;
    static constexpr uint32_t kMinUsableSize = 3073;

    static KVServiceFiles& Instance();
    static void ResetForTests();
    ~KVServiceFiles() override;

    // 1 when "update.pkg" waits in the "install" folder.
    static int UpdatePackageReady();
    // Fresh cached lists are those written since the last login on that day.
    void SetLoginTime(const DateStamp& login);

    // KVReplyStore.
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

    // KVClientFiles.
    int LoadCachedList(int listKind, int variant) override;
    int LoadCachedListById(uint16_t listId) override;
    // The cached reply as it was received; empty when there is none.
    std::vector<uint8_t> CachedListBody(int listKind, int variant);
    int CatalogHasAllPictures() override;
    int CatalogHasAllPrices() override;
    int HasCoverFile(uint32_t magazineId) override;
    int CheckWebCache(const char* text, int kind) override;
    int ScanMagFile(uint32_t magazineId, int deleteBad) override;
    int LoadDownloadList() override;
    int SaveDownloadList() override;
    void SetDownloadComplete(uint32_t magazineId, int value) override;
    void SetViewMark(uint32_t magazineId, int value) override;
    int FindQueuedDownload(uint32_t* index, uint32_t* magazineId, uint32_t* titleId) override;
    int FindQueuedDownloadById(uint32_t magazineId, uint32_t* index) override;
    void SwapDownloads(uint32_t first, uint32_t second) override;
    void MoveDownloadToFront(uint32_t index) override;

    // Pictures and prices of the titles the protocol's current list names.
    int HasPicture(uint32_t titleId);
    int HasPriceRecord(uint32_t titleId);

    // The download list.
    int AddToDownloadList(uint32_t magazineId, int mode);
    int RemoveDownload(uint32_t magazineId);
    // Copies the record of the id; 0 when there is none.
    int GetDownload(uint32_t magazineId, LoadListRecord* out);
    // After a page arrived: last page, page count and view mark.
    void NoteDownloadProgress(uint32_t magazineId, uint16_t page, uint16_t pageCount, uint8_t viewMark);
    void SetDownloadState(uint32_t magazineId, uint8_t state);
    uint16_t CountDownloads();
    LockedPtrList& GetDownloadList() { return m_downloads; }

    // The magazine file: its name, opening it for writing, its parts.
    int MagFileName(uint32_t magazineId, char16_t* out);
    int OpenMagFile(uint32_t magazineId);
    void CloseMagFile() { m_writer.CloseMagFile(); }
    int WriteMagHeader() { return m_writer.WriteMagHeader(); }
    int AppendCover(uint32_t magazineId);
    // 1 when the table of the open magazine file holds the page (1 = the first entry).
    int HasPageInFile(uint16_t page);
    int HasCoverRecord(uint32_t magazineId);
    int ExtractCover(uint32_t magazineId);
    // Deletes the magazine file in both bases and its page-state and edition records.
    void DeleteMagazineFiles(uint32_t magazineId);

    // The page records of a magazine: the stored ones, else built from the magazine file
    // with every page needed. 0 when neither exists.
    int LoadPageRecords(uint32_t magazineId, PageStateRecord* out);
    int SavePageRecords(uint32_t magazineId, PageStateRecord* records);

    // Tests and screens: the catalog list last loaded.
    std::vector<CatalogRecord> GetCatalog();

private:
    KVServiceFiles();

    int CachedListPath(int listKind, int variant, char16_t* out);
    int ListByIdPath(uint16_t listId, char16_t* out);
    int IsFresh(const char16_t* path);
    int LoadListBody(const char16_t* path, std::vector<uint8_t>* body);
    int ParseCatalog(const std::vector<uint8_t>& body, uint32_t entriesAt, uint8_t count);
    int DownloadListPath(char16_t* out);
    LoadListRecord* FindDownloadLocked(uint32_t magazineId, uint32_t* index);
    int FindMagFile(uint32_t magazineId, char16_t* out, int* onCard);
    int PageRecordsFromFile(uint32_t magazineId, const uint8_t* table, uint32_t count, PageStateRecord* out);

    std::mutex m_lock;
    LockedPtrList m_downloads;
    LockedPtrList m_prices;
    std::vector<CatalogRecord> m_catalog;
    DateStamp m_login;
    KVMagFileWriter m_writer;
};
