// The account screen's answers: its controls' notifications, the worker's notifications,
// keys and pen, and the requests it posts.
#include "KVUserReg.h"

#include "AppController.h"
#include "HomeCommon.h"
#include "LastError.h"
#include "MainWindow.h"
#include "DataFolders.h"
#include "EventCodes.h"
#include "EventRouter.h"
#include "InputMethodChoice.h"
#include "KVEditor.h"
#include "ServiceHooks.h"
#include "SharedByte.h"
#include "StringHelpers.h"
#include "UIButton.h"
#include "UICheckBoxHL.h"
#include "UIFlash.h"
#include "UINotifyCodes.h"
#include "WorkerRequests.h"
#include "platform/PlatformClock.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr uint32_t kRegisterThenLogin = 2;
constexpr uint32_t kLoginOnly = 1;
constexpr uint32_t kFocusNotice = 3;

}  // namespace

void KVUserReg::SetInputPanel(int up)
{
    PostUiMessage(kMsgInputPanel, up ? 1 : 0, 0);
}

void KVUserReg::ShowMain()
{
    HideEditBoxes();
    AppController::Instance().ShowMainScreen(nullptr, 0, 0, 1);
    // A refused login left the program offline: the main screens say so as they say it for a
    // login of their own, or the person would find the reader offline without a word.
    if (m_refusedLogin && LoadShared(AppController::Instance().GetSettings().onlineState) == Settings::kOnlineOffline)
        PostUiMessage(notify::kError, m_refusedLogin, request::kLogin);
    m_refusedLogin = 0;
}

// Without main screens behind it, leaving the screen ends the program.
void KVUserReg::Leave()
{
    if (m_mode != 0)
        ShowMain();
    else
        PostUiMessage(kMsgPurgeAndQuit, 0, 0);
}

// Where the screen may not go back to the main screens, leaving it ends the program.
void KVUserReg::ReturnOrQuit()
{
    if (m_mayReturn)
        ShowMain();
    else
        PostUiMessage(kMsgPurgeAndQuit, 0, 0);
}

void KVUserReg::LeaveOrQuit()
{
    HideEditBoxes();
    if (m_mode == 0)
        PostUiMessage(kMsgPurgeAndQuit, 0, 0);
    else if (m_mode == 1)
        ShowMain();
}

void KVUserReg::FocusBox(int index)
{
    KVEditor& editor = KVEditor::GetInstance();
    if (index < 0 || index >= m_editCount)
        return;
    if (m_check)
        m_check->SetFocus(0);
    // The box is the focused one before the editor says so: the editor's notice then reads
    // no box, for the screen itself moved the focus (and may have just emptied the boxes).
    // The page hears of the move all the same (the back key's caption follows the box).
    m_focusBox = int8_t(index);
    editor.FocusBox(index, 1);
    HandleUserMsg(kFocusNotice, 0, 0, 0);
}

int KVUserReg::FocusedBoxHasText()
{
    if (m_focusBox < 0 || m_focusBox >= m_editCount)
        return 0;
    const char16_t* text = KVEditor::GetInstance().GetText(m_focusBox);
    return text && text[0];
}

// The back key's caption names what the key does now: empty the focused box while it holds
// text, go back when it is empty. Called after every change of the focus or of a box's text.
void KVUserReg::OnBoxChanged()
{
    const char16_t* caption = UiText(FocusedBoxHasText() ? 127 : 94);
    const char16_t* shown = m_back->GetCaption();
    if (shown && caption && WStrEqual(shown, caption))
        return;
    m_back->SetCaption(caption);
    m_back->Invalidate();
}

void KVUserReg::SubmitFailed(int emptyNumber)
{
    m_password[0] = m_confirm[0] = 0;
    if (emptyNumber)
        m_mobile[0] = 0;
    for (int i = 0; i < m_editCount; ++i)
        KVEditor::GetInstance().SetText(i, u"");
    FocusBox(0);
    InvalidateRect(0, 0, GetRect().w, GetRect().h);
    m_menuOpen = 0;
    SetInputPanel(1);
}

// The login request goes through the service client's start hook, which brings the worker
// up first: at first start nothing else has made it yet, and without it the request
// would be dropped.
void KVUserReg::Register(int quick)
{
    EventRouter::Instance().SetHandler(this);
    ServiceHooks::Worker().RequestLogin(kRegisterThenLogin, quick ? 0 : m_userId, m_wirePassword,
                               reinterpret_cast<const uint8_t*>(m_wireMobile));
}

void KVUserReg::QuickRegister()
{
    const plat::LocalTime now = plat::Clock::Now();
    srand(unsigned((now.year + now.month + now.day) * (now.second + now.minute + now.hour)));
    int r = rand() % 32768;
    if (r < 100)
        r += 123;
    char16_t text[kPasswordUnits + 1] = {};
    UIntToWStr(uint32_t(r), text, 10);
    WideToAnsi(text, m_wirePassword, sizeof m_wirePassword);
    m_password[0] = 0;
    std::fill(std::begin(m_wireMobile), std::end(m_wireMobile), '\0');
    Register(1);
}

void KVUserReg::SubmitAccountUpdate()
{
    SetInputPanel(0);
    HideEditBoxes();
    m_error = 0;
    const int fromPassword = CurrentRow()->sendsPassword;
    SetState(CurrentRow()->next);
    EventRouter::Instance().SetHandler(this);
    if (fromPassword)
        ServiceHooks::Worker().RequestAccountUpdate(nullptr, m_wirePassword, nullptr);
    else
        ServiceHooks::Worker().RequestAccountUpdate(m_wireMobile, nullptr, nullptr);
}

void KVUserReg::LoginOffline()
{
    StoreShared(AppController::Instance().GetSettings().onlineState, uint8_t(Settings::kOnlineOffline));
    DataFolders& folders = DataFolders::Instance();
    folders.SetPassword(m_wirePassword);
    folders.SetUserId(m_userId);
    folders.SetUserName(u"");
    folders.SetAccountStatus(AccountStatus{});
    m_refusedLogin = 0;  // offline by choice: nothing to say
    ShowMain();
}

void KVUserReg::SubmitLogin()
{
    if (!ValidateInput()) {
        InvalidateRect(0, 0, GetRect().w, GetRect().h);
        m_menuOpen = 0;
        SetInputPanel(1);
        return;
    }
    SetInputPanel(0);
    if (m_offline) {
        LoginOffline();
        return;
    }
    HideEditBoxes();
    m_refusedLogin = 0;
    SetState(kLoggingIn);
    StoreShared(AppController::Instance().GetSettings().onlineState, uint8_t(Settings::kOnlineStart));
    const uint32_t id = m_userId ? m_userId : DataFolders::Instance().GetUserId();
    EventRouter::Instance().SetHandler(this);
    ServiceHooks::Worker().RequestLogin(kLoginOnly, id, m_wirePassword, nullptr);
}

void KVUserReg::ToLoginPage()
{
    m_password[0] = m_confirm[0] = m_mobile[0] = 0;
    HideEditBoxes();
    m_newAccount = 0;
    SetState(kLogin);
}

void KVUserReg::ToRegistrationPage()
{
    m_password[0] = m_idText[0] = m_wirePassword[0] = 0;
    m_userId = 0;
    HideEditBoxes();
    m_newAccount = 1;
    SetState(kRegister);
}

void KVUserReg::ReloadAccount()
{
    DataFolders& folders = DataFolders::Instance();
    m_userId = folders.GetUserId();
    m_idText[0] = 0;
    if (m_userId)
        UIntToWStr(m_userId, m_idText, 10);
    m_userName[0] = 0;
    if (const char16_t* name = folders.GetUserName())
        WStrCopyBounded(m_userName, name, kNameUnits + 1) || (m_userName[0] = 0);
    m_password[0] = 0;
    if (const char* password = folders.GetPassword(); password && strlen(password) <= kPasswordUnits)
        AnsiToWide(password, m_password);
}

int KVUserReg::HandleUserMsg(uint32_t code, uint32_t id, uint32_t a, uint32_t b)
{
    (void)b;
    const StateRow* row = CurrentRow();
    const bool entryPage = row && row->focus;
    if (code == kNotifyMenuChosen && id == kBoardId && entryPage) {
        SelectInputMethod(int(a));
        OpenMenu(0);
        InvalidateRect(0, 0, GetRect().w, GetRect().h);
        SetInputPanel(1);
        return 1;
    }
    if (code == kFocusNotice && entryPage) {
        (this->*row->focus)();
        return 1;
    }
    if (OfflineRowShown() && (code == kNotifyCheckChecked || code == kNotifyCheckUnchecked)) {
        m_offline = code == kNotifyCheckChecked;
        if (!m_offline)
            StoreShared(AppController::Instance().GetSettings().onlineState, uint8_t(Settings::kOnlineStart));
        return 1;
    }
    if (code != kNotifyButtonClicked)
        return 0;
    return HandleStateMessage(id);
}

int KVUserReg::HandleStateMessage(uint32_t id)
{
    const StateRow* row = CurrentRow();
    return row && row->message ? (this->*row->message)(id) : 0;
}

int KVUserReg::EmptyFocusedBox()
{
    if (!FocusedBoxHasText())
        return 0;
    EmptyBox(m_focusBox);
    OnBoxChanged();
    return 1;
}

int KVUserReg::OnEntryMessage(uint32_t id)
{
    if (id == kSubmitId) {
        if (!ValidateInput()) {
            SubmitFailed(1);
            return 1;
        }
        SetInputPanel(0);
        HideEditBoxes();
        m_error = 0;
        SetState(kRegistering);
        Register(0);
    } else if (id == kBackId) {
        if (!EmptyFocusedBox()) {
            HideEditBoxes();
            Leave();
        }
    } else if (id == kNewAccountClick) {
        ToLoginPage();
    }
    return 1;
}

// Only a registration at first start has no main screens to go back to.
int KVUserReg::OnRegisteringMessage(uint32_t id)
{
    if (id == kBackId)
        Leave();
    return 1;
}

int KVUserReg::OnWaitingMessage(uint32_t id)
{
    if (id == kBackId)
        ShowMain();
    return 1;
}

// The pages that show the account, new or updated: OK goes on to the main screens.
int KVUserReg::OnResultMessage(uint32_t id)
{
    if (id == kSubmitId)
        ShowMain();
    return 1;
}

int KVUserReg::OnQuickResultMessage(uint32_t id)
{
    if (id == kBackId)
        SetState(kChangePassword);
    return OnResultMessage(id);
}

int KVUserReg::OnErrorMessage(uint32_t id)
{
    if (id == kSubmitId) {
        EndErrorBox();
        SetState(CurrentRow()->next);
    } else if (id == kBackId) {
        ReturnOrQuit();
    }
    return 1;
}

int KVUserReg::OnChangeMessage(uint32_t id)
{
    if (id == kSubmitId) {
        if (ValidateInput())
            SubmitAccountUpdate();
        else
            SubmitFailed(0);
    } else if (id == kBackId && !EmptyFocusedBox()) {
        ShowMain();
    }
    return 1;
}

int KVUserReg::OnLoginMessage(uint32_t id)
{
    if (id == kSubmitId)
        SubmitLogin();
    else if (id == kBackId && !EmptyFocusedBox())
        LeaveOrQuit();
    else if (id == kNewAccountClick)
        ToRegistrationPage();
    return 1;
}

int KVUserReg::OnLoggingInMessage(uint32_t id)
{
    if (id == kBackId) {
        m_editCount = 2;
        LeaveOrQuit();
    }
    return 1;
}

int KVUserReg::OnLoginFailedMessage(uint32_t id)
{
    if (id == kSubmitId) {
        EndErrorBox();
        const uint8_t kind = m_error;
        m_error = 0;
        if (kind == kErrorBadAddress)
            ToRegistrationPage();
        else
            RestoreLoginPage();
    } else if (id == kBackId) {
        EndErrorBox();
        LeaveOrQuit();
    }
    return 1;
}

int KVUserReg::OnQuickMessage(uint32_t id)
{
    if (id == kBackId)
        SetState(kRegister);
    return 1;
}

// Back to the login page without building it again: the typed id stays, also when the
// service refused it (only the password is asked for again); a refused id is where the focus
// goes, to be checked. The back key's caption follows the focused box.
void KVUserReg::RestoreLoginPage()
{
    const uint8_t kind = m_error;
    m_keys = kKeySubmit | kKeyBack | 4 | kKeyCheckBox | kKeyOffline;
    m_state = kLogin;
    m_submit->SetEnabled(1);
    m_back->SetEnabled(1);
    m_check->SetEnabled(1);
    PlaceOfflineList(1);
    PlaceInputButton();
    PlaceBox(0, 98, 1, kIdUnits, WStrLen(m_idText) > 4 ? m_idText : u"");
    PlaceBox(1, 98, 0, kPasswordUnits, u"");
    KVEditor::GetInstance().AddToBoard(this);
    FocusBox(kind == kErrorBadAddress ? 0 : 1);
    SetLine(2, nullptr);
    SetLineUi(3, 123);
    m_error = 0;
    OnBoxChanged();
    InvalidateRect(0, 0, GetRect().w, GetRect().h);
}

int KVUserReg::HandleSysMsg(uint32_t code, uint32_t wParam, uint32_t lParam, uint32_t)
{
    if (code == kEventEditFocus) {
        if (wParam == kEditFocusIn) {
            const int index = KVEditor::GetInstance().GetFocusIndex();
            if (index >= 0 && index < m_editCount && index != m_focusBox) {
                if (m_focusBox >= 0)
                    ReadEditBox(m_focusBox);
                m_focusBox = int8_t(index);
                HandleUserMsg(kFocusNotice, 0, 0, 0);
            }
        } else if (wParam == KVEditor::kEditChanged) {
            // What was typed or erased decides what the back key does next: its caption follows.
            if (const StateRow* row = CurrentRow(); row && row->focus == &KVUserReg::OnBoxChanged)
                OnBoxChanged();
        }
        return 1;
    }
    if (code == notify::kReadingPage) {
        ServiceHooks::Worker().CancelReadingDownload();
        return 1;
    }
    if (code == kMsgUiTimerExpired && wParam == kBusyTimerId) {
        if (m_flash)
            m_flash->Animate();
        return 1;
    }
    return HandleStateSysMsg(code, wParam, lParam);
}

int KVUserReg::HandleStateSysMsg(uint32_t code, uint32_t wParam, uint32_t lParam)
{
    const StateRow* row = CurrentRow();
    return row && row->notice ? (this->*row->notice)(code, wParam, lParam) : 0;
}

int KVUserReg::OnEntryNotice(uint32_t code, uint32_t wParam, uint32_t)
{
    if (code != kNotifyMessageAnswered || (wParam != kNotifyMessageOk && wParam != kNotifyMessageCancel))
        return 0;
    EndErrorBox();
    EmptyBox(2);
    EmptyBox(1);
    FocusBox(1);
    InvalidateRect(0, 0, GetRect().w, GetRect().h);
    return 1;
}

bool KVUserReg::RequestFailed(uint32_t code, uint32_t wParam, uint32_t lParam, uint32_t request)
{
    return code == notify::kError && notify::FailedRequest(wParam, lParam) == request;
}

// The page's request failed: its row's failure page shows the kind.
int KVUserReg::ShowFailurePage(uint8_t kind)
{
    StopBusyAnimation();
    m_error = kind;
    SetState(CurrentRow()->failed);
    return 1;
}

int KVUserReg::OnRegisteringNotice(uint32_t code, uint32_t wParam, uint32_t lParam)
{
    if (code == notify::kRegistered) {
        StopBusyAnimation();
        ReloadAccount();
        SetState(CurrentRow()->next);
        return 1;
    }
    if (RequestFailed(code, wParam, lParam, request::kLogin))
        return ShowFailurePage(uint8_t(notify::ErrorNumber(wParam)));
    return 0;
}

int KVUserReg::OnRegisteredNotice(uint32_t code, uint32_t wParam, uint32_t lParam)
{
    if (code == notify::kAccountUpdated) {
        StopBusyAnimation();
        m_updateDone = 1;
        ReloadAccount();
        PlaceLine(1, 16, 150, 214, 16);
        SetLineUi(1, 103);
        m_repaint = 1;
        InvalidateRect(0, 0, GetRect().w, GetRect().h);
        return 1;
    }
    if (RequestFailed(code, wParam, lParam, request::kAccountUpdate)) {
        StopBusyAnimation();
        PlaceLine(1, 16, 150, 214, 16);
        SetLineUi(1, 104);
        return 1;
    }
    return 0;
}

int KVUserReg::OnErrorNotice(uint32_t code, uint32_t wParam, uint32_t)
{
    if (code != kNotifyMessageAnswered || wParam != kNotifyMessageOk)
        return 0;
    return CloseErrorPage();
}

// The error box's OK leads back to the page the failed request came from.
int KVUserReg::CloseErrorPage()
{
    EndErrorBox();
    SetState(CurrentRow()->next);
    FocusBox(0);
    return 1;
}

int KVUserReg::OnLoggingInNotice(uint32_t code, uint32_t wParam, uint32_t lParam)
{
    if (code == notify::kLoggedIn) {
        m_editCount = 2;
        StopBusyAnimation();
        ShowMain();
        return 1;
    }
    if (RequestFailed(code, wParam, lParam, request::kLogin)) {
        const uint32_t error = notify::ErrorNumber(wParam);
        m_refusedLogin = IsLoginRefusal(error) ? wParam : 0;
        const uint32_t kind = error == kErrorAccountRefused ? kErrorTimeOut
                                                            : (IsWrongLogin(error) ? kErrorBadAddress : kErrorConnecting);
        return ShowFailurePage(uint8_t(kind));
    }
    return 0;
}

int KVUserReg::OnLoginFailedNotice(uint32_t code, uint32_t wParam, uint32_t)
{
    if (code != kNotifyMessageAnswered || wParam != kNotifyMessageOk)
        return 0;
    EndErrorBox();
    RestoreLoginPage();
    return 1;
}

int KVUserReg::OnChangingNotice(uint32_t code, uint32_t wParam, uint32_t lParam)
{
    if (code == notify::kAccountUpdated) {
        ReloadAccount();
        // A copy: the worker stored the text and may store another.
        PrivateSettings priv;
        DataFolders::Instance().CopyPrivateSettings(&priv);
        char number[PrivateSettings::kAccountTextSize + 1] = {};
        memcpy(number, priv.accountText, PrivateSettings::kAccountTextSize);
        if (strlen(number) <= kMobileUnits)
            AnsiToWide(number, m_mobile);
        StopBusyAnimation();
        SetState(kUpdated);
        return 1;
    }
    if (RequestFailed(code, wParam, lParam, request::kAccountUpdate))
        return ShowFailurePage(uint8_t(notify::ErrorNumber(wParam)));
    return 0;
}
