#include "KVServiceFiles.h"

#include "AppController.h"
#include "ClientRecordFile.h"
#include "DataFolders.h"
#include "IdleMinutes.h"
#include "KVFile.h"
#include "KVMagFormat.h"
#include "KVPath.h"
#include "PageStateRecord.h"
#include "PriceRecord.h"
#include "SharedByte.h"
#include "StringHelpers.h"
#include "TextCut.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

namespace {

constexpr char16_t kLoadListFile[] = u"LoadList.dat";
constexpr uint32_t kEntrySize = KVMagFormat::kPageEntrySize;
constexpr uint32_t kTableOffset = KVMagFormat::kTableOffset;

std::unique_ptr<KVServiceFiles>& Holder()
{
    static std::unique_ptr<KVServiceFiles> holder;
    return holder;
}

uint32_t GetU32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// The decimal id followed by the extension.
void IdFileName(uint32_t id, const char16_t* extension, char16_t* out)
{
    UIntToWStr(id, out, 10);
    WStrAppend(out, extension);
}

int BuildPath(int base, int kind, const char16_t* name, char16_t* out)
{
    return DataFolders::Instance().BuildPath(base, kind, name, out);
}

int IdPath(int kind, uint32_t id, const char16_t* extension, char16_t* out)
{
    char16_t name[24];
    IdFileName(id, extension, name);
    return BuildPath(KVPath::kBaseProgram, kind, name, out);
}

int FileExists(const char16_t* path)
{
    KVFile file;
    return file.Open(path, KVFile::kOpenExistingRead, KVFile::kShareReadWrite);
}

int WriteWhole(const char16_t* path, const uint8_t* data, uint32_t size)
{
    KVFile file;
    if (!file.Open(path, KVFile::kCreateAlwaysWrite, KVFile::kShareReadWrite))
        return 0;
    return file.Write(data, size) == size ? 1 : 0;
}

int64_t SecondsOf(const DateStamp& s)
{
    // Minutes counting the date, from the shared helper, plus seconds.
    DateStamp epoch;
    epoch.year = 1970;
    epoch.month = 1;
    epoch.day = 1;
    return int64_t(IdleMinutes(epoch, s)) * 60 + s.second;
}

int NameFromRecord(const char16_t* title, const char16_t* issue, int otherLayout, char16_t* out)
{
    KVMagFileWriter::MagFileName(title, issue, otherLayout, out);
    return 1;
}

int NameForAppController(uint32_t magazineId, char16_t* out)
{
    return KVServiceFiles::Instance().MagFileName(magazineId, out);
}

}  // namespace

KVServiceFiles& KVServiceFiles::Instance()
{
    std::unique_ptr<KVServiceFiles>& holder = Holder();
    if (!holder)
        holder.reset(new KVServiceFiles());
    return *holder;
}

void KVServiceFiles::ResetForTests()
{
    Holder().reset();
}

KVServiceFiles::KVServiceFiles()
{
    AppController::SetMagFileNamer(&NameForAppController);
}

int KVServiceFiles::UpdatePackageReady()
{
    char16_t path[kMaxPath];
    return BuildPath(KVPath::kBaseProgram, DataFolders::kKindInstall, u"update.pkg", path) && FileExists(path);
}

KVServiceFiles::~KVServiceFiles()
{
    // The lists own their records.
    m_downloads.RemoveAll();
    m_prices.RemoveAll();
}

void KVServiceFiles::SetLoginTime(const DateStamp& login)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_login = login;
}

// ---- cached lists ----------------------------------------------------------------------

int KVServiceFiles::CachedListPath(int listKind, int variant, char16_t* out)
{
    static const char16_t* const kPrefixes[] = {u"maglist_s", u"maglist_p", u"maglist_f", u"maglist_s",
                                                u"maglist_c", u"maglist_b"};
    if (listKind < 0 || listKind > 5)
        return 0;
    char16_t name[32];
    WStrCopy(name, kPrefixes[listKind]);
    const bool numbered = listKind == 1 || listKind == 2 || listKind == 4;
    if (numbered) {
        if (variant < 1 || variant > 3)
            return 0;
        const char16_t digit[2] = {char16_t(u'0' + variant), 0};
        WStrAppend(name, digit);
    }
    WStrAppend(name, u".dat");
    const int folder = listKind == 5 ? DataFolders::kKindUserColl : DataFolders::kKindList;
    return BuildPath(KVPath::kBaseProgram, folder, name, out);
}

int KVServiceFiles::ListByIdPath(uint16_t listId, char16_t* out)
{
    return IdPath(DataFolders::kKindList, listId, u".dat", out);
}

int KVServiceFiles::SaveListReply(int listKind, int variant, const uint8_t* body, uint32_t size)
{
    char16_t path[kMaxPath];
    return CachedListPath(listKind, variant, path) && WriteWhole(path, body, size);
}

int KVServiceFiles::SaveListByIdReply(uint16_t listId, const uint8_t* body, uint32_t size)
{
    char16_t path[kMaxPath];
    return ListByIdPath(listId, path) && WriteWhole(path, body, size);
}

int KVServiceFiles::IsFresh(const char16_t* path)
{
    if (LoadShared(AppController::Instance().GetSettings().onlineState) == Settings::kOnlineOffline)
        return 1;
    KVFile file;
    DateStamp written;
    if (!file.Open(path, KVFile::kOpenExistingRead, KVFile::kShareReadWrite) ||
        !file.GetTime(&written, KVFile::kTimeLastWrite))
        return 0;
    DateStamp login;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        login = m_login;
    }
    if (login.day == 0)
        return 0;
    const bool sameDay = written.year == login.year && written.month == login.month && written.day == login.day;
    return sameDay && SecondsOf(login) <= SecondsOf(written) ? 1 : 0;
}

int KVServiceFiles::LoadListBody(const char16_t* path, std::vector<uint8_t>* body)
{
    KVFile file;
    if (!file.Open(path, KVFile::kOpenExistingRead, KVFile::kShareReadWrite))
        return 0;
    body->assign(file.GetSize(), 0);
    return file.Read(body->data(), uint32_t(body->size())) == body->size() ? 1 : 0;
}

int KVServiceFiles::ParseCatalog(const std::vector<uint8_t>& body, uint32_t entriesAt, uint8_t count)
{
    std::vector<CatalogRecord> records;
    if (body.size() >= entriesAt)
        ParseListEntries(body.data() + entriesAt, uint32_t(body.size() - entriesAt), count, &records);
    std::lock_guard<std::mutex> guard(m_lock);
    m_catalog = std::move(records);
    return 1;
}

int KVServiceFiles::LoadCachedList(int listKind, int variant)
{
    char16_t path[kMaxPath];
    std::vector<uint8_t> body;
    if (!CachedListPath(listKind, variant, path) || !LoadListBody(path, &body)) {
        if (listKind != 4) {
            std::lock_guard<std::mutex> guard(m_lock);
            m_catalog.clear();
        }
        return kCacheNone;
    }
    // Magazine lists: status, variant, list kind, count, entries. The category and book
    // lists belong to their screens.
    if (listKind <= 3 && body.size() >= 4)
        ParseCatalog(body, 4, body[3]);
    return IsFresh(path) ? kCacheFresh : kCacheStale;
}

int KVServiceFiles::LoadCachedListById(uint16_t listId)
{
    char16_t path[kMaxPath];
    std::vector<uint8_t> body;
    if (!ListByIdPath(listId, path) || !LoadListBody(path, &body)) {
        std::lock_guard<std::mutex> guard(m_lock);
        m_catalog.clear();
        return kCacheNone;
    }
    // Status, one byte, the u16 list id, count, entries.
    if (body.size() >= 5)
        ParseCatalog(body, 5, body[4]);
    return IsFresh(path) ? kCacheFresh : kCacheStale;
}

std::vector<uint8_t> KVServiceFiles::CachedListBody(int listKind, int variant)
{
    char16_t path[kMaxPath];
    std::vector<uint8_t> body;
    if (!CachedListPath(listKind, variant, path) || !LoadListBody(path, &body))
        body.clear();
    return body;
}

std::vector<CatalogRecord> KVServiceFiles::GetCatalog()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_catalog;
}

int KVServiceFiles::CatalogHasAllPictures()
{
    for (const CatalogRecord& r : GetCatalog())
        if (!HasPicture(r.titleId))
            return 0;
    return 1;
}

int KVServiceFiles::CatalogHasAllPrices()
{
    for (const CatalogRecord& r : GetCatalog())
        if (!HasPriceRecord(r.titleId))
            return 0;
    return 1;
}

int KVServiceFiles::CheckWebCache(const char*, int)
{
    // The web cache belongs to the web fetch; until it keeps one, every fetch goes out.
    return kCacheNone;
}

// ---- pictures, covers, prices ----------------------------------------------------------

int KVServiceFiles::HasPicture(uint32_t titleId)
{
    char16_t path[kMaxPath];
    return IdPath(DataFolders::kKindPic, titleId, u".jpg", path) && FileExists(path);
}

int KVServiceFiles::SavePicture(uint32_t magazineId, const uint8_t* jpeg, uint32_t size)
{
    char16_t path[kMaxPath];
    if (!IdPath(DataFolders::kKindPic, magazineId, u".jpg", path))
        return 0;
    return FileExists(path) ? 1 : WriteWhole(path, jpeg, size);
}

int KVServiceFiles::HasCoverFile(uint32_t magazineId)
{
    char16_t path[kMaxPath];
    return IdPath(DataFolders::kKindCover, magazineId, u".jpg", path) && FileExists(path);
}

int KVServiceFiles::HasCoverRecord(uint32_t magazineId)
{
    char16_t path[kMaxPath];
    return IdPath(DataFolders::kKindCover, magazineId, u".cov", path) && FileExists(path);
}

int KVServiceFiles::SaveCover(uint32_t magazineId, const uint8_t* record, uint32_t size, const uint8_t* jpeg,
                              uint32_t jpegSize)
{
    char16_t recordPath[kMaxPath];
    char16_t jpegPath[kMaxPath];
    return IdPath(DataFolders::kKindCover, magazineId, u".cov", recordPath) &&
           IdPath(DataFolders::kKindCover, magazineId, u".jpg", jpegPath) &&
           WriteWhole(recordPath, record, size) && WriteWhole(jpegPath, jpeg, jpegSize);
}

int KVServiceFiles::HasPriceRecord(uint32_t titleId)
{
    return ClientRecordFile::ListContainsId(m_prices, titleId);
}

int KVServiceFiles::AddPriceRecord(const PriceFields& f)
{
    void* p = std::malloc(sizeof(PriceRecord));
    if (!p)
        return 0;
    PriceRecord* r = new (p) PriceRecord();
    r->magazineId = f.magazineId;
    r->value4 = f.value1;
    r->value8 = f.value2;
    r->value12 = f.byte1;
    r->value13 = f.byte2;
    r->value14 = f.byte3;
    r->value16 = f.value3;
    r->value20 = f.value4;
    r->value24 = f.value5;
    m_prices.Append(p);
    return 1;
}

// ---- the download list -----------------------------------------------------------------

int KVServiceFiles::DownloadListPath(char16_t* out)
{
    return BuildPath(KVPath::kBaseProgram, DataFolders::kKindUserSystem, kLoadListFile, out);
}

int KVServiceFiles::LoadDownloadList()
{
    char16_t path[kMaxPath];
    std::lock_guard<std::mutex> guard(m_lock);
    if (!DownloadListPath(path)) {
        m_downloads.RemoveAll();
        return 0;
    }
    return ClientRecordFile::Load(path, m_downloads, ClientRecordFile::kLoadList);
}

int KVServiceFiles::SaveDownloadList()
{
    char16_t path[kMaxPath];
    std::lock_guard<std::mutex> guard(m_lock);
    return DownloadListPath(path) && ClientRecordFile::Save(path, m_downloads, ClientRecordFile::kLoadList);
}

LoadListRecord* KVServiceFiles::FindDownloadLocked(uint32_t magazineId, uint32_t* index)
{
    for (uint16_t i = 0; i < m_downloads.GetCount(); ++i) {
        LoadListRecord* r = static_cast<LoadListRecord*>(m_downloads.GetAt(i));
        if (r && r->magazineId == magazineId) {
            if (index)
                *index = i;
            return r;
        }
    }
    return nullptr;
}

int KVServiceFiles::GetDownload(uint32_t magazineId, LoadListRecord* out)
{
    std::lock_guard<std::mutex> guard(m_lock);
    const LoadListRecord* r = FindDownloadLocked(magazineId, nullptr);
    if (!r)
        return 0;
    *out = *r;
    return 1;
}

uint16_t KVServiceFiles::CountDownloads()
{
    return m_downloads.GetCount();
}

void KVServiceFiles::SetDownloadComplete(uint32_t magazineId, int value)
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        LoadListRecord* r = FindDownloadLocked(magazineId, nullptr);
        if (!r)
            return;
        r->complete = uint8_t(value);
    }
    SaveDownloadList();
}

void KVServiceFiles::SetViewMark(uint32_t magazineId, int value)
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        LoadListRecord* r = FindDownloadLocked(magazineId, nullptr);
        if (!r || r->viewMark == 1 || r->viewMark == value)
            return;
        r->viewMark = uint8_t(value);
    }
    SaveDownloadList();
}

void KVServiceFiles::SetDownloadState(uint32_t magazineId, uint8_t state)
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        LoadListRecord* r = FindDownloadLocked(magazineId, nullptr);
        if (!r)
            return;
        r->downloadState = state;
    }
    SaveDownloadList();
}

void KVServiceFiles::NoteDownloadProgress(uint32_t magazineId, uint16_t page, uint16_t pageCount, uint8_t viewMark)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (LoadListRecord* r = FindDownloadLocked(magazineId, nullptr)) {
        r->lastPage = page;
        r->pageCount = pageCount;
        r->viewMark = viewMark;
    }
}

int KVServiceFiles::FindQueuedDownload(uint32_t* index, uint32_t* magazineId, uint32_t* titleId)
{
    std::lock_guard<std::mutex> guard(m_lock);
    for (uint16_t i = 0; i < m_downloads.GetCount(); ++i) {
        const LoadListRecord* r = static_cast<const LoadListRecord*>(m_downloads.GetAt(i));
        if (r && r->downloadState == 2 && !r->complete) {
            *index = i;
            *magazineId = r->magazineId;
            *titleId = r->titleId;
            return 1;
        }
    }
    return 0;
}

int KVServiceFiles::FindQueuedDownloadById(uint32_t magazineId, uint32_t* index)
{
    std::lock_guard<std::mutex> guard(m_lock);
    const LoadListRecord* r = FindDownloadLocked(magazineId, index);
    return r && r->downloadState == 2 && !r->complete ? 1 : 0;
}

void KVServiceFiles::SwapDownloads(uint32_t first, uint32_t second)
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_downloads.Swap(first, second);
    }
    SaveDownloadList();
}

void KVServiceFiles::MoveDownloadToFront(uint32_t index)
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (index == 0 || index >= m_downloads.GetCount())
            return;
        m_downloads.InsertAt(0, m_downloads.Detach(index));
    }
    SaveDownloadList();
}

int KVServiceFiles::AddToDownloadList(uint32_t magazineId, int mode)
{
    int result = kAdded;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (LoadListRecord* listed = FindDownloadLocked(magazineId, nullptr)) {
            if (mode == 1)
                return kListedOther;
            if (listed->complete)
                return kAlreadyComplete;
            if (listed->downloadState == 2)
                return kAlreadyQueued;
            if (listed->downloadState != 1)
                return kListedOther;
            listed->downloadState = 2;
            result = kRequeued;
        } else {
            const CatalogRecord* entry = nullptr;
            const CatalogIssue* issue = nullptr;
            for (const CatalogRecord& r : m_catalog) {
                if ((issue = r.FindIssue(magazineId)) != nullptr) {
                    entry = &r;
                    break;
                }
            }
            if (!entry)
                return kAddNotInCatalog;
            void* p = std::malloc(sizeof(LoadListRecord));
            if (!p)
                return kAddNotInCatalog;
            LoadListRecord* r = new (p) LoadListRecord();
            r->magazineId = magazineId;
            r->titleId = entry->titleId;
            r->serverAddress = issue->serverCount ? issue->serverAddress[0] : 0;
            r->serverWord = issue->serverCount ? issue->serverWord[0] : 0;
            r->issueValue = issue->value;
            r->otherLayout =
                issue->screenClass != LoadShared(AppController::Instance().GetSettings().screenClass) ? 1 : 0;
            r->downloadState = uint8_t(mode);
            CopyCut(r->title, entry->title, LoadListRecord::kTextUnits);
            CopyCut(r->issue, entry->second, LoadListRecord::kTextUnits);
            CopyCut(r->third, entry->third, LoadListRecord::kTextUnits);
            m_downloads.Append(p);
        }
    }
    SaveDownloadList();
    return result;
}

int KVServiceFiles::RemoveDownload(uint32_t magazineId)
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        uint32_t index = 0;
        if (!FindDownloadLocked(magazineId, &index))
            return 0;
        m_downloads.RemoveAt(index);
    }
    SaveDownloadList();
    return 1;
}

int KVServiceFiles::FindContentServer(uint32_t magazineId, uint32_t* address)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (const LoadListRecord* r = FindDownloadLocked(magazineId, nullptr); r && r->serverAddress) {
        *address = r->serverAddress;
        return 1;
    }
    for (const CatalogRecord& r : m_catalog) {
        const CatalogIssue* issue = r.FindIssue(magazineId);
        if (issue && issue->serverCount && issue->serverAddress[0]) {
            *address = issue->serverAddress[0];
            return 1;
        }
    }
    return 0;
}

// ---- magazine files --------------------------------------------------------------------

int KVServiceFiles::MagFileName(uint32_t magazineId, char16_t* out)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (const LoadListRecord* r = FindDownloadLocked(magazineId, nullptr))
        return NameFromRecord(r->title, r->issue, r->otherLayout, out);
    const uint8_t screenClass = LoadShared(AppController::Instance().GetSettings().screenClass);
    for (const CatalogRecord& r : m_catalog) {
        if (const CatalogIssue* issue = r.FindIssue(magazineId))
            return NameFromRecord(r.title, r.second, issue->screenClass != screenClass, out);
    }
    return NameFromRecord(u"", u"", 0, out);
}

int KVServiceFiles::FindMagFile(uint32_t magazineId, char16_t* out, int* onCard)
{
    char16_t name[kMaxPath];
    MagFileName(magazineId, name);
    for (int base : {KVPath::kBaseProgram, KVPath::kBaseCard}) {
        if (BuildPath(base, DataFolders::kKindMag, name, out) && FileExists(out)) {
            *onCard = base == KVPath::kBaseCard;
            return 1;
        }
    }
    return 0;
}

int KVServiceFiles::OpenMagFile(uint32_t magazineId)
{
    char16_t name[kMaxPath];
    char16_t path[kMaxPath];
    MagFileName(magazineId, name);
    const int base = LoadShared(AppController::Instance().GetSettings().storageChoice) == Settings::kStorageProgram
                         ? KVPath::kBaseProgram
                         : KVPath::kBaseCard;
    return BuildPath(base, DataFolders::kKindMag, name, path) && m_writer.OpenMagFile(path);
}

int KVServiceFiles::WriteMagTable(const uint8_t* table, uint32_t size)
{
    return m_writer.WriteHeaderReply(table, size);
}

int KVServiceFiles::AppendMagInfo(uint32_t magazineId, const uint8_t* block, uint32_t size)
{
    return m_writer.AppendInfo(magazineId, block, size);
}

int KVServiceFiles::AppendPageByNumber(uint16_t page, const uint8_t* record, uint32_t size)
{
    return m_writer.AppendPageByNumber(page, record, size);
}

int KVServiceFiles::AppendPageById(const uint8_t* record, uint32_t size)
{
    return m_writer.AppendPageById(record, size);
}

int KVServiceFiles::AppendCover(uint32_t magazineId)
{
    char16_t path[kMaxPath];
    return IdPath(DataFolders::kKindCover, magazineId, u".cov", path) && m_writer.AppendCover(path);
}

int KVServiceFiles::HasPageInFile(uint16_t page)
{
    return page >= 1 && m_writer.GetPageOffset(page - 1u) < 0xFFFFFFFEu;
}

int KVServiceFiles::ExtractCover(uint32_t magazineId)
{
    char16_t magPath[kMaxPath];
    char16_t jpegPath[kMaxPath];
    int onCard = 0;
    if (!IdPath(DataFolders::kKindCover, magazineId, u".jpg", jpegPath))
        return 0;
    if (FileExists(jpegPath))
        return 1;
    return FindMagFile(magazineId, magPath, &onCard) && KVMagFileWriter::ExtractCover(magazineId, magPath, jpegPath);
}

void KVServiceFiles::DeleteMagazineFiles(uint32_t magazineId)
{
    char16_t name[kMaxPath];
    char16_t path[kMaxPath];
    MagFileName(magazineId, name);
    for (int base : {KVPath::kBaseProgram, KVPath::kBaseCard})
        if (BuildPath(base, DataFolders::kKindMag, name, path))
            KVFile::DeleteFile(path);
    AppController::Instance().DeletePageState(magazineId);
    if (IdPath(DataFolders::kKindUserMag, magazineId, u".dat", path))
        KVFile::DeleteFile(path);
}

// ---- page records and the resume scan --------------------------------------------------

int KVServiceFiles::PageRecordsFromFile(uint32_t magazineId, const uint8_t* table, uint32_t count,
                                        PageStateRecord* out)
{
    out->magazineId = magazineId;
    out->entries.assign(count, PageStateEntry{});
    for (uint32_t i = 0; i < count; ++i) {
        // Every page is needed until the customisation board says otherwise.
        out->entries[i].key = GetU32(table + i * kEntrySize + 4);
        out->entries[i].wanted = 1;
    }
    return int(count);
}

int KVServiceFiles::LoadPageRecords(uint32_t magazineId, PageStateRecord* out)
{
    if (AppController::Instance().LoadPageState(magazineId, out, 1) > 0)
        return out->GetCount();
    char16_t path[kMaxPath];
    int onCard = 0;
    KVFile file;
    if (!FindMagFile(magazineId, path, &onCard) || !file.Open(path, KVFile::kOpenExistingRead, KVFile::kShareReadWrite))
        return 0;
    uint8_t head[kTableOffset];
    if (file.Read(head, kTableOffset) != kTableOffset)
        return 0;
    const uint32_t count = head[20] | head[21] << 8;
    if (count == 0 || count > kMaxPages)
        return 0;
    std::vector<uint8_t> table(count * kEntrySize, 0);
    if (file.Read(table.data(), uint32_t(table.size())) != table.size())
        return 0;
    return PageRecordsFromFile(magazineId, table.data(), count, out);
}

int KVServiceFiles::SavePageRecords(uint32_t magazineId, PageStateRecord* records)
{
    // Mode 2 keeps the wanted flags stored meanwhile by the customisation board.
    return AppController::Instance().SavePageState(magazineId, records, 2) > 0;
}

int KVServiceFiles::ScanMagFile(uint32_t magazineId, int deleteBad)
{
    char16_t path[kMaxPath];
    int onCard = 0;
    if (!FindMagFile(magazineId, path, &onCard))
        return kScanNoFile;
    std::vector<uint8_t> table;
    uint32_t count = 0;
    {
        KVFile file;
        if (!file.Open(path, KVFile::kOpenExistingRead, KVFile::kShareReadWrite))
            return kScanNoFile;
        const uint32_t size = file.GetSize();
        uint8_t head[kTableOffset];
        bool usable = size >= kMinUsableSize && file.Read(head, kTableOffset) == kTableOffset &&
                      GetU32(head + 4) == magazineId;
        count = usable ? uint32_t(head[20] | head[21] << 8) : 0;
        usable = usable && count <= kMaxPages;
        // The whole table is read, however far it reaches past the first 3072 bytes.
        table.assign(count * kEntrySize, 0);
        usable = usable && file.Read(table.data(), uint32_t(table.size())) == table.size();
        if (!usable) {
            file.Close();
            if (deleteBad)
                KVFile::DeleteFile(path);
            return kScanNoFile;
        }
    }
    PageStateRecord records;
    if (AppController::Instance().LoadPageState(magazineId, &records, 1) != int(count))
        PageRecordsFromFile(magazineId, table.data(), count, &records);
    bool complete = true;
    bool flaggedPresent = true;
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* entry = table.data() + i * kEntrySize;
        const bool absent = GetU32(entry) >= 0xFFFFFFFEu;
        PageStateEntry& page = records.entries[i];
        if (absent) {
            page.received = 0;
            complete = complete && !page.wanted;
            flaggedPresent = flaggedPresent && entry[8] != 1;
        } else {
            page.received = 1;
        }
    }
    if (count)
        SavePageRecords(magazineId, &records);
    if (onCard && LoadShared(AppController::Instance().GetSettings().storageChoice) == Settings::kStorageProgram) {
        char16_t name[kMaxPath];
        char16_t target[kMaxPath];
        MagFileName(magazineId, name);
        if (BuildPath(KVPath::kBaseProgram, DataFolders::kKindMag, name, target))
            KVFile::MoveFile(path, target);
    }
    return complete ? kScanComplete : flaggedPresent ? kScanFlaggedPresent : kScanPartial;
}
