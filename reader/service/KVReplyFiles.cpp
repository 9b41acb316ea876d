/*
 * Keeps what the service's replies carry: list bodies in their cache files, pictures and cover
 * records under the magazine's id, price records in the prices list, and a magazine file written
 * through the one KVMagFileWriter it owns. One instance, made on first use, is handed to
 * KVCommProtocol by Install, which also installs the page-table hook of KVMagFiles. OpenMagFile
 * must open the magazine's file before the table, information block, cover and pages are written
 * into it. Pictures already on the device are kept, while a cover record is written anew each
 * time.
 */
#include "KVReplyFiles.h"

#include <atomic>
#include <mutex>

#include "CatalogRecord.h"
#include "ClientLists.h"
#include "ClientRecordFile.h"
#include "DataFolders.h"
#include "IdFilePath.h"
#include "KVCachedLists.h"
#include "KVCommProtocol.h"
#include "KVDownloadList.h"
#include "KVFile.h"
#include "KVMagFiles.h"
#include "KVMagFormat.h"
#include "KVPath.h"
#include "LoadListRecord.h"

#include <cstdlib>
#include <new>

namespace {

// A path counts as present when it opens as an existing file for reading.
int Exists(const char16_t* path)
{
    KVFile file;
    return file.Open(path, KVFile::kOpenExistingRead, KVFile::kShareReadWrite);
}

// Writes data as a new file; a file that could not be written whole is removed, so that a cut
// picture never passes for one that arrived.
int WriteWhole(const char16_t* path, const uint8_t* data, uint32_t size)
{
    KVFile file;
    if (!file.Open(path, KVFile::kCreateAlwaysWrite, KVFile::kShareReadWrite))
        return 0;
    // A short write is a failure: only a byte count equal to size counts as written.
    const int ok = file.Write(data, size) == size;
    file.Close();
    if (!ok)
        KVFile::DeleteFile(path);
    return ok;
}

// A picture already on the device is kept.
int WriteUnlessPresent(const char16_t* path, const uint8_t* data, uint32_t size)
{
    // When the file is already there nothing is written and the answer is 1, whatever the data
    // holds.
    return Exists(path) || WriteWhole(path, data, size);
}

// Set once under g_filesLock and never cleared, so a thread that sees it non-null can skip the
// lock.
std::atomic<KVReplyFiles*> g_files{nullptr};
std::mutex g_filesLock;

}  // namespace

KVReplyFiles& KVReplyFiles::Instance()
{
    // The UI thread and the worker both reach the files; only one of them makes them.
    if (KVReplyFiles* files = g_files.load())
        return *files;
    std::lock_guard<std::mutex> lock(g_filesLock);
    // Checked again under the lock: another thread may have made the instance between the first
    // load and the lock, and a second new would give two instances.
    if (!g_files.load())
        g_files.store(new KVReplyFiles());
    return *g_files.load();
}

void KVReplyFiles::Install()
{
    KVCommProtocol::Instance().SetReplyStore(&Instance());
    KVMagFiles::Install();
}

// Only the writer's file is closed; the instance stays and is reused.
void KVReplyFiles::ResetForTests()
{
    if (KVReplyFiles* files = g_files.load())
        files->CloseMagFile();
}

int KVReplyFiles::SaveListReply(int listKind, int variant, const uint8_t* body, uint32_t size)
{
    char16_t path[kMaxPath] = {};
    // A list the device keeps no file for is read and not kept.
    if (!KVCachedLists::CachePath(listKind, variant, path))
        return 1;
    return KVCachedLists::SaveBody(path, body, size);
}

int KVReplyFiles::SaveListByIdReply(uint16_t listId, const uint8_t* body, uint32_t size)
{
    char16_t path[kMaxPath] = {};
    // Unlike SaveListReply, a list id with no cache path gives 0 here.
    return KVCachedLists::CachePathById(listId, path) && KVCachedLists::SaveBody(path, body, size);
}

int KVReplyFiles::SavePicture(uint32_t magazineId, const uint8_t* jpeg, uint32_t size)
{
    char16_t path[kMaxPath] = {};
    return BuildIdFilePath(KVPath::kBaseProgram, DataFolders::kKindPic, magazineId, u".jpg", path) &&
           WriteUnlessPresent(path, jpeg, size);
}

int KVReplyFiles::SaveCover(uint32_t magazineId, const uint8_t* record, uint32_t size, const uint8_t* jpeg,
                            uint32_t jpegSize)
{
    char16_t recordPath[kMaxPath] = {};
    char16_t picturePath[kMaxPath] = {};
    // Both paths are built before anything is written. The record is written even when the picture
    // is already present, and a failed record write means the picture is not written.
    return BuildIdFilePath(KVPath::kBaseProgram, DataFolders::kKindCover, magazineId, u".cov", recordPath) &&
           BuildIdFilePath(KVPath::kBaseProgram, DataFolders::kKindCover, magazineId, u".jpg", picturePath) &&
           WriteWhole(recordPath, record, size) && WriteUnlessPresent(picturePath, jpeg, jpegSize);
}

int KVReplyFiles::AddPriceRecord(const PriceFields& f)
{
    // A newer price of a magazine replaces the older one, so a lookup never finds a stale value.
    PriceRecord* r = FindPriceRecord(f.magazineId);
    const bool fresh = r == nullptr;
    // A new record is made with malloc and constructed in place. On allocation failure nothing
    // changes and 0 is returned.
    if (fresh) {
        void* p = std::malloc(sizeof(PriceRecord));
        if (!p)
            return 0;
        r = new (p) PriceRecord();
    }
    // An existing record is overwritten in place and keeps its position in the list; a fresh one
    // is appended only after its fields are set.
    r->magazineId = f.magazineId;
    r->value4 = f.value1;
    r->value8 = f.value2;
    r->value12 = f.byte1;
    r->value13 = f.byte2;
    r->value14 = f.byte3;
    r->value16 = f.value3;
    r->value20 = f.value4;
    r->value24 = f.value5;
    if (fresh)
        ClientLists::Prices().Append(r);
    return 1;
}

int KVReplyFiles::WriteMagTable(const uint8_t* table, uint32_t size)
{
    return m_writer.WriteHeaderReply(table, size);
}

int KVReplyFiles::AppendMagInfo(uint32_t magazineId, const uint8_t* block, uint32_t size)
{
    return m_writer.AppendInfo(magazineId, block, size);
}

int KVReplyFiles::AppendPageByNumber(uint16_t page, const uint8_t* record, uint32_t size)
{
    return m_writer.AppendPageByNumber(page, record, size);
}

int KVReplyFiles::AppendPageById(const uint8_t* record, uint32_t size)
{
    return m_writer.AppendPageById(record, size);
}

int KVReplyFiles::FindContentServer(uint32_t magazineId, uint32_t* address)
{
    {
        // Read under the catalog's lock: the worker may replace the catalog meanwhile.
        LockedPtrList& catalog = ClientLists::Catalog();
        LockedPtrList::Hold hold(catalog);
        for (uint16_t i = 0; i < catalog.GetCount(); ++i) {
            const CatalogRecord* r = CatalogRecord::From(catalog.GetAt(i));
            const CatalogIssue* issue = r ? r->FindIssue(magazineId) : nullptr;
            // The first catalog record whose issue has a nonzero first server address wins. An
            // issue with no servers or a zero address lets the search go on through later catalog
            // records.
            if (issue && issue->serverCount > 0 && issue->servers[0].address) {
                *address = issue->servers[0].address;
                return 1;
            }
        }
    }
    // The download list is asked only after the catalog's hold is released. A zero address in its
    // record counts as not found.
    LoadListRecord listed;
    if (!KVDownloadList::CopyRecord(magazineId, &listed) || !listed.serverAddress)
        return 0;
    *address = listed.serverAddress;
    return 1;
}

int KVReplyFiles::OpenMagFile(uint32_t magazineId)
{
    char16_t path[kMaxPath] = {};
    // Any file open before is closed even when no path can be worked out, so a failed open leaves
    // no file open.
    m_writer.CloseMagFile();
    return KVMagFiles::WritePath(magazineId, path) && m_writer.OpenMagFile(path);
}

int KVReplyFiles::AppendCover(uint32_t magazineId)
{
    char16_t path[kMaxPath] = {};
    return BuildIdFilePath(KVPath::kBaseProgram, DataFolders::kKindCover, magazineId, u".cov", path) &&
           m_writer.AppendCover(path);
}

int KVReplyFiles::ExtractCover(uint32_t magazineId)
{
    char16_t picture[kMaxPath] = {};
    if (!BuildIdFilePath(KVPath::kBaseProgram, DataFolders::kKindCover, magazineId, u".jpg", picture))
        return 0;
    // A cover picture already there answers at once; otherwise it is cut from the magazine's file
    // found on the device.
    if (Exists(picture))
        return 1;
    char16_t mag[kMaxPath] = {};
    return KVMagFiles::Find(magazineId, mag) && KVMagFileWriter::ExtractCover(magazineId, mag, picture);
}

int KVReplyFiles::HasPageInFile(uint16_t page)
{
    // Page numbers start at 1, so page 3 looks at entry 2; page 0 is refused before the
    // subtraction. Offsets at or above kPageMissingAlt count as not yet in the file.
    return page >= 1 && m_writer.GetPageOffset(page - 1u) < KVMagFormat::kPageMissingAlt;
}

int KVReplyFiles::HasPicture(uint32_t titleId)
{
    char16_t path[kMaxPath] = {};
    return BuildIdFilePath(KVPath::kBaseProgram, DataFolders::kKindPic, titleId, u".jpg", path) && Exists(path);
}

int KVReplyFiles::HasCoverFile(uint32_t magazineId)
{
    char16_t path[kMaxPath] = {};
    return BuildIdFilePath(KVPath::kBaseProgram, DataFolders::kKindCover, magazineId, u".jpg", path) && Exists(path);
}

int KVReplyFiles::HasPriceRecord(uint32_t magazineId)
{
    return ClientRecordFile::ListContainsId(ClientLists::Prices(), magazineId, ClientRecordFile::kPriceList);
}

PriceRecord* KVReplyFiles::FindPriceRecord(uint32_t magazineId)
{
    LockedPtrList& prices = ClientLists::Prices();
    // Null entries are skipped and the first record with the id is returned; nullptr when none
    // carries it.
    for (uint16_t i = 0; i < prices.GetCount(); ++i) {
        auto* r = static_cast<PriceRecord*>(prices.GetAt(i));
        if (r && r->magazineId == magazineId)
            return r;
    }
    return nullptr;
}
