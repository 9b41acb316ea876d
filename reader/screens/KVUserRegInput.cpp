// The account screen's input checks: what each page accepts and the remarks it shows.
#include "KVUserReg.h"

#include "KVEditor.h"
#include "StringHelpers.h"
#include "UIStatus.h"

namespace {

constexpr uint32_t kMinPassword = 3;
constexpr uint32_t kSmallestUserId = 10000;

int IsMobileNumber(const char16_t* text)
{
    return WStrLen(text) == KVUserReg::kMobileUnits && text[0] == u'1';
}

}  // namespace

char16_t* KVUserReg::BoxField(int index, uint32_t* units)
{
    const StateRow* row = CurrentRow();
    *units = 0;
    return row && row->field ? (this->*row->field)(index, units) : nullptr;
}

char16_t* KVUserReg::PasswordBoxField(int index, uint32_t* units)
{
    *units = index == 2 ? m_mobileUnits : kPasswordUnits;
    return index == 0 ? m_password : (index == 1 ? m_confirm : (index == 2 ? m_mobile : nullptr));
}

char16_t* KVUserReg::LoginBoxField(int index, uint32_t* units)
{
    *units = index == 0 ? kIdUnits : kPasswordUnits;
    return index == 0 ? m_idText : (index == 1 ? m_password : nullptr);
}

char16_t* KVUserReg::NumberBoxField(int index, uint32_t* units)
{
    *units = m_mobileUnits;
    return index == 0 ? m_mobile : nullptr;
}

// Copies the box's text, cut to the field, into out; answers its length.
int KVUserReg::ReadBoxText(int index, char16_t* out, uint32_t units)
{
    out[0] = 0;
    if (index < 0 || index >= m_editCount)
        return 0;
    const char16_t* text = KVEditor::GetInstance().GetText(index);
    if (!text)
        return 0;
    uint32_t n = 0;
    for (; n < units && text[n]; ++n)
        out[n] = text[n];
    out[n] = 0;
    return int(n);
}

void KVUserReg::EmptyBox(int index)
{
    uint32_t units = 0;
    if (char16_t* field = BoxField(index, &units))
        field[0] = 0;
    if (index >= 0 && index < m_editCount)
        KVEditor::GetInstance().SetText(index, u"");
}

int KVUserReg::CheckPasswordsMatch()
{
    if (!m_password[0] || !WStrEqual(m_password, m_confirm))
        return 0;
    return WideToAnsi(m_password, m_wirePassword, sizeof m_wirePassword) >= 0;
}

void KVUserReg::AcceptMobile()
{
    m_error = uint8_t((m_error & ~kBadNumber) | kNumberTaken);
    SetLine(4, nullptr);
    WireMobile();
}

// The wire's number buffer is zero-padded to its whole length.
void KVUserReg::WireMobile()
{
    std::fill(std::begin(m_wireMobile), std::end(m_wireMobile), '\0');
    WideToAnsi(m_mobile, m_wireMobile, sizeof m_wireMobile);
}

// A number that is not taken leaves the last accepted one (wide and wire) in place.
int KVUserReg::ValidateMobile(int required)
{
    char16_t typed[kMobileUnits + 1];
    ReadBoxText(required ? 0 : 2, typed, kMobileUnits);
    if (IsMobileNumber(typed)) {
        WStrCopy(m_mobile, typed);
        AcceptMobile();
        return 1;
    }
    m_error = uint8_t((m_error & ~kNumberTaken) | kBadNumber);
    SetLineUi(4, 124);
    return 0;
}

// What is wrong with one password box alone, as UI text (0 for nothing): too short, or for
// the confirmation a text that differs from a password long enough to compare. An empty box
// the person has not been asked for yet keeps its hint; a submit (judged) calls it short.
int KVUserReg::PasswordRemark(int index, int judged)
{
    const uint32_t length = WStrLen(index == 0 ? m_password : m_confirm);
    if (length == 0 && !judged)
        return 123;
    if (length < kMinPassword)
        return 125;
    if (index == 0 || WStrLen(m_password) < kMinPassword)
        return 0;
    return CheckPasswordsMatch() ? 0 : 126;
}

void KVUserReg::SetPasswordRemarks(int judged)
{
    for (int index = 0; index < 2; ++index) {
        const int text = PasswordRemark(index, judged);
        if (text)
            SetLineUi(2 + index, text);
        else
            SetLine(2 + index, nullptr);
    }
}

// The pair's error bits from both fields: a box too short (the one judged, or a short text
// left in the other), else whether two texts long enough agree.
void KVUserReg::MarkPasswordPair(int judgedIndex)
{
    const uint32_t lengths[2] = {WStrLen(m_password), WStrLen(m_confirm)};
    const auto isShort = [&](int i) { return lengths[i] < kMinPassword && (i == judgedIndex || lengths[i] > 0); };
    m_error &= uint8_t(~(kTooShort | kNoMatch | kMatch));
    if (judgedIndex < 0 ? (lengths[0] < kMinPassword || lengths[1] < kMinPassword) : (isShort(0) || isShort(1)))
        m_error |= kTooShort;
    else if (lengths[0] >= kMinPassword && lengths[1] >= kMinPassword)
        m_error |= CheckPasswordsMatch() ? kMatch : kNoMatch;
}

int KVUserReg::ValidatePasswords()
{
    ReadBoxText(0, m_password, kPasswordUnits);
    ReadBoxText(1, m_confirm, kPasswordUnits);
    MarkPasswordPair(-1);
    SetPasswordRemarks(1);
    return (m_error & kMatch) != 0;
}

void KVUserReg::KeepLoginId()
{
    char16_t typed[kIdUnits + 1];
    ReadBoxText(0, typed, kIdUnits);
    const uint32_t id = WStrToUInt(typed);
    if (id < kSmallestUserId) {
        m_userId = 0;
        m_idText[0] = 0;
        if (m_editCount > 0)
            KVEditor::GetInstance().SetText(0, u"");
        SetLineUi(2, 134);
        return;
    }
    m_userId = id;
    WStrCopy(m_idText, typed);
    SetLine(2, nullptr);
}

int KVUserReg::ValidateLogin()
{
    KeepLoginId();
    const int idOk = m_userId != 0;
    if (m_offline)
        return idOk;
    const int length = ReadBoxText(1, m_password, kPasswordUnits);
    if (uint32_t(length) < kMinPassword) {
        EmptyBox(1);
        FocusBox(idOk ? 1 : 0);
        SetLineUi(3, 125);
        return 0;
    }
    if (WideToAnsi(m_password, m_wirePassword, sizeof m_wirePassword) < 0) {
        FocusBox(1);
        return 0;
    }
    if (!idOk) {
        m_wirePassword[0] = 0;
        EmptyBox(1);
        FocusBox(0);
        SetLineUi(3, 123);
        return 0;
    }
    return 1;
}

int KVUserReg::ValidateInput()
{
    const StateRow* row = CurrentRow();
    return row && row->validate ? (this->*row->validate)() : 0;
}

int KVUserReg::ValidateRegistration()
{
    const int ok = ValidatePasswords();
    ValidateMobile(0);  // a wrong number only shows its remark
    return ok;
}

int KVUserReg::ValidateNumber()
{
    return ValidateMobile(1);
}

void KVUserReg::ReadEditBox(int index)
{
    if (const StateRow* row = CurrentRow(); row && row->read)
        (this->*row->read)(index);
}

// A box the page does not show has nothing to give: a focus left over from the page
// before must not empty the field an account page shows.
int KVUserReg::ReadBoxField(int index)
{
    if (index < 0 || index >= m_editCount)
        return -1;
    uint32_t units = 0;
    char16_t* field = BoxField(index, &units);
    return field ? ReadBoxText(index, field, units) : -1;
}

void KVUserReg::ReadLoginBox(int index)
{
    const int length = ReadBoxField(index);
    if (length < 0)
        return;
    if (index == 0)
        KeepLoginId();
    else if (uint32_t(length) < kMinPassword)
        m_error |= kTooShort;
}

// The number's box reads into the number field.
void KVUserReg::ReadNumberBox(int index)
{
    if (ReadBoxField(index) < 0)
        return;
    if (IsMobileNumber(m_mobile))
        AcceptMobile();
    else
        m_error = uint8_t((m_error & ~kNumberTaken) | kBadNumber);
    ShowFieldErrors();
}

void KVUserReg::ReadRegisterBox(int index)
{
    if (index == 2)
        ReadNumberBox(index);
    else
        ReadPasswordBox(index);
}

void KVUserReg::ReadPasswordBox(int index)
{
    if (ReadBoxField(index) < 0)
        return;
    MarkPasswordPair(index);
    ShowFieldErrors();
}

void KVUserReg::ShowFieldErrors()
{
    if (m_error == 0) {
        SetLineUi(2, 123);
        SetLineUi(3, 123);
        SetLineUi(4, 124);
        return;
    }
    // Each password box says what is wrong with it alone.
    if (m_error & (1 | kTooShort | kNoMatch | kMatch))
        SetPasswordRemarks(0);
    if (m_error & kBadNumber)
        SetLineUi(4, 124);
    if (m_error & kNumberTaken)
        SetLine(4, nullptr);
}
