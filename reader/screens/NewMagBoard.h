// The online magazine board: the issues of one class of the service's magazines, as a paged
// text list or a strip of four covers, with the cover, title, price and size of the one under
// the cursor, and a three-entry action tree (preview in the customisation board, read now,
// download). It talks to the worker only through requests and learns the results from the
// worker's notifications. Records of the shared catalog list are never kept by pointer: the
// board keeps indexes and copies, taken again under the list's lock after each notification.
#pragma once

#include "CatalogRecord.h"
#include "LayoutTable.h"
#include "Rect.h"
#include "ShowInterface.h"
#include "SysMSGInterface.h"
#include "UIBoard.h"
#include "UIUserMsgHandle.h"

#include <cstdint>
#include <memory>
#include <string>

class BottomTimer;
class CustomizePerSon;
class KVImage;
class UIButton;
class UIFlash;
class UIList;
class UIStatic;
class UIStatus;
class UITree;
struct ImageCell;

class NewMagBoard : public UIBoard, public UIUserMsgHandle, public SysMSGInterface, public ShowInterface {
public:
    static constexpr uint32_t kBoardId = 5899;
    static constexpr uint32_t kBackgroundId = 5019;
    static constexpr uint32_t kLeftSoftId = 5612;
    static constexpr uint32_t kRightSoftId = 5613;
    static constexpr uint32_t kListId = 5010;
    static constexpr uint32_t kStripId = 5521;
    static constexpr uint32_t kUpArrowId = 5896;
    static constexpr uint32_t kDownArrowId = 5897;
    static constexpr uint32_t kTreeId = 5539;
    static constexpr uint32_t kPreviewNode = 5540;
    static constexpr uint32_t kReadNode = 5541;
    static constexpr uint32_t kDownloadNode = 5542;
    static constexpr uint32_t kChoiceNode = 5543;
    static constexpr int kRowsPerPage = 10;
    // The most strip cells any build shows.
    static constexpr int kStripCells = 4;
    static constexpr uint32_t kTitleUnits = 30;
    static constexpr uint32_t kShortUnits = 10;
    static constexpr uint32_t kConfirmUnits = 64;
    static constexpr uint32_t kErrorUnits = 20;
    enum Zone { kZoneNone = 0, kZoneList = 1, kZoneTree = 2 };

    // What the manager hands over from the main list: whether the user chose in its picture
    // list, the list value (the chosen magazine's index in the catalog list) and the selected
    // row id (the class whose issues are listed).
    struct HandOver {
        int pictureList = 0;
        int32_t listValue = 0;
        int32_t selectedRowId = 0;
    };

    // Where a build puts the board's parts and how its list, strip and tree are made. The
    // public constructor uses the Pocket PC's; a build with another screen makes its own
    // board through the maker below.
    struct Geometry {
        int32_t width, height;
        // The clock strip's place and, in surface coordinates, where its text stands.
        LayoutPoint clock, clockText;
        LayoutPoint busy;
        // Soft keys: left and right button x, their y, size; labels at x + 6, labelY.
        int32_t softLeftX, softRightX, softY, softW, softH, softLabelY;
        // Text list: size, icon width, row height, place; page arrows for the list.
        int32_t listW, listH, listIconW, listRowH;
        LayoutPoint listAt;
        bool listArrows;
        // Strip: cells shown, cell pitch, picture size, place, the selection's margins around
        // the picture.
        int32_t stripCells, stripPitch, stripPictureW, stripPictureH;
        LayoutPoint stripAt;
        int32_t stripMarginX, stripMarginY;
        // Arrows: up size and place, down size and place; fixedAtBuild: the strip's build
        // shows the down arrow and hides the up one whatever its first cell.
        int32_t upW;
        LayoutPoint upAt;
        int32_t downW;
        LayoutPoint downAt;
        bool arrowsFixedAtBuild;
        // Tree: size, node count (3 or 4), row metrics, place.
        int32_t treeW, treeH, treeNodes, treeRowH, treeGap;
        LayoutPoint treeAt;
        // messageArea: the message's box, clear of the title, price and size texts;
        // messageText: where its text stands inside it.
        Rect cover, placeholder, textArea, messageArea, messageText;
        // The title's box: one line, a longer title ends with the cut mark.
        Rect title;
        // The top of the manager's boxes over the board.
        int32_t boxTop;
        // A cover posting waits unless it was refused; otherwise only a taken one waits.
        bool coverWaitsUnlessRefused;
    };
    static const Geometry kPocketPc;

    // The board a build makes for the manager; the Pocket PC's is this class.
    using Maker = NewMagBoard* (*)(uint32_t id, uint16_t width, uint16_t height, uint32_t colour,
                                   SysMSGInterface* owner, int listKind, const HandOver& handOver);
    static void InstallMaker(Maker maker);
    static NewMagBoard* Make(uint32_t id, uint16_t width, uint16_t height, uint32_t colour, SysMSGInterface* owner,
                             int listKind, const HandOver& handOver);
    // owner: the manager's routed-message part, handed the messages back before a switch.
    // listKind: 0, 1 or 2 (application mode - 1; 2 shows the strip).
    NewMagBoard(uint32_t id, uint16_t width, uint16_t height, uint32_t colour, SysMSGInterface* owner, int listKind,
                const HandOver& handOver);
    ~NewMagBoard() override;

    int HandleEvent(uint32_t code, int32_t p1, int32_t p2, uint32_t tick) override;
    int HandleUserMsg(uint32_t code, uint32_t id, uint32_t a, uint32_t b) override;
    int HandleSysMsg(uint32_t code, uint32_t wParam, uint32_t lParam, uint32_t tick) override;
    void ShowRect(const Painter& painter) override;

    // The edition shown: of the shown record's two editions the one of the device's screen
    // class, or the other when the first one's flag file asks for it. 0 without a record.
    uint32_t GetShownMagazineId(uint32_t* recordId = nullptr) const;
    void OnClockTick(uint32_t hour, uint32_t minute);
    const char16_t* GetPriceConfirmText() const { return m_confirmText; }
    // The user accepted the price: asks for the magazine's flag (the charge). Until the
    // answer (or the request's failure) comes, the board holds every key and tap.
    int RequestMagazineFlag();
    // The magazine whose charge has been sent and not answered yet; 0 when none.
    uint32_t GetPendingCharge() const { return m_chargeId; }
    // The user chose entry index of the offer box (0 the first); no operation here.
    virtual void ChooseOffer(int index) { (void)index; }
    const Geometry& GetGeometry() const { return m_geometry; }
    // Takes a prepared customisation board off the root board; it is deleted later.
    void CloseCustomizeBoard();
    // Back from the customisation board: the board takes the routed messages again and
    // repaints itself.
    void Resume();

    // Read access for the manager and the tests.
    int GetListKind() const { return m_listKind; }
    int IsStripMode() const { return m_stripMode; }
    int GetFocusZone() const { return m_zone; }
    int GetSelectedIndex() const { return m_index; }
    int GetCurrentPage() const { return m_page; }
    int GetLastPage() const { return m_lastPage; }
    int GetFirstCell() const { return m_firstIndex; }
    int IsBusy() const { return m_busy; }
    int IsMessageShown() const { return m_messageShown; }
    const char16_t* GetMessage() const { return m_message; }
    const char16_t* GetTitleText() const { return m_title; }
    // What the title's box shows of the title.
    std::u16string ShownTitle() const;
    const char16_t* GetPriceText() const { return m_priceText; }
    const char16_t* GetSizeText() const { return m_sizeText; }
    BottomTimer* GetClock() const { return m_timer; }
    int IsPlaceholderShown() const { return m_placeholder; }
    int HasCover() const;
    // What the cover area shows: nothing, the title's list picture (while the edition's
    // cover is fetched) or the edition's fetched cover.
    enum CoverSource { kCoverNone = 0, kCoverListPicture = 1, kCoverFetched = 2 };
    int GetCoverSource() const { return m_coverSource; }
    UIList* GetList() const { return m_list; }
    UIList* GetStrip() const { return m_strip; }
    UITree* GetTree() const { return m_tree; }
    UIButton* GetUpArrow() const { return m_upArrow; }
    UIButton* GetDownArrow() const { return m_downArrow; }
    UIFlash* GetBusyIndicator() const { return m_flash; }
    CustomizePerSon* GetCustomizeBoard() const { return m_customize; }
    int HasRecord() const { return m_hasRecord; }
    const CatalogRecord& GetRecord() const { return m_record; }

protected:
    // The line under the title: price, size and, on the book list, the second name.
    void PaintPriceLine(const Painter& painter, const TextStyle& style);
    // A board with a build's geometry; the maker's class runs Start from its constructor.
    NewMagBoard(uint32_t id, uint16_t width, uint16_t height, uint32_t colour, SysMSGInterface* owner, int listKind,
                const HandOver& handOver, const Geometry& geometry);
    // Builds the list or strip (or asks for it), the soft keys and asks for the account.
    void Start();
    virtual void UpdatePriceText();
    virtual void DoTreeAction();
    // Posts the cover request of the shown magazine: the placeholder while it is fetched,
    // else the cover (or the placeholder) at once.
    void RequestCover();
    void AskPriceQuietly();
    void AddToDownloads();
    void StartPreview(const char16_t* busyCaption);
    void OpenLocalMagazine(uint32_t magazineId);
    void StartBusyAnimation(const char16_t* text);
    void StopBusyAnimation();
    void ShowMessage(const char16_t* text);
    void HideMessage();
    void HandBack(uint32_t message, uint32_t wParam);
    int FindCoverPicture() const;
    // The title in its box, in the board's text colour.
    void DrawTitle(const Painter& painter) const;

    const Geometry m_geometry;
    char16_t m_title[kTitleUnits + 1] = {};
    char16_t m_priceText[kShortUnits + 1] = {};
    char16_t m_sizeText[kShortUnits + 1] = {};
    char16_t m_confirmText[kConfirmUnits + 1] = {};
    int m_listKind;
    int m_hasRecord = 0;
    CatalogRecord m_record;
    std::unique_ptr<KVImage> m_cover;
    ImageCell* m_coverCell = nullptr;
    int m_coverSource = kCoverNone;
    int m_placeholderPending = 0;
    int m_placeholder = 0;
    const char16_t* m_placeholderText = nullptr;
    const char16_t* m_message = nullptr;
    int m_messageShown = 0;
    int m_stripMode = 0;
    UIList* m_strip = nullptr;
    UITree* m_tree = nullptr;
    uint32_t m_readNowId = 0;
    int m_readNowFlag = 0;

private:
    int StripCells() const
    {
        return m_geometry.stripCells < 1 ? 1 : m_geometry.stripCells > kStripCells ? kStripCells : m_geometry.stripCells;
    }
    void CreateBackground();
    void CreateSoftKeyBar();
    void CreateArrowButtons();
    void CreateCatalogTree();
    void BuildListView();
    void BuildThumbnailStrip();
    void ShowNothingListed();
    void FillStripCells();
    void ClearList();
    void SetArrows(int up, int down);
    void SetListArrows();
    // Makes the record at index of the catalog list the selected one (a copy); 0 when gone.
    int TakeRecord(int index);
    // Takes the record at index and shows its cover (or the placeholder) and price.
    void ShowRecord(int index);
    int CoverPath(uint32_t magazineId, char16_t* out) const;
    // The cover fetched for the shown edition ("cover" folder, by the edition's id).
    int FetchedCoverPath(char16_t* out) const;
    void LoadCoverPicture();
    void LoadCoverOrPlaceholder();
    // The cover (or the list picture), else the placeholder with the text.
    void LoadCoverOr(const char16_t* placeholderText);
    void ShowCoverPlaceholder(const char16_t* text);
    void ScrollStripForward();
    void ScrollStripBack();
    void SelectInList(int index);
    void AskPrice();
    void ContinueTreeAction();
    void BuildConfirmText(uint32_t priceWord);
    // The preview's magazine is as complete as it will be: open the customisation board,
    // or say that it cannot be opened.
    void FinishPreview();
    // Makes the customisation board for the shown magazine; 0 when its data is missing.
    int PrepareCustomizeBoard();
    void SwitchToCustomizeBoard();
    void OnListMovedUp(int row);
    void OnListMovedDown(int row);
    void OnRowChosen(uint32_t code, int row);
    void OnArrow(uint32_t id);
    void OnLeftSoft();
    void OnError(uint32_t request, uint32_t error);
    // While a charge is out: holds key and pen input (a release says why); 1 when held.
    int HoldForCharge(uint32_t code);
    void RebuildFromCatalog();
    void ReleaseCustomizeBoard();

    SysMSGInterface* m_owner;
    int m_pictureList = 0;
    uint32_t m_classId = 0;
    int32_t m_chosenIndex = 0;
    int m_mayOpen = 1;
    UIStatic* m_background = nullptr;
    UIButton* m_leftSoft = nullptr;
    UIButton* m_rightSoft = nullptr;
    UIStatus* m_leftLabel = nullptr;
    UIStatus* m_rightLabel = nullptr;
    char16_t m_errorText[kErrorUnits + 1] = {};
    UIList* m_list = nullptr;
    UIButton* m_upArrow = nullptr;
    UIButton* m_downArrow = nullptr;
    int m_zone = kZoneNone;
    // The selected record: its index in the catalog list and a copy of it.
    int m_index = 0;
    int m_count = 0;
    int m_page = 0;
    int m_lastPage = 0;
    int m_firstIndex = 0;
    std::unique_ptr<KVImage> m_thumbs[kStripCells];
    ImageCell* m_thumbCells[kStripCells] = {};
    CustomizePerSon* m_customize = nullptr;
    BottomTimer* m_timer = nullptr;
    UIFlash* m_flash = nullptr;
    int m_busy = 0;

    uint32_t m_chargeId = 0;
    uint32_t m_chosenId = 0;
    uint32_t m_previewId = 0;
    int m_previewFlag = 0;
};
