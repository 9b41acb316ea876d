// The account screen: registration, login, quick registration at first start, and the
// change of password or mobile number. It hands credentials to the service client and
// waits for the worker's answers; it never talks to the network itself.
#pragma once

#include "FullScreenPage.h"
#include "SysMSGInterface.h"
#include "UIBoard.h"
#include "UIUserMsgHandle.h"

#include <cstddef>
#include <cstdint>

class UIButton;
class UICheckBox;
class UICheckBoxHL;
class UIFlash;
class UIMenu;
class UIMessage;
class UIStatic;
class UIStatus;
struct ImageCell;

class KVUserReg : public UIBoard, public FullScreenPage, public UIUserMsgHandle, public SysMSGInterface {
public:
    static constexpr uint32_t kBoardId = 3088;
    static constexpr uint32_t kSubmitId = 2005;
    static constexpr uint32_t kBackId = 2006;
    static constexpr uint32_t kNewAccountClick = 2012;
    static constexpr uint32_t kInputMenuId = 2013;
    static constexpr uint32_t kInputButtonId = 2014;
    static constexpr uint32_t kCheckBoxId = 2015;
    static constexpr uint32_t kOfflineListId = 5506;
    static constexpr int kLines = 5;
    static constexpr uint32_t kPasswordUnits = 16;
    static constexpr uint32_t kMobileUnits = 11;
    static constexpr uint32_t kIdUnits = 10;
    static constexpr uint32_t kNameUnits = 16;
    // The service client copies a 16-byte second credential, so the number's wire
    // buffer is that long, zero-padded.
    static constexpr uint32_t kMobileWireSize = 16;

    enum State : uint16_t {
        kRegister = 1,
        kRegistering = 2,
        kRegistered = 3,
        kRegisterFailed = 4,
        kChangePassword = 5,
        kUpdated = 6,
        kLogin = 7,
        kLoggingIn = 8,
        kLoginFailed = 10,
        kQuickRegister = 11,
        kQuickRegistered = 12,
        kChangingPassword = 13,
        kPasswordFailed = 14,
        kMobileNumber = 15,
        kChangingMobile = 16,
        kMobileFailed = 17,
        kConstructing = 19,
    };
    // Enabled-keys mask bits.
    enum Keys : uint16_t { kKeySubmit = 1, kKeyBack = 2, kKeyCheckBox = 8, kKeyOffline = 16 };
    // Input error bits; after a failed login the byte holds the failure kind instead.
    enum Errors : uint8_t { kTooShort = 2, kNoMatch = 4, kBadNumber = 8, kMatch = 16, kNumberTaken = 32 };

    KVUserReg(int mode, int flag);
    ~KVUserReg() override;

    virtual void SetState(uint16_t state);
    int HandleEvent(uint32_t code, int32_t p1, int32_t p2, uint32_t tick) override;
    int HandleUserMsg(uint32_t code, uint32_t id, uint32_t a, uint32_t b) override;
    int HandleSysMsg(uint32_t code, uint32_t wParam, uint32_t lParam, uint32_t tick) override;
    PageLook Look() const override;
    void Show(const Painter& painter) override;
    void PaintContent(const Painter& painter) override;

    int ValidateInput();
    virtual void ReadEditBox(int index);
    int CheckPasswordsMatch();
    void ShowFieldErrors();
    void QuickRegister();
    void StartBusyAnimation(const char16_t* text);
    void StopBusyAnimation();
    void HideEditBoxes();
    void DeleteControls();

    uint16_t GetScreenState() const { return m_state; }
    uint16_t GetKeyMask() const { return m_keys; }
    uint16_t GetMode() const { return m_mode; }
    uint8_t GetErrorByte() const { return m_error; }
    int GetEditCount() const { return m_editCount; }
    int GetFocusedBox() const { return m_focusBox; }
    uint32_t GetUserId() const { return m_userId; }
    const char16_t* GetIdText() const { return m_idText; }
    const char16_t* GetUserName() const { return m_userName; }
    const char16_t* GetPassword() const { return m_password; }
    const char* GetWirePassword() const { return m_wirePassword; }
    const char* GetWireMobile() const { return m_wireMobile; }
    const char16_t* GetMobile() const { return m_mobile; }
    uint32_t GetOfflineFlag() const { return m_offline; }
    uint32_t GetNewAccountFlag() const { return m_newAccount; }
    int IsBusy() const { return m_busyRunning; }
    // The text of status line 0-4; NULL when cleared.
    const char16_t* GetLineText(int line) const { return line >= 0 && line < kLines ? m_lineText[line] : nullptr; }
    // The text of status line 0-4 as the page shows it: NULL when cleared or not on the page.
    const char16_t* GetShownLineText(int line) const;
    // UI text index of the error box while it is up, else 0.
    int GetMessageText() const { return m_messageText; }
    UIButton* GetSubmitButton() const { return m_submit; }
    UIButton* GetBackButton() const { return m_back; }
    UICheckBoxHL* GetCheckBox() const { return m_check; }
    UICheckBox* GetOfflineList() const { return m_offlineList; }
    UIMessage* GetMessageBox() const { return m_message; }
    UIButton* GetInputButton() const { return m_inputButton; }
    UIMenu* GetInputMenu() const { return m_menu; }
    int IsMenuOpen() const { return m_menuOpen != 0; }
    UIFlash* GetBusyIndicator() const { return m_flash; }

protected:
    // A build whose devices have no pen and no input panel makes the screen without the
    // input-method button and its menu.
    KVUserReg(int mode, int flag, int inputMethods);
    // A build that makes its own pages: the controls are made, but the screen is not shown
    // and no page is built until the build's constructor calls Start with the first page.
    KVUserReg(int mode, int flag, int inputMethods, int start);
    void Start(uint16_t first);
    int HandleKey(int32_t key);
    // 1 when the tap fell on the new-account check box, which then took it.
    int TapCheckBox(int32_t x, int32_t y, uint32_t tick);
    void UnfocusCheckBox();
    // 1 on a page whose offline row takes its notices and Enter.
    int OfflineRowShown() const;

    enum Focus : int8_t { kFocusNone = -1, kFocusCheck = -2, kFocusOffline = -3 };

    // What the screen does in one state: the page it builds, the boxes the page keeps while
    // a request or its error box is up, the fields behind them and the labels beside them,
    // the check of what was typed, and its answers to the buttons (submit, back and the
    // page's own), to the moves of the focus and to the worker's notices and the error box.
    // The shared rows are in KVUserRegStates.cpp; a build with pages of its own hands its
    // rows to UseStateRows before the first page.
    struct StateRow {
        uint16_t state;
        void (KVUserReg::*build)() = nullptr;  // after the background, the buttons and the remarks
        int8_t boxes = 0;
        int32_t boxWidth = 0;
        int remarkLine = 2;  // the status line under the first box; the next boxes' follow it
        // Behind each box of a page one types on, and what leaving a box keeps of it.
        char16_t* (KVUserReg::*field)(int index, uint32_t* units) = nullptr;
        void (KVUserReg::*read)(int index) = nullptr;
        // A page one types on: the input-method menu answers, and a move of the focus gets this.
        void (KVUserReg::*focus)() = nullptr;
        bool offlineRow = false;     // the offline row takes its notices and Enter
        bool sendsPassword = false;  // the change request carries the password, else the number
        void (KVUserReg::*labels)(const Painter& painter) = nullptr;  // the page's texts
        int (KVUserReg::*validate)() = nullptr;            // null: nothing to submit
        int (KVUserReg::*message)(uint32_t id) = nullptr;  // answers 1 when the click was taken
        int (KVUserReg::*notice)(uint32_t code, uint32_t wParam, uint32_t lParam) = nullptr;  // null: none
        uint16_t next = 0;    // where the page's request leads, or the page its error box goes back to (0 none)
        uint16_t failed = 0;  // where the request's failure leads (0 none)
    };
    static const StateRow kStateRows[];
    static const size_t kStateRowCount;
    void UseStateRows(const StateRow* rows, size_t count);
    const StateRow* FindStateRow(uint16_t state) const;
    const StateRow* CurrentRow() const { return FindStateRow(m_state); }
    // The longest mobile number a build's box takes.
    static constexpr uint32_t kMobileStoreUnits = 12;

    void CreateControls(int inputMethods);
    void CreateButtons();
    void CreateLines();
    void PlaceBox(int index, int32_t width, int numeric, uint32_t maxLength, const char16_t* text);
    void PlaceBoxAt(int index, const Rect& rect, int numeric, uint32_t maxLength, const char16_t* text);
    virtual void BuildPage();
    void BuildEntryPage();
    void BuildRegisteringPage();
    void BuildWaitingPage();
    void BuildResultPage();
    void BuildQuickResultPage();
    void ShowAccountResult(uint16_t keys, int backText);
    void BuildErrorPage();
    void BuildPasswordPage();
    void BuildNumberPage();
    void StartChangePage();
    void EndChangePage();
    void BuildLoginPage();
    void BuildUpdatedPage();
    void BuildLoggingInPage();
    void BuildLoginFailedPage();
    void BuildQuickPage();
    void PaintRegisterLabels(const Painter& painter);
    void PaintAccountLabels(const Painter& painter);
    void PaintUpdatedLabels(const Painter& painter);
    void PaintAccountValues(const Painter& painter, int title);
    void PaintPasswordLabels(const Painter& painter);
    void PaintMobileLabels(const Painter& painter);
    void PaintLoginLabels(const Painter& painter);
    void PaintQuickLabels(const Painter& painter);
    void SetCaptions(int submitText, int backText);
    // The change pages stand the button raise pixels higher.
    void PlaceInputButton(int32_t raise = 0);
    void PlaceOfflineList(int enabled);
    void OpenMenu(int open);
    int PageBoxes(int32_t* width) const;
    void PaintBoxFrames(const Painter& painter);
    void SetLine(int line, const char16_t* text);
    void SetLineUi(int line, int uiText) { SetLine(line, UiText(uiText)); }
    void PlaceLine(int line, int32_t x, int32_t y, int32_t w, int32_t h);
    static const char16_t* UiText(int index);

    // Field of edit box index on the current page, and its size in units.
    char16_t* BoxField(int index, uint32_t* units);
    // The fields of the pages: the two passwords and the number, the id and the password,
    // the number alone.
    char16_t* PasswordBoxField(int index, uint32_t* units);
    char16_t* LoginBoxField(int index, uint32_t* units);
    char16_t* NumberBoxField(int index, uint32_t* units);
    // The box's text into its field; its length, or -1 when the page has no such field or
    // does not show the box.
    int ReadBoxField(int index);
    // What each page keeps of a box it leaves.
    void ReadPasswordBox(int index);
    void ReadNumberBox(int index);
    void ReadRegisterBox(int index);
    void ReadLoginBox(int index);
    int ReadBoxText(int index, char16_t* out, uint32_t units);
    void EmptyBox(int index);
    int FocusedBoxHasText();
    void FocusBox(int index);
    void FocusTarget(int target);
    void OnBoxChanged();
    int ValidatePasswords();
    // The remarks under the two password boxes, each from its own field (KVUserRegInput.cpp).
    int PasswordRemark(int index, int judged);
    void SetPasswordRemarks(int judged);
    // The pair's error bits after box judgedIndex was left, or after a submit (-1).
    void MarkPasswordPair(int judgedIndex);
    int ValidateMobile(int required);
    int ValidateLogin();
    int ValidateRegistration();
    int ValidateNumber();
    void AcceptMobile();
    void WireMobile();
    void KeepLoginId();

    void Leave();
    void LeaveOrQuit();
    void ReturnOrQuit();
    void ShowMain();
    void SubmitFailed(int emptyNumber);
    void Register(int quick);
    void SubmitAccountUpdate();
    void SubmitLogin();
    void LoginOffline();
    void ReloadAccount();
    void ShowErrorBox(int uiText);
    void EndErrorBox();
    void RestoreLoginPage();
    void ToRegistrationPage();
    void ToLoginPage();
    void Click(uint32_t id) { HandleUserMsg(0x2003, id, 0, 0); }
    void SetInputPanel(int up);

    int HandleStateMessage(uint32_t id);
    int HandleStateSysMsg(uint32_t code, uint32_t wParam, uint32_t lParam);
    // The answers of the rows (KVUserRegEvents.cpp).
    int OnEntryMessage(uint32_t id);
    int OnRegisteringMessage(uint32_t id);
    int OnWaitingMessage(uint32_t id);
    int OnResultMessage(uint32_t id);
    int OnQuickResultMessage(uint32_t id);
    int OnErrorMessage(uint32_t id);
    int OnChangeMessage(uint32_t id);
    int OnLoginMessage(uint32_t id);
    int OnLoggingInMessage(uint32_t id);
    int OnLoginFailedMessage(uint32_t id);
    int OnQuickMessage(uint32_t id);
    int OnEntryNotice(uint32_t code, uint32_t wParam, uint32_t lParam);
    int OnRegisteringNotice(uint32_t code, uint32_t wParam, uint32_t lParam);
    int OnRegisteredNotice(uint32_t code, uint32_t wParam, uint32_t lParam);
    int OnErrorNotice(uint32_t code, uint32_t wParam, uint32_t lParam);
    int CloseErrorPage();
    int OnLoggingInNotice(uint32_t code, uint32_t wParam, uint32_t lParam);
    int OnLoginFailedNotice(uint32_t code, uint32_t wParam, uint32_t lParam);
    int OnChangingNotice(uint32_t code, uint32_t wParam, uint32_t lParam);
    // The worker's notice that the request of that code failed.
    static bool RequestFailed(uint32_t code, uint32_t wParam, uint32_t lParam, uint32_t request);
    int ShowFailurePage(uint8_t kind);
    // Back on a page with boxes first empties the focused box; answers 0 when it was empty.
    int EmptyFocusedBox();
    int HandlePen(int32_t x, int32_t y, uint32_t tick);
    void MoveFocus(int up);
    int ToggleCheckBox(uint32_t code, int32_t p1, int32_t p2, uint32_t tick);
    void PaintLabels(const Painter& painter);
    void PaintLabel(const Painter& painter, int32_t x, int32_t y, int uiText, const char16_t* value, int title);

    const ImageCell* m_frameImage = nullptr;
    uint32_t m_menuOpen = 0;
    UIMenu* m_menu = nullptr;
    UIButton* m_inputButton = nullptr;
    UIMessage* m_message = nullptr;
    UICheckBox* m_offlineList = nullptr;
    UIStatic* m_background = nullptr;
    UIButton* m_submit = nullptr;
    UIButton* m_back = nullptr;
    UIStatus* m_lines[kLines] = {};
    const char16_t* m_lineText[kLines] = {};
    UIFlash* m_flash = nullptr;
    int m_busyRunning = 0;
    UICheckBoxHL* m_check = nullptr;
    int m_messageText = 0;
    int8_t m_focusBox = kFocusNone;
    uint8_t m_editCount = 0;
    char16_t m_password[kPasswordUnits + 1] = {};
    char16_t m_confirm[kPasswordUnits + 1] = {};
    char16_t m_mobile[kMobileStoreUnits + 1] = {};
    // Where a build shows its error box and busy indicator, and how long its number box is.
    int32_t m_messageX = 1, m_messageY = 195;
    int32_t m_busyX = 64, m_busyY = 298;
    uint32_t m_mobileUnits = kMobileUnits;
    uint32_t m_userId = 0;
    char16_t m_idText[kIdUnits + 1] = {};
    char16_t m_userName[kNameUnits + 1] = {};
    char m_wirePassword[kPasswordUnits + 1] = {};
    char m_wireMobile[kMobileWireSize] = {};
    uint16_t m_state = kConstructing;
    const StateRow* m_rows = kStateRows;
    size_t m_rowCount = kStateRowCount;
    uint16_t m_keys = 0;
    uint16_t m_mode = 0;
    uint8_t m_error = 0;
    uint32_t m_newAccount = 0;
    uint32_t m_updateDone = 0;
    uint32_t m_mayReturn = 1;
    uint32_t m_repaint = 0;
    uint32_t m_offline = 0;
    // The worker's notice of a login the service refused (0 none): the refusal made the
    // program offline, and the main screens hear it when the screen leaves to them.
    uint32_t m_refusedLogin = 0;
};
