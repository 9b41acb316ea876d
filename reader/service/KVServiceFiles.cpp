#include "KVServiceFiles.h"

#include "KVCommTransaction.h"

#include "AppController.h"
#include "CatalogRecord.h"
#include "ClientLists.h"
#include "DataFolders.h"
#include "KVCachedLists.h"
#include "KVDownloadList.h"
#include "KVFile.h"
#include "KVFileReader.h"
#include "KVMagFiles.h"
#include "KVMagFormat.h"
#include "KVPath.h"
#include "KVPageTable.h"
#include "KVReplyFiles.h"
#include "LoadListRecord.h"
#include "PageStateRecord.h"
#include "SharedByte.h"

#include <vector>

namespace {

// The header and the whole page table of an open magazine file, however far the table
// reaches past the first 3072 bytes; 0 when the file is cut short or lists too many pages.
int ReadTable(KVFileReader& file, KVPageTable::Stored* table)
{
    return KVPageTable::ReadStored(file, table) && table->count <= KVServiceFiles::kMaxPages &&
           table->entries.size() == table->count;
}

// 1 when has answers 1 for the title id of every catalog title in the catalog list.
int EveryCatalogTitleHas(int (*has)(uint32_t))
{
    // The ids are copied under the catalog's lock, the files looked at after.
    std::vector<uint32_t> ids;
    {
        LockedPtrList& catalog = ClientLists::Catalog();
        LockedPtrList::Hold hold(catalog);
        for (uint16_t i = 0; i < catalog.GetCount(); ++i)
            if (const CatalogRecord* r = CatalogRecord::From(catalog.GetAt(i)))
                ids.push_back(r->titleId);
    }
    for (uint32_t id : ids)
        if (!has(id))
            return 0;
    return 1;
}

int IsAbsent(const KVPageEntry& entry)
{
    return entry.recordOffset >= KVMagFormat::kPageMissingAlt;
}

// A page the table marks present must be there: a whole page record past the table. A
// damaged table points anywhere, and the pages it claims would never be asked for again.
int HoldsPageRecord(KVFileReader& file, uint32_t tableEnd, const KVPageEntry& entry)
{
    const uint32_t offset = entry.recordOffset;
    uint32_t tag = 0, length = 0;
    if (offset < tableEnd || !file.Seek(int64_t(offset), KVFile::kSeekBegin) || file.ReadDword(&tag) != 4 ||
        file.ReadDword(&length) != 4)
        return 0;
    return (tag == KVMagFormat::kTagPage || tag == KVMagFormat::kTagCatalog) &&
           uint64_t(offset) + 8 + length <= file.GetSize();
}

// 1 when every page the table marks present is there.
int TableAgreesWithFile(KVFileReader& file, const KVPageTable::Stored& table)
{
    const uint32_t tableEnd = KVMagFormat::kTableOffset + uint32_t(table.entries.size()) * KVMagFormat::kPageEntrySize;
    for (const KVPageEntry& entry : table.entries)
        if (!IsAbsent(entry) && !HoldsPageRecord(file, tableEnd, entry))
            return 0;
    return 1;
}

// Without a usable file no page is on the device: the stored records say so too (their
// wanted flags stay), or the download would skip every page they still mark received.
void ForgetReceivedPages(uint32_t magazineId)
{
    PageStateRecord records;
    if (AppController::Instance().LoadPageState(magazineId, &records, 1) <= 0)
        return;
    bool changed = false;
    for (PageStateEntry& page : records.entries) {
        changed = changed || page.received;
        page.received = 0;
    }
    if (changed)
        KVServiceFiles::SavePageRecords(magazineId, &records);
}

// A magazine whose file lacks pages is no longer complete in the download list.
void ForgetComplete(uint32_t magazineId)
{
    LoadListRecord listed;
    if (KVDownloadList::CopyRecord(magazineId, &listed) && listed.complete)
        KVDownloadList::SetDownloadComplete(magazineId, 0);
}

}  // namespace

KVServiceFiles& KVServiceFiles::Instance()
{
    static KVServiceFiles files;
    return files;
}

int KVServiceFiles::UpdatePackageReady()
{
    char16_t path[kMaxPath] = {};
    KVFile file;
    return DataFolders::Instance().BuildPath(KVPath::kBaseProgram, DataFolders::kKindInstall, u"update.pkg", path) &&
           path[0] && file.Open(path, KVFile::kOpenExistingRead, KVFile::kShareReadWrite);
}

int KVServiceFiles::TakeSetAsidePackage()
{
    char16_t path[kMaxPath] = {};
    return DataFolders::Instance().BuildPath(KVPath::kBaseProgram, DataFolders::kKindInstall, u"update.pkg.bad",
                                             path) &&
           path[0] && KVFile::DeleteFile(path);
}

// ---- cached lists, pictures, prices ----------------------------------------------------

int KVServiceFiles::LoadCachedList(int listKind, int variant)
{
    return KVCachedLists::LoadCachedList(listKind, variant);
}

int KVServiceFiles::LoadCachedListById(uint16_t listId)
{
    return KVCachedLists::LoadCachedListById(listId);
}

int KVServiceFiles::CatalogHasAllPictures()
{
    return EveryCatalogTitleHas(&KVReplyFiles::HasPicture);
}

int KVServiceFiles::CatalogHasAllPrices()
{
    return EveryCatalogTitleHas(&KVReplyFiles::HasPriceRecord);
}

int KVServiceFiles::HasCoverFile(uint32_t magazineId)
{
    return KVReplyFiles::HasCoverFile(magazineId);
}

int KVServiceFiles::CheckWebCache(const char* text, int kind)
{
    // The web cache belongs to the web fetch; without it every fetch goes out.
    const KVCommTransaction::WebCacheCheck check = KVCommTransaction::GetWebCacheCheck();
    return check ? check(text, kind) : kCacheNone;
}

// ---- the download list -----------------------------------------------------------------

int KVServiceFiles::LoadDownloadList()
{
    return KVDownloadList::Load();
}

int KVServiceFiles::SaveDownloadList()
{
    return KVDownloadList::Save();
}

void KVServiceFiles::SetDownloadComplete(uint32_t magazineId, int value)
{
    KVDownloadList::SetDownloadComplete(magazineId, uint8_t(value));
}

void KVServiceFiles::SetViewMark(uint32_t magazineId, int value)
{
    KVDownloadList::SetViewMark(magazineId, uint8_t(value));
}

int KVServiceFiles::FindQueuedDownload(uint32_t* index, uint32_t* magazineId, uint32_t* titleId,
                                       const std::vector<uint32_t>& skip)
{
    LoadListRecord r;
    if (!KVDownloadList::FindQueued(index, &r, 0, &skip))
        return 0;
    *magazineId = r.magazineId;
    *titleId = r.titleId;
    return 1;
}

int KVServiceFiles::FindQueuedDownloadById(uint32_t magazineId, uint32_t* index)
{
    LoadListRecord r;
    return magazineId && KVDownloadList::FindQueued(index, &r, magazineId);
}

void KVServiceFiles::SwapDownloads(uint32_t first, uint32_t second)
{
    KVDownloadList::SwapRecords(first, second);
}

void KVServiceFiles::MoveDownloadToFront(uint32_t index)
{
    KVDownloadList::MoveToFront(index);
}

// ---- page records and the resume scan --------------------------------------------------

int KVServiceFiles::LoadPageRecords(uint32_t magazineId, PageStateRecord* out)
{
    if (AppController::Instance().LoadPageState(magazineId, out, 1) > 0)
        return out->GetCount();
    char16_t path[kMaxPath] = {};
    KVFileReader file;
    KVPageTable::Stored table;
    if (!KVMagFiles::Open(magazineId, &file, path, nullptr) || !ReadTable(file, &table) || table.count == 0)
        return 0;
    // Every page is wanted until the customisation board says otherwise.
    KVMagFiles::RecordsFromTable(magazineId, table, 1, out);
    return out->GetCount();
}

int KVServiceFiles::SavePageRecords(uint32_t magazineId, PageStateRecord* records)
{
    // Mode 2 keeps the wanted flags stored meanwhile by the customisation board.
    return AppController::Instance().SavePageState(magazineId, records, 2) > 0;
}

int KVServiceFiles::ScanMagFile(uint32_t magazineId, int deleteBad)
{
    char16_t path[kMaxPath] = {};
    int onCard = 0;
    KVPageTable::Stored table;
    {
        KVFileReader file;
        if (!KVMagFiles::Open(magazineId, &file, path, &onCard))
            return NoUsableFile(magazineId, nullptr, deleteBad);
        // A file whose table claims pages it does not hold is fetched again whole.
        const bool usable = file.GetSize() >= kMinUsableSize && ReadTable(file, &table) &&
                            table.magazineId == magazineId && TableAgreesWithFile(file, table);
        if (!usable) {
            file.Close();
            return NoUsableFile(magazineId, path, deleteBad);
        }
    }
    const uint32_t count = table.count;
    PageStateRecord records;
    if (AppController::Instance().LoadPageState(magazineId, &records, 1) != int(count))
        KVMagFiles::RecordsFromTable(magazineId, table, 1, &records);
    bool complete = true;
    bool flaggedPresent = true;
    for (uint32_t i = 0; i < count; ++i) {
        const KVPageEntry& entry = table.entries[i];
        PageStateEntry& page = records.entries[i];
        page.received = IsAbsent(entry) ? 0 : 1;
        if (IsAbsent(entry)) {
            complete = complete && !page.wanted;
            flaggedPresent = flaggedPresent && entry.type != 1;
        }
    }
    if (count)
        SavePageRecords(magazineId, &records);
    char16_t target[kMaxPath] = {};
    if (onCard && LoadShared(AppController::Instance().GetSettings().storageChoice) == Settings::kStorageProgram &&
        KVMagFiles::PathIn(KVPath::kBaseProgram, magazineId, target))
        KVFile::MoveFile(path, target);
    if (!complete && deleteBad)
        ForgetComplete(magazineId);
    return complete ? kScanComplete : flaggedPresent ? kScanFlaggedPresent : kScanPartial;
}

int KVServiceFiles::NoUsableFile(uint32_t magazineId, const char16_t* path, int deleteBad)
{
    if (!deleteBad)
        return kScanNoFile;
    if (path)
        KVFile::DeleteFile(path);
    ForgetReceivedPages(magazineId);
    ForgetComplete(magazineId);
    return kScanNoFile;
}
