/*
 * Opens a magazine file and serves its pages one at a time. Open reads the header, page table,
 * header texts and action table once. GetPage then loads one record into the shared record buffer
 * and hands it to the catalog or the content page object. Pages not yet downloaded are skipped in
 * the direction of travel and requested from the worker; a failed load falls back once to the page
 * shown before. The catalog index is built at construction by loading each catalog page in turn,
 * with its titles and item names copied into the string pool.
 */
#include "KVMag.h"

#include "KVCatalog.h"
#include "KVContentPage.h"
#include "ServiceHooks.h"
#include "WorkerRequests.h"
#include "KVMemReader.h"
#include "KVPageRecord.h"
#include "Painter.h"
#include "KVScreenImage.h"
#include "KVStringArea.h"
#include "MagazineInfo.h"

#include <algorithm>
#include <cstring>
#include <new>

using namespace KVMagFormat;

namespace {
// With nothrow new, a failed allocation answers null instead of throwing.
uint8_t* Allocate(uint32_t size, bool zeroed)
{
    uint8_t* p = new (std::nothrow) uint8_t[size];
    if (p && zeroed)
        std::memset(p, 0, size);
    return p;
}
}  // namespace

KVMag::KVMag(const char16_t* path, int32_t screenWidth, int32_t screenHeight, int mayBeIncomplete,
             uint32_t viewMode)
    : m_mayBeIncomplete(mayBeIncomplete), m_screenWidth(screenWidth), m_screenHeight(screenHeight),
      m_viewMode(viewMode)
{
    if (!Open(path)) {
        m_failed = 1;
        return;
    }
    // The record buffer starts uncleared. Setting m_recordDirty to its full size below makes the
    // first LoadRecord zero everything after the first record.
    m_recordBuffer = Allocate(kInitialRecordBuffer, false);
    m_workBuffer = Allocate(kInitialWorkBuffer, true);
    m_poolBuffer = Allocate(kStringPoolSize, true);
    if (!m_recordBuffer || !m_workBuffer || !m_poolBuffer) {
        m_failed = 1;
        return;
    }
    m_recordCapacity = kInitialRecordBuffer;
    m_recordDirty = kInitialRecordBuffer;
    m_workSize = kInitialWorkBuffer;
    m_pool.SetBuffer(m_poolBuffer, kStringPoolSize);
    m_catalog = std::make_unique<KVCatalog>(this);
    m_content = std::make_unique<KVContentPage>(this);
    m_catalog->SetScreenSize(screenWidth, screenHeight);
    m_content->SetScreenSize(screenWidth, screenHeight);
    m_content->SetViewMode(viewMode);
    MarkMagazineOpened(m_header.magazineId);
    CountPages();

    // Building the index loads every catalog page, and the loop then fills each column at once.
    // The last catalog page loaded is left as the current page.
    const uint16_t columns = BuildCatalogIndex();
    KVCatalogIndexEntry entry;
    for (uint16_t c = 0; c < columns; ++c)
        GetCatalogEntry(&entry, c);
}

KVMag::~KVMag()
{
    // Index entries are cleared before the array is freed; the page objects go before the buffers
    // they were loaded from.
    FreeCatalogIndex();
    m_current = nullptr;
    m_catalog.reset();
    m_content.reset();
    delete[] m_recordBuffer;
    delete[] m_workBuffer;
    delete[] m_poolBuffer;
}

int KVMag::Open(const char16_t* path)
{
    if (!path || !m_file.Open(path, KVFile::kOpenExistingRead, KVFile::kShareReadWrite))
        return 0;
    // A file that opens but whose header does not read sets kErrorNotMagazine. A file that fails
    // to open leaves the error at none.
    if (!m_header.Read(m_file)) {
        m_error = kErrorNotMagazine;
        return 0;
    }
    m_table.Read(m_file, m_header);
    m_pageCount = m_table.GetCount();
    for (int i = 0; i < 3; ++i)
        m_header.ReadText(m_file, i, &m_texts[i]);
    ReadActionTable();
    return 1;
}

void KVMag::ReadActionTable()
{
    uint64_t offset = 0;
    uint32_t length = 0;
    if (!m_header.LocateActionBlock(m_file, &offset, &length))
        return;
    uint8_t* body = Allocate(length, false);
    // When the allocation or the read fails, the table stays unparsed.
    if (body && m_file.ReadAt(offset, body, length))
        m_actions.Parse(KVMemReader(body, length));
    // The block is not kept: only numbers, kinds and values stay.
    m_actions.DropTexts();
    delete[] body;
}

void KVMag::CountPages()
{
    int found = 0;
    // Catalog pages are counted only until the first content page that lies after the first
    // catalog; catalog pages after it are not counted. Presence is counted over every page.
    for (uint16_t i = 0; i < m_pageCount; ++i) {
        const KVPageEntry* e = m_table.GetEntry(i);
        if (!found && e->type == kTypeCatalog)
            ++m_catalogPages;
        else if (!found && e->type == kTypeContent && int32_t(i) > m_header.firstCatalog) {
            // An index of 130 does not fit in int8_t, so m_firstContent becomes -1 and the catalog
            // index then runs to the last page.
            m_firstContent = int8_t(i < 128 ? i : -1);
            found = 1;
        }
        if (e->IsPresent())
            ++m_presentCount;
    }
    // A magazine that cannot be incomplete counts every page as present, whatever the table says.
    if (!m_mayBeIncomplete)
        m_presentCount = m_pageCount;
}

void KVMag::RefreshTable()
{
    m_table.Refresh(m_file);
}

KVPage* KVMag::GetPage(int32_t index, int direction)
{
    return GetPageAt(index, direction, 1);
}

KVPage* KVMag::GetPageAt(int32_t index, int direction, int allowFallback)
{
    if (m_failed)
        return nullptr;
    // The page shown before this request is remembered for FallBack, even when the request changes
    // nothing.
    if (m_current)
        m_previousIndex = m_currentIndex;
    if (index == m_currentIndex && m_current)
        return m_current;
    if (index < 0)
        return m_current;
    // For example, with 10 pages of which 0 to 3 are present, asking for page 12 requests the id
    // of page 4 and keeps the current page.
    if (index >= int32_t(m_pageCount)) {
        if (!IsComplete()) {
            // Some id of this magazine has to be named; the first page still missing is the
            // one the download would fetch next anyway.
            int32_t named = int32_t(m_pageCount) - 1;
            for (int32_t i = 0; i < int32_t(m_pageCount); ++i)
                if (!m_table.GetEntry(i)->IsPresent()) {
                    named = i;
                    break;
                }
            if (const KVPageEntry* e = m_table.GetEntry(named))
                RequestPages(&e->pageId, 1);
        }
        return m_current;
    }
    // The download may have written the page meanwhile, so the table is reread before the page is
    // taken as missing.
    if (!m_table.GetEntry(index)->IsPresent()) {
        RefreshTable();
        // Still missing on a magazine that is arriving: ask for it, so that the reading
        // download fetches it instead of the reader being moved past it for good.
        if (const KVPageEntry* wanted = m_table.GetEntry(index); !wanted->IsPresent())
            RequestPages(&wanted->pageId, 1);
        // The nearest present page in the direction of travel replaces it; when there is none, the
        // current page stays.
        const int32_t present = FindPresentFrom(index, direction);
        if (present < 0)
            return m_current;
        index = present;
        if (index == m_currentIndex && m_current)
            return m_current;
    }
    int touched = 0;
    if (KVPage* page = LoadRecord(index, &touched))
        return page;
    return FallBack(touched, allowFallback);
}

KVPage* KVMag::LoadRecord(int32_t index, int* touched)
{
    const KVPageEntry* entry = m_table.GetEntry(index);
    m_recordType = 0;
    KVPageRecord record;
    if (!entry || !entry->IsPresent() || !record.Locate(m_file, entry->recordOffset))
        return nullptr;
    // Both objects let go of the record buffer, which may be replaced below.
    m_catalog->Load(nullptr, 0);
    m_content->Load(nullptr, 0);
    *touched = 1;
    // m_current is switched before the buffer work, so a later failure leaves it on an object with
    // no record; FallBack then clears it because touched is set.
    m_current = record.type == kTypeCatalog ? static_cast<KVPage*>(m_catalog.get()) : m_content.get();
    m_catalogStatus = kStatusNone;
    // One byte more than the record is needed for the zero after it. A grown buffer arrives
    // zeroed, with m_recordDirty at 0.
    if (record.size + 1 > m_recordCapacity && !EnsureBuffer(kRecordBuffer, record.size + 1))
        return nullptr;
    // Whatever follows the record reads as zero; only what an earlier, longer record left
    // there is cleared (clearing the whole buffer cost more than drawing a small page).
    m_recordDirty = std::max(m_recordDirty, record.size);
    if (!record.Load(m_file, m_recordBuffer, m_recordCapacity))
        return nullptr;
    // If the previous record was 5000 bytes and this one is 3000, bytes 3000 to 4999 are cleared.
    // If the previous one was 2000 bytes, only byte 3000 is cleared.
    std::memset(m_recordBuffer + record.size, 0, std::max(m_recordDirty, record.size + 1) - record.size);
    m_recordDirty = record.size;
    std::memset(m_workBuffer, 0, m_workSize);
    m_recordType = record.type;
    m_recordSize = record.size;
    m_current->Load(m_recordBuffer, record.size);
    m_current->Parse();
    m_currentIndex = index;
    m_originalSize = m_current->GetOriginalSize();
    return m_current;
}

KVPage* KVMag::FallBack(int touched, int allowFallback)
{
    if (m_previousIndex < 0)
        return nullptr;
    // No page object let go and the earlier page is still current, so it is still loaded and is
    // kept.
    if (!touched && m_current && m_previousIndex == m_currentIndex)
        return m_current;
    // The page objects gave up their record: the page shown before is read again, once.
    m_current = nullptr;
    m_currentIndex = -1;
    if (!allowFallback)
        return nullptr;
    // The retry passes allowFallback 0, so if the earlier page also fails, the result is no page
    // rather than another retry.
    return GetPageAt(m_previousIndex, kForwards, 0);
}

int32_t KVMag::FindPresentFrom(int32_t index, int direction) const
{
    // The search starts beside index, not at it, and does not wrap around.
    if (direction == kBackwards) {
        for (int32_t i = index - 1; i >= 0; --i)
            if (m_table.GetEntry(i)->IsPresent())
                return i;
        return -1;
    }
    for (int32_t i = index + 1; i < int32_t(m_pageCount); ++i)
        if (m_table.GetEntry(i)->IsPresent())
            return i;
    return -1;
}

int KVMag::NextPage()
{
    // With no current page (-1), the next page is page 0.
    if (m_currentIndex >= int32_t(m_pageCount))
        return 0;
    // The magazine wraps around: after the last page comes page 0.
    const int32_t next = m_currentIndex == int32_t(m_pageCount) - 1 ? 0 : m_currentIndex + 1;
    // The worker is told before the load, and the answer is 1 even when GetPage keeps the current
    // page.
    ServiceHooks::Worker().SetReadingPage(uint16_t(next));
    GetPage(next, kForwards);
    return 1;
}

int KVMag::PrevPage()
{
    // From page 0 of 10 pages, from becomes 10 and page 9 is asked for. With no current page, from
    // is -1 and the answer is 0.
    const int32_t from = m_currentIndex == 0 ? int32_t(m_pageCount) : m_currentIndex;
    if (from < 1)
        return 0;
    GetPage(from - 1, kBackwards);
    if (m_current)
        ServiceHooks::Worker().SetReadingPage(uint16_t(m_currentIndex));
    return 1;
}

KVPage* KVMag::GoToCatalog()
{
    return m_header.firstCatalog < 0 ? nullptr : GetPage(m_header.firstCatalog, kForwards);
}

int KVMag::HasNextPresentPage() const
{
    // Answers 2 when no later page exists, 1 when a later page is present, and 0 while every later
    // page is still missing.
    if (m_pageCount == 0 || m_currentIndex >= int32_t(m_pageCount) - 1)
        return 2;
    return FindPresentFrom(m_currentIndex, kForwards) < 0 ? 0 : 1;
}

int KVMag::MoveUp(int32_t argument)
{
    return HasValidIndex() && m_current ? m_current->MoveUp(argument, m_currentIndex) : 0;
}

int KVMag::MoveDown(int32_t argument)
{
    return HasValidIndex() && m_current ? m_current->MoveDown(argument, m_currentIndex) : 0;
}

int KVMag::Activate()
{
    if (!HasValidIndex() || !m_current)
        return 0;
    const int answer = m_current->Activate(m_currentIndex);
    // The page can change its original-size state when activated, so the state is read again.
    if (m_current)
        m_originalSize = m_current->GetOriginalSize();
    return answer;
}

int KVMag::HandleTap(int32_t x, int32_t y)
{
    return HasValidIndex() && m_current ? m_current->HandleTap(x, y) : 0;
}

int KVMag::Show(const Painter& painter)
{
    // Nothing is drawn while no page is present, and page 0 gets no number.
    if (m_presentCount == 0 || !HasValidIndex() || !m_current)
        return 0;
    if (!m_current->Show(painter, m_currentIndex))
        return 0;
    if (m_currentIndex > 0)
        DrawPageNumber(painter);
    return 1;
}

void KVMag::DrawPageNumber(const Painter& painter)
{
    char16_t digits[12];
    uint32_t n = 0;
    char16_t reversed[12];
    // Digits come out last first and are then reversed; 47 gives "74", then "47". The loop runs
    // once for 0, so 0 still gets one digit.
    for (uint32_t v = uint32_t(m_currentIndex); v || n == 0; v /= 10)
        reversed[n++] = char16_t(u'0' + v % 10);
    for (uint32_t i = 0; i < n; ++i)
        digits[i] = reversed[n - 1 - i];
    digits[n] = 0;
    const TextStyle style{uint8_t(PageNumberHeight(m_screenHeight)), 0, 255, 0, 255, 0};
    plat::Size size;
    if (!painter.MeasureText(digits, 0, n, &style, &size))
        return;
    // A single digit is placed as if it were two digits wide, so it ends one digit width short of
    // the right margin.
    const int32_t width = n == 1 ? size.cx * 2 : size.cx;
    painter.DrawText(m_screenWidth - width - 3, kPageNumberTop, digits, 0, n, &style);
}

int KVMag::DrawAreas(const Painter& painter, int flag)
{
    if (!flag || m_current != m_content.get() || !HasValidIndex())
        return 0;
    return m_content->DrawAreaFrames(painter, flag);
}

int KVMag::IsLargerThanScreen() const
{
    // Catalog pages always count as fitting. Content pages compare the header's design size with
    // the screen.
    if (!m_current || m_current == m_catalog.get())
        return 0;
    return m_header.designWidth > m_screenWidth || m_header.designHeight > m_screenHeight;
}

KVContentPage* KVMag::CurrentContent() const
{
    return HasValidIndex() && m_current && m_current == m_content.get() ? m_content.get() : nullptr;
}

int KVMag::ToggleOriginalSize()
{
    KVContentPage* page = CurrentContent();
    if (!page)
        return 0;
    page->ToggleOriginalSize(0);
    m_originalSize = page->GetOriginalSize();
    return m_originalSize;
}

int KVMag::HasOpenedArea() const
{
    const KVContentPage* page = CurrentContent();
    return page ? page->HasOpenedArea() : 0;
}

int32_t KVMag::SelectAreaAtView(int32_t offsetX, int32_t offsetY)
{
    KVContentPage* page = CurrentContent();
    return page ? page->SelectAreaAtView(offsetX, offsetY) : -1;
}

void KVMag::GetPictureSize(int32_t* width, int32_t* height) const
{
    *width = *height = 0;
    if (m_current)
        m_current->GetPictureSize(width, height);
}

uint32_t KVMag::SetViewMode(uint32_t mode)
{
    const uint32_t old = m_viewMode;
    m_viewMode = mode;
    if (m_content)
        m_content->SetViewMode(mode);
    return old;
}

uint8_t KVMag::GetCatalogStatus() const
{
    // The status only counts while a catalog record is loaded; a status set on any other page is
    // stored as none.
    return m_recordType == kTypeCatalog ? m_catalogStatus : uint8_t(kStatusNone);
}

void KVMag::SetCatalogStatus(uint8_t status)
{
    m_catalogStatus = m_recordType == kTypeCatalog ? status : uint8_t(kStatusNone);
}

const CVOString* KVMag::GetHeaderText() const
{
    return m_failed ? nullptr : &m_texts[0];
}

void KVMag::GetDesignSize(uint16_t* width, uint16_t* height) const
{
    *width = m_header.designWidth;
    *height = m_header.designHeight;
}

const KVPageEntry* KVMag::GetPageEntry(int32_t index) const
{
    return m_table.GetEntry(index);
}

int32_t KVMag::FindPresentPage(uint32_t pageId) const
{
    return m_table.FindPresentPage(pageId);
}

int32_t KVMag::FindPage(uint32_t pageId) const
{
    return m_table.FindPage(pageId);
}

void KVMag::OnPagesArrived(uint32_t count)
{
    RefreshTable();
    // The present count is capped at the page count, and the table is reread first.
    m_presentCount = uint16_t(count < m_pageCount ? count : m_pageCount);
}

void KVMag::OnMagazineComplete()
{
    // From now on, RequestPages asks for nothing.
    m_mayBeIncomplete = 0;
    RefreshTable();
    m_presentCount = m_pageCount;
}

void KVMag::RequestPages(const uint32_t* pageIds, uint32_t count)
{
    // A magazine known to be complete has nothing to fetch.
    if (!m_mayBeIncomplete || !pageIds || count == 0)
        return;
    ServiceHooks::Worker().RequestPages(m_header.magazineId, pageIds, count);
}

KVCatalog* KVMag::LoadCatalogPage(int32_t index)
{
    const KVPageEntry* entry = m_table.GetEntry(index);
    // Loads the page without the missing-page skipping or the fallback that GetPage applies.
    if (!entry || entry->type != kTypeCatalog)
        return nullptr;
    if (m_currentIndex == index && m_current == m_catalog.get())
        return m_catalog.get();
    if (m_current)
        m_previousIndex = m_currentIndex;
    int touched = 0;
    KVPage* page = LoadRecord(index, &touched);
    // The table entry says catalog, but the record's own type picks the object. If it is not the
    // catalog, or the load failed after a page object let go, the current page is cleared.
    if (page != m_catalog.get()) {
        if (touched) {
            m_current = nullptr;
            m_currentIndex = -1;
        }
        return nullptr;
    }
    return m_catalog.get();
}

uint16_t KVMag::BuildCatalogIndex()
{
    // Runs only once. It walks from the first catalog page to the first content page, or to the
    // end, stopping after the counted catalog pages or after 7. Pages with 3, 2 and 4 columns give
    // totals 0, 3, 5, 9 and an index of 9 entries.
    if (m_indexBuilt || m_failed)
        return m_indexSize;
    m_indexBuilt = 1;
    if (m_header.firstCatalog < 0)
        return 0;
    const int32_t end = m_firstContent >= 0 ? m_firstContent : int32_t(m_pageCount);
    uint16_t pages = 0;
    for (int32_t i = m_header.firstCatalog; i < end && pages < m_catalogPages && pages < kMaxCatalogPages; ++i) {
        const KVPageEntry* entry = m_table.GetEntry(i);
        if (!entry || entry->type != kTypeCatalog)
            continue;
        KVCatalog* catalog = LoadCatalogPage(i);
        m_indexSize = uint16_t(m_indexSize + (catalog ? catalog->GetColumnCount() : 0));
        // m_columnTotals[0] stays 0. pages is below 7 before it is incremented, so slot 7 is the
        // highest one written.
        m_columnTotals[++pages] = m_indexSize;
    }
    // From here on, m_catalogPages counts only the pages walked.
    m_catalogPages = pages;
    // With no columns, m_index stays null and every column answers 0.
    if (m_indexSize)
        m_index = new KVCatalogIndexEntry[m_indexSize];
    return m_indexSize;
}

int KVMag::GetCatalogEntry(KVCatalogIndexEntry* out, uint32_t column)
{
    if (!out || column >= m_indexSize)
        return 0;
    KVCatalogIndexEntry& entry = m_index[column];
    int filledNow = 0;
    if (!entry.filled) {
        uint16_t page = 0;
        // The page holding a column is the first one whose running total passes it. With totals 0,
        // 3, 5, 9, column 4 lies on page 1, as column 1 of that page.
        while (page < m_catalogPages && m_columnTotals[page + 1] <= column)
            ++page;
        int32_t index = -1;
        // The p-th catalog page from firstCatalog is found again in the table, since catalog pages
        // need not lie next to each other.
        for (int32_t i = m_header.firstCatalog, seen = 0; i < int32_t(m_pageCount) && index < 0; ++i)
            if (m_table.GetEntry(i)->type == kTypeCatalog && seen++ == page)
                index = i;
        KVCatalog* catalog = LoadCatalogPage(index);
        if (catalog && catalog->FillColumnEntry(&entry, column - m_columnTotals[page])) {
            // The title and item names are copied into the string pool, and null ones stay null.
            entry.title = entry.title ? CopyToStringArea(m_pool, entry.title, entry.titleUnits) : nullptr;
            for (uint16_t i = 0; i < entry.itemCount; ++i) {
                KVCatalogIndexItem& item = entry.items[i];
                item.name = item.name ? CopyToStringArea(m_pool, item.name, item.nameUnits) : nullptr;
            }
        }
        // An entry is marked filled even when its page failed to load, so each column is tried
        // once; only that first call answers 1.
        entry.filled = 1;
        filledNow = 1;
    }
    *out = entry;
    return filledNow;
}

void KVMag::FreeCatalogIndex()
{
    for (uint16_t i = 0; m_index && i < m_indexSize; ++i)
        m_index[i].Clear();
    delete[] m_index;
    m_index = nullptr;
}

int KVMag::EnsureBuffer(int kind, uint32_t size)
{
    // A size of 0 fails. The new buffer is zeroed, which is why a new record buffer starts with
    // m_recordDirty at 0.
    uint8_t* fresh = Allocate(size, true);
    if (!fresh || size == 0) {
        delete[] fresh;
        return 0;
    }
    if (kind == kRecordBuffer) {
        delete[] m_recordBuffer;
        m_recordBuffer = fresh;
        m_recordCapacity = size;
        m_recordDirty = 0;
    } else {
        delete[] m_workBuffer;
        m_workBuffer = fresh;
        m_workSize = size;
    }
    return 1;
}

void KVMag::SetScrollState(int32_t a, int32_t b, int32_t c, int32_t d)
{
    if (m_catalog)
        m_catalog->SetScrollState(a, b, c, d);
    if (m_content)
        m_content->SetScrollState(a, b, c, d);
}
