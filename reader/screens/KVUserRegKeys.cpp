// The account screen's keys and pen: focus moves between the boxes, the new-account
// check box and the offline row; the soft keys and Left/Right stand for the buttons.
#include "KVUserReg.h"

#include "EventCodes.h"
#include "KVEditor.h"
#include "UIButton.h"
#include "UICheckBox.h"
#include "UICheckBoxHL.h"
#include "UIMenu.h"
#include "UINotifyCodes.h"

namespace {

// The user-message code that FocusTarget sends to HandleUserMsg after every focus change.
constexpr uint32_t kFocusNotice = 3;

// Half-open test: the right and bottom edges are outside. With r = (5, 299, 230, 21), x = 234 is
// inside and x = 235 is not.
int Inside(const Rect& r, int32_t x, int32_t y)
{
    return x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h;
}

}  // namespace

// A target of 0 or more is an edit-box index. The negative codes kFocusCheck and kFocusOffline
// stand for the check box and the offline row. The box being left is first read into its page
// field, so its typed text reaches the field before the editor drops its focus.
void KVUserReg::FocusTarget(int target)
{
    if (m_focusBox >= 0) {
        ReadEditBox(m_focusBox);
        KVEditor::GetInstance().FocusBox(m_focusBox, 0);
    }
    // Each of the check box and the offline list keeps focus only when it is the target, so
    // leaving either one clears it.
    m_check->SetFocus(target == kFocusCheck);
    m_offlineList->SetFocus(target == kFocusOffline);
    // Only a box index goes through FocusBox. The check box and offline row live just as their
    // negative code in m_focusBox.
    if (target >= 0)
        FocusBox(target);
    else
        m_focusBox = int8_t(target);
    HandleUserMsg(kFocusNotice, 0, 0, 0);
}

// Going down, focus runs box 0 to the last box, then the offline row (when the page's keys include
// it, else the check box), then from the offline row to the check box, then back to box 0. Going
// up reverses this. With three boxes and an offline row, down from box 2 gives offline, then
// check, then box 0.
void KVUserReg::MoveFocus(int up)
{
    const int last = m_editCount - 1;
    const int hasOffline = (m_keys & kKeyOffline) != 0;
    int target = m_focusBox;
    if (up) {
        if (m_focusBox > 0)
            target = m_focusBox - 1;
        else if (m_focusBox == 0)
            target = kFocusCheck;
        else if (m_focusBox == kFocusCheck)
            target = hasOffline ? kFocusOffline : last;
        else
            target = last;
    } else {
        if (m_focusBox >= 0 && m_focusBox < last)
            target = m_focusBox + 1;
        else if (m_focusBox >= 0)
            target = hasOffline ? kFocusOffline : kFocusCheck;
        else if (m_focusBox == kFocusOffline)
            target = kFocusCheck;
        else
            target = m_editCount > 0 ? 0 : kFocusCheck;
    }
    FocusTarget(target);
}

// A change of the check box's mark stands for the switch between the two pages.
int KVUserReg::ToggleCheckBox(uint32_t code, int32_t p1, int32_t p2, uint32_t tick)
{
    // The mark is compared before and after the check box handles the event. Only a real change
    // clicks kNewAccountClick, so a pen-up that leaves the mark as it was switches nothing.
    const uint16_t before = m_check->GetState();
    m_check->HandleEvent(code, p1, p2, tick);
    if (m_check->GetState() == before)
        return 0;
    Click(kNewAccountClick);
    return 1;
}

int KVUserReg::OfflineRowShown() const
{
    const StateRow* row = CurrentRow();
    return row && row->offlineRow;
}

int KVUserReg::HandleKey(int32_t key)
{
    // This counts only while the page's key flags include the check box, so a stale kFocusCheck on
    // a page without it falls through to the other branches.
    const int checkFocused = m_focusBox == kFocusCheck && (m_keys & kKeyCheckBox);
    switch (uint32_t(key)) {
    case kKeyUp:
    case kKeyDown:
        // While the menu is open, Up and Down go to the menu as a key-up event instead of moving
        // the focus.
        if (m_menuOpen)
            m_menu->HandleEvent(kEventKeyUp, key, 0, 0);
        else
            MoveFocus(uint32_t(key) == kKeyUp);
        return 1;
    case kKeyLeft:
        // Left clears a set mark and switches the page. With the mark already clear, Left acts as
        // the submit button instead, when the page has one.
        if (checkFocused && m_check->GetState() == 1) {
            m_check->SetState(0);
            m_check->SetFocus(0);
            Click(kNewAccountClick);
        } else if (m_keys & kKeySubmit) {
            Click(kSubmitId);
        }
        return 1;
    case kKeyRight:
        if (checkFocused && m_check->GetState() == 0) {
            m_check->SetState(1);
            m_check->SetFocus(0);
            Click(kNewAccountClick);
        } else if (m_keys & kKeyBack) {
            Click(kBackId);
        }
        return 1;
    // Enter tries, in order: toggle the focused check box, then the offline list (only on a page
    // showing the offline row, not for a new account, with the row focused), then the open menu,
    // then submit.
    case kKeyEnter:
        if (checkFocused) {
            m_check->SetState(uint16_t(!m_check->GetState()));
            Click(kNewAccountClick);
        } else if (OfflineRowShown() && !m_newAccount && m_focusBox == kFocusOffline) {
            m_offlineList->HandleEvent(kEventKeyUp, key, 0, 0);
        } else if (m_menuOpen) {
            m_menu->HandleEvent(kEventKeyUp, key, 0, 0);
        } else if (m_keys & kKeySubmit) {
            Click(kSubmitId);
        }
        return 1;
    case kKeySoftLeft:
        if (m_keys & kKeySubmit)
            Click(kSubmitId);
        return 1;
    case kKeySoftRight:
        if (m_keys & kKeyBack)
            Click(kBackId);
        return 1;
    // Other keys answer 0, so HandleEvent hands them on to UIBoard.
    default: return 0;
    }
}

// A tap counts only when the check box is this board's child, is enabled and is hit. The pen point
// is made relative to the box. The answer is 1 even if the mark does not change, so the tap goes
// no further.
int KVUserReg::TapCheckBox(int32_t x, int32_t y, uint32_t tick)
{
    if (m_check->GetParent() != this || !m_check->IsEnabled() || !Inside(m_check->GetRect(), x, y))
        return 0;
    ToggleCheckBox(kEventPenUp, x - m_check->GetRect().x, y - m_check->GetRect().y, tick);
    return 1;
}

void KVUserReg::UnfocusCheckBox()
{
    m_check->SetFocus(0);
}

int KVUserReg::HandlePen(int32_t x, int32_t y, uint32_t tick)
{
    if (TapCheckBox(x, y, tick))
        return 1;
    // The input button must exist, still be a child of this board, and be enabled.
    const bool buttonUp = m_inputButton && FindChild(kInputButtonId) == m_inputButton && m_inputButton->IsEnabled();
    if (buttonUp && Inside(m_inputButton->GetRect(), x, y)) {
        OpenMenu(!m_menuOpen);
        InvalidateRect(0, 0, GetRect().w, GetRect().h);
        return 1;
    }
    // A tap on the open menu is its choice; the board hands it on.
    if (m_menuOpen && !Inside(m_menu->GetRect(), x, y)) {
        // A tap outside the open menu closes it and repaints, yet still answers 0, so the board
        // also handles the tap.
        OpenMenu(0);
        InvalidateRect(0, 0, GetRect().w, GetRect().h);
    }
    return 0;
}

int KVUserReg::HandleEvent(uint32_t code, int32_t p1, int32_t p2, uint32_t tick)
{
    // No event is handled until construction has finished.
    if (m_state == kConstructing)
        return 0;
    // The screen's own key and pen handling runs only while no modal child is shown. Otherwise
    // every event goes straight to UIBoard.
    if (GetModalIndex() < 0) {
        if (code == kEventKeyUp && HandleKey(p1))
            return 1;
        if (code == kEventPenUp && HandlePen(p1, p2, tick))
            return 1;
    }
    return UIBoard::HandleEvent(code, p1, p2, tick);
}
