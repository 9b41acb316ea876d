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

class AppController {
public:
    static AppController& Instance();
    // Tests: drop the controller; the next Instance builds a fresh one.
    static void ResetForTests();

    // Names the magazine file of a magazine id (the service client knows the lists it comes
    // from); set once at start. Writes into out (kMaxPath units); 1 when a name was made.
    using MagFileNamer = int (*)(uint32_t magazineId, char16_t* out);
    static void SetMagFileNamer(MagFileNamer namer);

    void SetScreenSize(uint16_t width, uint16_t height);
    void GetScreenSize(uint16_t* width, uint16_t* height) const;

    Settings& GetSettings() { return m_settings; }
    // 1 written, 0 when "mainini.dat" cannot be opened.
    int SaveSettings();

    // Entry k of each table; entry 0 below 1; "Get TextRes Error" past the end; NULL without
    // a table.
    const char16_t* GetUiText(int index) const { return m_uiTexts.Get(index, kFallbackText); }
    const char16_t* GetTipText(int index) const { return m_tipTexts.Get(index, kFallbackText); }
    const char16_t* GetHelpText(int index) const { return m_helpTexts.Get(index, kFallbackText); }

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
    int DeletePageState(uint32_t magazineId);
    int GetPageCount(const PageStateRecord* record);
    PageStateEntry* GetPageEntry(uint32_t index, PageStateRecord* record);
    uint32_t GetPageKey(uint32_t index, PageStateRecord* record);
    uint8_t GetPageWanted(uint32_t index, PageStateRecord* record);
    void SetPageWanted(uint32_t index, uint8_t value, PageStateRecord* record);
    void CommitCustomPageState(uint32_t magazineId);
    uint32_t GetCustomMagazineId(int which) const { return which == 0 ? m_customId1 : m_customId2; }
    PageStateRecord* GetCachedPageState() { return m_pageCache.get(); }
    CriticalSection& GetLock() { return m_lock; }

    static const char16_t kFallbackText[];

private:
    AppController();
    AppController(const AppController&) = delete;
    AppController& operator=(const AppController&) = delete;

    void LoadSettings();
    void LoadTextTables();
    void LoadAccessPoint();
    PageStateRecord* Target(PageStateRecord* record);
    int PageStatePath(uint32_t magazineId, char16_t* out);
    int ReadPageEntriesFromMagazine(uint32_t magazineId, PageStateRecord* out);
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
};
