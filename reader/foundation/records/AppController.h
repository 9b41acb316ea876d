// The reader's process-wide object: screen size, settings record, text tables, layout and
// view state, the device's IMEI, the access-point byte and the per-magazine page-state
// records.
#pragma once

#include "CriticalSection.h"
#include "LayoutTable.h"
#include "PageStateRecord.h"
#include "Settings.h"
#include "TextTable.h"
#include "ViewState.h"

#include <cstdint>
#include <memory>

class KVScreenImage;
class ScreenSwitch;
class SkinLoader;

class AppController {
public:
    static AppController& Instance();
    // Tests: drop the controller; the next Instance builds a fresh one.
    static void ResetForTests();

    // Fills a fresh page-state record with the page ids of the magazine's file (the service
    // client finds the file); set once at start. 1 when the file was found.
    using PageIdReader = int (*)(uint32_t magazineId, PageStateRecord* out);
    static void SetPageIdReader(PageIdReader reader);
    // Whether the access-point id is read from "IAPID.dat" at construction (1 by default);
    // a build that keeps no such file turns it off before the controller is made.
    static void SetAccessPointFileUsed(int used);

    // Keeps the size and takes the back buffer and the window surface.
    void SetScreenSize(uint16_t width, uint16_t height);
    void GetScreenSize(uint16_t* width, uint16_t* height) const;
    // The whole screen at (0, 0).
    Rect GetScreenRect() const { return Rect{0, 0, m_screenWidth, m_screenHeight}; }
    // The same, with the layout's whole page (size 0) standing in while no size is set.
    Rect GetScreenArea() const;
    KVScreenImage* GetBackBuffer() const { return m_backBuffer; }
    KVScreenImage* GetScreenImage() const { return m_screen; }
    // Copies that part (or all) of the back buffer to the window; nothing without both.
    void FlushRect(int32_t x, int32_t y, int32_t width, int32_t height);
    void FlushAll();

    Settings& GetSettings() { return m_settings; }
    // 1 written, 0 when "mainini.dat" cannot be opened.
    int SaveSettings();

    // Entry k of each table; entry 0 below 1; "Get TextRes Error" past the end; NULL without
    // a table.
    const char16_t* GetUiText(int index) const { return m_uiTexts.Get(index, kFallbackText); }
    const char16_t* GetTipText(int index) const { return m_tipTexts.Get(index, kFallbackText); }
    const char16_t* GetHelpText(int index) const { return m_helpTexts.Get(index, kFallbackText); }

    SkinLoader* GetSkinImages() { return m_skin.get(); }
    void LoadViewerSkin();
    void FreeViewerSkin();
    // The control set is loaded once for the account and main screens and freed while the
    // viewer is up.
    void LoadControlSkin();
    void FreeControlSkin();
    const LayoutTable& GetLayoutTable() const { return m_layout; }
    ViewState& GetViewState() { return m_viewState; }
    const char* GetImei() const { return m_imei; }

    void SetAccessPointId(int8_t value) { m_accessPoint = value; }
    int8_t GetAccessPointId() const { return m_accessPoint; }
    // The 4-byte value of "clienttype.dat"; 0 when missing or of another size.
    uint32_t ReadClientType() const;
    int SaveMagFlag(uint32_t magazineId, int flag);
    int LoadMagFlag(uint32_t magazineId);

    // Page state; a NULL record or holder means the cached record.
    int LoadPageState(uint32_t magazineId, PageStateRecord* holder, int force);
    int CreatePageState(uint32_t magazineId, PageStateRecord* holder);
    int SavePageState(uint32_t magazineId, PageStateRecord* record, int mode);
    // Deletes the page-state file: 1 deleted, 0 not.
    int DeletePageState(uint32_t magazineId);
    int GetPageCount(const PageStateRecord* record);
    PageStateEntry* GetPageEntry(uint32_t index, PageStateRecord* record);
    uint32_t GetPageKey(uint32_t index, PageStateRecord* record);
    uint8_t GetPageWanted(uint32_t index, PageStateRecord* record);
    void SetPageWanted(uint32_t index, uint8_t value, PageStateRecord* record);
    // The viewer's request for pages it lacks: sets the wanted flag of every entry not yet
    // wanted whose key is among keys (in the cached record when it is the magazine's, else in
    // the stored one); when any changed, the magazine's downloaded-magazine record loses its
    // complete flag (the list is saved) and the page state is saved. Then, when the magazine
    // is on the download list, queues its reading download.
    void MarkPagesWanted(uint32_t magazineId, const uint32_t* keys, uint32_t count);
    // Keeps the two ids of a confirmed customisation, clears the complete flag of their
    // downloaded-magazine records (the list is saved) and wakes the worker to fetch.
    void SetCustomMagazineIds(uint32_t id1, uint32_t id2);
    // When the magazine is one of the two customised ones and its record is the cached one,
    // takes the stored wanted flags into the cached record and saves it; forgets both ids in
    // every case.
    void CommitCustomPageState(uint32_t magazineId);

    // Bookmarks of a downloaded magazine (up to three, kept in its download-list record).
    // AddBookmark answers 0 when the magazine is not listed or already has three; a name is
    // kept to the 19 units its slot holds.
    int AddBookmark(uint32_t magazineId, const char16_t* name, uint16_t page);
    // Copies the name of bookmark index (0-2) into out (at least 20 units); 0 when the index
    // is not below the count.
    int GetBookmarkName(uint32_t magazineId, int index, char16_t* out);
    uint16_t GetBookmarkPage(uint32_t magazineId, int index);
    // 0 for an unknown magazine or a count above three.
    int GetBookmarkCount(uint32_t magazineId);
    int ClearBookmarks(uint32_t magazineId);
    uint32_t GetCustomMagazineId(int which) const { return which == 0 ? m_customId1 : m_customId2; }
    PageStateRecord* GetCachedPageState() { return m_pageCache.get(); }
    CriticalSection& GetLock() { return m_lock; }

    // The three top screens live in the shell, which installs itself here at start. The
    // name, id and value handed to ShowMainScreen are kept here (a name only with an id).
    static void SetScreenSwitch(ScreenSwitch* screens);
    void ShowUserRegScreen(int mode, int flag);
    void ShowMainScreen(const char16_t* name, uint32_t magazineId, uint16_t value, int startArgument);
    void OpenMagazine(const char16_t* path, int a, int b, int c);
    void DeleteUserRegScreen();
    void DeleteMainScreen();
    void DeleteViewerScreen();
    // The 5-second clock tick: the main screens, then the worker's keep-alive check.
    void HandleClockTick(uint32_t code, uint32_t minute, uint32_t hour, uint32_t c);
    const char16_t* GetMagazineName() const { return m_magName; }
    uint32_t GetMagazineId() const { return m_magId; }
    uint16_t GetMagazineValue() const { return m_magValue; }

    static const char16_t kFallbackText[];
    static constexpr uint32_t kMagNameUnits = 100;

private:
    AppController();
    ~AppController();
    AppController(const AppController&) = delete;
    AppController& operator=(const AppController&) = delete;

    void LoadSettings();
    void LoadTextTables();
    void LoadAccessPoint();
    PageStateRecord* Target(PageStateRecord* record);
    int PageStatePath(uint32_t magazineId, char16_t* out);
    int WritePageState(uint32_t magazineId, const PageStateRecord& record);

    std::unique_ptr<PageStateRecord> m_pageCache;
    uint32_t m_customId1 = 0;
    uint32_t m_customId2 = 0;
    uint16_t m_screenWidth = 0;
    uint16_t m_screenHeight = 0;
    Settings m_settings;
    TextTable m_tipTexts;
    TextTable m_helpTexts;
    TextTable m_uiTexts;
    char m_imei[32] = {};
    LayoutTable m_layout;
    ViewState m_viewState;
    CriticalSection m_lock;
    int8_t m_accessPoint = 0;
    std::unique_ptr<SkinLoader> m_skin;
    int m_skinLoaded = 0;
    KVScreenImage* m_backBuffer = nullptr;
    KVScreenImage* m_screen = nullptr;
    char16_t m_magName[kMagNameUnits] = {};
    uint32_t m_magId = 0;
    uint16_t m_magValue = 0;
};
