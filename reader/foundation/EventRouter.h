// The switchboard between the window procedure and the screens: every event and
// every program-own window message the window procedure does not serve arrives at
// Route. Also holds the four shared data lists, the shared hint and busy indicator,
// and performs the application start.
#pragma once

#include "LockedPtrList.h"
#include "SysMSGInterface.h"

#include <cstdint>
#include <memory>

class UIBoard;
class UIFlash;
class UIHint;

class EventRouter {
public:
    enum ListIndex {
        kListCatalog = 1,     // magazine catalog records
        kListPrices = 2,      // price records
        kListCategories = 3,  // cached category list
        kListDownloads = 4,   // downloaded-magazine records
    };

    static EventRouter& Instance();
    // Tests: drop the router; the next Instance builds a fresh one.
    static void ResetForTests();

    ~EventRouter();
    EventRouter(const EventRouter&) = delete;
    EventRouter& operator=(const EventRouter&) = delete;

    void Route(uint32_t code, uint32_t first, uint32_t second, uint32_t tick);
    // The one receiver of routed messages; the previous one is simply replaced.
    void SetHandler(SysMSGInterface* handler) { m_handler = handler; }
    SysMSGInterface* GetHandler() const { return m_handler; }
    // Forgets the handler when it is this one (a screen that goes away).
    void ClearHandler(SysMSGInterface* handler);

    // Lists 1-4; NULL for any other index.
    LockedPtrList* GetList(int index);
    UIHint* GetHint() { return m_hint.get(); }
    UIFlash* GetFlash() { return m_flash.get(); }
    int IsHintShown() const { return m_hintShown; }
    void ShowHint(UIBoard* board, const char16_t* first, const char16_t* second, int32_t x, int32_t y, int32_t w,
                  int32_t h);

    // Settings defaults, device id, screen class, connection choice, login record and
    // the first screen; then the magazine of the command line, when one is given.
    void StartApplication(const char16_t* commandLine);

private:
    EventRouter();
    void ApplyFirstRunDefaults();
    void ShowFirstScreen();

    std::unique_ptr<LockedPtrList> m_lists[4];
    SysMSGInterface* m_handler = nullptr;
    std::unique_ptr<UIHint> m_hint;
    int m_hintShown = 0;
    std::unique_ptr<UIFlash> m_flash;
};

// The screen class a screen width stands for.
uint8_t ScreenClassForWidth(uint16_t width);
