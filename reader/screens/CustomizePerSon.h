// The customisation board: which articles of a downloaded magazine are to be fetched, and
// which of its two editions is wanted. The sections of the magazine's catalog are listed
// with a check box each; a section opens to check or uncheck its articles. The choice is
// written when the board is deleted after the confirmation was opened (whichever way it was
// left then): the wanted flags of the page-state record and the edition byte of the magazine.
#pragma once

#include "PageStateRecord.h"
#include "LayoutTable.h"
#include "Rect.h"
#include "FullScreenPage.h"
#include "SysMSGInterface.h"
#include "UIBoard.h"
#include "UIUserMsgHandle.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class KVMag;
class UIButton;
class UICheckBox;
class UIList;
class UIMessage;
class UIScrollBar;
class UIStatic;

class CustomizePerSon : public UIUserMsgHandle, public UIBoard, public FullScreenPage, public SysMSGInterface {
public:
    static constexpr uint32_t kBoardId = 7100;
    static constexpr uint32_t kBackgroundId = 7105;
    static constexpr uint32_t kLeftSoftId = 7104;
    static constexpr uint32_t kRightSoftId = 7103;
    static constexpr uint32_t kSectionListId = 7115;
    static constexpr uint32_t kTitleListId = 7114;
    static constexpr uint32_t kNextSectionId = 7116;
    static constexpr uint32_t kItemListId = 7117;
    static constexpr uint32_t kSelectAllId = 7112;
    static constexpr uint32_t kClearAllId = 7113;
    static constexpr uint32_t kEditionBarId = 7016;
    static constexpr uint32_t kEdition1Id = 7110;
    static constexpr uint32_t kEdition2Id = 7111;
    static constexpr uint32_t kScrollBarId = 7108;
    static constexpr int kSectionRows = 9;
    static constexpr int kItemRows = 6;
    enum State { kSections = 1, kInSection = 2 };

    // What a reader build changes on the board; each build's start installs its own.
    // The places are the board's own coordinates; lists and their rows are sized so that
    // the rows of a full page stay inside the screen and above the bottom bar.
    struct BuildTable {
        bool routedBack;     // the back message reaching the board as a routed message is its own
        int32_t width, height;
        Rect frame;     // the page picture behind the screen frame
        Rect topArea;   // title, magazine and edition bar; repainted when the bar's focus changes
        LayoutPoint titleAt, recordAt;
        int32_t recordW;  // the magazine's name and issue are cut at this width
        LayoutPoint editionLabelAt, edition1LabelAt, edition2LabelAt;
        LayoutPoint editionBarAt;
        int32_t editionBarW, edition2X;  // the second edition's button in the bar
        Rect editionOutline;
        Rect sectionList;
        int16_t sectionRowH;
        Rect sectionOutline;
        Rect titleList, itemList;
        int16_t itemRowH;
        Rect nextSection, itemOutline;
        LayoutPoint selectAt;
        LayoutPoint sectionScrollAt;
        int32_t sectionScrollH;
        LayoutPoint itemScrollAt;
        int32_t itemScrollH;
        LayoutPoint sectionSpriteAt;  // the first row's; the others follow at the row height
        LayoutPoint titleSpriteAt, nextSpriteAt;
        Rect checkColumn, listArea, itemArea;
        Rect softLeft, softRight;
        int32_t softCaptionX;
        uint8_t softCaptionRgb[3];  // readable on the build's button face
        // A light button face takes its caption once, in that colour: an emboss one pixel
        // off in another colour reads as the caption drawn twice.
        bool softCaptionEmbossed;
        Rect bar;
        LayoutPoint clockAt;
        uint8_t clockSize;
        Rect clockArea;
    };
    static const BuildTable kPocketPc;
    static void InstallBuildTable(const BuildTable& table);

    struct Item {
        std::vector<uint32_t> keys;
        std::u16string title;
        int checked = 0;
    };
    struct Section {
        std::u16string title;
        std::vector<Item> items;
        int AnyChecked() const;
    };

    // owner: the manager's routed-message part, handed the messages back when the board leaves.
    CustomizePerSon(SysMSGInterface* owner, uint32_t magazineId, uint32_t secondId);
    ~CustomizePerSon() override;

    int HasFailed() const { return m_failed; }
    void SetTime(uint32_t hour, uint32_t minute);

    int HandleEvent(uint32_t code, int32_t p1, int32_t p2, uint32_t tick) override;
    int HandleUserMsg(uint32_t code, uint32_t id, uint32_t a, uint32_t b) override;
    // Handles nothing, unless the build's table routes the back message (8533) to the board.
    int HandleSysMsg(uint32_t code, uint32_t wParam, uint32_t lParam, uint32_t tick) override;
    PageLook Look() const override;
    void PaintContent(const Painter& painter) override;

    // Read access for the tests.
    int GetState() const { return m_state; }
    int GetEdition() const { return m_edition; }
    int GetCurrentSection() const { return m_section; }
    int IsConfirmationOpen() const { return m_confirmOpen; }
    const std::vector<Section>& GetSections() const { return m_sections; }
    UICheckBox* GetSectionList() const { return m_sectionList; }
    UICheckBox* GetItemList() const { return m_itemList; }
    UICheckBox* GetNextSectionBox() const { return m_nextSection; }
    UIButton* GetSelectAllButton() const { return m_selectAll; }
    UIButton* GetClearAllButton() const { return m_clearAll; }
    UIBoard* GetEditionBar() const { return m_editionBar; }
    UIMessage* GetConfirmation() const { return m_confirm; }
    UIScrollBar* GetSectionScrollBar() const { return m_sectionScroll; }
    UIScrollBar* GetItemScrollBar() const { return m_itemScroll; }
    const char16_t* GetClockText() const { return m_clockText; }

private:
    void OpenMagazine();
    void BuildIndex();
    // Each page entry, in order, is matched against the items' page keys from where the
    // previous match was found; fn(item, entry) is called for every match.
    template <typename Fn> void WalkMatches(Fn fn);
    void LoadChecks();
    void CreateControls();
    void FillSectionList();
    void OpenSection(int section);
    void BackToSections();
    void SetSectionChecked(int section, int checked);
    void ShowSelectButton();
    void ChooseEdition(int edition);
    void PlaceEditionButtons();
    // The scroll bar of the list on screen follows its selection's page; the check column
    // is repainted when the page changed.
    void FollowSelection(UICheckBox* list);
    void ShowListPage(uint32_t position);
    void DrawCheckColumn(const Painter& painter);
    void OpenConfirmation();
    void CloseConfirmation();
    void Leave();
    void Commit();

    SysMSGInterface* m_owner;
    uint32_t m_magazineId;
    uint32_t m_secondId;
    int m_failed = 0;
    std::unique_ptr<KVMag> m_mag;
    std::unique_ptr<PageStateRecord> m_pages;
    std::vector<Section> m_sections;
    std::u16string m_recordTitle;
    UIStatic* m_background = nullptr;
    UIButton* m_leftSoft = nullptr;
    UIButton* m_rightSoft = nullptr;
    UICheckBox* m_sectionList = nullptr;
    UIList* m_titleList = nullptr;
    UICheckBox* m_nextSection = nullptr;
    UICheckBox* m_itemList = nullptr;
    UIBoard* m_editionBar = nullptr;
    UIButton* m_editionButtons[4] = {};  // left selected, right selected, left unselected, right unselected
    UIButton* m_selectAll = nullptr;
    UIButton* m_clearAll = nullptr;
    UIMessage* m_confirm = nullptr;
    UIScrollBar* m_sectionScroll = nullptr;
    UIScrollBar* m_itemScroll = nullptr;
    int m_shownPage = 0;
    int m_confirmOpen = 0;
    int m_topUnfocused = 1;
    int m_state = kSections;
    int m_section = 0;
    int m_edition = 1;
    int32_t m_lastMinute = -1;
    char16_t m_clockText[8] = {};
};
