// The content board of the home screen's first tab: the current reading download with its
// cover, the magazines opened for reading, those fetched in the background, the download
// queue and the account information, chosen by a menu list on the left.
//
// The board never keeps a pointer into the shared download list: its rows are magazine
// ids, and every record is looked up again (copied under the list's lock) when it is used,
// because the worker changes and removes records while the board is up.
#pragma once

#include "LayoutTable.h"
#include "Rect.h"
#include "ShowInterface.h"
#include "SysMSGInterface.h"
#include "UIBoard.h"
#include "UIUserMsgHandle.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class DownloadBoardHost;
class KVImage;
class SystemMessageSource;
class UIButton;
class UIList;
class UIScrollBar;
class UIStatic;
class UIStatus;
struct ImageCell;
struct LoadListRecord;

class downUIBoard : public UIUserMsgHandle, public UIBoard, public ShowInterface, public SysMSGInterface {
public:
    static constexpr uint32_t kBoardId = 7000;
    static constexpr int32_t kWidth = 228;
    static constexpr int32_t kHeight = 252;
    static constexpr uint32_t kStartId = 7007;
    static constexpr uint32_t kReadId = 7008;
    static constexpr uint32_t kDeleteId = 7009;
    static constexpr uint32_t kPauseId = 7010;
    static constexpr uint32_t kUpId = 7011;
    static constexpr uint32_t kDownId = 7012;
    static constexpr uint32_t kMenuListId = 7013;
    static constexpr uint32_t kItemListId = 7014;
    static constexpr uint32_t kDetailId = 7016;
    static constexpr uint32_t kBackgroundId = 7018;
    static constexpr uint32_t kScrollId = 7019;
    static constexpr uint32_t kAccountListId = 5798;
    static constexpr uint32_t kPasswordButtonId = 5755;
    static constexpr uint32_t kMobileButtonId = 5756;
    static constexpr uint32_t kMessageListId = 5506;
    static constexpr uint32_t kMessageScrollId = 5080;
    static constexpr int kMessageRowsPerPage = 10;
    static constexpr uint32_t kLinkBufferSize = 256;
    static constexpr uint32_t kLineUnits = 20;
    static constexpr int kAccountLines = 7;
    // Tips of a queued magazine the service cannot complete, and of one it cannot deliver.
    static constexpr int kTipIncomplete = 108;
    static constexpr int kTipUndeliverable = 109;

    enum PageKind : int16_t { kPageOpened = 2, kPageBackground = 3, kPageQueue = 4, kPageCurrent = 5, kPageNone = 10 };
    enum MenuRow : int16_t { kRowMessages = 0, kRowCurrent = 1, kRowOpened = 2, kRowBackground = 3, kRowQueue = 4,
                             kRowAccount = 5 };
    enum DownloadState : uint8_t { kPaused = 1, kRunning = 2 };

    // Where a build puts the board's controls and how its pages list their rows. The
    // public constructor uses the Pocket PC's; a build with another screen makes its own
    // board (see DownloadBoardMaker.h).
    struct MenuText {
        int tip;  // 1: from the tip table, 0: from the UI table
        int index;
    };
    struct Layout {
        int32_t width, height;
        const MenuText* menuTexts;
        int menuRows;
        int32_t menuW, menuH, menuRowH;  // row height 0: the list's own
        LayoutPoint menuAt;
        int32_t itemsW, itemsH;
        LayoutPoint itemsAt;
        int32_t statusW, statusH;
        LayoutPoint statusAt;
        // The detail board on the thumbnail pages and on the queue page.
        LayoutPoint detailAt, queueDetailAt;
        int32_t buttonW, buttonH;
        // Read and delete on the thumbnail pages; the four tools on the queue page.
        int32_t readX, deleteX;
        int32_t toolX[4];
        int32_t scrollH;
        LayoutPoint scrollAt;
        int32_t thumbnailRows, queueRows;
        // The thumbnail layout: list size, picture size, row height, text widths.
        int32_t thumbW, thumbH, pictureW, pictureH, thumbRowH, thumbText, thumbText2;
        // The text layout of the queue page: list size, row height (0: the list's), text widths.
        int32_t queueW, queueH, queueRowH, queueText, queueText2;
        // Where a notice stands over the lists, in screen coordinates (it grows downwards
        // for a longer text).
        Rect statusBox;
        // What a page change repaints of the root board.
        Rect pageRepaint;
        // What the messages and account pages repaint of the root board when they are filled.
        Rect contentRepaint;
        // The other-layout mark follows the title after a space; otherwise in brackets.
        bool markAfterSpace;
        // The status line shows the magazine's size; what follows the progress label.
        bool statusSize;
        const char16_t* progressColon;
    };
    static const Layout kPocketPc;

    // pageSelector 1 starts on the background page, 2 on the opened page; variant 1 shows
    // the current download, variant 0 the messages.
    downUIBoard(DownloadBoardHost* owner, int pageSelector, int variant);
    ~downUIBoard() override;

    int HandleEvent(uint32_t code, int32_t p1, int32_t p2, uint32_t tick) override;
    void Draw(const Painter& painter) override;
    void PaintRect(const Painter& painter) override;
    int HandleUserMsg(uint32_t code, uint32_t id, uint32_t a, uint32_t b) override;
    int HandleSysMsg(uint32_t code, uint32_t wParam, uint32_t lParam, uint32_t tick) override;
    void ShowRect(const Painter& painter) override;

    // Used by the screen manager.
    const char* GetLinkBuffer() const { return m_link; }
    int GetMessageSelection() const { return m_messageSelection; }
    // show 1: the status box with text; 0: hides a shown box.
    void SetStatusText(int show, const char16_t* text);
    void StartBusyAnimation(const char16_t* text);
    // Opens the magazine of the current download at the page where reading stopped.
    void OpenCurrentDownload();
    // Coming back from a message: the focus goes to the message list when it is shown.
    void FocusMessageList();
    // The message page for the state step: rows, selected row, scroll bar and status box.
    std::string DescribeMessages() const;

    // Read access for the screen manager and the tests.
    int16_t GetPageKind() const { return m_pageKind; }
    int16_t GetMenuRow() const;
    int16_t GetSelectedRow() const { return m_selected; }
    int16_t GetRunningRow() const { return m_runningRow; }
    uint8_t GetDownloadState() const { return m_downloadState; }
    int32_t GetRowsPerPage() const { return m_rowsPerPage; }
    int GetRowCount() const { return int(m_ids.size()); }
    uint32_t GetRowId(int row) const { return row >= 0 && row < GetRowCount() ? m_ids[size_t(row)] : 0; }
    uint32_t GetCoverId() const { return m_coverId; }
    int IsStatusBoxShown() const { return m_statusBoxShown; }
    int IsBusy() const { return m_busy; }
    UIList* GetMenuList() const { return m_menu; }
    UIList* GetItemList() const { return m_items; }
    UIList* GetAccountList() const { return m_account; }
    UIList* GetMessageList() const { return m_messageList; }
    UIScrollBar* GetMessageScroll() const { return m_messageScroll; }
    const char16_t* GetStatusBoxText() const { return m_statusBoxShown ? m_statusBoxText : nullptr; }
    UIBoard* GetDetailBoard() const { return m_detail; }
    UIScrollBar* GetScrollBar() const { return m_scroll; }
    UIStatus* GetStatusLine() const { return m_status; }
    UIButton* GetButton(uint32_t id) const;
    const Layout& GetLayout() const { return m_layout; }
    const char16_t* GetStatusName() const { return m_statusName; }
    const char16_t* GetStatusSize() const { return m_statusSize; }
    const char16_t* GetStatusProgress() const { return m_statusProgress; }
    const char16_t* GetAccountLine(int line) const
    {
        return line >= 0 && line < kAccountLines ? m_accountLines[line] : nullptr;
    }

    // One line for the headless script's state step.
    std::string DescribeState() const;

    // The menu row the board stood on when it gave the screen to the viewer or the account
    // screen: the board made when the main screens come back shows it again, once.
    static void KeepMenuRow(int16_t row);
    static int16_t TakeKeptMenuRow();
    // Shows the page of a menu row with the menu focused on it, as the person left it.
    virtual void ReturnToMenuRow(int16_t row);

    // The size text of a size in KB ("1.1M", "1M", "512K"; empty for 0), cut to capacity.
    static void FormatSize(uint32_t kilobytes, char16_t* out, uint32_t capacity);

protected:
    // The board with its controls built to a build's layout and no page shown yet.
    downUIBoard(DownloadBoardHost* owner, const Layout& layout);
    virtual void UpdateStatus();

    // Construction and pages.
    void BuildControls();
    void BuildMenuList();
    void BuildItemList();
    void BuildDetailButtons();
    void ShowPage(int16_t row);
    void RequestMessages();
    // Takes every control of the pages off the board.
    void ClearPage();
    void ShowMessagePage();
    void HideMessageControls();
    void SelectMessageRow(int row);
    void ShowCurrentPage();
    void ShowListPage(int16_t kind);
    void ShowAccountPage();
    void HideDownloadControls();
    void HideAccountControls();
    void SetThumbnailLayout();
    void SetQueueLayout();
    void FillDetailBoard();
    void PlaceDetailBoard();
    int IsDetailBoardShown() const;
    void ReAddItemList();

    // Rows.
    void CollectIds(std::vector<uint32_t>* out) const;
    void FillItemList();
    void RefreshRows();
    void LoadPictures(int page);
    int LoadPicture(uint32_t magazineId, KVImage* image, int coverFirst);
    void UpdateScrollBar();
    void SetRowsPosition(int row);
    // Selects row of the item list and shows its page (the first page 0); returns the page.
    int SelectItemRow(int row);
    void MarkRunning(int row);
    // The queue's first row is the one the worker fetches, unless it waits for the user.
    void MarkQueueHead();
    // The rows follow a download that stopped or goes on again: the queue's running mark and
    // button, and the status line.
    void FollowQueueHead();
    // Why a stopped download waits, by its mark (a WorkerRequests::StallReason) or by the
    // error the worker told it with; NULL for neither.
    static const char16_t* StopText(int reason);
    static const char16_t* StopTextOfError(uint32_t error);
    // Pause for the running row while the downloads run, start for any other.
    void ShowRowButton();
    void RefreshCover();
    int CopyRowRecord(LoadListRecord* out) const;

    // Commands.
    void OpenRow(uint32_t magazineId, int atStoredPage);
    void DeleteSelected();
    void PauseDownloads();
    void ResumeDownloads();
    void MoveSelected(int up);
    void SwapDetailButton(uint32_t showId);

    // Events.
    int OnMenuNotify(uint32_t code, uint32_t a);
    int OnItemNotify(uint32_t code, uint32_t a);
    int OnMessageNotify(uint32_t code, uint32_t a);
    void OnMessageScroll(uint32_t position);
    void ChooseMessage(int row);
    void OnWebFetchFailed(uint32_t kind, uint32_t error);
    void OnServiceFailed(uint32_t error, uint32_t failed, uint32_t step);
    void OnItemSelected(int row);
    void OnScroll(uint32_t position);
    int HandleKeyUp(int32_t key);
    void HandOver(uint32_t code, uint32_t wParam, uint32_t lParam);
    void StopBusy();
    void PaintDecoration(const Painter& painter);
    // screen: the board's painter moved to the surface's corner.
    void PaintStatusBox(const Painter& screen) const;

    const Layout m_layout;
    DownloadBoardHost* m_owner;
    int32_t m_rowsPerPage = 2;
    UIButton* m_start = nullptr;
    UIButton* m_delete = nullptr;
    UIButton* m_read = nullptr;
    UIButton* m_up = nullptr;
    UIButton* m_down = nullptr;
    UIButton* m_pause = nullptr;
    UIList* m_menu = nullptr;
    UIList* m_items = nullptr;
    const ImageCell* m_rowIcon = nullptr;
    const ImageCell* m_issueIcon = nullptr;
    UIStatic* m_background = nullptr;
    int16_t m_pageKind = kPageNone;
    int16_t m_selected = 0;
    UIBoard* m_detail = nullptr;
    UIStatus* m_status = nullptr;
    uint8_t m_downloadState = kPaused;
    UIScrollBar* m_scroll = nullptr;
    char16_t m_statusName[kLineUnits] = {};
    char16_t m_statusSize[kLineUnits] = {};
    char16_t m_statusProgress[kLineUnits] = {};
    int16_t m_runningRow = -1;
    std::vector<uint32_t> m_ids;
    std::unique_ptr<KVImage> m_pictures[2];
    std::unique_ptr<ImageCell> m_cells[2];
    int32_t m_picturePage = -1;
    std::unique_ptr<KVImage> m_cover;
    uint32_t m_coverId = 0;
    uint8_t m_atLastRow = 255;
    uint8_t m_atFirstRow = 0;
    int m_busy = 0;
    int m_messageSelection = 0;
    char m_link[kLinkBufferSize] = {};
    // The message page: the rows of the cached list (none in builds without messages).
    std::unique_ptr<SystemMessageSource> m_messages;
    UIList* m_messageList = nullptr;
    UIScrollBar* m_messageScroll = nullptr;
    int m_awaitingMessages = 0;
    UIList* m_account = nullptr;
    UIButton* m_password = nullptr;
    UIButton* m_mobile = nullptr;
    char16_t m_accountLines[kAccountLines][kLineUnits] = {};
    int m_statusBoxShown = 0;
    const char16_t* m_statusBoxText = nullptr;
};
