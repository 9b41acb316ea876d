/*
 * Locates, writes and reads the files that keep list replies, and rebuilds the shared catalog or
 * category list from them. A load goes through CachePath or CachePathById, then ReadBody, then
 * ParseCachedBody, which skips the leading fields of the body by shape and reads each record into
 * its own malloc'd copy. The target list is then replaced with all records or with an emptied
 * list. IsFresh decides fresh or stale from the file's write time, with offline mode counting
 * every existing file as fresh.
 */
#include "KVCachedLists.h"

#include "AppController.h"
#include "BookListRecord.h"
#include "CatalogRecord.h"
#include "CategoryRecord.h"
#include "ClientLists.h"
#include "DataFolders.h"
#include "IdFilePath.h"
#include "KVCommProtocol.h"
#include "KVFile.h"
#include "KVPath.h"
#include "ReplyCursor.h"
#include "SharedByte.h"

#include <cstdlib>
#include <new>

namespace {

// Null until SetLoginStampSource is called; IsFresh reads it only when not comparing against now.
KVCachedLists::StampSource g_loginStamp = nullptr;

constexpr int kKindTitles = 1;
constexpr int kKindFeatured = 2;
constexpr int kKindSpecial = 3;
constexpr int kKindCategories = 4;
constexpr int kKindBooks = 5;

// Reads count records of one kind, each into its own heap copy appended to `into`.
template <typename Record>
int ReadRecords(ReplyCursor& c, uint32_t count, LockedPtrList& into)
{
    for (uint32_t i = 0; i < count; ++i) {
        // Storage comes from malloc with placement new, and each finished record is appended to
        // into; on a failure the records already appended stay there for the caller to remove.
        void* p = std::malloc(sizeof(Record));
        if (!p)
            return 0;
        Record* r = new (p) Record();
        if (!Record::Read(c, r)) {
            std::free(p);
            return 0;
        }
        into.Append(p);
    }
    return 1;
}

LockedPtrList& TargetOf(int shape)
{
    // Categories go to the category list; every other shape, books included, feeds the catalog
    // list.
    return shape == KVCachedLists::kShapeCategories ? ClientLists::Categories() : ClientLists::Catalog();
}

int ShapeOf(int listKind)
{
    return listKind == kKindCategories ? KVCachedLists::kShapeCategories
           : listKind == kKindBooks    ? KVCachedLists::kShapeBooks
                                       : KVCachedLists::kShapeList;
}

int SameDay(const DateStamp& a, const DateStamp& b)
{
    return a.year == b.year && a.month == b.month && a.day == b.day;
}

}  // namespace

int KVCachedLists::CachePath(int listKind, int variant, char16_t* out)
{
    static const char16_t* const kVariants[3][3] = {
        {u"maglist_p1.dat", u"maglist_p2.dat", u"maglist_p3.dat"},
        {u"maglist_f1.dat", u"maglist_f2.dat", u"maglist_f3.dat"},
        {u"maglist_c1.dat", u"maglist_c2.dat", u"maglist_c3.dat"},
    };
    const bool known = variant >= 1 && variant <= 3;
    DataFolders& folders = DataFolders::Instance();
    switch (listKind) {
    case kKindTitles:
    case kKindFeatured:
    case kKindCategories:
        if (!known)
            return 0;
        // Titles (1) and featured (2) pick rows 0 and 1 by kind - 1, and categories (4) the third
        // row; kind 2 with variant 3 selects maglist_f3.dat.
        return folders.BuildPath(KVPath::kBaseProgram, DataFolders::kKindList,
                                 kVariants[listKind == kKindCategories ? 2 : listKind - 1][variant - 1], out);
    case kKindSpecial: return folders.BuildPath(KVPath::kBaseProgram, DataFolders::kKindList, u"maglist_s.dat", out);
    case kKindBooks:
        return folders.BuildPath(KVPath::kBaseProgram, DataFolders::kKindUserColl, u"maglist_b.dat", out);
    default: return 0;
    }
}

int KVCachedLists::CachePathById(uint16_t listId, char16_t* out)
{
    return BuildIdFilePath(KVPath::kBaseProgram, DataFolders::kKindList, listId, u".dat", out);
}

int KVCachedLists::SaveBody(const char16_t* path, const uint8_t* body, uint32_t size)
{
    KVFile file;
    // Empty or oversized bodies are refused before the file is opened, so they never truncate an
    // existing file.
    if (!body || size == 0 || size > kMaxBody || !file.Open(path, KVFile::kCreateAlwaysWrite, KVFile::kShareReadWrite))
        return 0;
    return file.Write(body, size) == size;
}

void KVCachedLists::SetLoginStampSource(StampSource source)
{
    g_loginStamp = source;
}

int KVCachedLists::IsFresh(const char16_t* path, uint32_t minutes, int againstNow)
{
    KVFile file;
    DateStamp written;
    if (!file.Open(path, KVFile::kOpenExistingRead, KVFile::kShareReadWrite) ||
        !file.GetTime(&written, KVFile::kTimeLastWrite))
        return 0;
    // Offline, any file that opens and has a write time counts as fresh, whatever its age.
    if (LoadShared(AppController::Instance().GetSettings().onlineState) == Settings::kOnlineOffline)
        return 1;
    DateStamp reference;
    if (againstNow)
        KVFile::GetNow(&reference);
    else if (g_loginStamp)
        reference = g_loginStamp();
    if (!SameDay(written, reference))
        return 0;
    // With both stamps on the same day, minutes of the day compare directly: written 10:05 against
    // a reference of 10:20 gives an age of 15.
    const int age = (reference.hour * 60 + reference.minute) - (written.hour * 60 + written.minute);
    return age <= int(minutes) ? 1 : 0;
}

int KVCachedLists::ParseListEntries(const uint8_t* data, uint32_t size, uint32_t count)
{
    LockedPtrList parsed;
    ReplyCursor c(data, data ? size : 0);
    const int ok = count <= kMaxEntries && ReadRecords<CatalogRecord>(c, count, parsed);
    if (!ok)
        parsed.RemoveAll();
    // The catalog is replaced even on failure, then with an emptied list, so it never keeps a
    // partial result.
    ClientLists::Catalog().ReplaceAll(parsed);
    return ok;
}

int KVCachedLists::ParseCachedBody(int shape, const uint8_t* body, uint32_t size)
{
    ReplyCursor c(body, body ? size : 0);
    c.Byte();  // status
    c.Byte();  // variant, or the byte before a list id or book-list value
    if (shape == kShapeList)
        c.Byte();  // list kind
    else if (shape == kShapeById || shape == kShapeBooks)
        c.Word();  // list id, or the book list's u16
    // Before the count, the list shape has three bytes, by-id and books have a byte and a word,
    // and categories have two bytes.
    const uint8_t count = c.Byte();
    LockedPtrList& target = TargetOf(shape);
    if (!c.Ok()) {
        target.RemoveAll();
        return 0;
    }
    if (shape == kShapeList || shape == kShapeById)
        return ParseListEntries(body + c.Offset(), c.Remaining(), count);
    LockedPtrList parsed;
    // Books are not held to kMaxEntries; only the single count byte bounds them at 255.
    int ok = shape == kShapeBooks || count <= kMaxEntries;
    ok = ok && (shape == kShapeBooks ? ReadRecords<BookListRecord>(c, count, parsed)
                                     : ReadRecords<CategoryRecord>(c, count, parsed));
    if (!ok)
        parsed.RemoveAll();
    target.ReplaceAll(parsed);
    return ok;
}

int KVCachedLists::ReadBody(const char16_t* path, std::vector<uint8_t>* body)
{
    body->clear();
    KVFile file;
    if (!file.Open(path, KVFile::kOpenExistingRead, KVFile::kShareReadWrite))
        return 0;
    const uint32_t size = file.GetSize();
    if (size == 0 || size > kMaxBody)
        return 0;
    body->resize(size);
    if (file.Read(body->data(), size) == size)
        return 1;
    body->clear();
    return 0;
}

int KVCachedLists::LoadFile(const char16_t* path, int shape)
{
    std::vector<uint8_t> body;
    if (!ReadBody(path, &body)) {
        TargetOf(shape).RemoveAll();
        return kCacheNone;
    }
    if (!ParseCachedBody(shape, body.data(), uint32_t(body.size())))
        return kCacheNone;
    // Minutes 0 against the login stamp means only a file written in the login minute or later
    // that same day is fresh.
    return IsFresh(path, 0, 0) ? kCacheFresh : kCacheStale;
}

int KVCachedLists::LoadCachedList(int listKind, int variant)
{
    char16_t path[kMaxPath] = {};
    if (!CachePath(listKind, variant, path)) {
        TargetOf(ShapeOf(listKind)).RemoveAll();
        return kCacheNone;
    }
    return LoadFile(path, ShapeOf(listKind));
}

int KVCachedLists::LoadCachedListById(uint16_t listId)
{
    char16_t path[kMaxPath] = {};
    if (!CachePathById(listId, path)) {
        ClientLists::Catalog().RemoveAll();
        return kCacheNone;
    }
    return LoadFile(path, kShapeById);
}

int KVCachedLists::LoadCachedMagList(int variant)
{
    // Only a fresh featured list updates the protocol's ids; a stale or missing one returns 0 and
    // leaves them as they were.
    if (LoadCachedList(kKindFeatured, variant) != kCacheFresh)
        return 0;
    uint32_t ids[KVCommProtocol::kMaxListedIds];
    uint8_t flags[KVCommProtocol::kMaxListedIds];
    uint32_t n = 0;
    {
        LockedPtrList& catalog = ClientLists::Catalog();
        LockedPtrList::Hold hold(catalog);
        for (uint16_t i = 0; i < catalog.GetCount() && n < KVCommProtocol::kMaxListedIds; ++i) {
            // Entries that From does not turn into a catalog record are skipped without taking a
            // slot.
            if (const CatalogRecord* r = CatalogRecord::From(catalog.GetAt(i))) {
                ids[n] = r->titleId;
                flags[n++] = r->flag;
            }
        }
    }
    KVCommProtocol::Instance().ReplaceListedIds(ids, flags, n);
    return 1;
}
