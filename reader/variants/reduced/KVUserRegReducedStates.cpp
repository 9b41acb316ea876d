// The reduced account screen's states, one row each: its own pages on the small screen,
// with the shared checks and answers where they are the same. Only the login and the
// registration page empty their boxes through the fields behind them.
#include "KVUserRegReduced.h"

namespace {

using R = KVUserRegReduced;
using S = KVUserReg;

// This build's own part of a row, seen as the shared screen's.
template <typename F>
auto Own(F R::*f)
{
    return static_cast<F S::*>(f);
}

}  // namespace

const KVUserReg::StateRow KVUserRegReduced::kRows[] = {
    {.state = kRegister,
     .build = Own(&R::BuildRegisterPage),
     .field = &R::PasswordBoxField,
     .read = Own(&R::KeepRegisterBox),
     .focus = &R::OnBoxChanged,
     .labels = Own(&R::PaintRegisterPage),
     .validate = Own(&R::ValidateRegistration),
     .message = Own(&R::OnRegisterPageMessage),
     .notice = &R::OnEntryNotice,
     .next = kRegistering},
    {.state = kRegistering,
     .build = Own(&R::BuildSentPage),
     .labels = Own(&R::PaintRegisterPage),
     .message = Own(&R::OnRegistrationSentMessage),
     .notice = Own(&R::OnSentNotice),
     .next = kRegistered,
     .failed = kRegisterFailed},
    {.state = kRegistered,
     .build = Own(&R::BuildAccountShownPage),
     .labels = Own(&R::PaintRegisteredPage),
     .validate = Own(&R::ValidateUserName),
     .message = Own(&R::OnAccountShownMessage),
     .notice = Own(&R::OnAccountShownNotice)},
    {.state = kRegisterFailed,
     .build = Own(&R::BuildRegisterErrorPage),
     .labels = Own(&R::PaintRegisterPage),
     .message = Own(&R::OnRegisterErrorMessage),
     .notice = &R::OnErrorNotice,
     .next = kRegister},
    {.state = kUserName,
     .build = Own(&R::BuildUserNamePage),
     .focus = Own(&R::OnNameFocus),
     .labels = Own(&R::PaintUserNamePage),
     .validate = Own(&R::ValidateUserName),
     .message = Own(&R::OnUserNameMessage),
     .notice = Own(&R::OnUserNameNotice)},
    {.state = kUpdated,
     .build = Own(&R::BuildDonePage),
     .labels = Own(&R::PaintUpdatedPage),
     .message = Own(&R::OnAccountShownMessage)},
    {.state = kLogin,
     .build = Own(&R::BuildLoginPage),
     .field = &R::LoginBoxField,
     .read = Own(&R::KeepLoginBox),
     .focus = &R::OnBoxChanged,
     .labels = Own(&R::PaintLoginPage),
     .validate = &R::ValidateLogin,
     .message = Own(&R::OnLoginPageMessage),
     .next = kLoggingIn},
    {.state = kLoggingIn,
     .build = Own(&R::BuildLoginSentPage),
     .labels = Own(&R::PaintLoginPage),
     .message = Own(&R::OnSentMessage),
     .notice = &R::OnLoggingInNotice,
     .failed = kLoginFailed},
    {.state = kAccountPage,
     .build = Own(&R::BuildAccountTitlePage),
     .labels = Own(&R::PaintAccountTitle)},
    {.state = kLoginFailed,
     .build = Own(&R::BuildLoginErrorPage),
     .labels = Own(&R::PaintLoginPage),
     .message = Own(&R::OnLoginErrorMessage),
     .notice = Own(&R::OnLoginErrorNotice),
     .next = kLogin},
};

const size_t KVUserRegReduced::kRowCount = sizeof(kRows) / sizeof(kRows[0]);
