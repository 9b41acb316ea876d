// The strip at the bottom of the home screen: the menu button, the clock, the exit button,
// the six-command pop-up menu above it and the busy indicator the content boards start.
// It runs the 5-second clock from its building to its deletion.
#pragma once

#include "ShowInterface.h"
#include "UIBoard.h"
#include "UIUserMsgHandle.h"

#include <cstdint>

class KVMain;
class UIButton;
class UIFlash;
class UIMenu;
class UIStatic;

class KVMainMenu : public UIBoard, public UIUserMsgHandle, public ShowInterface {
public:
    static constexpr uint32_t kBoardId = 7022;
    static constexpr uint32_t kMenuId = 7021;
    static constexpr uint32_t kMenuButtonId = 7089;
    static constexpr uint32_t kBackButtonId = 7023;
    static constexpr uint32_t kExitButtonId = 7024;
    static constexpr uint32_t kBackgroundId = 7028;
    static constexpr int kItems = 6;
    // The menu's rows: six of 21 pixels, standing on the strip; wide enough for the five
    // characters of its longest text at size 12 inside the outline, with a margin.
    static constexpr int32_t kItemHeight = 21;
    static constexpr int32_t kMenuWidth = 68;
    static constexpr int32_t kMenuHeight = kItems * kItemHeight;
    static constexpr int32_t kStripY = 298;
    static constexpr int32_t kMenuX = 6;
    static constexpr int32_t kMenuY = kStripY - kMenuHeight - 1;
    enum Busy : uint8_t { kBusyNever = 0, kBusyRunning = 1, kBusyStopped = 2 };

    // Where a menu item's text comes from.
    enum ItemText : uint8_t { kOnlineText = 0, kTipText = 1, kUiText = 2 };
    struct Item {
        ItemText source;
        uint8_t index;
    };
    // What a reader build changes on the bar; each build's start installs its own.
    struct BuildTable {
        int32_t stripY, stripW, stripH;
        int32_t buttonW, buttonH;
        int32_t menuButtonX, menuButtonY;
        int32_t exitButtonX, exitButtonY;
        int32_t menuX, menuBottom;  // the open menu stands on menuBottom
        int32_t menuW, itemH;
        uint8_t itemCount;          // at most kItems
        Item items[kItems];
        int32_t clockX, clockY;     // the white text's place; the dark one a pixel right and down
        uint8_t clockSize;
        int32_t softKeyRepaint[4];  // the strip repainted after a soft key: x, y, w, h
        bool quitAtOnce;            // the right soft key ends the program without a question
        bool closingLine;           // a line closes the content area above the bar
        int32_t pictureW, pictureH; // the bar's picture control
        int32_t busyX = 64;         // the busy indicator's place on the bar
    };
    static const BuildTable kPocketPc;
    static void InstallBuildTable(const BuildTable& table);
    static const BuildTable& GetBuildTable();

    explicit KVMainMenu(KVMain* owner);
    ~KVMainMenu() override;

    void Attach();
    void Detach();
    void SetClock(uint32_t hour, uint32_t minute);
    void ToggleMenu();
    void OnMenuCommand(uint32_t code, uint32_t id, uint32_t item);
    void ToggleOnline();
    void EnableItem(int index);
    void StartBusyAnimation(const char16_t* text);
    void StepBusyAnimation();
    void StopBusyAnimation();
    // A value the screen manager hands to the bar.
    void SetValue(uint32_t value) { m_value = value; }

    int HandleUserMsg(uint32_t code, uint32_t id, uint32_t a, uint32_t b) override;
    int HandleEvent(uint32_t code, int32_t p1, int32_t p2, uint32_t tick) override;
    int HandleSoftKey(int32_t key, uint32_t tick);
    void Show(const Painter& painter) override;
    void ShowRect(const Painter& painter) override;

    int IsMenuOpen() const { return m_menuOpen; }
    uint8_t GetBusyState() const { return m_busy; }
    uint32_t GetOnlineItem() const { return m_onlineItem; }
    uint8_t GetLastItem() const { return m_lastItem; }
    uint32_t GetValue() const { return m_value; }
    const char16_t* GetClockText() const { return m_clock; }
    uint32_t GetClockRepaints() const { return m_clockRepaints; }
    UIMenu* GetMenu() const { return m_menu; }
    UIFlash* GetBusyIndicator() const { return m_flash; }

private:
    void LayoutBottomBar();
    void AskToQuit();
    // The menu button and the left soft key: open the menu, or choose its current item.
    void OpenOrChoose();

    uint8_t m_lastItem = 0;
    UIMenu* m_menu = nullptr;
    UIButton* m_menuButton = nullptr;
    UIButton* m_backButton = nullptr;
    UIButton* m_exitButton = nullptr;
    char16_t m_clock[10] = {};
    int m_menuOpen = 0;
    int32_t m_lastMinute = 99;
    KVMain* m_owner;
    uint8_t m_busy = kBusyNever;
    UIFlash* m_flash = nullptr;
    uint32_t m_onlineItem = 1;
    UIStatic* m_background = nullptr;
    uint32_t m_clockRepaints = 0;
    uint32_t m_value = 0;
};
