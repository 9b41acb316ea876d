/*
 * Shared helpers for the feed boards. MakeList builds a styled list whose texts fit its own width,
 * and ClearList and ShowControl empty and hide lists. BusyStrip shows an animated flash on a
 * board's bottom strip while a fetch runs. StatusLine, with SetPageStatus and PaintPageStatus,
 * tracks a status box and repaints it only when Set reports a change.
 */
#include "FeedBoards.h"

#include "AppController.h"
#include "BottomTimer.h"
#include "EventCodes.h"
#include "EventRouter.h"
#include "HomeCommon.h"
#include "UIBoard.h"
#include "UIFlash.h"
#include "UIList.h"

#include <algorithm>

namespace feedboard {

namespace {

constexpr uint32_t kBusyInterval = 500;
constexpr int32_t kBusyX = 64;
constexpr int32_t kBusyY = 298;

}  // namespace

UIList* MakeList(uint32_t id, int32_t w, int32_t h, uint32_t iconW, uint32_t iconH, uint8_t r, uint8_t g, uint8_t b)
{
    auto* list = new UIList(id, w, h, iconW, iconH, UIList::kIconLeft);
    list->SetHighlightColours(home::Rgb(132, 188, 255), home::Rgb(204, 204, 204));
    const TextStyle style = home::Style(12, r, g, b);
    list->SetTextStyle(&style);
    // The texts end at the list's own edge, never in the control beside it.
    uint32_t textWidth = uint32_t(std::max<int32_t>(w - int32_t(iconW), 1));
    // The text width is the list width less the icon width, at least 1: a 55-wide list with
    // 15-wide icons gets 40.
    list->ExchangeCellSize(&textWidth, nullptr);
    return list;
}

void ClearList(UIList* list)
{
    if (!list)
        return;
    // Items are removed from the last one down until the list is empty, then it scrolls back to
    // the top page.
    while (list->GetItemCount() > 0)
        list->RemoveItem(list->GetItemCount() - 1);
    list->SetFirstVisible(0, 0);
    list->SetPage(0);
}

void ShowControl(UIBase* control, int shown)
{
    if (!control)
        return;
    // Visibility and enabled state always change together, so a hidden control is also disabled.
    control->SetVisible(shown, 0);
    control->SetEnabled(shown);
}

BusyStrip::~BusyStrip()
{
    delete m_flash;
}

void BusyStrip::Start(UIBoard* board, BottomTimer* clock, const char16_t* text)
{
    // A strip that is already running is stopped and removed first, so the flash is not added
    // twice.
    Stop();
    m_board = board;
    m_clock = clock;
    if (m_clock)
        m_clock->HideClock();
    // The flash is made once and reused by later starts; the destructor deletes it.
    if (!m_flash)
        m_flash = new UIFlash(UIFlash::kFramesWithCaption, kBusyInterval);
    m_flash->SetText(text ? text : home::UiText(int(UIFlash::kCaptionText)));
    if (m_board)
        m_board->AddChild(kBusyX, kBusyY, m_flash, 0, 1);
    m_flash->SetEnabled(0);
    m_flash->Start();
    m_running = 1;
}

void BusyStrip::Stop()
{
    // Only a running strip is stopped, so repeated calls do nothing.
    if (!m_running)
        return;
    m_running = 0;
    m_flash->Stop();
    if (m_board) {
        m_board->RemoveChild(m_flash, 0, 1);
        const Rect screen = AppController::Instance().GetScreenArea();
        // Repaints from y 298 to the screen's bottom, across the full screen width.
        m_board->InvalidateRect(0, kBusyY, screen.w, screen.h - kBusyY);
    }
    if (m_clock)
        m_clock->OnClockTick();
}

void BusyStrip::Step()
{
    if (m_running && m_flash)
        m_flash->Animate();
}

void BusyStrip::OnTimer(uint32_t timerId, SysMSGInterface* board)
{
    if (timerId != kBusyTimerId)
        return;
    // The board is made the router's handler again before the flash steps.
    EventRouter::Instance().SetHandler(board);
    Step();
}

void SetPageStatus(UIBoard* board, StatusLine* status, int show, const char16_t* text)
{
    if (status->Set(show, text) && board)
        board->InvalidateRect(kPageStatusBox.x, kPageStatusBox.y, kPageStatusBox.w, kPageStatusBox.h);
}

void PaintPageStatus(const Painter& painter, const StatusLine& status)
{
    if (!status.Text())
        return;
    const Rect& box = kPageStatusBox;
    home::DrawStatusBox(painter, box, box.x + 32, box.y + 6, status.Text());
}

int StatusLine::Set(int show, const char16_t* text)
{
    // Showing always counts as a change, even with the same text; hiding counts only if the box
    // was shown, and the text is kept.
    if (show && text) {
        m_text = text;
        m_shown = 1;
        return 1;
    }
    if (!m_shown)
        return 0;
    m_shown = 0;
    return 1;
}

}  // namespace feedboard
