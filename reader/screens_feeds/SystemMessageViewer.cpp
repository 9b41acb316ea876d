/*
 * Shows one system message as a full-screen board. On construction it takes the event routing and
 * loads the message's content document, unless a fetch is still under way. While loading, a ready
 * notice of the message kind loads the document, and an error from a quiet web request marks
 * failure instead; either one repaints the page. The right soft key, or a pen release on the back
 * button, routes events to KVMain and posts the back message with the system-message value.
 */
#include "SystemMessageViewer.h"

#include "AppController.h"
#include "DrawHelpers.h"
#include "EventCodes.h"
#include "EventRouter.h"
#include "FeedDocument.h"
#include "HomeCommon.h"
#include "KVCommTransaction.h"
#include "KVMain.h"
#include "KVScreenImage.h"
#include "MainWindow.h"
#include "PlatformText.h"
#include "StringHelpers.h"
#include "WorkerCodes.h"
#include "WrappedText.h"

namespace {

constexpr uint32_t kFrameImage = 217;
constexpr uint32_t kBarLeftImage = 212;
constexpr uint32_t kBarRightImage = 213;
constexpr uint32_t kBarMiddleImage = 263;
constexpr uint32_t kBackNormalImage = 242;
constexpr int32_t kBarTop = 299;
constexpr int32_t kPageW = 240;
constexpr int32_t kPageH = 320;
constexpr Rect kTextArea{10, 10, 210, 275};
constexpr Rect kBackButton{200, 299, 36, 21};
constexpr int kLoadingTip = 10;
constexpr int kFailedTip = 88;
constexpr int kBackText = 10;
// Kinds of the web fetch that bring a message's document.
constexpr uint32_t kMessageKind = 12;

std::string Utf8(const char16_t* text)
{
    return text ? plat::Utf16ToUtf8(std::u16string_view(text)) : std::string();
}

// The rectangle is half-open. For kBackButton {200, 299, 36, 21}, x from 200 to 235 and y from 299
// to 319 hit, while x 236 does not.
bool Inside(const Rect& r, int32_t x, int32_t y)
{
    return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
}

}  // namespace

SystemMessageViewer::SystemMessageViewer(const KVPath& path, int loading)
    : UIBoard(kBoardId, kPageW, kPageH, 0, 1), m_path(path), m_loading(loading)
{
    SetSize(kPageW, kPageH);
    EventRouter::Instance().SetHandler(this);
    if (!m_loading)
        Load();
}

SystemMessageViewer::~SystemMessageViewer()
{
    EventRouter::Instance().ClearHandler(this);
}

void SystemMessageViewer::Load()
{
    m_document = std::make_unique<FeedDocument>(m_path.GetFullPath(), FeedDocument::kLayoutContent);
}

const char16_t* SystemMessageViewer::GetTitle() const
{
    return m_document ? m_document->GetContentTitle() : nullptr;
}

const char16_t* SystemMessageViewer::GetText() const
{
    return m_document ? m_document->GetContentText() : nullptr;
}

void SystemMessageViewer::Draw(KVScreenImage* surface, int32_t originX, int32_t originY)
{
    // Always paints the whole 240 by 320 page; PaintRect ignores its clip arguments.
    PaintRect(surface, originX, originY, 0, 0, kPageW, kPageH);
}

void SystemMessageViewer::PaintRect(KVScreenImage* surface, int32_t originX, int32_t originY, int32_t, int32_t,
                                    int32_t, int32_t)
{
    if (!surface)
        return;
    // Every fill and sprite below is clipped to the page at the given origin.
    const Rect clip{originX, originY, kPageW, kPageH};
    LayoutColour page;
    AppController::Instance().GetLayoutTable().GetColour(&page, 1);
    surface->FillRect(clip, MakeColour(page.r, page.g, page.b));
    surface->DrawSpriteStretched(home::Skin(kFrameImage), Rect{originX + 5, originY, 235, 295}, &clip);
    DrawScreenFrame(surface, nullptr, nullptr, LayoutPoint{originX, originY}, &clip);
    // Text is drawn only when it is non-empty, so while loading, after a failure or without a
    // document the frame stays blank.
    if (const char16_t* text = GetText(); text && text[0]) {
        const TextStyle style{12, 0, 65, 80, 123, 0};
        const Rect area{originX + kTextArea.x, originY + kTextArea.y, kTextArea.w, kTextArea.h};
        LayoutPoint end{};
        DrawWrappedText(&end, surface, area, &style, 0, text, nullptr, 0, WStrLen(text), 5, 0, 0, nullptr);
    }
    // The middle of the bar spans x 6 to 234, so the 6-wide caps drawn next close it at both ends.
    surface->DrawSpriteStretched(home::Skin(kBarMiddleImage), Rect{originX + 6, originY + kBarTop, kPageW - 12, 21},
                                 &clip);
    surface->DrawSprite(home::Skin(kBarLeftImage), originX, originY + kBarTop, &clip);
    surface->DrawSprite(home::Skin(kBarRightImage), originX + kPageW - 6, originY + kBarTop, &clip);
    surface->DrawSprite(home::Skin(kBackNormalImage), originX + kBackButton.x, originY + kBackButton.y, &clip);
    const TextStyle white{12, 0, 255, 255, 255, 0};
    // The back label sits at 206,303, inside the back button's area that starts at 200,299.
    surface->DrawString(originX + 206, originY + 303, home::UiText(kBackText), &white);
    // The fetch's state where the clock would be: loading, or failed (the page stays empty).
    const char16_t* state = m_loading ? home::TipText(kLoadingTip) : m_failed ? home::TipText(kFailedTip) : nullptr;
    if (state)
        DrawTextFit(surface, &white, state, LayoutPoint{originX + 12, originY + 303}, 180, clip);
}

void SystemMessageViewer::GoBack()
{
    // Routing is handed to KVMain before the back message is posted; kBackFromMessage lets the
    // receiver tell a message from an article.
    EventRouter::Instance().SetHandler(KVMain::GetInstance());
    PostUiMessage(kBackMessage, kBackFromMessage, 0);
}

int SystemMessageViewer::HandleEvent(uint32_t code, int32_t p1, int32_t p2, uint32_t)
{
    if (code == kEventKeyUp && p1 == int32_t(kKeySoftRight)) {
        GoBack();
        return 1;
    }
    if (code == kEventPenUp && Inside(kBackButton, p1, p2)) {
        GoBack();
        return 1;
    }
    // Every event returns 1, and UIBoard::HandleEvent is never called from here.
    return 1;
}

int SystemMessageViewer::HandleSysMsg(uint32_t code, uint32_t wParam, uint32_t lParam, uint32_t)
{
    switch (code) {
    case notify::kWebContentReady:
        // Only a ready notice whose wParam is the message kind ends loading; notices of other
        // kinds are ignored but still reported as handled.
        if (m_loading && wParam == kMessageKind) {
            m_loading = 0;
            Load();
            Invalidate();
        }
        return 1;
    case notify::kError:
        // Only an error whose lParam is the quiet web-content request counts, and only while
        // loading, so a later error leaves a loaded page alone.
        if (m_loading && lParam == request::kWebContentQuiet) {
            m_loading = 0;
            m_failed = 1;
            Invalidate();
        }
        return 1;
    case notify::kReadingPage:
        KVCommTransaction::Instance().CancelReadingDownload();
        return 1;
    default:
        // Unknown system messages return 0, unlike events, which are always taken.
        return 0;
    }
}

std::string SystemMessageViewer::DescribeState() const
{
    // A one-line text of the two flags and the title and text as UTF-8; without a document the
    // title and text are empty.
    std::string out = "message loading=" + std::to_string(m_loading) + " failed=" + std::to_string(m_failed);
    out += " title=" + Utf8(GetTitle()) + " text=" + Utf8(GetText());
    return out;
}
