#include "KVUserRegSmartphone.h"

#include "EventCodes.h"
#include "KVEditor.h"

KVUserRegSmartphone::KVUserRegSmartphone(int mode, int flag) : KVUserReg(mode, flag, 0) {}

UIBoard* KVUserRegSmartphone::Make(int mode, int flag)
{
    return new KVUserRegSmartphone(mode, flag);
}

int KVUserRegSmartphone::HandleEvent(uint32_t code, int32_t p1, int32_t p2, uint32_t tick)
{
    if (GetScreenState() == kConstructing)
        return 0;
    // The error box takes every event, taps in its own coordinates.
    if (GetModalIndex() >= 0)
        return UIBoard::HandleEvent(code, p1, p2, tick);
    if (code == kEventKeyUp && HandleKey(p1))
        return 1;
    // The pen reaches the check box alone; nothing else on the page answers a tap.
    if (code == kEventPenDown || code == kEventPenMove)
        return 1;
    if (code == kEventPenUp) {
        if (!TapCheckBox(p1, p2, tick))
            UnfocusCheckBox();
        return 1;
    }
    return UIBoard::HandleEvent(code, p1, p2, tick);
}

int KVUserRegSmartphone::HandleSysMsg(uint32_t code, uint32_t wParam, uint32_t lParam, uint32_t tick)
{
    // The box index follows Up and Down only; what is typed or erased still reaches the
    // shared answer, so that the back key's caption follows the focused box's text.
    if (code == kEventEditFocus && wParam != KVEditor::kEditChanged)
        return 0;
    return KVUserReg::HandleSysMsg(code, wParam, lParam, tick);
}
