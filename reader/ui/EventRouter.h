// The switchboard between the window procedure and the screens: every event and
// every program-own window message the window procedure does not serve arrives at
// Route. Also hands out the four shared data lists and holds the shared hint and busy
// indicator. Screen switches and deletions go to the controller, which passes them to
// the shell.
#pragma once

#include "SharedLists.h"
#include "SysMSGInterface.h"

#include <cstdint>
#include <memory>

class UIBoard;
class UIFlash;
class UIHint;

class EventRouter {
public:
    enum ListIndex {
        kListCatalog = SharedLists::kListCatalog,
        kListPrices = SharedLists::kListPrices,
        kListCategories = SharedLists::kListCategories,
        kListDownloads = SharedLists::kListDownloads,
    };

    static EventRouter& Instance();
    // Tests: drop the router and the shared lists; the next Instance builds fresh ones.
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
    LockedPtrList* GetList(int index) { return SharedLists::Instance().GetList(index); }
    UIHint* GetHint() { return m_hint.get(); }
    UIFlash* GetFlash() { return m_flash.get(); }
    int IsHintShown() const { return m_hintShown; }
    void ShowHint(UIBoard* board, const char16_t* first, const char16_t* second, int32_t x, int32_t y, int32_t w,
                  int32_t h);

private:
    EventRouter();
    // The shared busy indicator (four frames, one a second), made by the accessor once the
    // router exists.
    void CreateBusyFlash();

    SysMSGInterface* m_handler = nullptr;
    std::unique_ptr<UIHint> m_hint;
    int m_hintShown = 0;
    std::unique_ptr<UIFlash> m_flash;
};
