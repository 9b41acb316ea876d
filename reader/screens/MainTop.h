// The tabs across the top of the home screen (five, or four where the build has no RSS tab). The strip only keeps and shows the
// active tab (its own focus index); the screen manager switches the content when a tab
// button gains focus, and gets every notification of the buttons.
#pragma once

#include "ShowInterface.h"
#include "UIBoard.h"
#include "UIUserMsgHandle.h"
#include "LayoutTable.h"

#include <cstdint>

class KVMain;
class UIButton;
class UIStatic;
struct ImageCell;

class MainTop : public UIBoard, public ShowInterface, public UIUserMsgHandle {
public:
    static constexpr uint32_t kBoardId = 1;
    static constexpr uint32_t kFirstTabId = 4001;
    static constexpr int kTabs = 5;
    static constexpr uint32_t kCaptionUnits = 10;
    static constexpr uint32_t kBackgroundId = 199;

    // What a reader build changes on the strip; each build's start installs its own.
    struct BuildTable {
        uint8_t tabs;             // at most kTabs
        int32_t tabStep;          // 0: tab places and sizes from the layout table; else tab i
                                  // stands at (tabStep x i, 0) with the size below
        int32_t tabW, tabH;       // with tabStep
        int32_t stripW, stripH;   // with tabStep
        int32_t pictureW, pictureH;
        int32_t markShift[2];     // the active mark's x past its tab: on Show, on ShowRect
        int32_t captionStep, captionX, captionY;
    };
    static const BuildTable kPocketPc;
    static void InstallBuildTable(const BuildTable& table);
    static const BuildTable& GetBuildTable();
    // The tabs this build shows.
    static int TabCount();

    explicit MainTop(KVMain* owner);
    ~MainTop() override;

    // Moves the focus to tab index (with both notifications); the old index when unchanged.
    int SetActiveTab(int16_t index);
    int GetFocusedTab();
    int FindFocusedTab() const;
    void FocusPreviousTab() { FocusPrevious(); }
    void FocusNextTab() { FocusNext(); }
    void LoadTabCaptions();
    UIButton* GetTab(int index) const { return index >= 0 && index < kTabs ? m_tabs[index] : nullptr; }
    const char16_t* GetCaption(int index) const { return index >= 0 && index < kTabs ? m_captions[index] : nullptr; }

    int HandleEvent(uint32_t code, int32_t p1, int32_t p2, uint32_t tick) override;
    int HandleUserMsg(uint32_t, uint32_t, uint32_t, uint32_t) override { return 0; }
    void Show(const Painter& painter) override;
    void ShowRect(const Painter& painter) override;
    void PaintTabs(const Painter& painter);
    void PaintTab(const Painter& painter, int index);

private:
    LayoutPoint TabPoint(int index) const;
    void PaintStrip(const Painter& painter, int32_t markShift);

    UIButton* m_tabs[kTabs] = {};
    const ImageCell* m_focusImage = nullptr;
    const ImageCell* m_normalImage = nullptr;
    UIStatic* m_background = nullptr;
    char16_t m_captions[kTabs][kCaptionUnits] = {};
    int m_remembered = 0;
    KVMain* m_owner;
};
