// The account screen of the reduced reader: registration and login on the 176 x 220
// screen, driven by the soft keys, with no input-method menu, no check boxes and no quick
// registration. A button opens the registration page from the login page; the first page
// follows the device's login record. The checks, requests and most answers are the shared
// screen's.
#pragma once

#include "KVUserReg.h"

#include <memory>

class UIBoard;
class UIButton;

class KVUserRegReduced : public KVUserReg {
public:
    // Pages of this build beyond the shared ones: the user name page and the account page.
    static constexpr uint16_t kUserName = 5;
    static constexpr uint16_t kAccountPage = 9;
    static constexpr uint16_t kNoPage = 11;
    // The registration button's key bit beside OK (1) and back (2).
    static constexpr uint16_t kKeyRegister = 32;
    static constexpr uint32_t kMarkColour = 0xF02000;  // RGB(240, 32, 0)

    KVUserRegReduced(int mode, int flag);
    ~KVUserRegReduced() override;

    // The account-screen maker this build's start installs.
    static UIBoard* Make(int mode, int flag);

    void SetState(uint16_t state) override;
    int HandleEvent(uint32_t code, int32_t p1, int32_t p2, uint32_t tick) override;
    int HandleUserMsg(uint32_t code, uint32_t id, uint32_t a, uint32_t b) override;
    int HandleSysMsg(uint32_t code, uint32_t wParam, uint32_t lParam, uint32_t tick) override;
    void Show(const Painter& painter) override;
    PageLook Look() const override;
    void PaintContent(const Painter&) override {}
    void PaintOverBar(const Painter& painter) override;
    void ReadEditBox(int index) override;

    UIButton* GetRegisterButton() const { return m_register.get(); }
    int IsRegisterFocused() const { return m_registerFocused; }
    uint32_t GetChangeFlag() const { return m_changed; }

protected:
    void BuildPage() override;

private:
    // This build's states (KVUserRegReducedStates.cpp).
    static const StateRow kRows[];
    static const size_t kRowCount;
    void BuildRegisterPage();
    void BuildSentPage();
    void BuildAccountShownPage();
    void BuildRegisterErrorPage();
    void BuildUserNamePage();
    void BuildDonePage();
    void BuildLoginPage();
    void BuildLoginSentPage();
    void BuildAccountTitlePage();
    void BuildLoginErrorPage();
    void BackOnBoxes();
    void SubmitRegistration();
    int OnRegisterPageMessage(uint32_t id);
    int OnLoginPageMessage(uint32_t id);
    int OnBoxPageMessage(uint32_t id);
    int OnRegistrationSentMessage(uint32_t id);
    int OnSentMessage(uint32_t id);
    int OnAccountShownMessage(uint32_t id);
    int OnRegisterErrorMessage(uint32_t id);
    int OnUserNameMessage(uint32_t id);
    int OnLoginErrorMessage(uint32_t id);
    int OnSentNotice(uint32_t code, uint32_t wParam, uint32_t lParam);
    int OnAccountShownNotice(uint32_t code, uint32_t wParam, uint32_t lParam);
    int OnUserNameNotice(uint32_t code, uint32_t wParam, uint32_t lParam);
    int OnLoginErrorNotice(uint32_t code, uint32_t wParam, uint32_t lParam);
    void PaintRegisterPage(const Painter& painter);
    void PaintRegisteredPage(const Painter& painter);
    void PaintUserNamePage(const Painter& painter);
    void PaintUpdatedPage(const Painter& painter);
    void PaintLoginPage(const Painter& painter);
    void PaintAccountTitle(const Painter& painter);
    void PlaceButtons(int ok, int back, int okText, int backText);
    void PlaceRemark(int line, int32_t frameY);
    void HideAllBoxes();
    void UnfocusAllBoxes();
    void ShowBox(int index, const Rect& frame, int numeric, uint32_t maxLength, const char16_t* text);
    void ShowNameWarning();
    void BackToLoginPage();
    int ValidateRegistration();
    int ValidateUserName();
    int CheckMobile(const char16_t* text) const;
    void MoveFocus(int up);
    // What the login and the registration page keep of a box they leave.
    void KeepLoginBox(int index);
    void KeepRegisterBox(int index);
    // The name page: the back caption, and a name long enough is kept as it is typed.
    void OnNameFocus();
    void Allow(uint32_t id);
    void PaintAccount(const Painter& painter, int title, int32_t titleX, bool nameBox = false);

    std::unique_ptr<UIButton> m_register;
    int m_registerFocused = 0;
    uint32_t m_changed = 0;
};
