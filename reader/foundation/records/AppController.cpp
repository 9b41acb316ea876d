/*
 * Implements the reader's process-wide controller, built on the first Instance call; its
 * constructor reads the device id, three text tables, the settings record and, when enabled, the
 * access-point byte. Screen requests go to the ScreenSwitch the shell installs and do nothing
 * until it is set. Page state is one "<id>.ini" file per magazine; a NULL record or holder stands
 * for a cached record made on demand, and file access runs under m_lock. Bookmarks and complete
 * flags sit in the worker's download-list records, reached through EditDownloadRecord with small
 * callbacks, passing 1 when the callback changes the record and 0 when it only reads it.
 */
#include "AppController.h"

#include "DataFolders.h"
#include "DeviceId.h"
#include "EventCodes.h"
#include "KVFile.h"
#include "LoadListRecord.h"
#include "ServiceHooks.h"
#include "KVScreenImage.h"
#include "ScreenSwitch.h"
#include "MagazineInfo.h"
#include "RecordFile.h"
#include "WorkerRequests.h"
#include "SkinLoader.h"
#include "StringHelpers.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The settings and access-point files live in the system folder; the client-type file is read from
// the icon folder.
const char16_t kSettingsFile[] = u"mainini.dat";
const char16_t kAccessPointFile[] = u"IAPID.dat";
const char16_t kClientTypeFile[] = u"clienttype.dat";

AppController::PageIdReader g_pageIdReader = nullptr;
// Read only by the constructor, so a change reaches only a controller built afterwards.
int g_accessPointFile = 1;
// Installed by the shell through SetScreenSwitch; while it is null, every screen call below
// returns without effect.
ScreenSwitch* g_screens = nullptr;

// Lives to the end of the process and is never destroyed, so what the screens ask of it
// stays reachable to the last.
AppController*& Holder()
{
    static AppController* holder = nullptr;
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
    std::vector<uint8_t> bytes(file.GetSize());
    // Trimmed to what Read returns, so a short read yields fewer bytes instead of zero padding; an
    // empty file is never read.
    if (!bytes.empty())
        bytes.resize(file.Read(bytes.data(), uint32_t(bytes.size())));
    return bytes;
}

// The id in decimal followed by the extension: 1234 and ".dat" give "1234.dat", at most 15 units
// of the callers' 24 for a 10-digit id.
void DecimalName(uint32_t id, const char16_t* extension, char16_t* out)
{
    UIntToWStr(id, out, 10);
    WStrAppend(out, extension);
}

}  // namespace

const char16_t AppController::kFallbackText[] = u"Get TextRes Error";

// Built on the first call, so the constructor's file reads happen then; SetAccessPointFileUsed
// must come before it to matter.
AppController& AppController::Instance()
{
    AppController*& holder = Holder();
    if (!holder)
        holder = new AppController();
    return *holder;
}

void AppController::ResetForTests()
{
    // Screens go first, while the controller they report to still exists.
    if (AppController* app = Holder()) {
        app->DeleteUserRegScreen();
        app->DeleteMainScreen();
        app->DeleteViewerScreen();
    }
    delete Holder();
    Holder() = nullptr;
}

void AppController::SetPageIdReader(PageIdReader reader)
{
    g_pageIdReader = reader;
}

AppController::AppController()
{
    ReadDeviceId(m_imei);
    LoadTextTables();
    LoadSettings();
    m_skin = std::make_unique<SkinLoader>();
    m_lock.Init();
    LoadAccessPoint();
}

AppController::~AppController() = default;

void AppController::SetScreenSize(uint16_t width, uint16_t height)
{
    m_screenWidth = width;
    m_screenHeight = height;
    // Must precede any flush: until the back buffer and screen are taken, FlushRect finds no
    // surfaces and copies nothing.
    m_backBuffer = KVScreenImage::GetBackBuffer();
    m_screen = KVScreenImage::GetScreen();
}

void AppController::FlushRect(int32_t x, int32_t y, int32_t width, int32_t height)
{
    plat::Surface* from = m_backBuffer ? m_backBuffer->GetSurface() : nullptr;
    plat::Surface* to = m_screen ? m_screen->GetSurface() : nullptr;
    if (!from || !to)
        return;
    // Source and destination use the same rectangle, so FlushRect(10, 20, 50, 30) copies that 50
    // by 30 block unscaled to the same place on the window.
    to->StretchCopy(Rect{x, y, width, height}, *from, Rect{x, y, width, height});
}

void AppController::FlushAll()
{
    FlushRect(0, 0, m_screenWidth, m_screenHeight);
}

void AppController::LoadViewerSkin()
{
    m_skin->LoadParseSet();
}

void AppController::FreeViewerSkin()
{
    m_skin->ReleaseParseSet();
}

void AppController::LoadControlSkin()
{
    // The flag pairs loads with frees: a second load while loaded and a free while nothing is
    // loaded both do nothing.
    if (m_skinLoaded)
        return;
    m_skin->LoadControlSheets();
    m_skinLoaded = 1;
}

void AppController::FreeControlSkin()
{
    if (!m_skinLoaded)
        return;
    m_skin->FreeImages100To199();
    m_skinLoaded = 0;
}

void AppController::SetScreenSwitch(ScreenSwitch* screens)
{
    g_screens = screens;
}

void AppController::ShowUserRegScreen(int mode, int flag)
{
    if (g_screens)
        g_screens->ShowUserRegScreen(mode, flag);
}

void AppController::ShowMainScreen(const char16_t* name, uint32_t magazineId, uint16_t value, int startArgument)
{
    // A longer name is cut to the field rather than written past it.
    uint32_t n = 0;
    // The name is taken only with a nonzero id, otherwise the kept name becomes empty; at most 99
    // units are copied so the terminator fits the 100-unit field.
    if (name && magazineId)
        for (; n + 1 < kMagNameUnits && name[n]; ++n)
            m_magName[n] = name[n];
    m_magName[n] = 0;
    m_magId = magazineId;
    m_magValue = value;
    if (magazineId)
        StoreMagazineValue(magazineId, value);
    if (g_screens)
        g_screens->ShowMainScreen(startArgument);
}

void AppController::OpenMagazine(const char16_t* path, int a, int b, int c)
{
    if (g_screens && path && path[0])
        g_screens->OpenMagazine(path, a, b, c);
}

void AppController::DeleteUserRegScreen()
{
    if (g_screens)
        g_screens->DeleteUserRegScreen();
}

void AppController::DeleteMainScreen()
{
    if (g_screens)
        g_screens->DeleteMainScreen();
}

void AppController::DeleteViewerScreen()
{
    if (g_screens)
        g_screens->DeleteViewerScreen();
}

void AppController::HandleClockTick(uint32_t code, uint32_t minute, uint32_t hour, uint32_t c)
{
    if (g_screens)
        g_screens->DispatchTick(code, minute, hour, c);
    ServiceHooks::Worker().OnClockTick();
}

void AppController::GetScreenSize(uint16_t* width, uint16_t* height) const
{
    *width = m_screenWidth;
    *height = m_screenHeight;
}

Rect AppController::GetScreenArea() const
{
    constexpr int kPageSize = 0;  // the layout's size of the whole page
    LayoutSize page;
    m_layout.GetSize(&page, kPageSize);
    // Each side falls back on its own: with width 240 set and height still 0, the area is 240 wide
    // and as tall as the layout's page.
    return Rect{0, 0, m_screenWidth ? m_screenWidth : page.w, m_screenHeight ? m_screenHeight : page.h};
}

void AppController::LoadTextTables()
{
    struct Table {
        const char16_t* name;
        TextTable* table;
    } tables[] = {{u"textres.dat", &m_uiTexts}, {u"tip.txt", &m_tipTexts}, {u"help.txt", &m_helpTexts}};
    for (const Table& t : tables) {
        // Every table is read from the icon folder; a missing file hands Load no bytes and a size
        // of 0.
        const std::vector<uint8_t> bytes = ReadWholeFile(DataFolders::kKindIcon, t.name, KVFile::kShareRead);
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

void AppController::SetAccessPointFileUsed(int used)
{
    g_accessPointFile = used;
}

void AppController::LoadAccessPoint()
{
    if (!g_accessPointFile)
        return;
    const std::vector<uint8_t> bytes = ReadWholeFile(DataFolders::kKindSystem, kAccessPointFile, KVFile::kShareReadWrite);
    // The first byte is taken as signed; an empty or missing file gives 0, and with the file
    // unused the default 0 stays.
    m_accessPoint = bytes.empty() ? 0 : int8_t(bytes[0]);
}

int AppController::SaveSettings()
{
    char16_t path[kMaxPath];
    DataFolders::Instance().BuildPath(KVPath::kBaseProgram, DataFolders::kKindSystem, kSettingsFile, path);
    // Exactly the record: a longer leftover would make every later start ignore it.
    return RecordFile::SaveMade(path, Settings::kSize, [this](uint8_t* bytes) {
        m_settings.Write(bytes);
        return 1;
    });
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
    // Any nonzero flag is stored as the single byte 1.
    const uint8_t value = flag ? 1 : 0;
    return RecordFile::Save(path, &value, 1);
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
    // Returns the stored byte unchanged; 0 when the file cannot be opened or is empty.
    return value;
}

PageStateRecord* AppController::Target(PageStateRecord* record)
{
    // A caller's record wins; otherwise the cached record, created empty on first need, so a NULL
    // argument never reaches the callers below.
    if (record)
        return record;
    if (!m_pageCache)
        m_pageCache = std::make_unique<PageStateRecord>();
    return m_pageCache.get();
}

int AppController::PageStatePath(uint32_t magazineId, char16_t* out)
{
    char16_t name[24];
    DecimalName(magazineId, u".ini", name);
    return DataFolders::Instance().BuildPath(KVPath::kBaseProgram, DataFolders::kKindUserMag, name, out) && out[0];
}

int AppController::LoadPageState(uint32_t magazineId, PageStateRecord* holder, int force)
{
    // The cache answers without touching the file only when no holder is given, no reload is
    // forced and the cached record is this magazine's.
    if (!holder && !force && m_pageCache && m_pageCache->magazineId == magazineId)
        return m_pageCache->GetCount();
    char16_t path[kMaxPath];
    if (!PageStatePath(magazineId, path))
        return 0;
    CriticalSectionGuard guard(m_lock);
    KVFile file;
    // When the file cannot be opened the target is not touched, so the cache may still hold
    // another magazine's record.
    if (!file.Open(path, KVFile::kOpenExistingRead, KVFile::kShareReadWrite))
        return 0;
    const uint32_t size = file.GetSize();
    // An empty file is deleted and counts as no state; the target record is left untouched.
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

int AppController::WritePageState(uint32_t magazineId, const PageStateRecord& record)
{
    char16_t path[kMaxPath];
    if (!PageStatePath(magazineId, path))
        return 0;
    const std::vector<uint8_t> bytes = record.Serialize();
    CriticalSectionGuard guard(m_lock);
    return RecordFile::Save(path, bytes.data(), uint32_t(bytes.size()));
}

int AppController::CreatePageState(uint32_t magazineId, PageStateRecord* holder)
{
    char16_t path[kMaxPath];
    if (PageStatePath(magazineId, path)) {
        // A nonempty existing file means state already exists; it is never overwritten here and 0
        // is returned.
        KVFile existing;
        if (existing.Open(path, KVFile::kOpenExistingRead, KVFile::kShareReadWrite) && existing.GetSize() > 0)
            return 0;
    }
    PageStateRecord fresh;
    if (!g_pageIdReader || !g_pageIdReader(magazineId, &fresh))
        return 0;
    // The target takes the fresh record before the count is checked, so even an empty or unsaved
    // result replaces it.
    PageStateRecord* target = Target(holder);
    {
        CriticalSectionGuard guard(m_lock);
        *target = fresh;
    }
    // 0 both when the magazine has no pages and when the write fails; the target has changed
    // either way.
    if (fresh.GetCount() == 0 || !WritePageState(magazineId, fresh))
        return 0;
    return fresh.GetCount();
}

int AppController::SavePageState(uint32_t magazineId, PageStateRecord* record, int mode)
{
    PageStateRecord stored;
    // Forced into a local record so the cache is not replaced by the file's contents.
    LoadPageState(magazineId, &stored, 1);
    PageStateRecord* target = Target(record);
    if (target->GetCount() == 0)
        return 0;
    {
        CriticalSectionGuard guard(m_lock);
        // Flags are matched by position, not by key, over the shorter list: a 10-entry target and
        // an 8-entry file give the first 8 the stored flags and leave the last 2.
        const size_t n = std::min(target->entries.size(), stored.entries.size());
        for (size_t i = 0; i < n; ++i) {
            // Mode 1 keeps the file's received flags, mode 2 its wanted flags; any other mode
            // writes the target as it is.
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
    CriticalSectionGuard guard(m_lock);
    return KVFile::DeleteFile(path) ? 1 : 0;
}

int AppController::GetPageCount(const PageStateRecord* record)
{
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

namespace {

constexpr uint32_t kReadingPriority = 2;
constexpr uint32_t kWakeUpPriority = 4;

int ClearComplete(LoadListRecord* record, void*)
{
    // Answers 0 when the flag is already clear, and 1 only when it was cleared here.
    if (!record->complete)
        return 0;
    record->complete = 0;
    return 1;
}

// Reads the title id (the record's second word) and changes nothing.
int ReadTitleId(LoadListRecord* record, void* titleId)
{
    *static_cast<uint32_t*>(titleId) = record->titleId;
    return 1;
}

int MarkEntries(PageStateRecord* record, const uint32_t* keys, uint32_t count)
{
    int changed = 0;
    for (PageStateEntry& e : record->entries) {
        // Entries already wanted are skipped, so the result is 1 only when some flag actually went
        // from 0 to 1; duplicate keys change nothing more.
        if (!e.wanted && std::find(keys, keys + count, e.key) != keys + count) {
            e.wanted = 1;
            changed = 1;
        }
    }
    return changed;
}

}  // namespace

void AppController::MarkPagesWanted(uint32_t magazineId, const uint32_t* keys, uint32_t count)
{
    // With the cache holding this magazine the change goes into it; otherwise a local copy is
    // loaded from the file.
    const int useCache = m_pageCache && m_pageCache->magazineId == magazineId;
    PageStateRecord holder;
    PageStateRecord* record = useCache ? m_pageCache.get() : &holder;
    if (!useCache)
        LoadPageState(magazineId, &holder, 1);
    if (keys && MarkEntries(record, keys, count)) {
        ServiceHooks::Worker().EditDownloadRecord(magazineId, &ClearComplete, nullptr, 1);
        // Mode 1 for the cache takes the file's received flags over the cached ones, while the
        // holder, just read from the file, is written as it is.
        SavePageState(magazineId, record, useCache ? 1 : 0);
    }
    uint32_t titleId = 0;
    // The reading download is queued only when reading the download-list record answers 1, whether
    // or not any flag changed.
    if (ServiceHooks::Worker().EditDownloadRecord(magazineId, &ReadTitleId, &titleId, 0))
        ServiceHooks::Worker().PostRequest(request::kReadingDownload, magazineId, titleId, kReadingPriority);
}

void AppController::SetCustomMagazineIds(uint32_t id1, uint32_t id2)
{
    m_customId1 = id1;
    m_customId2 = id2;
    // Zero ids are skipped, and the worker is woken only when at least one id is nonzero.
    for (uint32_t id : {id1, id2})
        if (id)
            ServiceHooks::Worker().EditDownloadRecord(id, &ClearComplete, nullptr, 1);
    if (id1 || id2)
        ServiceHooks::Worker().PostRequest(request::kWakeUp, 0, 0, kWakeUpPriority);
}

void AppController::CommitCustomPageState(uint32_t magazineId)
{
    // Only the magazine's own record takes its stored flags: any other cached record would be
    // written over the magazine's file.
    const int custom = magazineId != 0 && (magazineId == m_customId1 || magazineId == m_customId2);
    if (custom && m_pageCache && m_pageCache->magazineId == magazineId)
        SavePageState(magazineId, nullptr, 2);
    // Cleared whether or not anything was saved, so each commit ends the customisation.
    m_customId1 = m_customId2 = 0;
}

namespace {

// One context shared by the bookmark callbacks: inputs for the add or read, and answer carries the
// page or count back out.
struct BookmarkEdit {
    const char16_t* name = nullptr;
    uint16_t page = 0;
    int index = 0;
    char16_t* nameOut = nullptr;
    int answer = 0;
};

int AddBookmarkTo(LoadListRecord* record, void* context)
{
    auto* edit = static_cast<BookmarkEdit*>(context);
    // A fourth bookmark is refused and the record is left as it was.
    if (record->bookmarkCount >= 3)
        return 0;
    char16_t* slot = record->bookmarkNames[record->bookmarkCount];
    // The slot is zero-filled first and the name cut to one unit less than the slot, so a long
    // name keeps its first kBookmarkUnits - 1 units followed by a terminator.
    const uint32_t n = std::min<uint32_t>(WStrLen(edit->name), LoadListRecord::kBookmarkUnits - 1);
    std::fill(slot, slot + LoadListRecord::kBookmarkUnits, u'\0');
    std::copy(edit->name, edit->name + n, slot);
    record->bookmarkPages[record->bookmarkCount] = edit->page;
    ++record->bookmarkCount;
    return 1;
}

int ReadBookmark(LoadListRecord* record, void* context)
{
    auto* edit = static_cast<BookmarkEdit*>(context);
    // The index must lie in 0 to 2 and below the count, so a record with two bookmarks refuses
    // index 2.
    if (edit->index < 0 || edit->index > 2 || edit->index >= record->bookmarkCount)
        return 0;
    if (edit->nameOut)
        WStrCopy(edit->nameOut, record->bookmarkNames[edit->index]);
    edit->answer = record->bookmarkPages[edit->index];
    return 1;
}

int CountBookmarks(LoadListRecord* record, void* context)
{
    // A count above three is reported as 0 rather than read past the three slots.
    static_cast<BookmarkEdit*>(context)->answer = record->bookmarkCount > 3 ? 0 : record->bookmarkCount;
    return 1;
}

int ClearBookmarksOf(LoadListRecord* record, void*)
{
    // Only the count is reset; old names and pages stay in the slots until later adds overwrite
    // them from slot 0.
    record->bookmarkCount = 0;
    return 1;
}

}  // namespace

int AppController::AddBookmark(uint32_t magazineId, const char16_t* name, uint16_t page)
{
    BookmarkEdit edit;
    edit.name = name ? name : u"";
    edit.page = page;
    return ServiceHooks::Worker().EditDownloadRecord(magazineId, &AddBookmarkTo, &edit, 1);
}

int AppController::GetBookmarkName(uint32_t magazineId, int index, char16_t* out)
{
    BookmarkEdit edit;
    edit.index = index;
    edit.nameOut = out;
    return ServiceHooks::Worker().EditDownloadRecord(magazineId, &ReadBookmark, &edit, 0);
}

uint16_t AppController::GetBookmarkPage(uint32_t magazineId, int index)
{
    BookmarkEdit edit;
    edit.index = index;
    return ServiceHooks::Worker().EditDownloadRecord(magazineId, &ReadBookmark, &edit, 0) ? uint16_t(edit.answer) : 0;
}

int AppController::GetBookmarkCount(uint32_t magazineId)
{
    BookmarkEdit edit;
    return ServiceHooks::Worker().EditDownloadRecord(magazineId, &CountBookmarks, &edit, 0) ? edit.answer : 0;
}

int AppController::ClearBookmarks(uint32_t magazineId)
{
    return ServiceHooks::Worker().EditDownloadRecord(magazineId, &ClearBookmarksOf, nullptr, 1);
}
