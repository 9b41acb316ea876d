// The reduced account screen's states, one row each: its own pages on the small screen,
// with the shared checks and answers where they are the same.
#include "KVUserRegReduced.h"

namespace {

using R = KVUserRegReduced;
using S = KVUserReg;

// This build's own parts of a row, seen as the shared screen's.
auto Build(void (R::*f)())
{
    return static_cast<void (S::*)()>(f);
}

auto Labels(void (R::*f)(const Painter&))
{
    return static_cast<void (S::*)(const Painter&)>(f);
}

auto Check(int (R::*f)())
{
    return static_cast<int (S::*)()>(f);
}

auto Answer(int (R::*f)(uint32_t))
{
    return static_cast<int (S::*)(uint32_t)>(f);
}

auto Notice(int (R::*f)(uint32_t, uint32_t, uint32_t))
{
    return static_cast<int (S::*)(uint32_t, uint32_t, uint32_t)>(f);
}

}  // namespace

const KVUserReg::StateRow KVUserRegReduced::kRows[] = {
    {kRegister, Build(&R::BuildRegisterPage), 0, 0, Labels(&R::PaintRegisterPage), Check(&R::ValidateRegistration),
     Answer(&R::OnBoxPageMessage), &R::OnEntryNotice, kRegistering, 0},
    {kRegistering, Build(&R::BuildSentPage), 0, 0, Labels(&R::PaintRegisterPage), nullptr, Answer(&R::OnSentMessage),
     Notice(&R::OnSentNotice), kRegistered, kRegisterFailed},
    {kRegistered, Build(&R::BuildAccountShownPage), 0, 0, Labels(&R::PaintRegisteredPage),
     Check(&R::ValidateUserName), Answer(&R::OnAccountShownMessage), Notice(&R::OnAccountShownNotice), 0, 0},
    {kRegisterFailed, Build(&R::BuildRegisterErrorPage), 0, 0, Labels(&R::PaintRegisterPage), nullptr,
     Answer(&R::OnRegisterErrorMessage), &R::OnErrorNotice, kRegister, 0},
    {kUserName, Build(&R::BuildUserNamePage), 0, 0, Labels(&R::PaintUserNamePage), Check(&R::ValidateUserName),
     Answer(&R::OnUserNameMessage), Notice(&R::OnUserNameNotice), 0, 0},
    {kUpdated, Build(&R::BuildDonePage), 0, 0, Labels(&R::PaintUpdatedPage), nullptr,
     Answer(&R::OnAccountShownMessage), nullptr, 0, 0},
    {kLogin, Build(&R::BuildLoginPage), 0, 0, Labels(&R::PaintLoginPage), &R::ValidateLogin,
     Answer(&R::OnBoxPageMessage), nullptr, kLoggingIn, 0},
    {kLoggingIn, Build(&R::BuildLoginSentPage), 0, 0, Labels(&R::PaintLoginPage), nullptr, Answer(&R::OnSentMessage),
     &R::OnLoggingInNotice, 0, kLoginFailed},
    {kAccountPage, Build(&R::BuildAccountTitlePage), 0, 0, Labels(&R::PaintAccountTitle), nullptr, nullptr, nullptr, 0,
     0},
    {kLoginFailed, Build(&R::BuildLoginErrorPage), 0, 0, Labels(&R::PaintLoginPage), nullptr,
     Answer(&R::OnLoginErrorMessage), Notice(&R::OnLoginErrorNotice), kLogin, 0},
};

const size_t KVUserRegReduced::kRowCount = sizeof(kRows) / sizeof(kRows[0]);
