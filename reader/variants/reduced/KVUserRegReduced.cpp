/*
 * Login, registration and account pages of the reduced build, laid over the shared registration
 * board. Each page is a state whose row in kRows names a build method, an optional focus hook and
 * the message handlers. BuildPage clears the board, puts back the background and runs the current
 * row's builder. The builder sets the allowed keys in m_keys and places buttons, text lines and
 * editor boxes. Keys and pen taps become button ids through Allow and go to HandleStateMessage.
 * Worker notices move the page from state to state, and the paint methods draw each page's labels
 * and box frames at fixed places.
 */
#include "KVUserRegReduced.h"

#include "AppController.h"
#include "DrawHelpers.h"
#include "EventCodes.h"
#include "HomeCommon.h"
#include "KVEditor.h"
#include "KVScreenImage.h"
#include "LastError.h"
#include "LayoutTable.h"
#include "MainWindow.h"
#include "RectHelpers.h"
#include "ReducedLayout.h"
#include "SkinLoader.h"
#include "StringHelpers.h"
#include "TextIds.h"
#include "UIButton.h"
#include "UIMessage.h"
#include "UINotifyCodes.h"
#include "UIStatic.h"
#include "UIStatus.h"

#include <algorithm>

namespace {

namespace L = reduced::account;

// A user message code this board sends itself from MoveFocus, so that the current row's focus hook
// runs.
constexpr uint32_t kFocusNotice = 3;
// Least lengths. A password is converted for the wire at 3 units, a mobile number needs 11 digits,
// and a user name is kept on a focus change only at 6 characters or more.
constexpr uint32_t kMinPassword = 3;
constexpr uint32_t kMinMobile = 11;
constexpr uint32_t kMinUserName = 6;
constexpr uint8_t kErrorStyle = 3;
constexpr uint8_t kWarningStyle = 6;
constexpr int kPageRect = 0;
constexpr int kPageColour = 1;

// Skin images: the page frame, the bottom bar's caps and middle, the button faces.
constexpr uint32_t kFrameImage = 217;
constexpr uint32_t kButtonImage = 242, kButtonFocusImage = 243, kButtonMask = 244;
// The registration button's own faces, as wide as the button.
constexpr uint32_t kWideImage = 174, kWideFocusImage = 175, kWideMask = 176;

constexpr TextStyle kTitle{14, 1, 255, 64, 0, 0};
constexpr TextStyle kLabel{12, 0, 50, 96, 136, 0};
constexpr TextStyle kMark{12, 0, 240, 32, 0, 0};
constexpr uint32_t kBoxFrameColour = MakeColour(183, 193, 202);

// Null when the controller holds no skin loader, so the buttons then get null faces.
const ImageCell* Skin(uint32_t index)
{
    SkinLoader* skin = AppController::Instance().GetSkinImages();
    return skin ? skin->GetImage(index) : nullptr;
}

const char16_t* Ui(int index)
{
    return AppController::Instance().GetUiText(index);
}

// Skips null and empty texts, so an absent UI string draws nothing.
void Text(const Painter& painter, int32_t x, int32_t y, const char16_t* text, const TextStyle& style)
{
    if (text && text[0])
        painter.DrawString(x, y, text, &style);
}

// Half-open test: a tap at x equal to r.x + r.w, or at y equal to r.y + r.h, lies outside.
int Inside(const Rect& r, int32_t x, int32_t y)
{
    return x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h;
}

}  // namespace

KVUserRegReduced::KVUserRegReduced(int mode, int flag) : KVUserReg(mode, flag, 0, 0)
{
    m_messageX = L::kMessageX;
    m_messageY = L::kMessageY;
    m_busyX = L::kBusyX;
    m_busyY = L::kBusyY;
    m_mobileUnits = kMobileStoreUnits;
    m_mayReturn = mode != 0 ? 1 : 0;
    m_state = kNoPage;
    m_background->SetSize(L::kPictureW, L::kPictureH);
    m_submit->SetSize(L::kOk.w, L::kOk.h);
    m_back->SetSize(L::kBack.w, L::kBack.h);
    // kNewAccountClick is the id that Enter, pen taps and OnBoxPageMessage all compare with this
    // button.
    m_register = std::make_unique<UIButton>(kNewAccountClick, L::kRegisterButton.w, L::kRegisterButton.h, 0,
                                            Skin(kWideImage), Skin(kWideFocusImage));
    m_register->SetStateMasks(Skin(kWideMask), nullptr, nullptr, nullptr);
    UIMessage::SetCentredCaption(m_register.get(), Ui(30), L::kRegisterButton.w);
    m_lines[0]->SetValueStyle(&kTitle);
    m_lines[1]->SetValueStyle(&kLabel);
    for (int i = 2; i < kLines; ++i)
        m_lines[i]->SetValueStyle(&kMark);
    // Must come before Start: SetState refuses any state that FindStateRow cannot find in these
    // rows.
    UseStateRows(kRows, kRowCount);
    Start(flag ? kRegister : kLogin);
}

KVUserRegReduced::~KVUserRegReduced()
{
    // The button is this class's own: it leaves the board before the shared teardown.
    if (m_register)
        RemoveChild(m_register.get(), 0, 0);
    // All three editor boxes are hidden and unfocused before the board goes.
    HideAllBoxes();
}

UIBoard* KVUserRegReduced::Make(int mode, int flag)
{
    return new KVUserRegReduced(mode, flag);
}

// Only this build's pages exist here; any other state leaves the screen as it is.
void KVUserRegReduced::SetState(uint16_t state)
{
    if (!FindStateRow(state))
        return;
    KVUserReg::SetState(state);
}

void KVUserRegReduced::HideAllBoxes()
{
    KVEditor& editor = KVEditor::GetInstance();
    // All three of the editor's boxes are reset whatever m_editCount says. The count then drops to
    // 0, so MoveFocus finds no box stops.
    for (int i = 0; i < 3; ++i) {
        editor.FocusBox(i, 0);
        editor.ShowBox(i, 0);
    }
    m_editCount = 0;
}

// The boxes stay on the page, showing what was sent, but take no keys.
void KVUserRegReduced::UnfocusAllBoxes()
{
    // Only the first m_editCount boxes are unfocused. With the count at 0 and the focus at none,
    // MoveFocus and Enter no longer reach them.
    for (int i = 0; i < m_editCount; ++i)
        KVEditor::GetInstance().FocusBox(i, 0);
    m_editCount = 0;
    m_focusBox = kFocusNone;
}

void KVUserRegReduced::ShowBox(int index, const Rect& frame, int numeric, uint32_t maxLength, const char16_t* text)
{
    // The box sits one pixel inside its drawn frame on each side: a frame {10, 40, 100, 20} gives
    // the box {11, 41, 98, 18}.
    PlaceBoxAt(index, Rect{frame.x + 1, frame.y + 1, frame.w - 2, frame.h - 2}, numeric, maxLength, text);
}

void KVUserRegReduced::PlaceButtons(int ok, int back, int okText, int backText)
{
    SetCaptions(okText, backText);
    // A button left out is not re-added after ClearChildren, so it is not drawn. The pen test also
    // skips it, because that test checks the button's parent.
    if (ok)
        AddChild(L::kOk.x, L::kOk.y, m_submit, 0, 1);
    if (back)
        AddChild(L::kBack.x, L::kBack.y, m_back, 0, 1);
}

void KVUserRegReduced::PlaceRemark(int line, int32_t frameY)
{
    // A remark line starts at the frame's x directly under its box frame.
    PlaceLine(line, L::kFrameX, frameY + L::kFrameH, L::kRemarkW, L::kRemarkH);
}

void KVUserRegReduced::BuildPage()
{
    // A busy animation left from the previous page is stopped before the board is rebuilt.
    if (m_busyRunning)
        StopBusyAnimation();
    // Every page starts from an empty board holding only the background. All three buttons are
    // re-enabled and the registration button is unfocused, because builders disable some buttons
    // and MoveFocus may have focused it.
    ClearChildren();
    AddChild(0, 0, m_background, 0, 1);
    m_submit->SetEnabled(1);
    m_back->SetEnabled(1);
    m_register->SetEnabled(1);
    m_register->SetFocus(0);
    m_registerFocused = 0;
    // A state without a row runs no builder, and the page keeps only its background.
    if (const StateRow* row = CurrentRow())
        (this->*row->build)();
    m_repaint = 1;
}

void KVUserRegReduced::BuildSentPage()
{
    // While the registration request is out, only back works. OK and the registration button are
    // disabled, and the boxes keep the sent text but take no keys. The remark lines stay under
    // each frame, and the busy animation shows the first tip text.
    m_keys = kKeyBack;
    UnfocusAllBoxes();
    PlaceButtons(1, 1, 92, 94);
    m_submit->SetEnabled(0);
    m_register->SetEnabled(0);
    PlaceLine(0, L::kTitleLine.x, L::kTitleLine.y, L::kTitleLine.w, L::kTitleLine.h);
    for (int i = 0; i < 3; ++i)
        PlaceRemark(i + 2, L::kRegisterFrameY[i]);
    StartBusyAnimation(AppController::Instance().GetTipText(0));
}

void KVUserRegReduced::BuildAccountShownPage()
{
    // Only OK is allowed, and no boxes remain: OK goes on to the main screens through
    // OnAccountShownMessage.
    m_keys = kKeySubmit;
    HideAllBoxes();
    PlaceButtons(1, 0, 112, 0);
    PlaceLine(0, L::kResultLine.x, L::kResultLine.y, L::kResultLine.w, L::kResultLine.h);
    SetLineUi(0, 128);
}

void KVUserRegReduced::BuildRegisterErrorPage()
{
    // OK closes the error through OnRegisterErrorMessage. The back button is shown disabled.
    m_keys = kKeySubmit | kKeyBack;
    HideAllBoxes();
    PlaceButtons(1, 1, 92, 94);
    m_back->SetEnabled(0);
    ShowErrorBox(uitext::kLinkFailed);
}

void KVUserRegReduced::BuildDonePage()
{
    m_keys = kKeySubmit;
    HideAllBoxes();
    PlaceButtons(1, 0, 95, 0);
}

void KVUserRegReduced::BuildLoginSentPage()
{
    m_keys = kKeyBack;
    PlaceButtons(1, 1, 31, 94);
    m_submit->SetEnabled(0);
    PlaceLine(0, L::kTitleLine.x, L::kTitleLine.y, L::kTitleLine.w, L::kTitleLine.h);
    StartBusyAnimation(AppController::Instance().GetTipText(1));
}

void KVUserRegReduced::BuildAccountTitlePage()
{
    // With no key bits set, Enter and the soft keys do nothing, and pen taps fall through to the
    // board.
    m_keys = 0;
    HideAllBoxes();
}

void KVUserRegReduced::BuildLoginErrorPage()
{
    // Keys are off. Answering the error box with OK reaches OnLoginErrorNotice, which returns to
    // the login page.
    m_keys = 0;
    HideAllBoxes();
    PlaceButtons(1, 1, 31, 94);
    m_back->SetEnabled(0);
    SetLine(0, nullptr);
    ShowErrorBox(LoginFailureText(m_error));
}

void KVUserRegReduced::BuildRegisterPage()
{
    m_keys = kKeySubmit | kKeyBack;
    // A fresh registration page starts with no error bits.
    m_error = 0;
    PlaceButtons(1, 1, 92, 94);
    PlaceLine(0, L::kTitleLine.x, L::kTitleLine.y, L::kTitleLine.w, L::kTitleLine.h);
    SetLineUi(0, 63);
    PlaceLine(1, L::kHintLine.x, L::kHintLine.y, L::kHintLine.w, L::kHintLine.h);
    SetLineUi(1, 136);
    for (int i = 0; i < 3; ++i) {
        PlaceRemark(i + 2, L::kRegisterFrameY[i]);
        SetLine(i + 2, nullptr);
    }
    const Rect frame{L::kFrameX, 0, L::kFrameW, L::kFrameH};
    // Only box 2, the number, is numeric. The password boxes are refilled with the kept texts.
    ShowBox(0, Rect{frame.x, L::kRegisterFrameY[0], frame.w, frame.h}, 0, kPasswordUnits, m_password);
    ShowBox(1, Rect{frame.x, L::kRegisterFrameY[1], frame.w, frame.h}, 0, kPasswordUnits, m_confirm);
    ShowBox(2, Rect{frame.x, L::kRegisterFrameY[2], frame.w, frame.h}, 1, kMobileStoreUnits, m_mobile);
    // The editor's boxes join the board after they are placed, and the focus starts on the first
    // box.
    KVEditor::GetInstance().AddToBoard(this);
    FocusBox(0);
}

void KVUserRegReduced::BuildLoginPage()
{
    // The login page alone allows the registration key, which makes the wide button a focus stop
    // and a tap target.
    m_keys = kKeySubmit | kKeyBack | kKeyRegister;
    PlaceButtons(1, 1, 31, 94);
    AddChild(L::kRegisterButton.x, L::kRegisterButton.y, m_register.get(), 0, 1);
    PlaceLine(0, L::kTitleLine.x, L::kTitleLine.y, L::kTitleLine.w, L::kTitleLine.h);
    SetLineUi(0, 137);
    PlaceRemark(2, L::kLoginFrameY[0]);
    PlaceRemark(3, L::kLoginFrameY[1]);
    SetLine(2, nullptr);
    SetLineUi(3, 123);
    // The id box is numeric and refilled with the kept id text. The password box always starts
    // empty.
    ShowBox(0, Rect{L::kFrameX, L::kLoginFrameY[0], L::kFrameW, L::kFrameH}, 1, kIdUnits, m_idText);
    ShowBox(1, Rect{L::kFrameX, L::kLoginFrameY[1], L::kFrameW, L::kFrameH}, 0, kPasswordUnits, u"");
    KVEditor::GetInstance().AddToBoard(this);
    FocusBox(0);
}

void KVUserRegReduced::BuildUserNamePage()
{
    m_keys = kKeySubmit | kKeyBack;
    PlaceButtons(1, 1, 93, 94);
    // The name is typed between its label and the note of its least length.
    PlaceBoxAt(0, Rect{56, L::kNameFrameY, 82, 20}, 0, kNameUnits, m_userName);
    KVEditor::GetInstance().AddToBoard(this);
    FocusBox(0);
}

void KVUserRegReduced::BackToLoginPage()
{
    // The error kind is read before m_error is cleared, since the focus choice below depends on
    // it.
    const uint8_t kind = m_error;
    m_error = 0;
    SetState(kLogin);
    // The number the person typed stays, also when the service refused it: only the password
    // is asked for again (the page comes back with an empty password box). A refused number is
    // where the focus goes, to be checked.
    FocusBox(kind == kErrorBadAddress ? 0 : 1);
    for (int i = 2; i < kLines; ++i)
        SetLine(i, nullptr);
    OnBoxChanged();
}

void KVUserRegReduced::ShowNameWarning()
{
    // The message is added as a modal child at the layout's message place and takes the focus. Its
    // answer arrives in OnUserNameNotice.
    m_messageText = 73;
    m_message->SetStyle(kWarningStyle);
    m_message->SetStatusText(Ui(73), nullptr);
    AddModalChild(m_messageX, m_messageY, m_message);
    m_message->SetFocus(1);
    UIBoard::GetRoot()->RedrawAll();
}

// ---- input checks ----

int KVUserRegReduced::CheckMobile(const char16_t* text) const
{
    // Example: "12345678901" passes. "1234567890" fails on length, and "+2345678901" fails on its
    // sign.
    const uint32_t n = WStrLen(text);
    if (n < kMinMobile)
        return 0;
    // The box takes one more character than a number has; a sign or a space is not a digit.
    return std::all_of(text, text + n, [](char16_t c) { return c >= u'0' && c <= u'9'; });
}

int KVUserRegReduced::ValidateRegistration()
{
    m_error = 0;
    const int result = ValidatePasswords();
    char16_t typed[kMobileStoreUnits + 1];
    ReadBoxText(2, typed, kMobileStoreUnits);
    if (!CheckMobile(typed)) {
        SetLineUi(4, 124);
        m_error |= kBadNumber;
    } else {
        SetLine(4, nullptr);
        WStrCopy(m_mobile, typed);
        WireMobile();
    }
    return result;
}

int KVUserRegReduced::ValidateUserName()
{
    char16_t typed[kNameUnits + 1];
    // Returns 0 for an empty box or an unchanged name, so m_changed is set only when the name
    // really changes.
    if (ReadBoxText(0, typed, kNameUnits) < 1 || WStrEqual(typed, m_userName))
        return 0;
    WStrCopy(m_userName, typed);
    m_changed = 1;
    return 1;
}

void KVUserRegReduced::ReadEditBox(int index)
{
    // Every box read starts with the error bits cleared before the shared read runs.
    m_error = 0;
    KVUserReg::ReadEditBox(index);
}

void KVUserRegReduced::KeepLoginBox(int index)
{
    if (index == 0) {
        char16_t typed[kIdUnits + 1];
        ReadBoxText(0, typed, kIdUnits);
        // An id is kept only above 9999, so it needs five digits or more: "12345" replaces the
        // kept id and text, while "9999" leaves both as they were.
        const uint32_t id = WStrToUInt(typed);
        if (id > 9999) {
            m_userId = id;
            WStrCopy(m_idText, typed);
            m_lines[1]->Invalidate();
        }
    } else if (index == 1 && ReadBoxField(index) >= int(kMinPassword)) {
        WideToAnsi(m_password, m_wirePassword, sizeof m_wirePassword);
    }
}

void KVUserRegReduced::KeepRegisterBox(int index)
{
    if (index == 2) {
        char16_t typed[kMobileStoreUnits + 1];
        ReadBoxText(2, typed, kMobileStoreUnits);
        if (!CheckMobile(typed)) {
            m_error |= kBadNumber;
            return;
        }
        // A valid number sets kNumberTaken. The stored number and its wire form change only when
        // the text differs.
        m_error |= kNumberTaken;
        if (!WStrEqual(typed, m_mobile)) {
            WStrCopy(m_mobile, typed);
            WireMobile();
        }
        return;
    }
    // A password or confirmation box read without failure marks the pair of password and
    // confirmation.
    if (ReadBoxField(index) >= 0)
        MarkPasswordPair(index);
}

// ---- answers ----

void KVUserRegReduced::Allow(uint32_t id)
{
    // Every key and tap reaches a button id through here, as a click on that button.
    Click(id);
}

int KVUserRegReduced::HandleUserMsg(uint32_t code, uint32_t id, uint32_t a, uint32_t)
{
    (void)a;
    // The focus notice from MoveFocus runs the current row's focus hook, when the row has one.
    if (code == kFocusNotice) {
        if (const StateRow* row = CurrentRow(); row && row->focus)
            (this->*row->focus)();
        return 1;
    }
    // Only button clicks go on to the state's handler; any other code returns 0 as unhandled.
    if (code != kNotifyButtonClicked)
        return 0;
    return HandleStateMessage(id);
}

void KVUserRegReduced::OnNameFocus()
{
    OnBoxChanged();
    // The name is taken only while box 0 has focus and holds at least six characters. Shorter text
    // stays in the box alone.
    if (m_focusBox != 0)
        return;
    char16_t typed[kNameUnits + 1];
    if (uint32_t(ReadBoxText(0, typed, kNameUnits)) >= kMinUserName)
        WStrCopy(m_userName, typed);
}

// Back on a page with boxes empties the focused box first; on an empty one it leaves, and
// without main screens behind the screen the program ends.
void KVUserRegReduced::BackOnBoxes()
{
    if (FocusedBoxHasText()) {
        EmptyBox(m_focusBox);
        m_back->SetCaption(Ui(94));
        m_back->Invalidate();
        return;
    }
    HideAllBoxes();
    ReturnOrQuit();
}

void KVUserRegReduced::SubmitRegistration()
{
    // A failed check stops here with SubmitFailed. Otherwise the input panel closes and the state
    // moves to registering before Register sends.
    if (!ValidateInput()) {
        SubmitFailed(1);
        return;
    }
    SetInputPanel(0);
    SetState(kRegistering);
    Register(0);
}

// The registration and the login page: OK sends, back empties a box or leaves, and the
// registration button opens the registration page.
int KVUserRegReduced::OnRegisterPageMessage(uint32_t id)
{
    if (id != kSubmitId)
        return OnBoxPageMessage(id);
    SubmitRegistration();
    return 1;
}

int KVUserRegReduced::OnLoginPageMessage(uint32_t id)
{
    if (id != kSubmitId)
        return OnBoxPageMessage(id);
    SubmitLogin();
    return 1;
}

int KVUserRegReduced::OnBoxPageMessage(uint32_t id)
{
    // Any other id, such as OK here, is swallowed: the method always returns 1.
    if (id == kBackId)
        BackOnBoxes();
    else if (id == kNewAccountClick)
        ToRegistrationPage();
    return 1;
}

// While a request is out back leaves; the registration's page takes every other click too.
int KVUserRegReduced::OnRegistrationSentMessage(uint32_t id)
{
    // The handler's result is dropped, so the registration's sent page reports every click as
    // handled.
    OnSentMessage(id);
    return 1;
}

int KVUserRegReduced::OnSentMessage(uint32_t id)
{
    if (id != kBackId)
        return 0;
    // Back while a request is out hides the boxes and leaves the screen.
    HideAllBoxes();
    Leave();
    return 1;
}

int KVUserRegReduced::OnAccountShownMessage(uint32_t id)
{
    if (id != kSubmitId)
        return 0;
    ShowMain();
    return 1;
}

int KVUserRegReduced::OnRegisterErrorMessage(uint32_t id)
{
    return id == kSubmitId ? CloseErrorPage() : 0;
}

int KVUserRegReduced::OnUserNameMessage(uint32_t id)
{
    // A warning appears only when the typed name differs from m_userName, which OnNameFocus fills
    // at six characters or more. Example: a kept name of "abcdef" with "abc" typed shows it. The
    // same name typed again does nothing.
    if (id == kSubmitId) {
        char16_t typed[kNameUnits + 1];
        ReadBoxText(0, typed, kNameUnits);
        if (!WStrEqual(typed, m_userName))
            ShowNameWarning();
        return 1;
    }
    if (id == kBackId) {
        HideAllBoxes();
        ShowMain();
        return 1;
    }
    return 0;
}

int KVUserRegReduced::OnLoginErrorMessage(uint32_t id)
{
    if (id != kSubmitId)
        return 0;
    // This is the same path that the error box's own OK takes in OnLoginErrorNotice.
    EndErrorBox();
    BackToLoginPage();
    return 1;
}

int KVUserRegReduced::HandleSysMsg(uint32_t code, uint32_t wParam, uint32_t lParam, uint32_t tick)
{
    // The follow-up step of the worker and the busy indicator's timer count in every state.
    const bool always = code == notify::kReadingPage || code == kMsgUiTimerExpired;
    // Other codes are dropped while the state has no row.
    if (!always && !CurrentRow())
        return 0;
    return KVUserReg::HandleSysMsg(code, wParam, lParam, tick);
}

int KVUserRegReduced::OnSentNotice(uint32_t code, uint32_t wParam, uint32_t lParam)
{
    // Any code other than the account notice goes to the registering handler. The account notice
    // ends the busy wait and opens the updated page.
    if (code != notify::kAccountReady)
        return OnRegisteringNotice(code, wParam, lParam);
    StopBusyAnimation();
    SetState(kUpdated);
    return 1;
}

int KVUserRegReduced::OnAccountShownNotice(uint32_t code, uint32_t wParam, uint32_t lParam)
{
    const bool updated = code == notify::kAccountUpdated;
    // Only the update answer, or a failure of the kAccountUpdate request, is taken; other codes
    // return 0.
    if (!updated && !RequestFailed(code, wParam, lParam, request::kAccountUpdate))
        return 0;
    StopBusyAnimation();
    if (updated) {
        m_updateDone = 1;
        ReloadAccount();
    }
    PlaceLine(1, L::kUpdateLine.x, L::kUpdateLine.y, L::kUpdateLine.w, L::kUpdateLine.h);
    SetLineUi(1, updated ? 103 : 104);
    m_repaint = 1;
    // The whole board is invalidated, since the reload can change every painted account line.
    InvalidateRect(0, 0, GetRect().w, GetRect().h);
    return 1;
}

// The warning about a short name goes away with its OK; the name is typed again.
int KVUserRegReduced::OnUserNameNotice(uint32_t code, uint32_t, uint32_t)
{
    if (code != kNotifyMessageAnswered)
        return 0;
    EndErrorBox();
    FocusBox(0);
    return 1;
}

int KVUserRegReduced::OnLoginErrorNotice(uint32_t code, uint32_t wParam, uint32_t)
{
    // Only the OK answer returns to the login page; any other answer stays unhandled.
    if (code != kNotifyMessageAnswered || wParam != kNotifyMessageOk)
        return 0;
    EndErrorBox();
    BackToLoginPage();
    return 1;
}

// ---- keys and pen ----

void KVUserRegReduced::MoveFocus(int up)
{
    // The stops: the boxes, then the registration button where the page has it.
    const int hasButton = (m_keys & kKeyRegister) && m_register->GetParent() == this && m_register->IsEnabled();
    const int stops = m_editCount + hasButton;
    if (stops == 0)
        return;
    // Stops 0 to m_editCount - 1 are the boxes, and m_editCount is the button. A negative focus
    // counts as box 0. Example with two boxes and the button: stops is 3. Down from box 1 gives (1
    // + 1) % 3 = 2, the button. Up from box 0 gives (0 + 2) % 3 = 2, the button too.
    const int current = m_registerFocused ? m_editCount : std::max<int>(m_focusBox, 0);
    const int next = (current + (up ? stops - 1 : 1)) % stops;
    if (m_focusBox >= 0) {
        // The box being left is read first, so its text is kept before the focus moves.
        ReadEditBox(m_focusBox);
        KVEditor::GetInstance().FocusBox(m_focusBox, 0);
    }
    m_registerFocused = hasButton && next == m_editCount;
    m_register->SetFocus(m_registerFocused);
    m_register->Invalidate();
    if (m_registerFocused)
        m_focusBox = kFocusNone;
    else
        FocusBox(next);
    // Runs the row's focus hook, as a focus notice would.
    HandleUserMsg(kFocusNotice, 0, 0, 0);
}

int KVUserRegReduced::HandleEvent(uint32_t code, int32_t p1, int32_t p2, uint32_t tick)
{
    // Without a state row the board takes no event at all, not even for an open box.
    if (!CurrentRow())
        return 0;
    // An open box takes every event, taps in its own coordinates.
    if (GetModalIndex() >= 0)
        return UIBoard::HandleEvent(code, p1, p2, tick);
    if (code == kEventKeyUp) {
        // Up and Down cycle the focus. Enter presses the focused registration button, or else OK.
        // Left and the left soft key mean OK, and Right and the right soft key mean back. Each
        // acts only where m_keys allows, and the key is consumed either way.
        switch (uint32_t(p1)) {
        case kKeyUp:
        case kKeyDown: MoveFocus(uint32_t(p1) == kKeyUp); return 1;
        case kKeyEnter:
            if (m_registerFocused)
                Allow(kNewAccountClick);
            else if (m_keys & kKeySubmit)
                Allow(kSubmitId);
            return 1;
        case kKeyLeft:
        case kKeySoftLeft:
            if (m_keys & kKeySubmit)
                Allow(kSubmitId);
            return 1;
        case kKeyRight:
        case kKeySoftRight:
            if (m_keys & kKeyBack)
                Allow(kBackId);
            return 1;
        default: break;
        }
    }
    if (code == kEventPenUp) {
        // A button counts only while it is on this board and enabled, with the tap inside its
        // rectangle.
        const auto on = [&](UIButton* button) {
            return button->GetParent() == this && button->IsEnabled() && Inside(button->GetRect(), p1, p2);
        };
        if ((m_keys & kKeySubmit) && on(m_submit))
            Allow(kSubmitId);
        else if ((m_keys & kKeyBack) && on(m_back))
            Allow(kBackId);
        else if ((m_keys & kKeyRegister) && on(m_register.get()))
            Allow(kNewAccountClick);
        else
            return UIBoard::HandleEvent(code, p1, p2, tick);
        return 1;
    }
    // Pen down and move are consumed, so only the pen's release acts.
    if (code == kEventPenDown || code == kEventPenMove)
        return 1;
    return UIBoard::HandleEvent(code, p1, p2, tick);
}

// ---- painting ----

// A whole redraw paints the layout's page rectangle.
void KVUserRegReduced::Show(const Painter& painter)
{
    Rect page;
    // The page rectangle comes from the layout table's kPageRect entry.
    AppController::Instance().GetLayoutTable().GetRect(&page, kPageRect);
    ShowRect(painter.WithClip(page));
}

PageLook KVUserRegReduced::Look() const
{
    PageLook look;
    look.page = {0, 0, L::kPictureW, L::kPictureH};
    look.backdrop = LayoutColourRef(kPageColour);
    look.decoration = {Skin(kFrameImage), L::kFrameArea};
    look.bar = PageBar::kBuildBar;
    return look;
}

// The page's texts stand over the bar here, not under it.
void KVUserRegReduced::PaintOverBar(const Painter& painter)
{
    KVUserReg::PaintContent(painter);
}

// The account's lines; on the user name page the name is typed in its box, with the note of
// its least length beside it.
void KVUserRegReduced::PaintAccount(const Painter& painter, int title, int32_t titleX,
                                    bool nameBox)
{
    if (title) {
        // The title is drawn twice one pixel apart, which thickens it.
        Text(painter, titleX, 8, Ui(title), kTitle);
        Text(painter, titleX + 1, 8, Ui(title), kTitle);
    }
    Text(painter, 18, 36, Ui(49), kLabel);
    Text(painter, 52, 36, m_idText, kLabel);
    Text(painter, 6, 56, Ui(48), kLabel);
    // On the name page the name box spans x 56 to 138, so the least-length note goes at x 140 in
    // place of the kept name.
    if (nameBox)
        Text(painter, 140, 56, Ui(74), kLabel);
    else
        Text(painter, 54, 52, m_userName, kLabel);
    Text(painter, 18, 76, Ui(50), kLabel);
    Text(painter, 54, 72, m_password, kLabel);
    Text(painter, 6, 96, Ui(65), kLabel);
    Text(painter, 54, 92, m_mobile, kLabel);
}

void KVUserRegReduced::PaintRegisterPage(const Painter& painter)
{
    Text(painter, 16, 36, Ui(50), kLabel);
    Text(painter, 16, 74, Ui(64), kLabel);
    Text(painter, 4, 110, Ui(65), kLabel);
    // Each frame is drawn at its layout row, and ShowBox put the box one pixel inside it.
    for (int32_t fy : L::kRegisterFrameY)
        painter.DrawRect(Rect{L::kFrameX, fy, L::kFrameW, L::kFrameH}, kBoxFrameColour);
    // Marks stand beside the two password boxes only.
    Text(painter, 142, 36, Ui(66), kMark);
    Text(painter, 142, 74, Ui(66), kMark);
}

void KVUserRegReduced::PaintRegisteredPage(const Painter& painter)
{
    PaintAccount(painter, 70, 34);
}

void KVUserRegReduced::PaintUserNamePage(const Painter& painter)
{
    // The title is drawn once here; PaintAccount gets title 0, so it adds no doubled title.
    Text(painter, 50, 8, Ui(113), kTitle);
    PaintAccount(painter, 0, 0, true);
}

void KVUserRegReduced::PaintUpdatedPage(const Painter& painter)
{
    Text(painter, 34, 8, Ui(103), kTitle);
    PaintAccount(painter, 0, 0);
}

void KVUserRegReduced::PaintLoginPage(const Painter& painter)
{
    Text(painter, 16, 48, Ui(49), kLabel);
    Text(painter, 16, 86, Ui(50), kLabel);
    // The two login frames, drawn where BuildLoginPage placed their boxes one pixel inside.
    for (int32_t fy : L::kLoginFrameY)
        painter.DrawRect(Rect{L::kFrameX, fy, L::kFrameW, L::kFrameH}, kBoxFrameColour);
}

void KVUserRegReduced::PaintAccountTitle(const Painter& painter)
{
    Text(painter, 44, 8, Ui(137), kTitle);
}
