/*
 * A full-screen board runs the account pages: registration, quick registration, login, password
 * and mobile-number change, the pages shown while a request is out, and the result and error
 * pages. The constructor builds every control once and picks the first page from mode and flag.
 * Start attaches the board to the root as event handler and listener. Each SetState rebuilds the
 * children through BuildPage, which keeps the background and buttons and then calls the page's
 * build method from the state table that CurrentRow returns. Edit boxes belong to the shared
 * KVEditor, indexed 0 to 2, and m_editCount records how many the page shows. Painting draws the
 * frames of the page's boxes and then the row's label method.
 */
#include "KVUserReg.h"

#include "AppController.h"
#include "DrawHelpers.h"
#include "EventRouter.h"
#include "InputMethodChoice.h"
#include "LastError.h"
#include "LayoutTable.h"
#include "RectHelpers.h"
#include "KVEditor.h"
#include "KVScreenImage.h"
#include "SkinLoader.h"
#include "StringHelpers.h"
#include "TextIds.h"
#include "UIButton.h"
#include "UICheckBox.h"
#include "UICheckBoxHL.h"
#include "UIFlash.h"
#include "UIMenu.h"
#include "UIMessage.h"
#include "UIStatic.h"
#include "UIStatus.h"

namespace {

// Submit sits at the left and back at the right of one button row at y 298.
constexpr int32_t kSubmitX = 5;
constexpr int32_t kBackX = 199;
constexpr int32_t kButtonY = 298;
constexpr int32_t kBoxX = 72;
// Box tops for boxes 0 to 2. Boxes are 24 high, so each remark in kRemarkY starts 3 pixels under
// its box: 59 + 24 = 83, and the remark is at 86.
constexpr int32_t kBoxY[3] = {59, 103, 147};
constexpr int32_t kRemarkY[3] = {86, 130, 174};
constexpr int32_t kRemarkW = 150;
constexpr int32_t kRemarkH = 16;
constexpr uint32_t kBackgroundId = 101;
constexpr int32_t kLabelX = 10;
// UI text indices passed to PaintLabel beside required and optional boxes.
constexpr int kRequiredMark = 66;
constexpr int kOptionalNote = 129;
// The input-method button's spot; PlaceInputButton opens its menu upward from here.
constexpr int32_t kInputX = 112;
constexpr int32_t kInputY = 302;
constexpr int32_t kChangeRaise = 1;  // the change pages stand it one pixel higher
constexpr int32_t kMenuGap = 4;   // between the menu's last row and the button
constexpr uint32_t kMenuW = 36;
constexpr uint32_t kMenuRowH = 21;
constexpr int32_t kOfflineX = 72;
constexpr int32_t kOfflineY = 156;
constexpr uint8_t kMessageStyle = 7;  // built with both buttons, shown with OK alone
constexpr uint8_t kErrorStyle = 3;
constexpr uint32_t kBusyInterval = 500;

// Skin images of the screen.
constexpr uint32_t kFrameImage = 217;
constexpr int kPageRect = 0;    // layout rectangle of the whole page
constexpr int kPageColour = 1;  // layout colour of page backgrounds
constexpr uint32_t kButtonImage = 242;
constexpr uint32_t kButtonFocusImage = 243;
constexpr uint32_t kButtonMask = 244;
constexpr uint32_t kCheckImageA = 233;
constexpr uint32_t kCheckImageB = 231;
constexpr uint32_t kCheckMask = 234;
constexpr uint32_t kInputImage = 239;
constexpr uint32_t kInputMask = 240;
constexpr uint32_t kMenuRowImage = 215;
constexpr uint32_t kMenuRowFocusImage = 214;
// The same red, green and blue as the label TextStyle in PaintLabel.
constexpr uint32_t kFrameColour = MakeColour(36, 60, 113);
constexpr uint32_t kOfflineFocusColour = MakeColour(132, 188, 255);

// Returns null when the controller has no skin loader, so controls are then built with null
// images.
const ImageCell* Skin(uint32_t index)
{
    SkinLoader* skin = AppController::Instance().GetSkinImages();
    return skin ? skin->GetImage(index) : nullptr;
}

Rect ScreenArea()
{
    return AppController::Instance().GetScreenArea();
}

}  // namespace

const char16_t* KVUserReg::UiText(int index)
{
    return AppController::Instance().GetUiText(index);
}

// Delegates with inputMethods 1; the next constructor adds start 1.
KVUserReg::KVUserReg(int mode, int flag) : KVUserReg(mode, flag, 1) {}

KVUserReg::KVUserReg(int mode, int flag, int inputMethods) : KVUserReg(mode, flag, inputMethods, 1) {}

// A nonzero flag marks a new account. With flag 0 the first page is the number page for mode 3,
// the password page for mode 2, and login otherwise. With a flag it is register for a nonzero mode
// and quick register for mode 0, which also clears m_mayReturn. With start 0 the board is built
// but not attached, so Start must be called later.
KVUserReg::KVUserReg(int mode, int flag, int inputMethods, int start)
    : UIBoard(kBoardId, 0, 0, 0, 0), m_mode(uint16_t(mode))
{
    m_newAccount = flag ? 1 : 0;
    m_frameImage = Skin(kFrameImage);
    CreateControls(inputMethods);
    ShowFieldErrors();
    m_check->SetState(uint16_t(m_newAccount));
    if (!start)
        return;
    uint16_t first = kLogin;
    if (!flag)
        first = mode == 3 ? kMobileNumber : (mode == 2 ? kChangePassword : kLogin);
    else if (mode != 0)
        first = kRegister;
    else {
        first = kQuickRegister;
        m_mayReturn = 0;
    }
    Start(first);
}

// The order matters: size, then event handler and root listener, then the child entry. SetState
// builds the page before the full redraw, and quick registration sends its request only after its
// page has been drawn.
void KVUserReg::Start(uint16_t first)
{
    const Rect screen = ScreenArea();
    SetSize(screen.w, screen.h);
    EventRouter::Instance().SetHandler(this);
    UIBoard* root = UIBoard::GetRoot();
    root->SetListener(this);
    root->AddChild(0, 0, this, 0, 1);
    SetState(first);
    m_repaint = 1;
    root->RedrawAll();
    if (first == kQuickRegister)
        QuickRegister();
}

// The edit boxes live in the shared KVEditor, which outlives this board, so they are hidden first.
// The root listener is reset only if it is still this board, so a screen that has taken over is
// left alone.
KVUserReg::~KVUserReg()
{
    HideEditBoxes();
    EventRouter::Instance().ClearHandler(this);
    UIBoard* root = UIBoard::GetRoot();
    if (root->GetListener() == this)
        root->SetListener(nullptr);
    root->RemoveChild(this, 0, 0);
    DeleteControls();
}

// The input button and menu exist only when inputMethods is nonzero; later code tests
// m_inputButton for null. Menu row images are set only if at least one input method was added.
void KVUserReg::CreateControls(int inputMethods)
{
    const Rect screen = ScreenArea();
    m_background = new UIStatic(this, kBackgroundId, screen.w, screen.h);
    if (inputMethods) {
        m_inputButton = new UIButton(kInputButtonId, 16, 16, 0, Skin(kInputImage));
        m_inputButton->SetStateMasks(Skin(kInputMask), nullptr, nullptr, nullptr);
        m_menu = new UIMenu(kInputMenuId, kMenuW, kMenuRowH, kBoardId);
        if (AddInputMethodItems(m_menu) > 0)
            m_menu->SetRowImages(0, Skin(kMenuRowImage), Skin(kMenuRowFocusImage), nullptr, nullptr,
                                 UIMenu::kMiddleRows, nullptr);
    }
    CreateButtons();
    m_message = new UIMessage(u"", kMessageStyle, kBoardId);
    CreateLines();
    m_offlineList = new UICheckBox(kOfflineListId, 100, 32, 0);
    m_offlineList->AddItem(UiText(139), nullptr, 0);
    // One row on a light page: it is marked only while it has the focus.
    m_offlineList->SetHighlightColours(kOfflineFocusColour, 0);
    m_offlineList->SetHighlightEnabled(1, 0);
    m_check = new UICheckBoxHL(kCheckBoxId, 100, 22);
    m_check->SetContent(Skin(kCheckImageA), Skin(kCheckImageB), Skin(kCheckMask), UiText(31), UiText(30));
}

void KVUserReg::CreateButtons()
{
    // Both buttons share size 36 by 21 and the same images; the id comes from the slot being
    // filled.
    for (UIButton** slot : {&m_submit, &m_back}) {
        auto* button = new UIButton(slot == &m_submit ? kSubmitId : kBackId, 36, 21, 0, Skin(kButtonImage),
                                    Skin(kButtonFocusImage));
        button->SetStateMasks(Skin(kButtonMask), nullptr, nullptr, nullptr);
        button->SetCaptionOffsetX(6);
        button->SetPrevFocusKey(int16_t(0x7002));
        button->SetNextFocusKey(int16_t(0x7003));
        *slot = button;
    }
}

// Lines start disabled, so they only show text; label and value use the same small remark style.
void KVUserReg::CreateLines()
{
    const TextStyle remark{12, 0, 17, 17, 17, 0};
    for (int i = 0; i < kLines; ++i) {
        m_lines[i] = new UIStatus(0, 0);
        m_lines[i]->SetEnabled(0);
        m_lines[i]->SetValueStyle(&remark);
        m_lines[i]->SetLabelStyle(&remark);
    }
}

// ClearChildren runs first so the board holds no child pointer to a deleted control. The pointers
// are nulled and the focus, state, box count and keys are reset, so a second call deletes nothing
// twice.
void KVUserReg::DeleteControls()
{
    ClearChildren();
    delete m_background;
    delete m_inputButton;
    delete m_submit;
    delete m_back;
    for (UIStatus*& line : m_lines) {
        delete line;
        line = nullptr;
    }
    delete m_flash;
    delete m_check;
    delete m_offlineList;
    delete m_message;
    delete m_menu;
    m_background = nullptr;
    m_inputButton = m_submit = m_back = nullptr;
    m_flash = nullptr;
    m_check = nullptr;
    m_offlineList = nullptr;
    m_message = nullptr;
    m_menu = nullptr;
    m_focusBox = kFocusNone;
    m_state = kConstructing;
    m_editCount = 0;
    m_keys = 0;
}

// A null text is shown as empty, but m_lineText keeps the null, so GetShownLineText then returns
// null.
void KVUserReg::SetLine(int line, const char16_t* text)
{
    m_lineText[line] = text;
    m_lines[line]->SetItem(0, nullptr, text ? text : u"");
    m_lines[line]->Invalidate();
}

// Returns null for an index outside 0 to kLines-1, for a line not built, and for a line that is
// hidden or not a child of this board on the current page.
const char16_t* KVUserReg::GetShownLineText(int line) const
{
    if (line < 0 || line >= kLines || !m_lines[line] || m_lines[line]->GetParent() != this || !m_lines[line]->IsVisible())
        return nullptr;
    return m_lineText[line];
}

void KVUserReg::PlaceLine(int line, int32_t x, int32_t y, int32_t w, int32_t h)
{
    m_lines[line]->SetSize(w, h);
    AddChild(x, y, m_lines[line], 0, 1);
}

void KVUserReg::SetCaptions(int submitText, int backText)
{
    m_submit->SetCaption(submitText ? UiText(submitText) : nullptr);
    m_back->SetCaption(backText ? UiText(backText) : nullptr);
}

// Boxes share x 72 and height 24; only the row y comes from kBoxY.
void KVUserReg::PlaceBox(int index, int32_t width, int numeric, uint32_t maxLength, const char16_t* text)
{
    PlaceBoxAt(index, Rect{kBoxX, kBoxY[index], width, 24}, numeric, maxLength, text);
}

// m_editCount becomes index + 1, so boxes must be placed in rising order. Placing box 2 and then
// box 0 would leave a count of 1, and HideEditBoxes would miss box 2.
void KVUserReg::PlaceBoxAt(int index, const Rect& rect, int numeric, uint32_t maxLength, const char16_t* text)
{
    KVEditor& editor = KVEditor::GetInstance();
    editor.ShowBox(index, 1);
    editor.SetNumeric(index, uint8_t(numeric));
    editor.SetMaxLength(index, maxLength);
    editor.SetRect(index, rect.x, rect.y, rect.w, rect.h);
    editor.SetText(index, text ? text : u"");
    m_editCount = uint8_t(index + 1);
}

// The menu is closed on every change. kConstructing stores the state without building a page.
void KVUserReg::SetState(uint16_t state)
{
    m_state = state;
    OpenMenu(0);
    if (state == kConstructing)
        return;
    BuildPage();
    m_repaint = 1;
    InvalidateRect(0, 0, GetRect().w, GetRect().h);
}

void KVUserReg::BuildPage()
{
    // Every page starts from the background and the two buttons; each adds its own. A busy
    // indicator left running by the page before would keep its timer ticking unseen.
    if (m_busyRunning)
        StopBusyAnimation();
    ClearChildren();
    AddChild(0, 0, m_background, 0, 1);
    m_submit->SetEnabled(1);
    m_back->SetEnabled(1);
    AddChild(kSubmitX, kButtonY, m_submit, 0, 1);
    AddChild(kBackX, kButtonY, m_back, 0, 1);
    // The remarks under the boxes belong to pages with boxes; on the account pages they
    // would overwrite the account's texts.
    // Only the boxes of the page have their remarks: the number page's one stands under box 0.
    const StateRow* row = CurrentRow();
    // Remark lines are taken from the row's remarkLine onward, one per box the page has.
    const int boxes = PageBoxes(nullptr);
    for (int i = 0; i < boxes; ++i)
        PlaceLine(row->remarkLine + i, kBoxX, kRemarkY[i], kRemarkW, kRemarkH);
    if (row)
        (this->*row->build)();
}

void KVUserReg::BuildEntryPage()
{
    // m_keys is the set of keys the page answers; the entry page allows submit, back and the check
    // box.
    m_keys = kKeySubmit | kKeyBack | kKeyCheckBox | 4;
    m_error = 0;
    PlaceLine(0, 20, 220, 210, 40);
    SetLineUi(0, 136);
    ShowFieldErrors();
    SetCaptions(92, 94);
    // Two password boxes and a numeric mobile box, each refilled from its stored text. The editor
    // is attached after all three are set up, and focus goes to box 0 last.
    PlaceBox(0, 90, 0, kPasswordUnits, m_password);
    PlaceBox(1, 90, 0, kPasswordUnits, m_confirm);
    PlaceBox(2, 90, 1, kMobileUnits, m_mobile);
    KVEditor::GetInstance().AddToBoard(this);
    m_check->SetEnabled(1);
    m_check->SetState(uint16_t(m_newAccount));
    AddChild(kBoxX, 26, m_check, 0, 1);
    PlaceInputButton();
    FocusBox(0);
}

// While a request is out: no boxes, no submit, the busy indicator with its tip.
void KVUserReg::BuildRegisteringPage()
{
    // The check box is locked as well, so the account type cannot change while the request is out.
    HideEditBoxes();
    m_submit->SetEnabled(0);
    m_check->SetEnabled(0);
    StartBusyAnimation(AppController::Instance().GetTipText(0));
}

void KVUserReg::BuildWaitingPage()
{
    HideEditBoxes();
    m_submit->SetEnabled(0);
    StartBusyAnimation(AppController::Instance().GetTipText(4));
}

// The new account; without a back caption the page has no back button.
void KVUserReg::ShowAccountResult(uint16_t keys, int backText)
{
    // keys replaces the page's key set. The edit boxes are hidden so the result lines are not
    // covered.
    m_keys = keys;
    HideEditBoxes();
    SetCaptions(112, backText);
    // The back button was added by BuildPage, so without a caption it is taken off again.
    if (!backText)
        RemoveChild(m_back, 0, 0);
    PlaceLine(0, 16, 168, 214, 144);
    SetLineUi(0, 128);
}

void KVUserReg::BuildResultPage()
{
    ShowAccountResult(kKeySubmit, 0);
}

// After a quick registration back leads to the change of the password drawn at random.
void KVUserReg::BuildQuickResultPage()
{
    ShowAccountResult(kKeySubmit | kKeyBack, 93);
}

void KVUserReg::BuildErrorPage()
{
    // Back is disabled and the box count zeroed, so only the error box's answer leads on.
    m_back->SetEnabled(0);
    m_editCount = 0;
    m_keys = kKeySubmit | kKeyBack;
    ShowErrorBox(uitext::kLinkFailed);
}

// Change pages are built in two halves, so each page places its own boxes between them.
void KVUserReg::StartChangePage()
{
    m_keys = kKeySubmit | kKeyBack | 4;
    m_error = 0;
    SetCaptions(95, 94);
    ShowFieldErrors();
}

void KVUserReg::EndChangePage()
{
    KVEditor::GetInstance().AddToBoard(this);
    // On change pages the input button and its menu stand kChangeRaise pixels higher.
    PlaceInputButton(kChangeRaise);
    FocusBox(0);
}

void KVUserReg::BuildPasswordPage()
{
    StartChangePage();
    // The stored password and confirmation are emptied, so the page starts with blank boxes.
    m_password[0] = m_confirm[0] = 0;
    PlaceBox(0, 90, 0, kPasswordUnits, u"");
    PlaceBox(1, 90, 0, kPasswordUnits, u"");
    EndChangePage();
}

void KVUserReg::BuildNumberPage()
{
    StartChangePage();
    // One numeric box, 98 wide, prefilled with the stored mobile number.
    PlaceBox(0, 98, 1, kMobileUnits, m_mobile);
    EndChangePage();
}

void KVUserReg::BuildUpdatedPage()
{
    // Only submit remains, and the back button is taken off the page.
    m_keys = kKeySubmit;
    HideEditBoxes();
    SetCaptions(95, 0);
    RemoveChild(m_back, 0, 0);
}

void KVUserReg::BuildLoggingInPage()
{
    // Only back is allowed while logging in; the check box and offline list are shown but locked.
    m_keys = kKeyBack;
    m_submit->SetEnabled(0);
    m_check->SetEnabled(0);
    AddChild(kBoxX, 26, m_check, 0, 1);
    PlaceOfflineList(0);
    StartBusyAnimation(AppController::Instance().GetTipText(1));
}

void KVUserReg::BuildLoginFailedPage()
{
    m_back->SetEnabled(0);
    m_editCount = 0;
    m_keys = 0;
    m_check->SetEnabled(0);
    AddChild(kBoxX, 26, m_check, 0, 1);
    PlaceOfflineList(0);
    SetLine(0, nullptr);
    ShowErrorBox(LoginFailureText(m_error));
}

void KVUserReg::BuildQuickPage()
{
    // The quick page has back only: submit is removed, and the busy indicator runs while the two
    // lines explain the page.
    m_keys = kKeyBack;
    SetCaptions(0, 94);
    PlaceLine(0, 48, 80, 168, 40);
    SetLineUi(0, 140);
    PlaceLine(1, 16, 156, 214, 144);
    SetLineUi(1, 128);
    RemoveChild(m_submit, 0, 0);
    StartBusyAnimation(AppController::Instance().GetTipText(0));
}

void KVUserReg::BuildLoginPage()
{
    // Login also allows the offline list. Box 0 is numeric and refilled with the stored id; the
    // password box always starts empty.
    m_keys = kKeySubmit | kKeyBack | 4 | kKeyCheckBox | kKeyOffline;
    SetCaptions(31, 94);
    SetLine(2, nullptr);
    SetLineUi(3, 123);
    PlaceBox(0, 98, 1, kIdUnits, m_idText);
    PlaceBox(1, 98, 0, kPasswordUnits, u"");
    KVEditor::GetInstance().AddToBoard(this);
    m_check->SetEnabled(1);
    m_check->SetState(uint16_t(m_newAccount));
    AddChild(kBoxX, 26, m_check, 0, 1);
    PlaceOfflineList(1);
    PlaceInputButton();
    FocusBox(0);
}

// Without an input button there is no menu either, so nothing is placed.
void KVUserReg::PlaceInputButton(int32_t raise)
{
    if (!m_inputButton)
        return;
    const int32_t y = kInputY - raise;
    m_inputButton->SetVisible(1, 0);
    m_inputButton->SetEnabled(1);
    AddChild(kInputX, y, m_inputButton, 0, 1);
    const int32_t rows = int32_t(m_menu->GetItemCount());
    // The menu hangs above the button. With 3 rows and no raise its top is 302 - 4 - 63 = 235, so
    // its bottom at 298 stands 4 pixels above the button.
    AddChild(kInputX, y - kMenuGap - int32_t(kMenuRowH) * rows, m_menu, 0, 1);
    OpenMenu(0);
}

// The menu is enabled only while open: a hidden control would still take taps.
void KVUserReg::OpenMenu(int open)
{
    // m_menuOpen stays 0 whenever there is no menu.
    m_menuOpen = open && m_menu ? 1 : 0;
    if (!m_menu)
        return;
    m_menu->SetVisible(m_menuOpen, 0);
    m_menu->SetEnabled(m_menuOpen);
}

void KVUserReg::PlaceOfflineList(int enabled)
{
    // The check mark is taken from m_offline each time a page places the list. A disabled list
    // also drops its focus.
    m_offlineList->SetItemChecked(0, uint8_t(m_offline ? 1 : 0));
    m_offlineList->SetEnabled(enabled);
    if (!enabled)
        m_offlineList->SetFocus(0);
    AddChild(kOfflineX, kOfflineY, m_offlineList, 0, 1);
}

void KVUserReg::HideEditBoxes()
{
    KVEditor& editor = KVEditor::GetInstance();
    // Only the first m_editCount boxes are hidden, each losing focus before it is hidden.
    for (int i = 0; i < m_editCount; ++i) {
        editor.FocusBox(i, 0);
        editor.ShowBox(i, 0);
    }
    m_editCount = 0;
}

void KVUserReg::StartBusyAnimation(const char16_t* text)
{
    // A running indicator is stopped first. The UIFlash is made once and reused, and a reused one
    // is removed before it is added again.
    if (m_busyRunning)
        StopBusyAnimation();
    if (!m_flash)
        m_flash = new UIFlash(UIFlash::kFramesWithCaption, kBusyInterval);
    else
        RemoveChild(m_flash, 0, 0);
    // A null text falls back to the flash's default caption text.
    m_flash->SetText(text ? text : UiText(int(UIFlash::kCaptionText)));
    AddChild(m_busyX, m_busyY, m_flash, 0, 1);
    m_flash->Start();
    m_busyRunning = 1;
    // The input button is hidden and disabled while busy; StopBusyAnimation brings it back.
    if (m_inputButton) {
        m_inputButton->SetVisible(0, 0);
        m_inputButton->SetEnabled(0);
    }
}

void KVUserReg::StopBusyAnimation()
{
    // The flash itself is kept for the next page and deleted only in DeleteControls.
    if (m_flash && m_busyRunning) {
        m_flash->Stop();
        RemoveChild(m_flash, 0, 1);
    }
    m_busyRunning = 0;
    if (m_inputButton) {
        m_inputButton->SetVisible(1, 0);
        m_inputButton->SetEnabled(1);
    }
}

// The box takes every key and tap while it is up; its answer comes back as 0x21F4.
void KVUserReg::ShowErrorBox(int uiText)
{
    // m_messageText records which text the box shows. The input button and menu are taken off so
    // the modal box is not drawn under them.
    m_messageText = uiText;
    if (m_inputButton) {
        RemoveChild(m_inputButton, 0, 0);
        RemoveChild(m_menu, 0, 0);
    }
    m_menuOpen = 0;
    m_message->SetStyle(kErrorStyle);
    m_message->SetStatusText(UiText(uiText), nullptr);
    AddModalChild(m_messageX, m_messageY, m_message);
    m_message->SetFocus(1);
    // Only the box's area is redrawn, using the size from UIMessage's layout.
    InvalidateRect(m_messageX, m_messageY, UIMessage::GetLayout().width, UIMessage::GetLayout().height);
}

void KVUserReg::EndErrorBox()
{
    // The text is forgotten even when the modal child is not this box, in which case nothing else
    // changes.
    m_messageText = 0;
    if (GetModalIndex() < 0 || GetChild(uint32_t(GetModalIndex())) != m_message)
        return;
    m_message->SetFocus(0);
    EndModal();
    RemoveChild(m_message, 0, 0);
    // The whole board is redrawn so the area the box covered is painted again.
    InvalidateRect(0, 0, GetRect().w, GetRect().h);
}

// A whole redraw paints the board's rectangle.
void KVUserReg::Show(const Painter& painter)
{
    ShowRect(painter.WithClip(Rect{0, 0, GetRect().w, GetRect().h}));
}

// The page is cleared first: the frame draws only its edges, and whatever was on the
// screen before (the start logo, another screen) would show through the labels.
PageLook KVUserReg::Look() const
{
    Rect page;
    AppController::Instance().GetLayoutTable().GetRect(&page, kPageRect);
    PageLook look;
    look.page = page;
    look.backdrop = LayoutColourRef(kPageColour);
    return look;
}

void KVUserReg::PaintContent(const Painter& painter)
{
    // m_repaint is cleared only after the labels are painted.
    PaintLabels(painter);
    m_repaint = 0;
}

void KVUserReg::PaintLabel(const Painter& painter, int32_t x, int32_t y, int uiText, const char16_t* value, int title)
{
    // Values are drawn 64 pixels right of their label, in the same style.
    const TextStyle style{13, 0, 36, 60, 113, 0};
    painter.DrawString(x, y, UiText(uiText), &style);
    if (title)  // titles are drawn twice, one pixel apart, to stand out
        painter.DrawString(x + 1, y, UiText(uiText), &style);
    if (value)
        painter.DrawString(x + 64, y, value, &style);
}

// The edit boxes of the page the state belongs to (kept while a request or its error
// box is up) and their width.
int KVUserReg::PageBoxes(int32_t* width) const
{
    // With no row for the state, the width is 98 and the count is 0, so no frames are painted.
    const StateRow* row = CurrentRow();
    if (width)
        *width = row ? row->boxWidth : 98;
    return row ? row->boxes : 0;
}

// Each box stands in a frame one pixel outside it; the boxes float over the window, so
// the frame stays visible while a box is hidden for a request.
void KVUserReg::PaintBoxFrames(const Painter& painter)
{
    int32_t width = 0;
    const int count = PageBoxes(&width);
    // For box 0 at width 90 the frame is the rectangle at 71, 58 that is 92 by 26.
    for (int i = 0; i < count; ++i)
        painter.DrawRect(Rect{kBoxX - 1, kBoxY[i] - 1, width + 2, 24 + 2}, kFrameColour);
}

void KVUserReg::PaintLabels(const Painter& painter)
{
    PaintBoxFrames(painter);
    if (const StateRow* row = CurrentRow(); row && row->labels)
        (this->*row->labels)(painter);
}

namespace {

// The marks stand right of a 90-pixel box.
int32_t MarkX()
{
    // 72 + 90 + 4 = 166.
    return kBoxX + 90 + 4;
}

}  // namespace

void KVUserReg::PaintRegisterLabels(const Painter& painter)
{
    const int32_t labelX = kLabelX, markX = MarkX();
    // Labels are drawn 4 pixels below each box top so the text lines up with the box.
    PaintLabel(painter, labelX, kBoxY[0] + 4, 50, nullptr, 0);
    PaintLabel(painter, labelX, kBoxY[1] + 4, 64, nullptr, 0);
    PaintLabel(painter, labelX, kBoxY[2] + 4, 65, nullptr, 0);
    PaintLabel(painter, markX, kBoxY[0] + 4, kRequiredMark, nullptr, 0);
    PaintLabel(painter, markX, kBoxY[1] + 4, kRequiredMark, nullptr, 0);
    PaintLabel(painter, markX, kBoxY[2] + 4, kOptionalNote, nullptr, 0);
}

// After a quick registration the password was drawn at random: the user must see it to keep it.
void KVUserReg::PaintAccountLabels(const Painter& painter)
{
    PaintAccountValues(painter, 70);
}

void KVUserReg::PaintUpdatedLabels(const Painter& painter)
{
    PaintAccountValues(painter, 103);
}

void KVUserReg::PaintAccountValues(const Painter& painter, int title)
{
    const int32_t labelX = kLabelX;
    // The title is drawn bold, and the four value rows follow 24 pixels apart from y 60.
    PaintLabel(painter, labelX, 30, title, nullptr, 1);
    PaintLabel(painter, labelX, 60, 49, m_idText, 0);
    PaintLabel(painter, labelX, 84, 48, m_userName, 0);
    PaintLabel(painter, labelX, 108, 50, m_password, 0);
    PaintLabel(painter, labelX, 132, 65, m_mobile, 0);
}

void KVUserReg::PaintPasswordLabels(const Painter& painter)
{
    const int32_t labelX = kLabelX, markX = MarkX();
    PaintLabel(painter, labelX, 30, 143, nullptr, 1);
    PaintLabel(painter, labelX, kBoxY[0] + 4, 50, nullptr, 0);
    PaintLabel(painter, labelX, kBoxY[1] + 4, 64, nullptr, 0);
    PaintLabel(painter, markX, kBoxY[0] + 4, kRequiredMark, nullptr, 0);
    PaintLabel(painter, markX, kBoxY[1] + 4, kRequiredMark, nullptr, 0);
}

void KVUserReg::PaintMobileLabels(const Painter& painter)
{
    const int32_t labelX = kLabelX;
    PaintLabel(painter, labelX, kBoxY[0] + 4, 65, nullptr, 0);
}

void KVUserReg::PaintLoginLabels(const Painter& painter)
{
    const int32_t labelX = kLabelX;
    PaintLabel(painter, labelX, kBoxY[0] + 4, 49, nullptr, 0);
    PaintLabel(painter, labelX, kBoxY[1] + 4, 50, nullptr, 0);
}

void KVUserReg::PaintQuickLabels(const Painter& painter)
{
    const int32_t labelX = kLabelX;
    PaintLabel(painter, labelX, 40, 63, nullptr, 1);
}
