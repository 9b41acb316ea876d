// One magazine file opened for reading: the header and page table read once, one page in
// memory at a time, page turning over pages not downloaded yet, requests for missing pages,
// and the catalog index (the columns of all catalog pages with their items).
#pragma once

#include "CVOString.h"
#include "KVActionTable.h"
#include "KVCatalogIndex.h"
#include "KVFileReader.h"
#include "KVMagFormat.h"
#include "KVMagHeader.h"
#include "KVMemWrite.h"
#include "KVPageTable.h"

#include <cstdint>
#include <memory>

class KVCatalog;
class KVContentPage;
class KVPage;
class Painter;

class KVMag {
public:
    enum Direction { kForwards = 0, kBackwards = 1 };
    enum BufferKind { kRecordBuffer = 0, kWorkBuffer = 1 };
    enum CatalogStatus : uint8_t { kStatusNone = 0, kStatusOpened = 1, kStatusNotDownloaded = 2, kStatusNoTarget = 3 };
    enum Error : uint8_t { kErrorNone = 0, kErrorNotMagazine = 2 };
    static constexpr uint32_t kInitialRecordBuffer = 65536;
    static constexpr uint32_t kInitialWorkBuffer = 4096;
    static constexpr uint32_t kStringPoolSize = 4096;
    static constexpr uint32_t kMaxCatalogPages = 7;
    // The page number stands in the top right corner, a tenth of the screen high.
    static constexpr int32_t kPageNumberTop = 3;
    static constexpr int32_t PageNumberHeight(int32_t screenHeight) { return screenHeight / 10; }

    KVMag(const char16_t* path, int32_t screenWidth, int32_t screenHeight, int mayBeIncomplete, uint32_t viewMode);
    KVMag(const KVMag&) = delete;
    KVMag& operator=(const KVMag&) = delete;
    virtual ~KVMag();

    int HasFailed() const { return m_failed; }
    uint8_t GetError() const { return m_error; }

    KVPage* GetPage(int32_t index, int direction);
    int NextPage();
    int PrevPage();
    KVPage* GoToCatalog();
    int HasNextPresentPage() const;

    int MoveUp(int32_t argument);
    int MoveDown(int32_t argument);
    int Activate();
    int HandleTap(int32_t x, int32_t y);
    // The current page and its number drawn through the painter, in the screen's coordinates.
    int Show(const Painter& painter);
    int DrawAreas(const Painter& painter, int flag);
    int IsLargerThanScreen() const;
    // Switches the current content page's original size; answers the new state (0 when not
    // possible).
    int ToggleOriginalSize();
    // 1 when an area of the current content page is opened.
    int HasOpenedArea() const;
    // At original size: selects the area under the view point; its index or -1.
    int32_t SelectAreaAtView(int32_t offsetX, int32_t offsetY);
    // Size of the current page's background picture; 0 x 0 without one.
    void GetPictureSize(int32_t* width, int32_t* height) const;

    uint32_t SetViewMode(uint32_t mode);
    uint32_t GetViewMode() const { return m_viewMode; }
    uint8_t GetCatalogStatus() const;
    void SetCatalogStatus(uint8_t status);

    int32_t GetCurrentPageIndex() const { return m_currentIndex; }
    KVPage* GetCurrentPage() const { return m_current; }
    uint32_t GetMagazineId() const { return m_header.magazineId; }
    // Header text 1 (the title); NULL when the magazine failed.
    const CVOString* GetHeaderText() const;
    void GetDesignSize(uint16_t* width, uint16_t* height) const;
    uint16_t GetPageCount() const { return m_pageCount; }
    uint16_t GetPresentCount() const { return m_presentCount; }
    int GetOriginalSize() const { return m_originalSize; }
    const KVPageEntry* GetPageEntry(int32_t index) const;
    int32_t FindPresentPage(uint32_t pageId) const;
    int32_t FindPage(uint32_t pageId) const;
    // The magazine-level action table; the viewer keeps it but does not use it.
    const KVActionTable& GetActionTable() const { return m_actions; }

    void OnPagesArrived(uint32_t count);
    void OnMagazineComplete();
    // Re-reads the page table's offsets, which the download fills in meanwhile.
    void RefreshPageTable() { RefreshTable(); }
    void RequestPages(const uint32_t* pageIds, uint32_t count);

    uint16_t BuildCatalogIndex();
    int GetCatalogEntry(KVCatalogIndexEntry* out, uint32_t column);

    uint8_t* GetWorkBuffer() const { return m_workBuffer; }
    uint32_t GetWorkBufferSize() const { return m_workSize; }
    // A new buffer of size bytes replaces the old one, whose contents are lost; 0 when the
    // allocation fails (the old buffer stays).
    int EnsureBuffer(int kind, uint32_t size);
    void SetScrollState(int32_t a, int32_t b, int32_t c, int32_t d);

private:
    int Open(const char16_t* path);
    void ReadActionTable();
    void CountPages();
    // Loads the record of that exact entry into its page object; none when it is not usable.
    // touched is set once a page object has given up its record.
    KVPage* LoadRecord(int32_t index, int* touched);
    KVPage* FallBack(int touched, int allowFallback);
    KVPage* GetPageAt(int32_t index, int direction, int allowFallback);
    int32_t FindPresentFrom(int32_t index, int direction) const;
    int IsComplete() const { return m_presentCount >= m_pageCount; }
    int HasValidIndex() const { return m_currentIndex >= 0 && m_currentIndex < int32_t(m_pageCount); }
    void RefreshTable();
    KVContentPage* CurrentContent() const;
    void DrawPageNumber(const Painter& painter);
    KVCatalog* LoadCatalogPage(int32_t index);
    void FreeCatalogIndex();

    KVFileReader m_file;
    std::unique_ptr<KVCatalog> m_catalog;
    std::unique_ptr<KVContentPage> m_content;
    KVPage* m_current = nullptr;
    int32_t m_currentIndex = -1;
    int32_t m_previousIndex = -1;
    uint32_t m_recordSize = 0;
    int m_mayBeIncomplete = 0;
    int m_failed = 0;
    uint8_t m_recordType = 0;
    int8_t m_firstContent = -1;
    CVOString m_texts[3];
    uint16_t m_pageCount = 0;
    uint16_t m_presentCount = 0;
    uint16_t m_catalogPages = 0;
    uint16_t m_columnTotals[kMaxCatalogPages + 1] = {};
    int32_t m_screenWidth;
    int32_t m_screenHeight;
    uint32_t m_viewMode;
    KVMagHeader m_header;
    KVActionTable m_actions;
    KVPageTable m_table;
    uint16_t m_indexSize = 0;
    int m_indexBuilt = 0;
    KVCatalogIndexEntry* m_index = nullptr;
    KVMemWrite m_pool;
    uint8_t* m_recordBuffer = nullptr;
    uint32_t m_recordCapacity = 0;
    uint32_t m_recordDirty = 0;  // bytes of the record buffer that may be non-zero
    uint8_t* m_workBuffer = nullptr;
    uint32_t m_workSize = 0;
    uint8_t* m_poolBuffer = nullptr;
    uint8_t m_catalogStatus = kStatusNone;
    int m_originalSize = 0;
    uint8_t m_error = kErrorNone;
};
