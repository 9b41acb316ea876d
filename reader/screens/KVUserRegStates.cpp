// The account screen's states, one row each: the page, its boxes and labels, the check of
// what was typed and the answers to the buttons and the worker.
#include "KVUserReg.h"

// Each row holds, in order: the state, the page builder, the count of edit boxes the page shows, a
// number, the label painter, the input check, the message and notice handlers, and two following
// states. Following the comments, a waiting row names its success state and its failure state. An
// error row leads back to its entry page. Only the entry pages (register, change password, mobile
// number, login) have an input check. All other rows pass nullptr, and ValidateInput then answers
// 0.
const KVUserReg::StateRow KVUserReg::kStateRows[] = {
    // Registration: three boxes; the request waits, then shows the account or the error box.
    {kRegister, &KVUserReg::BuildEntryPage, 3, 90, &KVUserReg::PaintRegisterLabels, &KVUserReg::ValidateRegistration,
     &KVUserReg::OnEntryMessage, &KVUserReg::OnEntryNotice, kRegistering, 0},
    {kRegistering, &KVUserReg::BuildWaitingPage, 3, 90, &KVUserReg::PaintRegisterLabels, nullptr,
     &KVUserReg::OnWaitingMessage, &KVUserReg::OnRegisteringNotice, kRegistered, kRegisterFailed},
    {kRegistered, &KVUserReg::BuildResultPage, 0, 98, &KVUserReg::PaintAccountLabels, nullptr,
     &KVUserReg::OnResultMessage, &KVUserReg::OnRegisteredNotice, 0, 0},
    {kRegisterFailed, &KVUserReg::BuildErrorPage, 3, 90, &KVUserReg::PaintRegisterLabels, nullptr,
     &KVUserReg::OnErrorMessage, &KVUserReg::OnErrorNotice, kRegister, 0},
    // Quick registration at first start.
    {kQuickRegister, &KVUserReg::BuildQuickPage, 0, 98, &KVUserReg::PaintQuickLabels, nullptr,
     &KVUserReg::OnQuickMessage, &KVUserReg::OnRegisteringNotice, kQuickRegistered, kRegisterFailed},
    {kQuickRegistered, &KVUserReg::BuildResultPage, 0, 98, &KVUserReg::PaintAccountLabels, nullptr,
     &KVUserReg::OnResultMessage, nullptr, 0, 0},
    // The change of password.
    {kChangePassword, &KVUserReg::BuildChangePage, 2, 90, &KVUserReg::PaintPasswordLabels, &KVUserReg::ValidatePasswords,
     &KVUserReg::OnChangeMessage, nullptr, kChangingPassword, 0},
    {kChangingPassword, &KVUserReg::BuildWaitingPage, 2, 90, &KVUserReg::PaintPasswordLabels, nullptr,
     &KVUserReg::OnWaitingMessage, &KVUserReg::OnChangingNotice, kUpdated, kPasswordFailed},
    {kPasswordFailed, &KVUserReg::BuildErrorPage, 2, 90, &KVUserReg::PaintPasswordLabels, nullptr,
     &KVUserReg::OnErrorMessage, &KVUserReg::OnErrorNotice, kChangePassword, 0},
    // The change of mobile number.
    {kMobileNumber, &KVUserReg::BuildChangePage, 1, 98, &KVUserReg::PaintMobileLabels, &KVUserReg::ValidateNumber,
     &KVUserReg::OnChangeMessage, nullptr, kChangingMobile, 0},
    {kChangingMobile, &KVUserReg::BuildWaitingPage, 1, 98, &KVUserReg::PaintMobileLabels, nullptr,
     &KVUserReg::OnWaitingMessage, &KVUserReg::OnChangingNotice, kUpdated, kMobileFailed},
    {kMobileFailed, &KVUserReg::BuildErrorPage, 1, 98, &KVUserReg::PaintMobileLabels, nullptr,
     &KVUserReg::OnErrorMessage, &KVUserReg::OnErrorNotice, kMobileNumber, 0},
    {kUpdated, &KVUserReg::BuildUpdatedPage, 0, 98, &KVUserReg::PaintAccountLabels, nullptr,
     &KVUserReg::OnUpdatedMessage, nullptr, 0, 0},
    // Login.
    {kLogin, &KVUserReg::BuildLoginPage, 2, 98, &KVUserReg::PaintLoginLabels, &KVUserReg::ValidateLogin,
     &KVUserReg::OnLoginMessage, nullptr, kLoggingIn, 0},
    {kLoggingIn, &KVUserReg::BuildLoggingInPage, 2, 98, &KVUserReg::PaintLoginLabels, nullptr,
     &KVUserReg::OnLoggingInMessage, &KVUserReg::OnLoggingInNotice, 0, kLoginFailed},
    {kLoginFailed, &KVUserReg::BuildLoginFailedPage, 2, 98, &KVUserReg::PaintLoginLabels, nullptr,
     &KVUserReg::OnLoginFailedMessage, &KVUserReg::OnLoginFailedNotice, kLogin, 0},
};

// The count is taken from the array itself, so an added row is counted without further change.
const size_t KVUserReg::kStateRowCount = sizeof(kStateRows) / sizeof(kStateRows[0]);

// Only the pointer is kept, so the given rows must stay alive while this screen looks states up in
// them.
void KVUserReg::UseStateRows(const StateRow* rows, size_t count)
{
    m_rows = rows;
    m_rowCount = count;
}

// A linear search where the first row with the state wins. An unknown state gives nullptr, which
// the input code checks before calling through a row.
const KVUserReg::StateRow* KVUserReg::FindStateRow(uint16_t state) const
{
    for (size_t i = 0; i < m_rowCount; ++i)
        if (m_rows[i].state == state)
            return &m_rows[i];
    return nullptr;
}
