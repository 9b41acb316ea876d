// What the worker asks of the device's files, over the service client's file classes
// (KVCachedLists, KVDownloadList, KVReplyFiles): the KVClientFiles of the running reader.
// What only the worker needs lives here: the resume scan of magazine files and the page
// records built from a magazine file.
#pragma once

#include "KVClientFiles.h"

#include <cstdint>

class PageStateRecord;

class KVServiceFiles : public KVClientFiles {
public:
    static constexpr uint32_t kMaxPages = 1000;
    static constexpr uint32_t kMinUsableSize = 3073;

    static KVServiceFiles& Instance();

    // 1 when "update.pkg" waits in the "install" folder.
    static int UpdatePackageReady();
    // 1 when the updater had set a package aside as one it could not unpack ("update.pkg.bad");
    // the set-aside copy is deleted, so that this is seen once.
    static int TakeSetAsidePackage();

    // KVClientFiles.
    int LoadCachedList(int listKind, int variant) override;
    int LoadCachedListById(uint16_t listId) override;
    int CatalogHasAllPictures() override;
    int CatalogHasAllPrices() override;
    int HasCoverFile(uint32_t magazineId) override;
    int CheckWebCache(const char* text, int kind) override;
    int ScanMagFile(uint32_t magazineId, int deleteBad) override;
    int LoadDownloadList() override;
    int SaveDownloadList() override;
    void SetDownloadComplete(uint32_t magazineId, int value) override;
    void SetViewMark(uint32_t magazineId, int value) override;
    int FindQueuedDownload(uint32_t* index, uint32_t* magazineId, uint32_t* titleId,
                           const std::vector<uint32_t>& skip) override;
    int FindQueuedDownloadById(uint32_t magazineId, uint32_t* index) override;
    void SwapDownloads(uint32_t first, uint32_t second) override;
    void MoveDownloadToFront(uint32_t index) override;

    // The page records of a magazine: the stored ones, else built from the magazine file
    // with every page wanted. 0 when neither exists.
    static int LoadPageRecords(uint32_t magazineId, PageStateRecord* out);
    static int SavePageRecords(uint32_t magazineId, PageStateRecord* records);

private:
    KVServiceFiles() = default;
    // The scan's answer for a magazine without a usable file. The scan that may delete is
    // the download's own, with no download writing meanwhile: it deletes the file (when
    // there is one) and the records lose every received page and the complete mark.
    static int NoUsableFile(uint32_t magazineId, const char16_t* path, int deleteBad);
};
