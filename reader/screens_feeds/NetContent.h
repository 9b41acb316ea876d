// One article fetched from the web service (an RSS article or a system message): its text
// and then its pictures laid out in pages of the screen, paged with the arrows or the
// keys. The pictures are fetched one after the other once the document is there.
#pragma once

#include "FeedBoards.h"
#include "KVImage.h"
#include "KVPath.h"
#include "RssScreens.h"
#include "FullScreenPage.h"
#include "SysMSGInterface.h"
#include "UIBoard.h"
#include "UIUserMsgHandle.h"

#include <memory>
#include <string>
#include <vector>

class BottomTimer;
class FeedDocument;
class KVMain;
class UIButton;
class UIFlash;
class UIStatic;
class UIStatus;
struct ImageCell;

class NetContent : public UIBoard,
                   public UIUserMsgHandle,
                   public SysMSGInterface,
                   public FullScreenPage,
                   public RssArticleBoard {
public:
    static constexpr uint32_t kBoardId = 5200;
    static constexpr uint32_t kBackgroundId = 5022;
    static constexpr uint32_t kBackId = 5963;
    static constexpr uint32_t kUpId = 5964;
    static constexpr uint32_t kDownId = 5965;
    // A picture's address (with its terminator) and caption as the page keeps them.
    static constexpr uint32_t kUrlBytes = 128;
    static constexpr uint32_t kCaptionUnits = 30;
    // The content area.
    static constexpr int32_t kAreaX = 10;
    static constexpr int32_t kAreaY = 10;
    static constexpr int32_t kAreaW = 210;
    static constexpr int32_t kAreaBottom = 280;

    NetContent(KVMain* owner, const char16_t* path, int loading, int returnKind);
    ~NetContent() override;

    int HandleEvent(uint32_t code, int32_t p1, int32_t p2, uint32_t tick) override;
    int HandleUserMsg(uint32_t code, uint32_t id, uint32_t a, uint32_t b) override;
    int HandleSysMsg(uint32_t code, uint32_t wParam, uint32_t lParam, uint32_t tick) override;
    PageLook Look() const override;
    void PaintContent(const Painter& painter) override;
    void PaintOverBar(const Painter& painter) override;

    // RssArticleBoard.
    UIBoard* GetBoard() override { return this; }
    SysMSGInterface* GetRoutedHandler() override { return this; }
    void OnClockTick(uint32_t hour, uint32_t minute) override;
    std::string DescribeState() const override;
    int SetText(const char16_t* text) override;
    const char16_t* GetText() const override { return m_text; }

    // Read access for the tests.
    int IsLoading() const { return m_loading; }
    int IsBusy() const { return m_busy.IsRunning(); }
    int GetPageCount() const { return int(m_pages.size()); }
    int GetCurrentPage() const { return m_current; }
    int GetLinesPerPage() const { return m_linesPerPage; }
    int32_t GetLineStep() const { return m_lineStep; }
    // Where the current page's text starts in the content (-1 for a page of pictures).
    int32_t GetPageTextStart(int page) const;
    // Lines of text on the current page as last laid out.
    uint32_t GetPageLines() const { return m_pageLines; }
    int GetImageCount() const { return int(m_images.size()); }
    int IsImageLoaded(int image) const;
    const char* GetImageUrl(int image) const;
    const char16_t* GetImageCaption(int image) const;
    // The picture being fetched; -1 when none is awaited.
    int GetPendingImage() const { return m_pending; }
    UIButton* GetUpArrow() const { return m_up; }
    UIButton* GetDownArrow() const { return m_down; }
    const char16_t* GetTitle() const;
    // The status line (a failed fetch of the document); null while none is shown.
    const char16_t* GetStatusText() const { return m_status.Text(); }

private:
    struct Page {
        int32_t textStart = -1;   // first character of the page's text; -1 for pictures only
        int32_t firstImage = -1;  // first picture of the page; -1 while none is placed
        int imagesComplete = 0;
        int imagePage = 0;
    };
    struct Image {
        int loaded = 0;
        int hasPath = 0;
        char16_t path[kMaxPath] = {};
        char url[kUrlBytes] = {};
        char16_t caption[kCaptionUnits] = {};
        KVImage picture;
    };

    void BuildPages();
    void FetchFrom(int image);
    void PictureArrived(int ok);
    void CreateSoftKeyBar();
    void CreateArrowButtons();
    // An arrow shown and enabled only when there is a page that way.
    void SetUpArrow(int shown);
    void SetDownArrow(int shown);
    void UpdateArrows();
    void PostArrowUpdate();
    // Lays the current page out, drawing it through painter; without one it is only measured
    // (on the measuring surface).
    void LayOut(const Painter* painter);
    int32_t DrawImagesFrom(const Painter* painter, int32_t y, int32_t top, int first);
    void DrawImage(const Painter& painter, const Image& image, int32_t x, int32_t y, int32_t cutBottom);
    void DrawImageCaption(const Painter& painter, const Image& image, int32_t y);
    void AppendPage(int32_t textStart, int32_t firstImage, int imagePage);
    void GoToPage(int page);
    void Relayout();
    void StartBusyAnimation(const char16_t* text);
    void StopBusyAnimation();
    void GoBack();
    KVScreenImage* MeasuringSurface() const;

    KVMain* m_owner;
    int m_loading;
    uint16_t m_returnKind;
    char16_t m_path[kMaxPath] = {};
    uint8_t m_textSize = 12;
    int32_t m_lineStep = 17;
    int m_linesPerPage = 16;
    const ImageCell* m_arrowImages[2] = {};
    UIStatic* m_background = nullptr;
    UIButton* m_back = nullptr;
    UIStatus* m_backLabel = nullptr;
    UIButton* m_up = nullptr;
    UIButton* m_down = nullptr;
    BottomTimer* m_clock = nullptr;
    feedboard::BusyStrip m_busy;
    feedboard::StatusLine m_status;
    std::unique_ptr<FeedDocument> m_document;
    const char16_t* m_content = nullptr;
    int32_t m_contentLength = 0;
    int m_built = 0;
    std::vector<Page> m_pages;
    int m_current = 0;
    uint32_t m_pageLines = 0;
    std::vector<std::unique_ptr<Image>> m_images;
    int m_pending = -1;
    char16_t m_text[kTextUnits] = {};
};
