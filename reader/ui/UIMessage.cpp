/*
 * Builds the message box from whichever layout table is installed when it is made: a background
 * static, an OK and/or cancel button made from skin images and captioned with the shared OK and
 * back texts, and a status line that shows the copied text. Keys and taps arrive through
 * HandleEvent. Button clicks come back through HandleUserMsg, because the box is each button's
 * listener. Answers are reported as kNotifyMessageAnswered with the OK or cancel code.
 * m_remembered records which button holds the focus across focus changes, key moves and answers,
 * and Remember, DropButton and AnswerOk keep it pointing at a live button or at nothing.
 */
#include "UIMessage.h"

#include "AppController.h"
#include "MainWindow.h"
#include "ControlPaint.h"
#include "EventCodes.h"
#include "KVScreenImage.h"
#include "RectHelpers.h"
#include "StringHelpers.h"
#include "TextIds.h"
#include "UIButton.h"
#include "UINotifyCodes.h"
#include "UIStatic.h"
#include "UIStatus.h"

#include <algorithm>

namespace {

constexpr uint32_t kBoxColour = MakeColour(153, 204, 255);
constexpr TextStyle kLabelStyle{12, 0, 50, 96, 136, 0};
constexpr TextStyle kValueStyle{12, 0, 255, 0, 0, 0};
// Built from kCaptionStyle's own red, green and blue, so the caption colour always matches the
// style.
constexpr uint32_t kCaptionColour = MakeColour(UIMessage::kCaptionStyle.r, UIMessage::kCaptionStyle.g, UIMessage::kCaptionStyle.b);

// The table the next box reads. Each box binds a reference to the table it was made with, so an
// installed layout must outlive every box built from it.
const UIMessage::Layout* g_layout = &UIMessage::kPocketPc;

}  // namespace

// With this table both buttons sit on y 96, OK at x 8 and cancel at 188, which leaves 234 - 188 -
// 42 = 4 pixels right of cancel.
const UIMessage::Layout UIMessage::kPocketPc{
    .width = 234,
    .height = 124,
    .backgroundW = 240,
    .backgroundH = 320,
    .pictureX = 28,
    .pictureY = 30,
    .status = {93, 36, 136, 48},
    .buttonW = 42,
    .buttonH = 21,
    .okX = 8,
    .cancelX = 188,
    .buttonsY = 96,
    .footX = 3,
    .footY = 196,
    .footOkX = 5,
    .footCancelX = 190,
    .footButtonsY = 100,
};

void UIMessage::SetCentredCaption(UIButton* button, const char16_t* text, int32_t width)
{
    // A null button is ignored, and a null text becomes an empty caption.
    if (!button)
        return;
    // Style, colour and width limit are set before the text, and centring runs last, on the
    // caption just set.
    button->SetCaptionStyle(&kCaptionStyle);
    button->SetCaptionColours(&kCaptionColour, nullptr, nullptr, nullptr);
    button->SetCaptionMaxWidth(int16_t(width));
    button->SetCaption(text ? text : u"");
    button->CentreCaption(width);
}

void UIMessage::InstallLayout(const Layout& layout)
{
    g_layout = &layout;
}

const UIMessage::Layout& UIMessage::GetLayout()
{
    return *g_layout;
}

UIMessage::UIMessage(const char16_t* text, uint8_t flags, uint32_t opener)
    : UIBoard(kBoxId, uint16_t(g_layout->width), uint16_t(g_layout->height), kBoxColour, 1), m_layout(*g_layout),
      m_flags(flags), m_opener(opener)
{
    // A null or over-long text is not copied, so m_text stays zero-filled and the status line
    // shows nothing.
    if (text && WStrLen(text) <= kMaxText)
        WStrCopy(m_text, text);
    m_background = std::make_unique<UIStatic>(this, kBackgroundId, m_layout.backgroundW, m_layout.backgroundH);
    AddChild(0, 0, m_background.get(), 0, 0);
    // OK alone gets x (234 - 42) / 2 = 96 and y 0 with the Pocket PC table.
    const bool both = (flags & kOkButton) && (flags & kCancelButton);
    // Alone, OK stands in the middle; screens move it where their box wants it.
    if (flags & kOkButton)
        AddButton(kOkButton, both ? m_layout.okX : (m_layout.width - m_layout.buttonW) / 2,
                  both ? m_layout.buttonsY : 0);
    if (flags & kCancelButton)
        AddButton(kCancelButton, m_layout.cancelX, m_layout.buttonsY);
    // Item 0 of the status line carries the text, and SetStatusText later replaces that same item.
    m_status = std::make_unique<UIStatus>(m_layout.status.w, m_layout.status.h);
    m_status->SetLabelStyle(&kLabelStyle);
    m_status->SetValueStyle(&kValueStyle);
    m_status->AddItem(m_text, nullptr);
    AddChild(m_layout.status.x, m_layout.status.y, m_status.get(), 0, 0);
    PickPicture();
    // The box opens with OK focused and remembered, so an Enter before any move answers OK.
    // Without OK, nothing is remembered until the first key or focus gain.
    if (m_ok) {
        m_remembered = m_ok.get();
        SetFocusedChild(m_ok.get(), 1);
    }
}

UIMessage::~UIMessage()
{
    // Detaches the children while they still exist; the owning members destroy them after this
    // body.
    ClearChildren();
}

std::unique_ptr<UIButton> UIMessage::MakeButton(uint32_t id, uint32_t normal, uint32_t focused, uint32_t mask)
{
    auto button = std::make_unique<UIButton>(id, m_layout.buttonW, m_layout.buttonH, 1, GetSkinImage(normal),
                                             GetSkinImage(focused));
    // Without its images a button still keeps its place for the pen.
    button->SetSize(m_layout.buttonW, m_layout.buttonH);
    // One mask image serves all four button states.
    const ImageCell* maskCell = GetSkinImage(mask);
    button->SetStateMasks(maskCell, maskCell, maskCell, maskCell);
    // The faces carry no words: every box says OK and back in the same two texts.
    SetCentredCaption(button.get(), AppController::Instance().GetUiText(id == kOkId ? uitext::kOk : uitext::kBackButton),
                      m_layout.buttonW);
    // Its clicks come to the box, which turns them into the answer.
    button->SetListener(this);
    // OK passes the focus on with Right and cancel passes it back with Left, matching their
    // places.
    if (id == kOkId)
        button->SetNextFocusKey(int16_t(kKeyRight));
    else
        button->SetPrevFocusKey(int16_t(kKeyLeft));
    return button;
}

// OK uses skin images 200 to 202 and cancel uses 203 to 205. The constructor and SetStyle call
// this only for a slot that is empty.
void UIMessage::AddButton(uint8_t bit, int32_t x, int32_t y)
{
    std::unique_ptr<UIButton>& slot = bit == kOkButton ? m_ok : m_cancel;
    slot = bit == kOkButton ? MakeButton(kOkId, 200, 201, 202) : MakeButton(kCancelId, 203, 204, 205);
    AddChild(x, y, slot.get(), 0, 0);
}

// m_remembered is cleared first when it points at this button, and the child is removed before it
// is destroyed, so no later key or focus change reaches a freed button.
void UIMessage::DropButton(uint8_t bit)
{
    std::unique_ptr<UIButton>& slot = bit == kOkButton ? m_ok : m_cancel;
    if (m_remembered == slot.get())
        m_remembered = nullptr;
    RemoveChild(slot.get(), 0, 1);
    slot.reset();
}

// kThirdPicture overrides kSecondPicture. kNoPicture is not read here, only when drawing.
void UIMessage::PickPicture()
{
    uint32_t picture = m_flags & kSecondPicture ? 112 : 111;
    uint32_t mask = m_flags & kSecondPicture ? 114 : 113;
    if (m_flags & kThirdPicture) {
        picture = 275;
        mask = 276;
    }
    m_picture = GetSkinImage(picture);
    m_pictureMask = GetSkinImage(mask);
}

// The XOR picks out the bits that changed. Going from 6 (OK and cancel) to 2 (OK) gives 4, so only
// cancel is dropped. A button added here takes its two-button place even if it ends up alone.
void UIMessage::SetStyle(uint8_t flags)
{
    const uint8_t changed = uint8_t(flags ^ m_flags);
    m_flags = flags;
    PickPicture();
    for (const uint8_t bit : {kOkButton, kCancelButton}) {
        if (!(changed & bit))
            continue;
        if (flags & bit)
            AddButton(bit, bit == kOkButton ? m_layout.okX : m_layout.cancelX, m_layout.buttonsY);
        else
            DropButton(bit);
    }
}

void UIMessage::SetStatusText(const char16_t* label, const char16_t* text)
{
    m_status->SetItem(0, label, text);
}

// AddChild is what sets a position, so the child is taken out and added again at the new place.
int UIMessage::MoveChild(int32_t x, int32_t y, uint32_t id)
{
    UIBase* child = FindChild(id);
    if (!child)
        return 0;
    RemoveChild(child, 0, 0);
    AddChild(x, y, child, 0, 0);
    return 1;
}

int UIMessage::ResizeChild(int32_t w, int32_t h, uint32_t id)
{
    UIBase* child = FindChild(id);
    if (!child)
        return 0;
    child->SetSize(w, h);
    return 1;
}

// Nothing is drawn when the board has no background colour. Otherwise the frame covers the box in
// its own coordinates, and the picture follows unless kNoPicture is set.
void UIMessage::ShowRect(const Painter& painter)
{
    if (IsNoColour(GetBackground()))
        return;
    const Rect r = GetRect();
    DrawBoxFrame(painter, Rect{0, 0, r.w, r.h});
    if (m_flags & kNoPicture)
        return;
    DrawCellAt(painter, m_picture, m_pictureMask, m_layout.pictureX, m_layout.pictureY);
}

// Passes the box's focus to the remembered button, and on a loss also sets that button back to
// state 1. With nothing remembered, a focus gain remembers OK.
void UIMessage::OnFocusChanged(int focused)
{
    if (m_remembered) {
        m_remembered->SetFocus(focused);
        if (!focused)
            m_remembered->SetState(1);
    } else if (focused && m_ok) {
        Remember(m_ok.get());
    }
}

// A null button is ignored, so callers may pass a missing one. The previous button loses its focus
// first, so only one button shows it.
void UIMessage::Remember(UIButton* button)
{
    if (!button)
        return;
    if (m_remembered && m_remembered != button)
        m_remembered->SetFocus(0);
    SetFocusedChild(button, 0);
    m_remembered = button;
    button->SetFocus(1);
}

void UIMessage::Answer(uint32_t which, int32_t p2, uint32_t tick)
{
    Notify(kNotifyMessageAnswered, which, uint32_t(p2), tick);
}

// Used when OK is the only button: the focus is dropped and nothing stays remembered.
void UIMessage::AnswerOk(int32_t p2, uint32_t tick)
{
    if (m_remembered)
        m_remembered->SetFocus(0);
    m_remembered = nullptr;
    Answer(kNotifyMessageOk, p2, tick);
}

int UIMessage::HandleKeyUp(int32_t key, int32_t p2, uint32_t tick)
{
    // The first key after nothing was remembered only moves to OK and is not consumed.
    if (!m_remembered) {
        Remember(m_ok.get());
        return 0;
    }
    // With OK alone every key is the answer.
    if (!m_cancel) {
        AnswerOk(p2, tick);
        return 1;
    }
    switch (key) {
    // Soft left answers OK and soft right answers cancel, whichever button is remembered.
    case kKeySoftLeft:
    case kKeySoftRight: {
        const UIBase* answered = key == int32_t(kKeySoftLeft) ? static_cast<UIBase*>(m_ok.get()) : m_cancel.get();
        if (m_remembered != answered)
            m_remembered->SetFocus(0);
        m_remembered = m_cancel.get();
        Answer(key == int32_t(kKeySoftLeft) ? kNotifyMessageOk : kNotifyMessageCancel, p2, tick);
        return 1;
    }
    // Enter answers for the remembered button.
    case kKeyEnter:
        if (m_remembered == m_ok.get())
            Answer(kNotifyMessageOk, p2, tick);
        else if (m_remembered == m_cancel.get())
            Answer(kNotifyMessageCancel, p2, tick);
        else
            return 0;
        return 1;
    case kKeyLeft:
        // Already on OK: the board may move the focus on.
        if (!m_ok || m_remembered == m_ok.get())
            return 0;
        Remember(m_ok.get());
        return 1;
    case kKeyRight:
        Remember(m_cancel.get());
        return 1;
    default:
        return 0;
    }
}

// With no cancel button, a tap anywhere answers OK. Otherwise a tap on a button remembers it and
// answers for it, and a tap elsewhere is not consumed.
int UIMessage::HandlePenUp(int32_t x, int32_t y, int32_t p2, uint32_t tick)
{
    if (!m_cancel) {
        AnswerOk(p2, tick);
        return 1;
    }
    if (m_ok && HitTestRect(x, y, m_ok->GetRect())) {
        Remember(m_ok.get());
        Answer(kNotifyMessageOk, p2, tick);
        return 1;
    }
    if (HitTestRect(x, y, m_cancel->GetRect())) {
        Remember(m_cancel.get());
        Answer(kNotifyMessageCancel, p2, tick);
        return 1;
    }
    return 0;
}

// Any other code returns 0, leaving it to the caller.
int UIMessage::HandleEvent(uint32_t code, int32_t p1, int32_t p2, uint32_t tick)
{
    switch (code) {
    case kEventRedrawAll:
        RedrawAll();
        return 1;
    case kEventKeyUp:
        return HandleKeyUp(p1, p2, tick);
    case kEventPenUp:
        return HandlePenUp(p1, p2, p2, tick);
    default:
        return 0;
    }
}

// A click from either of the box's own buttons is posted as the answer rather than notified. This
// needs a parent, and any other code or id is refused with 0.
int UIMessage::HandleUserMsg(uint32_t code, uint32_t id, uint32_t, uint32_t)
{
    if (code != kNotifyButtonClicked || (id != kOkId && id != kCancelId) || !GetParent())
        return 0;
    PostUiMessage(kNotifyMessageAnswered, id == kOkId ? kNotifyMessageOk : kNotifyMessageCancel, 0);
    return 1;
}
