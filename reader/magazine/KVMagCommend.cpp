#include "KVMagCommend.h"

#include "EventCodes.h"
#include "KVEditor.h"
#include "UINotifyCodes.h"

namespace {

constexpr Rect kBoxRects[] = {{40, 60, 160, 15}, {40, 110, 160, 15}, {40, 160, 160, 60}};

}  // namespace

KVMagCommend::KVMagCommend() : KVMagDialog(kBoardId, kOkId, kCancelId, 3)
{
    // The small picture buttons cut their captions to one character; the form answers to the
    // soft keys with the bookmark dialogs' buttons.
    UseBookmarkButtons();
    ShowEditBox(kNumberBox, kBoxRects[kNumberBox], u"", 1, kNumberLength);
    ShowEditBox(kNameBox, kBoxRects[kNameBox], u"", 0, kNameLength);
    ShowEditBox(kMessageBox, kBoxRects[kMessageBox], u"", 0, kMessageLength);
    KVEditor::GetInstance().FocusBox(kNumberBox, 1);
}

void KVMagCommend::Finish(int ok)
{
    Notify(kNotifyRecommendClosing, GetId(), ok, 0);
}

int KVMagCommend::HandleEvent(uint32_t code, int32_t p1, int32_t p2, uint32_t)
{
    if (code == kEventKeyUp && (p1 == int32_t(kKeySoftLeft) || p1 == int32_t(kKeySoftRight)))
        Finish(p1 == int32_t(kKeySoftLeft));
    else if (code == kEventPenUp && Inside(GetOkRect(), p1, p2))
        Finish(1);
    else if (code == kEventPenUp && Inside(GetCancelRect(), p1, p2))
        Finish(0);
    return 1;
}
