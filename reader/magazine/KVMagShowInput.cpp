// The viewer's keys and pen.
#include "KVMagShow.h"

#include "AppController.h"
#include "MainWindow.h"
#include "EventCodes.h"
#include "KVMagDialog.h"
#include "KVMagMainMenu.h"
#include "KVMagMarkMenu.h"
#include "SkinLoader.h"
#include "UIButton.h"
#include "UIMessage.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The pen must travel this far before a drag scrolls the picture.
constexpr int32_t kDragThreshold = 10;
// Steps when the cursor image is missing.
constexpr int32_t kFallbackStep = 16;

// A half-open test, so a point on the right or bottom edge is outside: for r = {10, 20, 30, 40}, x
// runs 10..39 and y runs 20..59.
int Inside(const Rect& r, int32_t x, int32_t y)
{
    return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
}

int IsPen(uint32_t code)
{
    return code == kEventPenDown || code == kEventPenMove || code == kEventPenUp;
}

int Shown(const UIButton* b)
{
    return b && b->IsVisible();
}

// The cursor image's size is the step of the arrow keys and of a drag.
void CursorStep(int32_t* dx, int32_t* dy)
{
    // Skin image 35 gives the step. A missing image, or a zero or negative size, falls back to 16
    // pixels on that axis alone.
    const ImageCell* cell = AppController::Instance().GetSkinImages()->GetImage(35);
    *dx = cell && cell->width > 0 ? cell->width : kFallbackStep;
    *dy = cell && cell->height > 0 ? cell->height : kFallbackStep;
}

}  // namespace

// Pen events are shifted into the dialog's own coordinates and keys pass unchanged. Dialogs that
// closed during the event are reaped right after, and the event counts as handled whatever the
// dialog answered.
int KVMagShow::ForwardToDialog(KVMagDialog* dialog, uint32_t code, int32_t p1, int32_t p2, uint32_t tick)
{
    const Rect at = dialog->GetRect();
    if (IsPen(code))
        dialog->HandleEvent(code, p1 - at.x, p2 - at.y, tick);
    else
        dialog->HandleEvent(code, p1, p2, tick);
    ReapDialogs();
    return 1;
}

int KVMagShow::ForwardToMessage(uint32_t code, int32_t p1, int32_t p2, uint32_t tick)
{
    // Taps reach the box in its own coordinates, wherever the build's table stood it.
    if (IsPen(code))
        m_message->HandleEvent(code, p1 - m_message->GetRect().x, p2 - m_message->GetRect().y, tick);
    else
        m_message->HandleEvent(code, p1, p2, tick);
    // Whatever box is held as answered is deleted here, once the event to the shown box has
    // returned.
    m_answeredMessage.reset();
    return 1;
}

// Only key-ups reach the menus, and the bookmark menu takes precedence over the viewer menu. A
// zero answer lets HandleKeyUp treat the key itself.
int KVMagShow::ForwardToMenus(int32_t key)
{
    if (m_markMenuOpen)
        return m_markMenu->HandleEvent(kEventKeyUp, key, 0, 0);
    if (m_menuOpen)
        return m_mainMenu->HandleEvent(kEventKeyUp, key, 0, 0);
    return 0;
}

// An open dialog takes every event, then a shown message box, and only then the viewer itself.
// Dialogs that already closed are reaped first, before OpenDialog looks for one.
int KVMagShow::HandleEvent(uint32_t code, int32_t p1, int32_t p2, uint32_t tick)
{
    ReapDialogs();
    if (KVMagDialog* dialog = OpenDialog())
        return ForwardToDialog(dialog, code, p1, p2, tick);
    if (m_message)
        return ForwardToMessage(code, p1, p2, tick);
    switch (code) {
    case kEventKeyDown: return HandleKeyDown(p1);
    case kEventKeyUp: return HandleKeyUp(p1);
    case kEventPenDown:
        // Pen down only records the start point and clears the drag flag. HandlePenMove measures
        // from here, and HandlePenUp sends no tap to the page after a drag.
        m_penDragged = 0;
        m_lastPenX = p1;
        m_lastPenY = p2;
        return 1;
    case kEventPenMove: return HandlePenMove(p1, p2);
    case kEventPenUp: return HandlePenUp(p1, p2);
    default: return 0;
    }
}

int KVMagShow::AtOriginalSizeWithoutOpenedArea() const
{
    return m_mag->GetOriginalSize() && !m_mag->HasOpenedArea();
}

int KVMagShow::HandleKeyDown(int32_t key)
{
    // Key-downs are swallowed while a box or menu is shown, because the menus act on key-up.
    if (IsMessageShown() || m_menuOpen || m_markMenuOpen)
        return 1;
    // Any other key restarts the hold count, so only consecutive Enter downs make a hold.
    if (key != int32_t(kKeyEnter)) {
        m_enterDowns = 0;
        if (key >= int32_t(kKeyUp) && key <= int32_t(kKeyRight) && AtOriginalSizeWithoutOpenedArea())
            MoveViewPoint(key);
        return 1;
    }
    // Enter held: show every active area of the page for a while.
    if (++m_enterDowns == kHeldKeyDowns + 1) {
        PostUiMessage(kMsgUiTimer, kFramesTimerId, kFramesTimerMs);
        RedrawAll();
    }
    return 1;
}

int KVMagShow::HandleKeyUp(int32_t key)
{
    if (ForwardToMenus(key))
        return 1;
    switch (key) {
    case kKeyUp:
    case kKeyDown:
    case kKeyLeft:
    case kKeyRight: return HandleArrowKey(key);
    case kKeyEnter: return HandleEnter();
    case kKeySoftLeft: return HandleLeftSoftKey();
    case kKeySoftRight: return HandleRightSoftKey();
    default: return 0;
    }
}

int KVMagShow::HandleArrowKey(int32_t key)
{
    // Up and down go to MoveUp or MoveDown, except while a menu is open or at original size with
    // no opened area, where the key-down already moved the view point.
    const int menus = m_menuOpen || m_markMenuOpen;
    if (key == int32_t(kKeyUp) || key == int32_t(kKeyDown)) {
        if (menus || AtOriginalSizeWithoutOpenedArea())
            return 1;
        if (key == int32_t(kKeyUp))
            m_mag->MoveUp(0);
        else
            m_mag->MoveDown(0);
        RefreshControls();
        RedrawAll();
        return 1;
    }
    // At original size, left and right turn no page, whether or not an area is opened.
    if (m_mag->GetOriginalSize())
        return 1;
    if (key == int32_t(kKeyLeft)) {
        if (m_markMenuOpen)
            ShowMarkMenu(0);
        else if (!m_menuOpen)
            TurnBackwards();
    } else {
        // Right on the viewer menu's bookmark entry opens the bookmark menu. Left on an open
        // bookmark menu closes it back to the viewer menu.
        if (m_menuOpen && !m_markMenuOpen && m_mainMenu->GetChosen() == kEntryBookmarks)
            ShowMarkMenu(1);
        else if (!menus)
            TurnForwards();
    }
    return 1;
}

int KVMagShow::HandleEnter()
{
    // With the viewer menu open, or after a held Enter, the release selects instead of activating.
    if (m_menuOpen || m_enterDowns > kHeldKeyDowns) {
        OnMenuSelect(1);
        return 1;
    }
    m_enterDowns = 0;
    // The original-size state is refreshed only when Activate answered 0, the view can toggle, and
    // the size really changed, for example from 0 to 1.
    const int wasOriginal = m_mag->GetOriginalSize();
    const int answer = m_mag->Activate();
    if (answer == 0 && CanToggleOriginalSize() && wasOriginal != m_mag->GetOriginalSize())
        UpdateOriginalSizeState();
    RefreshControls();
    CheckCatalogStatus();
    RedrawAll();
    return 1;
}

int KVMagShow::HandleLeftSoftKey()
{
    // With no menu open, the left soft key opens the viewer menu. On the viewer menu's bookmark
    // entry it opens the bookmark menu, and otherwise it selects the current entry.
    if (!m_menuOpen && !m_markMenuOpen)
        OpenViewerMenu();
    else if (m_markMenuOpen || m_mainMenu->GetChosen() != kEntryBookmarks)
        OnMenuSelect(1);
    else
        ShowMarkMenu(1);
    return 1;
}

int KVMagShow::HandleRightSoftKey()
{
    // The right soft key backs out one level, first the bookmark menu, then the viewer menu. With
    // no menu open it calls OnMenuSelect(0) and does no redraw here.
    if (m_markMenuOpen) {
        ShowMarkMenu(0);
    } else if (m_menuOpen) {
        CloseMenus();
    } else {
        OnMenuSelect(0);
        return 1;
    }
    RedrawAll();
    return 1;
}

int KVMagShow::HandlePenUp(int32_t x, int32_t y)
{
    if (m_menuOpen || m_markMenuOpen) {
        // Taps on the open menus belong to the menu boards; anywhere else closes them.
        if (m_markMenuOpen && Inside(m_markRect, x, y)) {
            // Menu boards take pen-ups in their own coordinates.
            m_markMenu->HandleEvent(kEventPenUp, x - m_markRect.x, y - m_markRect.y, 0);
        } else if (m_menuOpen && Inside(m_menuRect, x, y)) {
            m_mainMenu->HandleEvent(kEventPenUp, x - m_menuRect.x, y - m_menuRect.y, 0);
        } else {
            CloseMenus();
            RedrawAll();
        }
        return 1;
    }
    // At original size, the release point becomes the origin for the next drag.
    if (m_mag->GetOriginalSize()) {
        m_lastPenX = x;
        m_lastPenY = y;
    }
    // Tests run in the order prev, next, original size, menu. The first three count only while
    // visible, but the menu button's area always counts. A tap elsewhere reaches the page only if
    // the pen did not drag.
    if (Shown(m_prev.get()) && Inside(m_prevRect, x, y)) {
        TurnBackwards();
    } else if (Shown(m_next.get()) && Inside(m_nextRect, x, y)) {
        TurnForwards();
    } else if (Shown(m_originalButton.get()) && Inside(m_originalRect, x, y)) {
        ToggleOriginalSize();
    } else if (Inside(m_menuButtonRect, x, y)) {
        OpenViewerMenu();
    } else if (!m_penDragged) {
        m_mag->HandleTap(x, y);
        RefreshControls();
        CheckCatalogStatus();
        RedrawAll();
    }
    return 1;
}

int KVMagShow::HandlePenMove(int32_t x, int32_t y)
{
    // Drags scroll only at original size with no opened area.
    if (!AtOriginalSizeWithoutOpenedArea())
        return 1;
    int32_t stepX = 0, stepY = 0;
    CursorStep(&stepX, &stepY);
    // Each axis moves one cursor step once the pen is more than 10 pixels from the last point.
    // With a 16-pixel step, a pen going from x 100 to 115 gives dx = -16, while 100 to 108 moves
    // nothing.
    int32_t dx = 0, dy = 0;
    // The picture follows the pen: pen to the right shows more of the left.
    if (std::abs(x - m_lastPenX) > kDragThreshold)
        dx = x > m_lastPenX ? -stepX : stepX;
    if (std::abs(y - m_lastPenY) > kDragThreshold)
        dy = y > m_lastPenY ? -stepY : stepY;
    if (!dx && !dy)
        return 1;
    // The origin moves only when a step was taken, so a slow drag builds up distance until it
    // passes the threshold.
    m_lastPenX = x;
    m_lastPenY = y;
    m_penDragged = 1;
    ScrollBy(dx, dy);
    ApplyScroll();
    RedrawAll();
    return 1;
}

// Each offset is clamped to [0, picture - screen]. A 480-wide picture on a 240-wide screen scrolls
// x over 0..240, and a picture no larger than the screen never scrolls.
void KVMagShow::ScrollBy(int32_t dx, int32_t dy)
{
    int32_t pictureW = 0, pictureH = 0;
    m_mag->GetPictureSize(&pictureW, &pictureH);
    const int32_t maxX = std::max<int32_t>(pictureW - m_screenWidth, 0);
    const int32_t maxY = std::max<int32_t>(pictureH - m_screenHeight, 0);
    m_scrollX = std::clamp(m_scrollX + dx, 0, maxX);
    m_scrollY = std::clamp(m_scrollY + dy, 0, maxY);
}

void KVMagShow::MoveViewPoint(int32_t key)
{
    int32_t stepX = 0, stepY = 0;
    CursorStep(&stepX, &stepY);
    int32_t pictureW = 0, pictureH = 0;
    m_mag->GetPictureSize(&pictureW, &pictureH);
    const int horizontal = key == int32_t(kKeyLeft) || key == int32_t(kKeyRight);
    const int32_t sign = key == int32_t(kKeyLeft) || key == int32_t(kKeyUp) ? -1 : 1;
    int32_t& point = horizontal ? m_viewX : m_viewY;
    int32_t& offset = horizontal ? m_scrollX : m_scrollY;
    const int32_t step = horizontal ? stepX : stepY;
    const int32_t screen = horizontal ? m_screenWidth : m_screenHeight;
    // Example with a 240 screen and a 16 step, middle 120: pressing right with the point at 112
    // moves it to 128. At 128 the offset moves by 16 until it reaches its maximum. After that the
    // point goes on, clamped at 224 = 240 - 16.
    const int32_t maxOffset = std::max<int32_t>((horizontal ? pictureW : pictureH) - screen, 0);
    const int32_t middle = screen / 2;
    // The point travels to the middle, then the picture moves under it; at the picture's
    // edge the point travels on towards the screen's edge.
    const int pastMiddle = sign > 0 ? point >= middle : point <= middle;
    const int pictureCanMove = sign > 0 ? offset < maxOffset : offset > 0;
    if (pastMiddle && pictureCanMove)
        offset = std::clamp(offset + sign * step, 0, maxOffset);
    else
        point = std::clamp(point + sign * step, 0, std::max<int32_t>(screen - step, 0));
    ApplyScroll();
    RedrawAll();
}

// Both the stored scroll and the selected area follow every scroll or view-point move.
void KVMagShow::ApplyScroll()
{
    m_mag->SetScrollState(m_scrollX, m_scrollY, m_viewX, m_viewY);
    m_mag->SelectAreaAtView(m_scrollX, m_scrollY);
}
