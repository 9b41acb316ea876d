/*
 * Shows one fetched article as pages of text followed by its pictures. LayOut fills the current
 * page: it measures when Relayout calls it without a painter and draws when PaintContent passes
 * one, and it appends the next page only while the current one is the last. Pictures are fetched
 * one at a time: FetchFrom posts a request and stops, and HandleSysMsg hands the answer to
 * PictureArrived, which loads the file and asks for the next.
 */
#include "NetContent.h"

#include "AppController.h"
#include "BottomTimer.h"
#include "DataFolders.h"
#include "DrawHelpers.h"
#include "EventCodes.h"
#include "EventRouter.h"
#include "FeedBoards.h"
#include "FeedDocument.h"
#include "FeedText.h"
#include "HomeCommon.h"
#include "KVMain.h"
#include "KVScreenImage.h"
#include "KVWebCache.h"
#include "MainWindow.h"
#include "PlatformText.h"
#include "PrivateSettings.h"
#include "ServiceHooks.h"
#include "StringHelpers.h"
#include "TextIds.h"
#include "UIButton.h"
#include "UIFlash.h"
#include "UIStatic.h"
#include "UIStatus.h"
#include "UINotifyCodes.h"
#include "WorkerRequests.h"
#include "WrappedText.h"
#include "platform/StateReport.h"

#include <algorithm>

namespace {

constexpr int32_t kBarTop = 299;
constexpr uint32_t kUpImage = 251;
constexpr uint32_t kDownImage = 252;
constexpr uint32_t kSoftImage = 242;
constexpr uint32_t kSoftFocusImage = 243;
constexpr uint32_t kSoftMask = 244;
// The request parameter for pictures; its upper 16 bits, 0x40000 >> 16 = 4, are the kind
// HandleSysMsg compares a failed fetch's kind against.
constexpr uint32_t kPictureQuery = 0x40000;
// A picture taller than this at the top of a page of pictures is cut to kCutHeight.
constexpr int32_t kTallPicture = 252;
// With the area's top at 10, a cut picture ends at 10 + 270 = 280, the area's bottom.
constexpr int32_t kCutHeight = 270;
constexpr int32_t kPictureGap = 17;
// Height of the text rectangle: 16 lines of 17 (272) or 13 lines of 21 (273) fit in it.
constexpr int32_t kTextH = 275;
constexpr int32_t kLineSpacing = 5;

const TextStyle& TextColour(uint8_t size)
{
    static TextStyle normal = home::Style(12, 65, 80, 123);
    static TextStyle large = home::Style(16, 65, 80, 123);
    return size == 16 ? large : normal;
}

Rect ScreenArea()
{
    return AppController::Instance().GetScreenArea();
}

}  // namespace

NetContent::NetContent(KVMain* owner, const char16_t* path, int loading, int returnKind)
    : UIBoard(kBoardId, 0, 0, 0, 1), m_owner(owner), m_loading(loading ? 1 : 0), m_returnKind(uint16_t(returnKind))
{
    const PrivateSettings* priv = DataFolders::Instance().GetPrivateSettings();
    // The large text size swaps the defaults of size 12, 17-pixel lines and 16 lines a page for
    // 16, 21 and 13.
    if (priv && priv->textSize) {
        m_textSize = 16;
        m_lineStep = 21;
        m_linesPerPage = 13;
    }
    m_arrowImages[0] = home::Skin(kUpImage);
    m_arrowImages[1] = home::Skin(kDownImage);
    // A path that does not fit is no path: the board then shows nothing rather than
    // another file.
    if (!path || !WStrCopyBounded(m_path, path, kMaxPath))
        m_path[0] = 0;
    m_background = new UIStatic(this, kBackgroundId, ScreenArea().w, ScreenArea().h);
    AddChild(0, 0, m_background, 0, 1);
    m_background->SetEnabled(0);
    EventRouter::Instance().SetHandler(this);
    SetSize(ScreenArea().w, ScreenArea().h);
    SetListener(this);
    m_clock = new BottomTimer();
    AddChild(5, kBarTop, m_clock, 0, 1);
    m_clock->SetEnabled(0);
    // The arrows must exist before BuildPages, whose UpdateArrows shows or hides them, and the
    // clock must exist before the busy strip, which stands in its place.
    CreateArrowButtons();
    // A page still loading is built only when HandleSysMsg hears the document is ready.
    if (m_loading)
        StartBusyAnimation(home::TipText(tip::kPageLoading));
    else
        BuildPages();
    CreateSoftKeyBar();
}

NetContent::~NetContent()
{
    // The router drops this board first, so no routed message arrives while its parts are being
    // deleted.
    EventRouter::Instance().ClearHandler(this);
    ClearChildren();
    delete m_background;
    delete m_back;
    delete m_backLabel;
    delete m_up;
    delete m_down;
    delete m_clock;
}

void NetContent::CreateArrowButtons()
{
    m_up = new UIButton(kUpId, 10, 10, 1, m_arrowImages[0]);
    m_down = new UIButton(kDownId, 10, 10, 1, m_arrowImages[1]);
    AddChild(220, 15, m_up, 0, 1);
    AddChild(220, 285, m_down, 0, 1);
}

void NetContent::CreateSoftKeyBar()
{
    m_back = new UIButton(kBackId, 36, 21, 1, home::Skin(kSoftImage), home::Skin(kSoftFocusImage));
    const ImageCell* mask = home::Skin(kSoftMask);
    m_back->SetStateMasks(mask, mask, mask, mask);
    m_back->SetTabStop(0);
    AddChild(200, kBarTop, m_back, 0, 1);
    m_backLabel = new UIStatus(36, 18);
    m_backLabel->SetEnabled(0);
    const TextStyle caption = home::SoftKeyLabelStyle();
    m_backLabel->SetLabelStyle(&caption);
    m_backLabel->AddItem(home::UiText(uitext::kBack), nullptr);
    AddChild(206, 303, m_backLabel, 0, 1);
}

// ---- the document and its pictures -----------------------------------------------------

void NetContent::BuildPages()
{
    // Runs once; m_built also tells HandleSysMsg that the document already came, so late document
    // messages neither rebuild the pages nor show a failure.
    if (m_built)
        return;
    m_built = 1;
    m_document = std::make_unique<FeedDocument>(m_path[0] ? m_path : nullptr, int(FeedDocument::kLayoutContent));
    m_content = m_document->GetContentText();
    m_pages.clear();
    m_current = 0;
    if (!m_content) {
        UpdateArrows();
        return;
    }
    m_contentLength = int32_t(WStrLen(m_content));
    AppendPage(0, -1, 0);
    for (uint32_t i = 0; i < m_document->GetImageCount(); ++i) {
        auto image = std::make_unique<Image>();
        // A link that is too long or not plain ASCII gives no address: that picture is
        // skipped rather than fetched from a cut address.
        feedtext::LinkToAscii(m_document->GetImageLink(i), image->url, kUrlBytes);
        KVPath path;
        if (image->url[0] && path.SetBase(KVPath::kBaseProgram) && path.AddFolder(u"rss") &&
            KVWebCache::UrlToCachePath(image->url, &path, 0))
            image->hasPath = WStrCopyBounded(image->path, path.GetFullPath(), kMaxPath);
        if (const char16_t* title = m_document->GetImageTitle(i))
            feedtext::CopyTitle(image->caption, title, kCaptionUnits);
        m_images.push_back(std::move(image));
    }
    // The first page is measured before any picture loads; FetchFrom then works through the
    // pictures from the first.
    Relayout();
    FetchFrom(0);
}

void NetContent::FetchFrom(int index)
{
    // Stays -1 until a request is taken, so a run that finds nothing left to fetch leaves none
    // pending.
    m_pending = -1;
    for (int i = index; i < int(m_images.size()); ++i) {
        Image& image = *m_images[size_t(i)];
        // Pictures without an address or a cache path are neither fetched nor loaded.
        if (!image.url[0] || !image.hasPath)
            continue;
        const int answer = ServiceHooks::Worker().PostTextRequest(request::kWebContentQuiet, image.url,
                                                                  kPictureQuery, 2);
        // The worker took it: stop here and continue from PictureArrived when its answer comes.
        if (answer == WorkerRequests::kTaken) {
            m_pending = i;
            return;
        }
        // Already on the device, or not taken at all: what the file holds is shown.
        image.loaded = image.picture.LoadFile(image.path);
    }
    // Pages are appended only while the last page is laid out, so only there is a new layout
    // needed to let newly loaded pictures add pages.
    if (m_pages.empty() || m_current + 1 >= int(m_pages.size()))
        Relayout();
}

void NetContent::PictureArrived(int ok)
{
    if (m_pending < 0 || m_pending >= int(m_images.size()))
        return;
    Image& image = *m_images[size_t(m_pending)];
    // A failed fetch leaves the picture unloaded, and it then takes no room on the page.
    image.loaded = ok && image.picture.LoadFile(image.path) ? 1 : 0;
    const int next = m_pending + 1;
    // Read before FetchFrom, whose layout can append pages and make the current page no longer the
    // last.
    const int needRepaint = m_current + 1 >= int(m_pages.size());
    FetchFrom(next);
    if (needRepaint)
        Relayout();
}

int NetContent::IsImageLoaded(int image) const
{
    return image >= 0 && image < int(m_images.size()) ? m_images[size_t(image)]->loaded : 0;
}

const char* NetContent::GetImageUrl(int image) const
{
    return image >= 0 && image < int(m_images.size()) ? m_images[size_t(image)]->url : nullptr;
}

const char16_t* NetContent::GetImageCaption(int image) const
{
    return image >= 0 && image < int(m_images.size()) ? m_images[size_t(image)]->caption : nullptr;
}

const char16_t* NetContent::GetTitle() const
{
    return m_document ? m_document->GetContentTitle() : nullptr;
}

int32_t NetContent::GetPageTextStart(int page) const
{
    return page >= 0 && page < int(m_pages.size()) ? m_pages[size_t(page)].textStart : -1;
}

// ---- pages -----------------------------------------------------------------------------

void NetContent::AppendPage(int32_t textStart, int32_t firstImage, int imagePage)
{
    Page page;
    page.textStart = textStart;
    page.firstImage = firstImage;
    page.imagePage = imagePage;
    m_pages.push_back(page);
}

KVScreenImage* NetContent::MeasuringSurface() const
{
    // Before the board is attached it may have no screen of its own; the root's screen is measured
    // on instead.
    if (KVScreenImage* own = GetScreen())
        return own;
    return UIBoard::GetRoot()->GetScreen();
}

// Lays the current page out without drawing (so the pages and arrows follow at once), then
// has it repainted.
void NetContent::Relayout()
{
    LayOut(nullptr);
    PostArrowUpdate();
    InvalidateRect(kAreaX, kAreaY, 220, kTextH);
}

void NetContent::LayOut(const Painter* painter)
{
    // Drawing uses the painter's surface and measuring uses the measuring surface; without either,
    // nothing is laid out.
    KVScreenImage* surface = painter ? &painter->Surface() : MeasuringSurface();
    if (!surface || m_current < 0 || m_current >= int(m_pages.size()))
        return;
    const int index = m_current;
    const int32_t top = kAreaY;
    if (!m_pages[size_t(index)].imagePage) {
        const int32_t start = m_pages[size_t(index)].textStart;
        uint32_t consumed = 0;
        const Rect rect{kAreaX, top, kAreaW, kTextH};
        const TextStyle& style = TextColour(m_textSize);
        // Drawing and measuring take the same arguments, so a drawn page breaks where it was
        // measured to break.
        const LayoutPoint next =
            painter ? DrawWrappedText(nullptr, *painter, rect, &style, 0, m_content, &consumed, uint32_t(start), 0,
                                      kLineSpacing, 0, 0, nullptr)
                    : MeasureWrappedText(nullptr, surface, rect, &style, 0, m_content, &consumed, uint32_t(start), 0,
                                         kLineSpacing, 0, 0, nullptr);
        // Lines used: those above where the next text would start, and that one when
        // something stands on it.
        const uint32_t lines = uint32_t(next.y / m_lineStep + (next.x > 0 ? 1 : 0));
        // For example, next at y 34 and x 12 with 17-pixel lines gives 34 / 17 + 1 = 3 lines.
        m_pageLines = lines;
        const int32_t end = start + int32_t(consumed);
        // Text remains: it goes on the next page, appended only when this is the last page, so
        // laying out an earlier page again never adds a page twice.
        if (end < m_contentLength) {
            if (index + 1 >= int(m_pages.size()))
                AppendPage(consumed ? end : m_contentLength, -1, 0);
            return;
        }
        // The text ends here and there are no pictures, so the page is complete.
        if (m_images.empty()) {
            m_pages[size_t(index)].imagesComplete = 1;
            return;
        }
        // The pictures follow the text on this page, starting with the first.
        if (m_pages[size_t(index)].firstImage < 0)
            m_pages[size_t(index)].firstImage = 0;
        // With 16 lines a page, 16 lines used leaves no room for a picture.
        if (int(lines) >= m_linesPerPage) {
            // The text fills the page: the pictures start the next one.
            if (index + 1 >= int(m_pages.size()))
                AppendPage(-1, 0, 1);
            return;
        }
        // Pictures start under the last line: 3 lines of 17 from a top of 10 put the first at y
        // 61.
        DrawImagesFrom(painter, top + int32_t(lines) * m_lineStep, top, m_pages[size_t(index)].firstImage);
        return;
    }
    m_pageLines = 0;
    const int first = m_pages[size_t(index)].firstImage;
    // A page whose first picture index is unset or past the end draws nothing.
    if (first < 0 || first >= int(m_images.size()))
        return;
    const Image& image = *m_images[size_t(first)];
    if (image.loaded && image.picture.GetHeight() > kTallPicture) {
        // Taller than a page: its top part alone, and the next picture on the next page.
        if (painter)
            DrawImage(*painter, image, kAreaX, top, top + kCutHeight);
        // Only part of it shows, so the page is incomplete; a next page is appended only from the
        // last page and only if a picture remains.
        m_pages[size_t(index)].imagesComplete = 0;
        if (first + 1 < int(m_images.size()) && index + 1 >= int(m_pages.size()))
            AppendPage(-1, first + 1, 1);
        return;
    }
    DrawImagesFrom(painter, top, top, first);
}

int32_t NetContent::DrawImagesFrom(const Painter* painter, int32_t y, int32_t top, int first)
{
    Page& page = m_pages[size_t(m_current)];
    // The area's bottom moves with top: a top of 10 gives 10 - 10 + 280 = 280.
    const int32_t bottom = top - kAreaY + kAreaBottom;
    for (int i = first; i < int(m_images.size()); ++i) {
        const Image& image = *m_images[size_t(i)];
        // A picture that is not there (no address, a failed fetch, one still awaited)
        // takes no room.
        if (!image.loaded || !image.picture.GetDecoded())
            continue;
        const int32_t h = image.picture.GetHeight();
        // The picture runs past the bottom: its top part is drawn and it ends the page.
        if (y + h > bottom) {
            if (painter)
                DrawImage(*painter, image, kAreaX, y, bottom);
            page.imagesComplete = 0;
            // A picture that already stood at the page's top would not fit on a new page either,
            // so the next page starts after it; otherwise the next page starts with it.
            const int next = y == top ? i + 1 : i;
            if (next < int(m_images.size()) && m_current + 1 >= int(m_pages.size()))
                AppendPage(-1, next, 1);
            return y;
        }
        if (painter) {
            DrawImage(*painter, image, kAreaX, y, bottom);
            DrawImageCaption(*painter, image, y + h + 3);
        }
        y += h + kPictureGap;
    }
    page.imagesComplete = 1;
    return y;
}

void NetContent::DrawImage(const Painter& painter, const Image& image, int32_t x, int32_t y, int32_t cutBottom)
{
    // The cell is the part drawn: cut at cutBottom, and never wider than the content
    // area, so no picture runs over the arrows or the bar.
    ImageCell cell;
    cell.image = const_cast<KVImage*>(&image.picture);
    cell.width = std::min<int32_t>(image.picture.GetWidth(), kAreaW);
    // Cut at cutBottom: a 120-high picture at y 200 with a bottom of 280 draws 80 rows.
    cell.height = std::min<int32_t>(image.picture.GetHeight(), cutBottom - y);
    if (cell.width > 0 && cell.height > 0)
        painter.DrawSprite(&cell, x, y, nullptr);
}

void NetContent::DrawImageCaption(const Painter& painter, const Image& image, int32_t y)
{
    if (!image.caption[0])
        return;
    const int32_t n = int32_t(WStrLen(image.caption));
    // The width is estimated per unit from the first unit alone: 8 when it is a name character,
    // else 12.
    const int32_t w = IsNameChar(image.caption[0]) ? 8 : 12;
    const TextStyle style = home::Style(12, 65, 80, 123);
    // Centred in 230 pixels: 10 units of 8 start at (230 - 80) / 2 = 75; a caption wider than 230
    // starts at 0.
    painter.DrawString(std::max<int32_t>(0, (230 - w * n) / 2), y, image.caption, &style);
}

void NetContent::GoToPage(int page)
{
    if (page < 0 || page >= int(m_pages.size()) || page == m_current)
        return;
    m_current = page;
    Relayout();
    // A picture page has the whole board repainted, not only the text rectangle that Relayout
    // invalidates.
    if (m_pages[size_t(page)].imagePage)
        Invalidate();
    InvalidateRect(220, 15, 20, 20);
    InvalidateRect(220, 285, 20, 20);
}

// ---- arrows ----------------------------------------------------------------------------

void NetContent::PostArrowUpdate()
{
    EventRouter::Instance().SetHandler(this);
    PostUiMessage(screenmsg::kViewerArrows, 0, 0);
    // The arrows follow at once as well, so a key pressed before the message comes
    // already finds them.
    UpdateArrows();
}

void NetContent::SetUpArrow(int shown)
{
    m_up->SetEnabled(shown);
    m_up->SetVisible(shown, 1);
}

void NetContent::SetDownArrow(int shown)
{
    m_down->SetEnabled(shown);
    m_down->SetVisible(shown, 1);
}

void NetContent::UpdateArrows()
{
    // Up is shown when a page lies before, down when one lies after; focus goes to up if it is
    // shown, else to down, else stays where it is.
    const int hasPrevious = !m_pages.empty() && m_current > 0;
    const int hasNext = !m_pages.empty() && m_current + 1 < int(m_pages.size());
    SetUpArrow(hasPrevious);
    SetDownArrow(hasNext);
    if (hasPrevious)
        SetFocusedChild(m_up, 0);
    else if (hasNext)
        SetFocusedChild(m_down, 0);
}

// ---- events ----------------------------------------------------------------------------

void NetContent::GoBack()
{
    // The owner takes the routed messages, so the back message with the return kind reaches it.
    if (m_owner)
        EventRouter::Instance().SetHandler(static_cast<SysMSGInterface*>(m_owner));
    PostUiMessage(screenmsg::kViewerBack, m_returnKind, 0);
}

int NetContent::HandleEvent(uint32_t code, int32_t p1, int32_t p2, uint32_t tick)
{
    // Paging keys act on release and only when their arrow is enabled; they are taken even when it
    // is not.
    if (code == kEventKeyUp) {
        switch (uint32_t(p1)) {
        case kKeyUp:
        case kKeyLeft:
            if (m_up->IsEnabled())
                GoToPage(m_current - 1);
            return 1;
        case kKeyDown:
        case kKeyRight:
            if (m_down->IsEnabled())
                GoToPage(m_current + 1);
            return 1;
        case kKeySoftRight: GoBack(); return 1;
        default: break;
        }
    }
    return UIBoard::HandleEvent(code, p1, p2, tick);
}

int NetContent::HandleUserMsg(uint32_t code, uint32_t id, uint32_t, uint32_t)
{
    if (code != kNotifyButtonClicked)
        return 1;
    if (id == kUpId && m_up->IsEnabled())
        GoToPage(m_current - 1);
    else if (id == kDownId && m_down->IsEnabled())
        GoToPage(m_current + 1);
    else if (id == kBackId)
        GoBack();
    return 1;
}

int NetContent::HandleSysMsg(uint32_t code, uint32_t wParam, uint32_t lParam, uint32_t)
{
    switch (code) {
    case screenmsg::kViewerArrows: UpdateArrows(); break;
    case notify::kError:
        if (lParam != request::kWebContentQuiet)
            break;
        // The document never came: nothing to page through, and the reader is told so
        // rather than left before an empty page.
        if (!m_built && (notify::WebFetchFailed(wParam, lParam, 3) || notify::WebFetchFailed(wParam, lParam, 12))) {
            StopBusyAnimation();
            m_loading = 0;
            UpdateArrows();
            feedboard::SetPageStatus(this, &m_status, 1, home::FetchFailedTip(notify::ErrorNumber(wParam)));
        }
        // A picture that could not be fetched is left out; the next one is asked for.
        if (m_pending >= 0 && notify::FailedWebKind(wParam) == kPictureQuery >> 16)
            PictureArrived(0);
        break;
    case notify::kReadingPage: ServiceHooks::Worker().CancelReadingDownload(); break;
    case notify::kWebContentReady:
        // The document's arrival builds the pages once, clears the status line and repaints the
        // whole board.
        if ((wParam == 3 || wParam == 12) && !m_built) {
            StopBusyAnimation();
            m_loading = 0;
            feedboard::SetPageStatus(this, &m_status, 0, nullptr);
            BuildPages();
            Invalidate();
        } else if (wParam == 4) {
            PictureArrived(1);
        }
        break;
    // The busy strip steps when this is its timer, and it gives this board the routed messages
    // again.
    case kMsgUiTimerExpired: m_busy.OnTimer(wParam, this); break;
    default: break;
    }
    return 1;
}

void NetContent::OnClockTick(uint32_t hour, uint32_t minute)
{
    if (m_clock)
        m_clock->SetTime(hour, minute);
}

int NetContent::SetText(const char16_t* text)
{
    // A text that is null or too long leaves the field empty and returns 0, never a cut copy.
    if (!text || !WStrCopyBounded(m_text, text, kTextUnits)) {
        m_text[0] = 0;
        return 0;
    }
    return 1;
}

// ---- busy indicator --------------------------------------------------------------------

void NetContent::StartBusyAnimation(const char16_t* text)
{
    m_busy.Start(this, m_clock, text);
}

void NetContent::StopBusyAnimation()
{
    m_busy.Stop();
}

// ---- painting --------------------------------------------------------------------------

PageLook NetContent::Look() const
{
    return home::FullPageLook();
}

void NetContent::PaintContent(const Painter& painter)
{
    // Painting runs the same layout as Relayout, now drawing, so the page shows what was measured.
    LayOut(&painter);
}

void NetContent::PaintOverBar(const Painter& painter)
{
    feedboard::PaintPageStatus(painter, m_status);
}

// ---- state line ------------------------------------------------------------------------

std::string NetContent::DescribeState() const
{
    std::string out = "article loading=" + std::to_string(m_loading) + " fetching=" + std::to_string(IsBusy());
    out += " pages=" + std::to_string(m_pages.size()) + " page=" + std::to_string(m_current);
    out += " lines=" + std::to_string(m_pageLines) + "x" + std::to_string(m_lineStep);
    out += " textstart=" + std::to_string(GetPageTextStart(m_current));
    out += " pictures=";
    for (size_t i = 0; i < m_images.size(); ++i)
        plat::AppendListed(out, i, ",", std::string(m_images[i]->loaded ? "loaded" : "missing"));
    out += " pending=" + std::to_string(m_pending);
    out += " up=" + std::to_string(m_up->IsEnabled()) + " down=" + std::to_string(m_down->IsEnabled());
    out += " status=" + (m_status.Text() ? feedboard::Utf8(m_status.Text()) : std::string("-"));
    // The start of the article's text as one word (spaces and line ends as '_').
    constexpr int32_t kDescribedUnits = 40;
    // At most 40 units and never past the content's end; no content gives an empty text.
    std::u16string text(m_content ? m_content : u"", size_t(std::min<int32_t>(m_contentLength, kDescribedUnits)));
    for (char16_t& c : text)
        c = c == u' ' || c == u'\r' || c == u'\n' ? u'_' : c;
    out += " text=" + (text.empty() ? std::string("-") : feedboard::Utf8(text.c_str()));
    // Last, since it may hold spaces.
    out += " title=" + feedboard::Utf8(GetTitle());
    return out;
}
