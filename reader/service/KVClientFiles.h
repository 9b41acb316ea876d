// What the worker needs of the service client's files: cached lists, pictures, the
// download list and the magazine files on the device. The worker asks through this
// interface so that it never depends on how the files are laid out.
#pragma once

#include <cstdint>
#include <vector>

class KVClientFiles {
public:
    // Answers of the cached-list checks.
    enum CacheState { kCacheNone = 0, kCacheFresh = 1, kCacheStale = 2 };
    // Answers of the magazine file scan.
    enum ScanResult { kScanNoFile = 0, kScanPartial = 1, kScanFlaggedPresent = 2, kScanComplete = 3 };

    virtual ~KVClientFiles() = default;

    // Loads the cached list (kind 0-5, variant) into the shared lists; kCache*.
    virtual int LoadCachedList(int listKind, int variant) = 0;
    virtual int LoadCachedListById(uint16_t listId) = 0;
    // 1 when every entry of the loaded catalog list has its list picture / its price record.
    virtual int CatalogHasAllPictures() = 0;
    virtual int CatalogHasAllPrices() = 0;
    virtual int HasCoverFile(uint32_t magazineId) = 0;
    // The web cache of (text, kind); kCache*.
    virtual int CheckWebCache(const char* text, int kind) = 0;

    // The magazine file of the id: kScan*. With deleteBad set (the download's own scan) an
    // unusable file is deleted, and the page records and the complete mark are made to agree
    // with what the file holds.
    virtual int ScanMagFile(uint32_t magazineId, int deleteBad) = 0;

    // The download list.
    virtual int LoadDownloadList() = 0;
    virtual int SaveDownloadList() = 0;
    virtual void SetDownloadComplete(uint32_t magazineId, int value) = 0;
    virtual void SetViewMark(uint32_t magazineId, int value) = 0;
    // The first record that is queued (state 2) and not complete, leaving out the ids in
    // skip: 1 with its index, id and title id; 0 when there is none.
    virtual int FindQueuedDownload(uint32_t* index, uint32_t* magazineId, uint32_t* titleId,
                                   const std::vector<uint32_t>& skip) = 0;
    // The queued, incomplete record of the id: 1 with its index; 0 when there is none.
    virtual int FindQueuedDownloadById(uint32_t magazineId, uint32_t* index) = 0;
    virtual void SwapDownloads(uint32_t first, uint32_t second) = 0;
    virtual void MoveDownloadToFront(uint32_t index) = 0;
};
