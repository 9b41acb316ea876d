// The content board of the home screen's list tabs (modes 1-3): the category column on the
// left and, on the right, either two covers of the mode's magazine list with their details
// or the items of the chosen category. It keeps indexes and ids into the shared lists, never
// their records: the worker replaces those lists, so each use looks the record up again.
// A build whose cover view differs derives from it and replaces the cover-view parts (the
// virtual functions below); the category column, the item list and the requests stay here.
#pragma once

#include "ImageCell.h"
#include "KVImage.h"
#include "Rect.h"
#include "ShowInterface.h"
#include "SysMSGInterface.h"
#include "UIBoard.h"
#include "UIUserMsgHandle.h"

#include <cstdint>
#include <memory>
#include <string>

class KVMain;
class UIList;
class UIScrollBar;
class UIStatic;
struct CatalogRecord;

class AllUIMan : public UIBoard, public UIUserMsgHandle, public SysMSGInterface, public ShowInterface {
public:
    static constexpr uint32_t kBoardId = 5001;
    static constexpr uint32_t kCategoryListId = 5002;
    static constexpr uint32_t kItemListId = 5506;
    static constexpr uint32_t kPictureListId = 5505;
    static constexpr uint32_t kDetailListIds[2] = {5698, 5699};
    static constexpr uint32_t kScrollBarId = 5506;
    static constexpr uint32_t kBackgroundId = 5019;
    static constexpr uint32_t kDetailUnits = 50;
    static constexpr int kDetailLines = 4;
    static constexpr int kItemRowsMax = 32;
    static constexpr int kRowsPerPage = 10;

    explicit AllUIMan(KVMain* owner);
    ~AllUIMan() override;

    int HandleEvent(uint32_t code, int32_t p1, int32_t p2, uint32_t tick) override;
    int HandleUserMsg(uint32_t code, uint32_t id, uint32_t a, uint32_t b) override;
    int HandleSysMsg(uint32_t code, uint32_t wParam, uint32_t lParam, uint32_t tick) override;
    void ShowRect(const Painter& painter) override;

    void RequestCategories();
    void FillCategoryList(int redraw);
    void RequestMagazineList();
    virtual void RequestPictureList();
    virtual void BuildPicturePair();
    // restoreRow: the row to select again (clamped), or -1 for the first row.
    void FillItemList(int category, int restoreRow = -1);
    void SaveViewState();
    void LoadViewState();
    void StartBusyAnimation(const char16_t* text);
    void StopBusyAnimation();
    virtual void SetStatusText(int show, const char16_t* text);
    void FocusContentList();
    void RestoreRowsFocus();
    // The chosen magazine's record index in the catalog list; -1 when there is none.
    virtual int32_t GetChosenIndex() const;
    // The magazine id of what is chosen: the current record's entry value on the picture
    // pair, else the selected item's id; -1 when there is no record.
    virtual int32_t GetSelectedMagazineId() const;

    // The rows shown, for the headless script's state step (UTF-8).
    virtual std::string DescribeState() const;

    int GetMode() const { return m_mode; }
    UIList* GetCategoryList() const { return m_categoryList; }
    UIList* GetItemList() const { return m_itemList; }
    UIList* GetPictureList() const { return m_pictureList; }
    UIList* GetDetailList(int i) const { return i == 0 || i == 1 ? m_details[i] : nullptr; }
    UIScrollBar* GetScrollBar() const { return m_scroll; }
    int32_t GetFirstPicture() const { return m_first; }
    const char16_t* GetDetailLine(int picture, int line) const;
    int IsStatusShown() const { return m_statusShown; }
    const char16_t* GetStatusText() const { return m_statusText; }
    int IsBusy() const { return m_busy; }
    int32_t GetItemPage() const { return m_itemPage; }

protected:
    // A board of that size whose controls are not made yet: the deriving build's
    // constructor calls Start once its own parts can answer.
    AllUIMan(KVMain* owner, int32_t width, int32_t height);
    // Makes the controls and asks for the mode's categories.
    void Start();
    // The cover view's parts.
    virtual void CreateControls();
    virtual void HidePictureView();
    virtual void OnPictureListMove(uint32_t code, uint32_t row);
    virtual void OnPictureScroll(uint32_t position);

    struct Shown {
        int32_t index = -1;    // in the catalog list when it was read
        uint32_t titleId = 0;  // what it was then
    };

    int CategoryRow() const;
    int IsPictureView() const;
    UIList* MakeList(uint32_t id, int32_t w, int32_t h, uint32_t iconW, uint32_t iconH, uint8_t layout,
                     uint8_t r, uint8_t g, uint8_t b);
    void ShowControl(UIBase* control, int shown);
    void ResetItemList();
    void ShowCurrentPage();
    void ShowPairAt(int32_t first, int row);
    // The record's cover as one row of the picture list, with its title under it: the decoded
    // cover file (kept in cover and cell), or the placeholder picture when it has none, so the
    // row still shows, names its magazine and carries the focus.
    void AddCoverRow(const CatalogRecord& record, std::unique_ptr<KVImage>* cover, ImageCell* cell);
    void BuildDetails(int picture, const CatalogRecord& record);
    void UpdateScrollForPair(int32_t count);
    void StepPair(int forward);
    void OnItemListMove(uint32_t code, uint32_t row);
    void OnCategoryMove(uint32_t code, uint32_t row);
    void OnScroll(uint32_t position);
    void ShowItemPage(int page);
    void OpenChosen(int fromItems);
    int HandleListReady(uint32_t kind, uint32_t phase);
    int HandleError(uint32_t wParam, uint32_t lParam);
    int32_t CatalogCount() const;
    // The record still at index, when its title id is what was shown (or titleId is 0).
    int ReadCatalog(int32_t index, uint32_t titleId, CatalogRecord* out) const;

    KVMain* m_owner;
    int m_mode = 1;
    UIList* m_categoryList = nullptr;
    UIList* m_itemList = nullptr;
    UIList* m_pictureList = nullptr;
    UIList* m_details[2] = {};
    UIScrollBar* m_scroll = nullptr;
    UIStatic* m_background = nullptr;
    int8_t m_rows[3] = {};
    uint32_t m_value = 0;
    int32_t m_categoryHeight = 73;
    uint32_t m_outstanding[3] = {1, 1, 1};
    // A build whose worker repeats the list's phase for its pictures and prices: the first
    // phase-2 notice of the outstanding request has come.
    uint8_t m_listPhaseSeen[3] = {0, 0, 0};
    uint32_t m_queued[4] = {};
    int32_t m_first = 0;
    int32_t m_chosen = -1;
    Shown m_current;
    Shown m_pictured[2];
    uint16_t m_scrollPosition = 0;
    char16_t m_detailText[2][kDetailLines][kDetailUnits] = {};
    std::unique_ptr<KVImage> m_covers[2];
    ImageCell m_coverCells[2];
    int32_t m_itemPage = 1;
    // Rows of an item page, the most items listed, and the part repainted when the right-hand
    // view changes.
    int32_t m_rowsPerPage = kRowsPerPage;
    int32_t m_maxRows = kItemRowsMax;
    Rect m_viewArea{60, 0, 168, 254};
    int32_t m_category = -1;
    int m_statusShown = 0;
    const char16_t* m_statusText = nullptr;
    int m_busy = 0;
    int m_viewLoaded = 0;
    // The rows had the focus when this mode was left: they take it back once they are shown.
    int m_refocusRows = 0;
};
