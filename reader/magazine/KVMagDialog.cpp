/*
 * Builds the shared dialog board: the constructor sizes it to the screen, adds a full-size
 * background first, then OK and cancel buttons sized from the layout table and placed in the
 * bottom corners. UseBookmarkButtons reskins both buttons and moves them to the installed
 * ButtonTable places. ShowEditBox opens editor boxes and keeps m_boxes one past the highest index,
 * so Close can hide them all; the destructor closes and then clears the children. ShowRect paints
 * the panel as a light fill with a darker outline.
 */
#include "KVMagDialog.h"

#include "AppController.h"
#include "KVEditor.h"
#include "KVScreenImage.h"
#include "SkinLoader.h"
#include "TextIds.h"
#include "UIButton.h"
#include "UIMessage.h"
#include "UIStatic.h"

namespace {

// OK and cancel faces, as the message boxes have them.
constexpr uint32_t kOkNormal = 200, kOkFocused = 201, kCancelNormal = 203, kCancelFocused = 204;
constexpr int32_t kButtonMargin = 8;
// The bookmark dialogs' buttons.
constexpr uint32_t kMarkNormal = 242, kMarkFocused = 243, kMarkMask = 244;

// InstallButtonTable only repoints this, so an installed table must outlive the dialogs that read
// it.
const KVMagDialog::ButtonTable* g_buttons = &KVMagDialog::kFullScreenButtons;

}  // namespace

const KVMagDialog::ButtonTable KVMagDialog::kFullScreenButtons{{5, 299, 36, 21}, {199, 299, 36, 21}};

void KVMagDialog::InstallButtonTable(const ButtonTable& table)
{
    g_buttons = &table;
}

const KVMagDialog::ButtonTable& KVMagDialog::GetButtonTable()
{
    return *g_buttons;
}

namespace {

// A nonzero argument gives the screen height, zero the width; the size is read afresh on each
// call.
uint16_t ScreenSide(int height)
{
    uint16_t w = 0, h = 0;
    AppController::Instance().GetScreenSize(&w, &h);
    return height ? h : w;
}

}  // namespace

KVMagDialog::KVMagDialog(uint32_t id, uint32_t okId, uint32_t cancelId, int buttonSize)
    : UIBoard(id, ScreenSide(0), ScreenSide(1), 0, 0)
{
    AppController& app = AppController::Instance();
    SkinLoader* skin = app.GetSkinImages();
    LayoutSize size;
    // buttonSize selects which layout size entry gives the buttons' width and height.
    app.GetLayoutTable().GetSize(&size, buttonSize);
    const int32_t w = ScreenSide(0), h = ScreenSide(1);
    m_background = std::make_unique<UIStatic>(this, 0, w, h);
    AddChild(0, 0, m_background.get(), 0, 0);
    // On a 240 x 320 screen with 36 x 21 buttons, OK sits at (8, 291) and cancel at (196, 291).
    m_okRect = Rect{kButtonMargin, h - size.h - kButtonMargin, size.w, size.h};
    m_cancelRect = Rect{w - size.w - kButtonMargin, h - size.h - kButtonMargin, size.w, size.h};
    m_ok = std::make_unique<UIButton>(okId, size.w, size.h, 1, skin->GetImage(kOkNormal), skin->GetImage(kOkFocused));
    m_cancel = std::make_unique<UIButton>(cancelId, size.w, size.h, 1, skin->GetImage(kCancelNormal),
                                          skin->GetImage(kCancelFocused));
    UIMessage::SetCentredCaption(m_ok.get(), app.GetUiText(uitext::kOk), size.w);
    UIMessage::SetCentredCaption(m_cancel.get(), app.GetUiText(uitext::kBackButton), size.w);
    AddChild(m_okRect.x, m_okRect.y, m_ok.get(), 0, 0);
    AddChild(m_cancelRect.x, m_cancelRect.y, m_cancel.get(), 0, 0);
}

void KVMagDialog::PlaceButton(UIButton* button, Rect* rect, const Rect& place)
{
    SkinLoader* skin = AppController::Instance().GetSkinImages();
    const ImageCell* mask = skin->GetImage(kMarkMask);
    // The button is detached before it is reshaped and added again at place, so it ends up a child
    // once, at the new spot.
    RemoveChild(button, 0, 0);
    *rect = place;
    button->SetStateImages(skin->GetImage(kMarkNormal), skin->GetImage(kMarkFocused), nullptr, nullptr);
    button->SetStateMasks(mask, mask, mask, mask);
    button->SetSize(place.w, place.h);
    const char16_t* caption = button->GetCaption();
    // The caption is first copied into a local string, so the text passed for centring is not the
    // button's own; a null caption becomes empty.
    const std::u16string text = caption ? caption : u"";
    UIMessage::SetCentredCaption(button, text.c_str(), place.w);
    AddChild(place.x, place.y, button, 0, 0);
}

void KVMagDialog::UseBookmarkButtons()
{
    PlaceButton(m_ok.get(), &m_okRect, GetButtonTable().ok);
    PlaceButton(m_cancel.get(), &m_cancelRect, GetButtonTable().cancel);
}

KVMagDialog::~KVMagDialog()
{
    // Close runs first so that the editor's boxes are hidden before the children are cleared.
    Close();
    ClearChildren();
}

void KVMagDialog::ShowEditBox(int index, const Rect& rect, const char16_t* text, uint8_t numeric, uint32_t maxLength)
{
    KVEditor& editor = KVEditor::GetInstance();
    editor.SetRect(index, rect.x, rect.y, rect.w, rect.h);
    editor.SetNumeric(index, numeric);
    editor.SetMaxLength(index, maxLength);
    editor.SetText(index, text ? text : u"");
    editor.ShowBox(index, 1);
    // Boxes 0, 1 and 2 leave m_boxes at 3, and Close hides every index below it.
    if (index + 1 > m_boxes)
        m_boxes = index + 1;
}

void KVMagDialog::Close()
{
    m_closed = 1;
    KVEditor& editor = KVEditor::GetInstance();
    for (int i = 0; i < m_boxes; ++i)
        editor.ShowBox(i, 0);
    // Resetting the count means a second Close, such as the destructor's, hides nothing more.
    m_boxes = 0;
}

void KVMagDialog::SetPanel(const Rect& rect)
{
    // The picture stays the first child, under the buttons, at the panel's corner (0, 0).
    m_panel = Rect{0, 0, rect.w, rect.h};
    // A zero or negative size leaves the background board-sized, and the empty m_panel makes
    // ShowRect paint the whole board.
    if (m_background && rect.w > 0 && rect.h > 0)
        m_background->SetSize(rect.w, rect.h);
}

int KVMagDialog::Inside(const Rect& r, int32_t x, int32_t y)
{
    // The test is half-open: {40, 60, 160, 27} covers x 40 to 199 and y 60 to 86.
    return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
}

void KVMagDialog::ShowRect(const Painter& painter)
{
    // An empty panel falls back to the board's own size.
    const Rect panel = m_panel.w > 0 && m_panel.h > 0 ? m_panel : Rect{0, 0, GetRect().w, GetRect().h};
    painter.FillRect(panel, MakeColour(239, 239, 239));
    painter.DrawRect(panel, MakeColour(110, 110, 110));
}
