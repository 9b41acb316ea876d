/*
 * Holds one lazily built controller whose constructor loads the device id, the three text tables,
 * the settings record and the access-point byte from the program folders. Per-magazine page-state
 * records live as "<id>.ini" files in the user-magazine folder. m_pageCache stands in wherever a
 * caller passes no record, and m_lock is held around page-state file reads, writes and record
 * copies. A record is first made from the page table of the magazine file, whose name comes from
 * the namer set by SetMagFileNamer. That namer must be set before CreatePageState can succeed.
 */
#include "AppController.h"

#include "DataFolders.h"
#include "DeviceId.h"
#include "KVFile.h"
#include "KVMemReader.h"
#include "StringHelpers.h"

#include <algorithm>
#include <vector>

namespace {

const char16_t kSettingsFile[] = u"mainini.dat";
const char16_t kAccessPointFile[] = u"IAPID.dat";
const char16_t kClientTypeFile[] = u"clienttype.dat";

// Where the page table of a magazine file starts and how much of the file is looked at when
// a page-state record is made from it.
constexpr uint32_t kMagazinePageCountOffset = 20;
constexpr uint32_t kMagazinePageTableOffset = 60;
// Entries lie 9 bytes apart and only their first 4 bytes, the key, are read; entry 2 starts at 60
// + 18 = 78. With all 5120 bytes read, entry 561 (bytes 5109 to 5112) is the last whose key fits.
constexpr uint32_t kMagazinePageEntrySize = 9;
constexpr uint32_t kMagazineHeadBytes = 5120;

// Stays null until SetMagFileNamer is called, and ReadPageEntriesFromMagazine answers 0 while it
// is.
AppController::MagFileNamer g_magFileNamer = nullptr;

std::unique_ptr<AppController>& Holder()
{
    // Lives inside a function so it is built on first use; ResetForTests empties it and the next
    // Instance builds again.
    static std::unique_ptr<AppController> holder;
    return holder;
}

// Reads a whole file of the program folder; empty when it cannot be opened.
std::vector<uint8_t> ReadWholeFile(int folderKind, const char16_t* name, int share)
{
    char16_t path[kMaxPath];
    if (!DataFolders::Instance().BuildPath(KVPath::kBaseProgram, folderKind, name, path))
        return {};
    KVFile file;
    if (!file.Open(path, KVFile::kOpenExistingRead, share))
        return {};
    // An empty file gives an empty vector, the same as a missing one. Trimming to the count Read
    // returns keeps a short read from leaving trailing zeros.
    std::vector<uint8_t> bytes(file.GetSize());
    if (!bytes.empty())
        bytes.resize(file.Read(bytes.data(), uint32_t(bytes.size())));
    return bytes;
}

void DecimalName(uint32_t id, const char16_t* extension, char16_t* out)
{
    // The id is written in decimal with the extension after it: 42 and ".dat" give "42.dat".
    UIntToWStr(id, out, 10);
    WStrAppend(out, extension);
}

}  // namespace

const char16_t AppController::kFallbackText[] = u"Get TextRes Error";

AppController& AppController::Instance()
{
    std::unique_ptr<AppController>& holder = Holder();
    if (!holder)
        holder.reset(new AppController());
    return *holder;
}

void AppController::ResetForTests()
{
    Holder().reset();
}

void AppController::SetMagFileNamer(MagFileNamer namer)
{
    g_magFileNamer = namer;
}

AppController::AppController()
{
    ReadDeviceId(m_imei);
    LoadTextTables();
    LoadSettings();
    // The lock is initialised here, and Instance hands out the controller only after the
    // constructor ends, so every page-state method finds it ready.
    m_lock.Init();
    LoadAccessPoint();
}

void AppController::SetScreenSize(uint16_t width, uint16_t height)
{
    m_screenWidth = width;
    m_screenHeight = height;
}

void AppController::GetScreenSize(uint16_t* width, uint16_t* height) const
{
    *width = m_screenWidth;
    *height = m_screenHeight;
}

void AppController::LoadTextTables()
{
    struct Table {
        const char16_t* name;
        TextTable* table;
    } tables[] = {{u"textres.dat", &m_uiTexts}, {u"tip.txt", &m_tipTexts}, {u"help.txt", &m_helpTexts}};
    for (const Table& t : tables) {
        const std::vector<uint8_t> bytes = ReadWholeFile(DataFolders::kKindIcon, t.name, KVFile::kShareRead);
        // A missing or empty file hands Load zero bytes.
        t.table->Load(bytes.data(), uint32_t(bytes.size()));
    }
}

void AppController::LoadSettings()
{
    // A missing or oversized record leaves everything zero, which the start takes
    // for a first run; a shorter one fills what it has.
    uint8_t bytes[Settings::kSize] = {};
    char16_t path[kMaxPath];
    DataFolders::Instance().BuildPath(KVPath::kBaseProgram, DataFolders::kKindSystem, kSettingsFile, path);
    KVFile file;
    if (file.Open(path, KVFile::kOpenExistingRead, KVFile::kShareReadWrite) && file.GetSize() <= Settings::kSize)
        file.Read(bytes, Settings::kSize);
    m_settings.Read(bytes);
}

void AppController::LoadAccessPoint()
{
    const std::vector<uint8_t> bytes = ReadWholeFile(DataFolders::kKindSystem, kAccessPointFile, KVFile::kShareReadWrite);
    // Only the first byte counts, taken as signed; a missing or empty file gives 0.
    m_accessPoint = bytes.empty() ? 0 : int8_t(bytes[0]);
}

int AppController::SaveSettings()
{
    uint8_t bytes[Settings::kSize];
    m_settings.Write(bytes);
    char16_t path[kMaxPath];
    DataFolders::Instance().BuildPath(KVPath::kBaseProgram, DataFolders::kKindSystem, kSettingsFile, path);
    // Created afresh so the file is exactly the record: a longer leftover would make
    // every later start ignore it.
    KVFile file;
    if (!file.Open(path, KVFile::kCreateAlwaysWrite, KVFile::kShareReadWrite))
        return 0;
    return file.Write(bytes, Settings::kSize) == Settings::kSize ? 1 : 0;
}

uint32_t AppController::ReadClientType() const
{
    const std::vector<uint8_t> bytes = ReadWholeFile(DataFolders::kKindIcon, kClientTypeFile, KVFile::kShareReadWrite);
    if (bytes.size() != 4)
        return 0;
    // Little-endian: bytes 01 00 00 00 give 1.
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

int AppController::SaveMagFlag(uint32_t magazineId, int flag)
{
    char16_t name[24];
    char16_t path[kMaxPath];
    DecimalName(magazineId, u".dat", name);
    if (!DataFolders::Instance().BuildPath(KVPath::kBaseProgram, DataFolders::kKindUserMag, name, path))
        return 0;
    KVFile file;
    if (!file.Open(path, KVFile::kCreateAlwaysWrite, KVFile::kShareReadWrite))
        return 0;
    // Any nonzero flag is stored as 1.
    const uint8_t value = flag ? 1 : 0;
    return file.Write(&value, 1) == 1 ? 1 : 0;
}

int AppController::LoadMagFlag(uint32_t magazineId)
{
    char16_t name[24];
    DecimalName(magazineId, u".dat", name);
    char16_t path[kMaxPath];
    if (!DataFolders::Instance().BuildPath(KVPath::kBaseProgram, DataFolders::kKindUserMag, name, path))
        return 0;
    KVFile file;
    uint8_t value = 0;
    if (file.Open(path, KVFile::kOpenExistingRead, KVFile::kShareReadWrite))
        file.Read(&value, 1);
    // A missing file answers 0, and otherwise the stored byte is answered as it is, so a file
    // holding 2 answers 2.
    return value;
}

PageStateRecord* AppController::Target(PageStateRecord* record)
{
    if (record)
        return record;
    // The cache is made on demand, so a null record or holder always has a record behind it.
    if (!m_pageCache)
        m_pageCache = std::make_unique<PageStateRecord>();
    return m_pageCache.get();
}

int AppController::PageStatePath(uint32_t magazineId, char16_t* out)
{
    char16_t name[24];
    DecimalName(magazineId, u".ini", name);
    // A path that BuildPath leaves empty also counts as failure.
    return DataFolders::Instance().BuildPath(KVPath::kBaseProgram, DataFolders::kKindUserMag, name, out) && out[0];
}

int AppController::LoadPageState(uint32_t magazineId, PageStateRecord* holder, int force)
{
    // Disk is skipped only when the cache serves (no holder, no force) and already holds this
    // magazine; a holder or force always rereads the file.
    if (!holder && !force && m_pageCache && m_pageCache->magazineId == magazineId)
        return m_pageCache->GetCount();
    char16_t path[kMaxPath];
    if (!PageStatePath(magazineId, path))
        return 0;
    CriticalSectionGuard guard(m_lock);
    KVFile file;
    if (!file.Open(path, KVFile::kOpenExistingRead, KVFile::kShareReadWrite))
        return 0;
    const uint32_t size = file.GetSize();
    // An empty record file is deleted and counts as no record.
    if (size == 0) {
        file.Close();
        KVFile::DeleteFile(path);
        return 0;
    }
    std::vector<uint8_t> bytes(size, 0);
    file.Read(bytes.data(), size);
    PageStateRecord* target = Target(holder);
    target->Parse(bytes.data(), size);
    return target->GetCount();
}

int AppController::ReadPageEntriesFromMagazine(uint32_t magazineId, PageStateRecord* out)
{
    char16_t name[kMaxPath];
    if (!g_magFileNamer || !g_magFileNamer(magazineId, name))
        return 0;
    // The program base is tried before the card base, and the first file that opens is used. It
    // answers 1 even when the table holds no entries.
    for (int base : {KVPath::kBaseProgram, KVPath::kBaseCard}) {
        char16_t path[kMaxPath];
        if (!DataFolders::Instance().BuildPath(base, DataFolders::kKindMag, name, path))
            continue;
        KVFile file;
        if (!file.Open(path, KVFile::kOpenExistingRead, KVFile::kShareReadWrite))
            continue;
        // Zero-filled, because got may be shorter than 5120.
        std::vector<uint8_t> head(kMagazineHeadBytes, 0);
        const uint32_t got = file.Read(head.data(), kMagazineHeadBytes);
        KVMemReader reader(head.data(), got);
        uint16_t count = 0;
        reader.Seek(kMagazinePageCountOffset, KVMemReader::kFromStart);
        reader.ReadWord(&count);
        // The record is replaced whole, not merged.
        out->magazineId = magazineId;
        out->entries.clear();
        // Only entries that lie within what was read are taken.
        for (uint32_t i = 0; i < count; ++i) {
            PageStateEntry entry;
            reader.Seek(int32_t(kMagazinePageTableOffset + i * kMagazinePageEntrySize), KVMemReader::kFromStart);
            if (!reader.ReadDword(&entry.key))
                break;
            out->entries.push_back(entry);
        }
        return 1;
    }
    return 0;
}

int AppController::WritePageState(uint32_t magazineId, const PageStateRecord& record)
{
    char16_t path[kMaxPath];
    if (!PageStatePath(magazineId, path))
        return 0;
    // Serialized before the lock is taken, so only the file write is under it.
    const std::vector<uint8_t> bytes = record.Serialize();
    CriticalSectionGuard guard(m_lock);
    KVFile file;
    if (!file.Open(path, KVFile::kCreateAlwaysWrite, KVFile::kShareReadWrite))
        return 0;
    return file.Write(bytes.data(), uint32_t(bytes.size())) == bytes.size();
}

int AppController::CreatePageState(uint32_t magazineId, PageStateRecord* holder)
{
    char16_t path[kMaxPath];
    if (PageStatePath(magazineId, path)) {
        KVFile existing;
        // An existing non-empty record blocks creation, and the caller gets 0.
        if (existing.Open(path, KVFile::kOpenExistingRead, KVFile::kShareReadWrite) && existing.GetSize() > 0)
            return 0;
    }
    PageStateRecord fresh;
    if (!ReadPageEntriesFromMagazine(magazineId, &fresh))
        return 0;
    PageStateRecord* target = Target(holder);
    {
        CriticalSectionGuard guard(m_lock);
        *target = fresh;
    }
    if (fresh.GetCount() == 0 || !WritePageState(magazineId, fresh))
        return 0;
    return fresh.GetCount();
}

int AppController::SavePageState(uint32_t magazineId, PageStateRecord* record, int mode)
{
    PageStateRecord stored;
    // Force with a local holder always reads the file and leaves the cache alone; a missing file
    // leaves stored empty, so nothing is merged.
    LoadPageState(magazineId, &stored, 1);
    PageStateRecord* target = Target(record);
    if (target->GetCount() == 0)
        return 0;
    {
        CriticalSectionGuard guard(m_lock);
        // Only the entries both records have are merged. Mode 1 keeps the file's received values
        // and mode 2 its wanted values, and any other mode writes the target unchanged. Example:
        // with 10 target entries and 8 stored, entries 0 to 7 take the stored values and 8 and 9
        // keep their own.
        const size_t n = std::min(target->entries.size(), stored.entries.size());
        for (size_t i = 0; i < n; ++i) {
            if (mode == 1)
                target->entries[i].received = stored.entries[i].received;
            else if (mode == 2)
                target->entries[i].wanted = stored.entries[i].wanted;
        }
    }
    if (!WritePageState(magazineId, *target))
        return 0;
    return target->GetCount();
}

int AppController::DeletePageState(uint32_t magazineId)
{
    char16_t path[kMaxPath];
    if (!PageStatePath(magazineId, path))
        return 0;
    return KVFile::DeleteFile(path);
}

int AppController::GetPageCount(const PageStateRecord* record)
{
    // With no record given and no cache made yet, the count is 0.
    const PageStateRecord* r = record ? record : m_pageCache.get();
    return r ? r->GetCount() : 0;
}

PageStateEntry* AppController::GetPageEntry(uint32_t index, PageStateRecord* record)
{
    PageStateRecord* r = record ? record : m_pageCache.get();
    if (!r || index >= r->entries.size())
        return nullptr;
    return &r->entries[index];
}

uint32_t AppController::GetPageKey(uint32_t index, PageStateRecord* record)
{
    const PageStateEntry* e = GetPageEntry(index, record);
    return e ? e->key : 0;
}

uint8_t AppController::GetPageWanted(uint32_t index, PageStateRecord* record)
{
    const PageStateEntry* e = GetPageEntry(index, record);
    return e ? e->wanted : 0;
}

void AppController::SetPageWanted(uint32_t index, uint8_t value, PageStateRecord* record)
{
    if (PageStateEntry* e = GetPageEntry(index, record))
        e->wanted = value;
}

void AppController::CommitCustomPageState(uint32_t magazineId)
{
    // Writes only when the id is one of the two custom ids and the cache holds that magazine. Mode
    // 2 gives the written record the wanted values already in the file.
    if (magazineId != 0 && (magazineId == m_customId1 || magazineId == m_customId2) && m_pageCache &&
        m_pageCache->magazineId == magazineId)
        SavePageState(magazineId, nullptr, 2);
    // Both ids are cleared whether or not anything was written.
    m_customId1 = m_customId2 = 0;
}
