// The reply readers: each checks the status byte, then reads its layout whole through
// a bounded cursor before it stores anything.
#include "KVCommProtocol.h"

#include "AppController.h"
#include "CatalogRecord.h"
#include "CheckSizeForKind.h"
#include "DataFolders.h"
#include "KVCoverRecord.h"
#include "KVFile.h"
#include "KVMagFormat.h"
#include "KVReplyStore.h"
#include "ReplyCursor.h"
#include "ReplyPageTable.h"
#include "SharedByte.h"

#include <cstring>

namespace {

// Upper bound on entries in a list reply. It sizes the id and flag arrays that ReadMagListReply
// and ReadListByIdReply fill on the stack, so a count byte above it is rejected before any entry
// is read.
constexpr uint32_t kMaxListEntries = 100;
constexpr uint32_t kUserNameUnits = 64;
// Bytes per price record: three 4-byte values, three single bytes, one padding byte and three more
// 4-byte values, so 12 + 3 + 1 + 12 = 28.
constexpr uint32_t kPriceRecordSize = 28;
// Most records one page reply may carry; LocatePageRecords and StorePageRecords size their arrays
// by it.
constexpr uint32_t kMaxPageRecords = 2;
constexpr uint32_t kMaxCoverRecords = 1;
// LocatePageRecords rejects records stored by page id that are shorter than this.
constexpr uint32_t kPageIdEnd = 12;
// These status bytes are tested only after CheckStatus has accepted them. 32 ends a page reply
// with success and nothing to store, 131 carries the refused magazine id, and 128 is an account
// status reply with no account block.
constexpr uint8_t kStatusNothingMore = 32;
constexpr uint8_t kStatusRefused = 131;
constexpr uint8_t kStatusNoAccount = 128;
// Kind passed to CheckSizeForKind for every picture, page, cover and info block taken from a
// reply.
constexpr int kDataRecordKind = 3;

// Assembles four bytes least significant first: bytes 01 00 00 00 give 1, and bytes 00 01 00 00
// give 256.
uint32_t Le32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Same little-endian order over two bytes: 02 01 gives 0x0102, which is 258.
uint16_t Le16(const uint8_t* p)
{
    return uint16_t(p[0] | p[1] << 8);
}

// jpeg points into the reply body being read, so a Picture is usable only while that body is.
struct Picture {
    uint32_t id = 0;
    const uint8_t* jpeg = nullptr;
    uint32_t length = 0;
};

// One picture of a pictures reply: its id, length and JPEG bytes, within the size rule.
int NextPicture(ReplyCursor& c, Picture* out)
{
    // Fields are read in wire order: id, length, then exactly length bytes from Take. The result
    // is 1 only when Take returned bytes and CheckSizeForKind accepts the length.
    out->id = c.Dword();
    out->length = c.Dword();
    out->jpeg = c.Take(out->length);
    return out->jpeg && CheckSizeForKind(kDataRecordKind, out->length) ? 1 : 0;
}

}  // namespace

// Every reader runs its body through this first. It consumes the status byte and leaves the cursor
// on the first field after it. An empty body fails without touching m_refused, while a status that
// CheckStatus rejects sets m_refused; this tells a refusal apart from a body too short to hold a
// status.
int KVCommProtocol::BeginReply(ReplyCursor& c, const uint8_t* body, uint32_t size)
{
    const uint8_t status = c.Byte();
    if (!c.Ok())
        return 0;
    if (CheckStatus(status, body, size))
        return 1;
    m_refused = 1;
    return 0;
}

// Writes the current user id and password, with the given name, into the DataFolders record and
// saves it. The register and login readers call it only after their whole layout has been read.
void KVCommProtocol::SaveLoginRecord(const char16_t* userName)
{
    DataFolders& folders = DataFolders::Instance();
    folders.SetUserId(m_userId);
    folders.SetPassword(m_password);
    folders.SetUserName(userName);
    folders.SaveLogin();
}

// Reloads the id and password from the saved record; the third argument of SetCredentials is left
// null.
void KVCommProtocol::RestoreSavedCredentials()
{
    DataFolders& folders = DataFolders::Instance();
    SetCredentials(folders.GetUserId(), folders.GetPassword(), nullptr);
}

// Register reply: status, user id, a token of kKeySize bytes, then a name of up to 64 units.
// Fields go into locals first and reach m_userId, m_token and the saved record only after c.Ok(),
// so a truncated reply changes nothing.
int KVCommProtocol::ReadRegisterReply(uint8_t* body, uint32_t size)
{
    ReplyCursor c(body, size);
    if (!BeginReply(c, body, size))
        return 0;
    const uint32_t userId = c.Dword();
    uint8_t token[kKeySize];
    c.Bytes(token, kKeySize);
    char16_t name[kUserNameUnits] = {};
    c.ReadWString(name, kUserNameUnits);
    if (!c.Ok())
        return 0;
    m_userId = userId;
    memcpy(m_token, token, kKeySize);
    SaveLoginRecord(name);
    return 1;
}

// Login reply: session key, 8 server bytes, an unused word, an update state byte, a section whose
// shape depends on that state, then the user name. All of it is read before m_sessionKey,
// m_listServer or the settings change.
int KVCommProtocol::ReadLoginReply(uint8_t* body, uint32_t size)
{
    ReplyCursor c(body, size);
    if (!BeginReply(c, body, size))
        return 0;
    uint8_t key[kKeySize];
    c.Bytes(key, kKeySize);
    uint8_t servers[8];
    c.Bytes(servers, sizeof servers);
    c.Word();
    const uint8_t updateState = c.Byte();
    uint16_t newest = 0;
    uint32_t packageSize = 0;
    // States 0 and 1 carry 10 bytes and a string, all skipped. State 2 carries the newest version,
    // the package size, 4 skipped bytes and a skipped string. Any other state has no section, and
    // the name follows directly.
    if (updateState == 0 || updateState == 1) {
        c.Skip(10);
        c.ReadWString(nullptr, 0);
    } else if (updateState == 2) {
        newest = c.Word();
        packageSize = c.Dword();
        c.Skip(4);
        c.ReadWString(nullptr, 0);
    }
    char16_t name[kUserNameUnits] = {};
    c.ReadWString(name, kUserNameUnits);
    if (!c.Ok())
        return 0;
    memcpy(m_sessionKey, key, kKeySize);
    // Only the first four of the eight server bytes are kept, read little-endian.
    m_listServer = Le32(servers);
    Settings& s = AppController::Instance().GetSettings();
    // State 0 or 1 clears updateReady. State 2 records the version that SendUpdateChunkRequest
    // sends back and the package size that ReadUpdateChunkReply uses as its limit.
    if (updateState == 0 || updateState == 1) {
        StoreShared(s.updateReady, uint8_t(0));
    } else if (updateState == 2) {
        StoreShared(s.newestVersion, newest);
        StoreShared(s.updatePackageSize, packageSize);
    }
    SaveLoginRecord(name);
    return 1;
}

// For replies that carry only a status, the result is BeginReply's.
int KVCommProtocol::ReadStatusReply(uint8_t* body, uint32_t size)
{
    ReplyCursor c(body, size);
    return BeginReply(c, body, size);
}

// Reads count catalog records and keeps each one's titleId and flag. ids and flags need count
// slots; callers guarantee this by rejecting counts above kMaxListEntries first.
int KVCommProtocol::ReadListEntries(ReplyCursor& c, uint8_t count, uint32_t* ids, uint8_t* flags)
{
    // The entries are read as the list screens will read them from the cached file.
    CatalogRecord entry;
    for (uint32_t i = 0; i < count; ++i) {
        if (!CatalogRecord::Read(c, &entry))
            return 0;
        ids[i] = entry.titleId;
        flags[i] = entry.flag;
    }
    return c.Ok();
}

// Replaces the listed ids with the new ones, keeping at most kMaxListedIds. Each id whose flag is
// 1 is also passed to AddFlaggedId, and nothing here removes ids added earlier.
void KVCommProtocol::ReplaceListedIds(const uint32_t* ids, const uint8_t* flags, uint32_t count)
{
    m_listCount = 0;
    for (uint32_t i = 0; i < count && i < kMaxListedIds; ++i) {
        m_listIds[m_listCount++] = ids[i];
        if (flags[i] == 1)
            AddFlaggedId(ids[i]);
    }
}

// Layout after the status: variant, kind, count, then count catalog records. The entries are
// parsed only to validate them and collect ids; the store receives the whole body, status byte
// included, keyed by kind and variant.
int KVCommProtocol::ReadMagListReply(uint8_t* body, uint32_t size)
{
    ReplyCursor c(body, size);
    if (!m_store || !BeginReply(c, body, size))
        return 0;
    const uint8_t variant = c.Byte();
    const uint8_t kind = c.Byte();
    const uint8_t count = c.Byte();
    uint32_t ids[kMaxListEntries];
    uint8_t flags[kMaxListEntries];
    if (!c.Ok() || count > kMaxListEntries || !ReadListEntries(c, count, ids, flags))
        return 0;
    ReplaceListedIds(ids, flags, count);
    return m_store->SaveListReply(kind, variant, body, size);
}

// Same as the list reply, except that one skipped byte is followed by a 16-bit list id, and the
// body is saved under that id instead of kind and variant.
int KVCommProtocol::ReadListByIdReply(uint8_t* body, uint32_t size)
{
    ReplyCursor c(body, size);
    if (!m_store || !BeginReply(c, body, size))
        return 0;
    c.Byte();
    const uint16_t listId = c.Word();
    const uint8_t count = c.Byte();
    uint32_t ids[kMaxListEntries];
    uint8_t flags[kMaxListEntries];
    if (!c.Ok() || count > kMaxListEntries || !ReadListEntries(c, count, ids, flags))
        return 0;
    ReplaceListedIds(ids, flags, count);
    return m_store->SaveListByIdReply(listId, body, size);
}

// Only variant and count are checked, count against kMaxListEntries. The entries themselves are
// not parsed, and the body is saved as list kind 4.
int KVCommProtocol::ReadCategoryReply(uint8_t* body, uint32_t size)
{
    ReplyCursor c(body, size);
    if (!m_store || !BeginReply(c, body, size))
        return 0;
    const uint8_t variant = c.Byte();
    const uint8_t count = c.Byte();
    if (!c.Ok() || count > kMaxListEntries)
        return 0;
    return m_store->SaveListReply(4, variant, body, size);
}

// Variant, then a word and a byte that are only skipped; the body is saved as list kind 5.
int KVCommProtocol::ReadBookListReply(uint8_t* body, uint32_t size)
{
    ReplyCursor c(body, size);
    if (!m_store || !BeginReply(c, body, size))
        return 0;
    const uint8_t variant = c.Byte();
    c.Word();
    c.Byte();
    return c.Ok() && m_store->SaveListReply(5, variant, body, size) ? 1 : 0;
}

// Checks the shape of a string list (a skipped byte, a count, then count strings) and stores
// nothing. The result only says whether every string fit in the body.
int KVCommProtocol::ReadTextListReply(uint8_t* body, uint32_t size)
{
    ReplyCursor c(body, size);
    if (!BeginReply(c, body, size))
        return 0;
    c.Byte();
    const uint8_t count = c.Byte();
    for (uint32_t i = 0; i < count && c.Ok(); ++i)
        c.ReadWString(nullptr, 0);
    return c.Ok();
}

// Layout: count, then for each picture an id, a length and the bytes. A first pass walks every
// picture with c; a second pass re-walks the same span and hands each picture to the store. A
// SavePicture failure stops the second pass with the earlier pictures already saved.
int KVCommProtocol::ReadPicturesReply(uint8_t* body, uint32_t size)
{
    ReplyCursor c(body, size);
    if (!m_store || !BeginReply(c, body, size))
        return 0;
    const uint8_t count = c.Byte();
    const uint32_t first = c.Offset();
    Picture p;
    // Every picture is checked before the first is stored.
    for (uint32_t i = 0; i < count; ++i)
        if (!NextPicture(c, &p))
            return 0;
    if (!c.Ok())
        return 0;
    // Bounded from the first picture to where the first pass stopped, so the second pass reads
    // exactly the bytes the first pass approved.
    ReplyCursor pictures(body + first, c.Offset() - first);
    for (uint32_t i = 0; i < count; ++i)
        if (!NextPicture(pictures, &p) || !m_store->SavePicture(p.id, p.jpeg, p.length))
            return 0;
    return 1;
}

// Account block: two dwords, a date and a signed dword. It is stored in DataFolders only when all
// four were read.
int KVCommProtocol::ReadAccountBlock(ReplyCursor& c)
{
    AccountStatus status;
    status.first = c.Dword();
    status.second = c.Dword();
    c.Date(&status.date);
    status.last = int32_t(c.Dword());
    if (!c.Ok())
        return 0;
    DataFolders::Instance().SetAccountStatus(status);
    return 1;
}

int KVCommProtocol::ReadAccountStatusReply(uint8_t* body, uint32_t size)
{
    ReplyCursor c(body, size);
    if (!BeginReply(c, body, size))
        return 0;
    // body[0] is the status BeginReply just read, so it is present. Status 128 means success with
    // no account block to read.
    if (body[0] == kStatusNoAccount)
        return 1;
    return ReadAccountBlock(c);
}

// Unlike the status reply, the data reply always carries the block and fails without it.
int KVCommProtocol::ReadAccountDataReply(uint8_t* body, uint32_t size)
{
    ReplyCursor c(body, size);
    return BeginReply(c, body, size) && ReadAccountBlock(c) ? 1 : 0;
}

// Layout: a skipped byte, a count, then count fixed 28-byte records. The whole record area is
// taken at once, at most 255 × 28 = 7140 bytes, so the per-record reads on r cannot run past it.
// Records with magazine id 0 are skipped, and a store failure stops the loop with earlier records
// already added.
int KVCommProtocol::ReadPriceReply(uint8_t* body, uint32_t size)
{
    ReplyCursor c(body, size);
    if (!m_store || !BeginReply(c, body, size))
        return 0;
    c.Byte();
    const uint8_t count = c.Byte();
    const uint8_t* records = c.Take(uint32_t(count) * kPriceRecordSize);
    if (!c.Ok())
        return 0;
    ReplyCursor r(records, uint32_t(count) * kPriceRecordSize);
    for (uint32_t i = 0; i < count; ++i) {
        KVReplyStore::PriceFields f;
        f.magazineId = r.Dword();
        f.value1 = r.Dword();
        f.value2 = r.Dword();
        f.byte1 = r.Byte();
        f.byte2 = r.Byte();
        f.byte3 = r.Byte();
        r.Skip(1);  // keeps the record at 28 bytes, as the price file has it
        f.value3 = r.Dword();
        f.value4 = r.Dword();
        f.value5 = r.Dword();
        if (f.magazineId != 0 && !m_store->AddPriceRecord(f))
            return 0;
    }
    return 1;
}

// Update chunk: 6 skipped bytes, then offset, length, the bytes remaining after this chunk, and
// the chunk itself. It is written into _update.pkg at offset. When remaining is 0, the part file
// becomes update.pkg and updateReady is set.
int KVCommProtocol::ReadUpdateChunkReply(uint8_t* body, uint32_t size)
{
    ReplyCursor c(body, size);
    if (!BeginReply(c, body, size))
        return 0;
    c.Skip(6);
    const uint32_t offset = c.Dword();
    const uint32_t length = c.Dword();
    const uint32_t remaining = c.Dword();
    const uint8_t* data = c.Take(length);
    if (!c.Ok())
        return 0;
    // The package never grows past the size the login announced, or, with none announced,
    // past a size no update of this program comes near: a server cannot fill the device.
    constexpr uint32_t kLargestPackage = 64u << 20;
    const uint32_t announced = LoadShared(AppController::Instance().GetSettings().updatePackageSize);
    // The sum is taken in 64 bits so it cannot wrap: offset 0xFFFFFF00 with length 0x200 gives
    // 0x100000100, which is above any 32-bit limit. With no size announced, the cap is 64 << 20 =
    // 67108864 bytes.
    if (uint64_t(offset) + length > (announced ? announced : kLargestPackage))
        return 0;
    DataFolders& folders = DataFolders::Instance();
    char16_t partPath[kMaxPath] = {};
    char16_t readyPath[kMaxPath] = {};
    KVFile file;
    if (!folders.BuildPath(1, DataFolders::kKindInstall, u"_update.pkg", partPath) ||
        !folders.BuildPath(1, DataFolders::kKindInstall, u"update.pkg", readyPath) ||
        !file.Open(partPath, KVFile::kOpenAlwaysReadWrite, KVFile::kShareReadWrite))
        return 0;
    // A chunk may overlap what is there but never leave a gap.
    if (offset > file.GetSize() || !file.Seek(int32_t(offset), KVFile::kSeekBegin) ||
        (length && file.Write(data, length) != length))
        return 0;
    // The handle is closed before the part file can be renamed below.
    file.Close();
    if (remaining == 0) {
        // Any older update.pkg is deleted first so the move has no file in its way. If the move
        // fails, the chunk is refused and updateReady stays as it was.
        KVFile::DeleteFile(readyPath);
        if (!KVFile::MoveFile(partPath, readyPath))
            return 0;
        StoreShared(AppController::Instance().GetSettings().updateReady, uint8_t(1));
    }
    return 1;
}

// The magazine id is followed by one block running to the end of the body; that block is
// size-checked and appended under the id.
int KVCommProtocol::ReadMagInfoReply(uint8_t* body, uint32_t size)
{
    ReplyCursor c(body, size);
    if (!m_store || !BeginReply(c, body, size))
        return 0;
    const uint32_t magazineId = c.Dword();
    const uint32_t length = c.Remaining();
    const uint8_t* block = c.Take(length);
    return c.Ok() && CheckSizeForKind(kDataRecordKind, length) && m_store->AppendMagInfo(magazineId, block, length)
               ? 1
               : 0;
}

// Keeps the session number that SendPagesRequest and SendMagHeaderRequest put first in their
// bodies and that SendCloseMagazine ends. The trailing byte is read only to require that it is
// present.
int KVCommProtocol::ReadOpenMagazineReply(uint8_t* body, uint32_t size)
{
    ReplyCursor c(body, size);
    if (!BeginReply(c, body, size))
        return 0;
    const uint32_t session = c.Dword();
    c.Byte();
    if (!c.Ok())
        return 0;
    m_magazineSession = session;
    return 1;
}

// Validates and stores a magazine header with its page table. MarkAbsent rewrites the table in
// place before it goes to the store, and m_pageCount and m_flaggedPageCount are set even if that
// write then fails.
int KVCommProtocol::StoreMagTable(uint8_t* table, uint32_t size)
{
    if (!m_store || size < KVMagFormat::kReplyTableOffset)
        return 0;
    // Only a reply that holds its whole table is taken.
    const uint16_t pages = ReplyPageTable::StatedCount(table);
    if (ReplyPageTable::WholeEntries(table, size) < pages)
        return 0;
    // Nothing of the magazine is in the file yet: every page starts absent.
    const uint32_t flagged = ReplyPageTable::MarkAbsent(table, pages);
    m_pageCount = pages;
    // The flagged count is clamped to fit a byte: 300 flagged pages are kept as 255.
    m_flaggedPageCount = uint8_t(flagged > 255 ? 255 : flagged);
    return m_store->WriteMagTable(table, size);
}

// After the status come a skipped dword and word, and the table starts right after. Once c.Ok()
// holds, offset is at most size, so size - offset cannot wrap.
int KVCommProtocol::ReadMagHeaderReply(uint8_t* body, uint32_t size)
{
    ReplyCursor c(body, size);
    if (!BeginReply(c, body, size))
        return 0;
    c.Dword();
    c.Word();
    // The header and page table follow, starting with their own page count.
    const uint32_t offset = c.Offset();
    return c.Ok() && StoreMagTable(body + offset, size - offset) ? 1 : 0;
}

// Here two skipped dwords precede the table. The length check comes before byte 6 of the table is
// read, and m_pageBase is set only once the table has been stored.
int KVCommProtocol::ReadMagHeaderReply2(uint8_t* body, uint32_t size)
{
    ReplyCursor c(body, size);
    if (!BeginReply(c, body, size))
        return 0;
    c.Dword();
    c.Dword();
    const uint32_t offset = c.Offset();
    if (!c.Ok() || size - offset < KVMagFormat::kReplyTableOffset)
        return 0;
    const uint8_t pageBase = body[offset + 6];
    if (!StoreMagTable(body + offset, size - offset))
        return 0;
    m_pageBase = pageBase;
    return 1;
}

// Shared start of the page replies. A return of 1 means the caller goes on with c positioned past
// the leading dwords. On 0 the caller returns *result, which is 1 only for status 32, a success
// with nothing to store.
int KVCommProtocol::BeginPageReply(ReplyCursor& c, const uint8_t* body, uint32_t size, uint32_t leadingValues,
                                   int* result)
{
    *result = 0;
    if (!m_store || !BeginReply(c, body, size))
        return 0;
    if (body[0] == kStatusNothingMore) {
        *result = 1;
        return 0;
    }
    if (body[0] == kStatusRefused) {
        // A refused reply names the magazine. m_refusedMagazine changes only if that dword is
        // actually present, and the reply fails either way.
        const uint32_t refused = c.Dword();
        if (c.Ok())
            m_refusedMagazine = refused;
        return 0;
    }
    // ReadPagesReply and ReadPageReply pass 2 leading dwords and ReadPageRecordReply passes 1, at
    // 4 bytes each.
    c.Skip(leadingValues * 4);
    return 1;
}

// Reads a count byte and that many 16-bit start offsets into the body. Each record ends where the
// next starts, and the last ends at size: with size 100, a table ending at 7 and starts 10 and 40,
// the records are 10-40 and 40-100. Starts must rise strictly and none may begin inside the table,
// though a gap before a start is allowed.
int KVCommProtocol::ReadRecordTable(ReplyCursor& c, uint32_t size, uint32_t maxCount, uint32_t* starts,
                                    uint32_t* ends, uint32_t* count)
{
    *count = c.Byte();
    if (!c.Ok() || *count > maxCount)
        return 0;
    for (uint32_t i = 0; i < *count; ++i)
        starts[i] = c.Word();
    if (!c.Ok())
        return 0;
    // Records lie after the table, in order, without overlapping, inside the body.
    uint32_t floor = c.Offset();
    for (uint32_t i = 0; i < *count; ++i) {
        ends[i] = i + 1 < *count ? starts[i + 1] : size;
        if (starts[i] < floor || starts[i] >= ends[i] || ends[i] > size)
            return 0;
        floor = ends[i];
    }
    return 1;
}

// Turns the table into spans within body. A numbered record begins with a little-endian page
// number that must be non-zero and be followed by at least one byte; its span then skips those 2
// bytes. Each remaining length must pass CheckSizeForKind.
int KVCommProtocol::LocatePageRecords(ReplyCursor& c, const uint8_t* body, uint32_t size, bool numbered,
                                      PageRecordSpan* spans, uint32_t* count)
{
    uint32_t starts[kMaxPageRecords];
    uint32_t ends[kMaxPageRecords];
    if (!ReadRecordTable(c, size, kMaxPageRecords, starts, ends, count))
        return 0;
    for (uint32_t i = 0; i < *count; ++i) {
        PageRecordSpan& span = spans[i];
        span.bytes = body + starts[i];
        span.length = ends[i] - starts[i];
        if (numbered) {
            if (span.length <= 2 || (span.page = Le16(span.bytes)) == 0)
                return 0;
            span.bytes += 2;
            span.length -= 2;
        } else if (span.length < kPageIdEnd) {
            return 0;  // the page id at bytes 8-11 locates it
        }
        if (!CheckSizeForKind(kDataRecordKind, span.length))
            return 0;
    }
    return 1;
}

// Every record is located and checked before the first is stored. A store failure stops the loop
// with earlier records already appended.
int KVCommProtocol::StorePageRecords(ReplyCursor& c, const uint8_t* body, uint32_t size, bool numbered)
{
    PageRecordSpan spans[kMaxPageRecords];
    uint32_t count = 0;
    if (!LocatePageRecords(c, body, size, numbered, spans, &count))
        return 0;
    for (uint32_t i = 0; i < count; ++i) {
        const PageRecordSpan& span = spans[i];
        const int stored = numbered ? m_store->AppendPageByNumber(span.page, span.bytes, span.length)
                                    : m_store->AppendPageById(span.bytes, span.length);
        if (!stored)
            return 0;
    }
    return 1;
}

// Numbered pages, after two leading dwords.
int KVCommProtocol::ReadPagesReply(uint8_t* body, uint32_t size)
{
    ReplyCursor c(body, size);
    int result = 0;
    if (!BeginPageReply(c, body, size, 2, &result))
        return result;
    return StorePageRecords(c, body, size, true);
}

// Records stored by the page id inside each record, after one leading dword.
int KVCommProtocol::ReadPageRecordReply(uint8_t* body, uint32_t size)
{
    ReplyCursor c(body, size);
    int result = 0;
    if (!BeginPageReply(c, body, size, 1, &result))
        return result;
    return StorePageRecords(c, body, size, false);
}

// A single page: after two leading dwords come a non-zero page number and a non-empty record
// running to the end of the body.
int KVCommProtocol::ReadPageReply(uint8_t* body, uint32_t size)
{
    ReplyCursor c(body, size);
    int result = 0;
    if (!BeginPageReply(c, body, size, 2, &result))
        return result;
    const uint16_t page = c.Word();
    const uint32_t length = c.Remaining();
    const uint8_t* record = c.Take(length);
    if (!c.Ok() || page == 0 || length == 0 || !CheckSizeForKind(kDataRecordKind, length))
        return 0;
    return m_store->AppendPageByNumber(page, record, length);
}

// Layout: status, magazine id, then a table of at most one record. Each record starts with 2
// skipped bytes, so a one-byte record gives length 0, which must still pass CheckSizeForKind and
// LocatePicture. The picture passed to SaveCover lies kPictureAt bytes into the record, with the
// length LocatePicture reports.
int KVCommProtocol::ReadCoverReply(uint8_t* body, uint32_t size)
{
    ReplyCursor c(body, size);
    if (!m_store || !BeginReply(c, body, size))
        return 0;
    const uint32_t magazineId = c.Dword();
    uint32_t starts[kMaxCoverRecords];
    uint32_t ends[kMaxCoverRecords];
    uint32_t count = 0;
    if (!c.Ok() || !ReadRecordTable(c, size, kMaxCoverRecords, starts, ends, &count))
        return 0;
    for (uint32_t i = 0; i < count; ++i) {
        // Each record: a u16, then the cover record with its picture in the background block.
        const uint8_t* record = body + starts[i] + 2;
        const uint32_t length = ends[i] - starts[i] >= 2 ? ends[i] - starts[i] - 2 : 0;
        uint32_t jpegLength = 0;
        if (!CheckSizeForKind(kDataRecordKind, length) || !KVCoverRecord::LocatePicture(record, length, &jpegLength))
            return 0;
        if (!m_store->SaveCover(magazineId, record, length, record + KVCoverRecord::kPictureAt, jpegLength))
            return 0;
    }
    return 1;
}
