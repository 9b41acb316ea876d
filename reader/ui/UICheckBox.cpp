/*
 * Keeps a check box or radio mark on each row of a list. Each row's checked state is stored in its
 * data word, which picks between the checked and unchecked pictures given to the row. Taps and
 * keys change that word through ChangeCheck or CheckOnly, then report a notify code and the row to
 * the listener.
 */
#include "UICheckBox.h"

#include "ControlPaint.h"
#include "EventCodes.h"
#include "UINotifyCodes.h"

namespace {

constexpr uint32_t kBoxLookFirst = 227;
constexpr uint32_t kRadioLookFirst = 231;
constexpr int32_t kColumnGap = 5;

}  // namespace

UICheckBox::UICheckBox(uint32_t id, int32_t w, int32_t h, uint8_t radio)
    : UIList(id, w, h, kIconW, kIconH, kIconLeft), m_radio(radio)
{
    // Both looks are four consecutive skin images in Look order: unchecked, its mask, checked, its
    // mask.
    for (uint32_t i = 0; i < 4; ++i) {
        m_boxLook[i] = GetSkinImage(kBoxLookFirst + i);
        m_radioLook[i] = GetSkinImage(kRadioLookFirst + i);
    }
    // A tap at an x above this width falls on the row's text rather than on its mark.
    m_columnWidth = CellWidth(m_boxLook[kUnchecked]) + kColumnGap;
}

int UICheckBox::AddItem(const char16_t* text, const char16_t* text2, uint8_t checked)
{
    // Masks may be missing, but both faces of both looks are required, whichever mode is in use.
    if (!m_boxLook[kUnchecked] || !m_boxLook[kChecked] || !m_radioLook[kUnchecked] || !m_radioLook[kChecked])
        return 0;
    const ImageCell* const* look = m_radio ? m_radioLook : m_boxLook;
    // The first pair shows while the data word is set: the checked look.
    if (!UIList::AddItem(text, look[kChecked], look[kCheckedMask], text2, look[kUnchecked], look[kUncheckedMask]))
        return 0;
    // The flag is stored as given; IsItemChecked treats any nonzero value as checked.
    SetItemData(GetItemCount() - 1, checked);
    return 1;
}

int UICheckBox::SetItemChecked(int index, uint8_t checked)
{
    if (!IsValidIndex(index))
        return 0;
    SetItemData(index, checked);
    return 1;
}

int UICheckBox::IsItemChecked(int index) const
{
    return GetItemData(index) ? 1 : 0;
}

const uint8_t* UICheckBox::GetCheckedFlags()
{
    m_checked.resize(size_t(GetItemCount()));
    for (int i = 0; i < GetItemCount(); ++i)
        m_checked[size_t(i)] = uint8_t(IsItemChecked(i));
    return m_checked.data();
}

void UICheckBox::CheckOnly(int index)
{
    // An index outside the rows leaves every row unchecked.
    for (int i = 0; i < GetItemCount(); ++i)
        SetItemData(i, i == index ? 1 : 0);
}

uint32_t UICheckBox::ChangeCheck(int index)
{
    // In radio mode, tapping the row that is already checked keeps it checked.
    if (m_radio)
        CheckOnly(index);
    else
        SetItemChecked(index, IsItemChecked(index) ? 0 : 1);
    return IsItemChecked(index) ? kNotifyCheckChecked : kNotifyCheckUnchecked;
}

int UICheckBox::OnRowTapped(int row, int32_t x)
{
    // A text tap in radio mode still moves the choice, but it reports kNotifyCheckRight rather
    // than a check change.
    if (x > m_columnWidth) {
        if (m_radio)
            CheckOnly(row);
        Notify(kNotifyCheckRight, GetId(), uint32_t(row), 0);
    } else {
        Notify(ChangeCheck(row), GetId(), uint32_t(row), 0);
    }
    // A radio choice may have cleared a mark anywhere on the page.
    return m_radio;
}

int UICheckBox::HandleEvent(uint32_t code, int32_t p1, int32_t p2, uint32_t tick)
{
    if (code != kEventKeyUp)
        return UIList::HandleEvent(code, p1, p2, tick);
    const uint32_t selection = uint32_t(GetSelection());
    switch (p1) {
    case kKeyLeft:
        Notify(kNotifyCheckLeft, GetId(), selection, 0);
        return 1;
    case kKeyRight:
        Notify(kNotifyCheckRight, GetId(), selection, 0);
        return 1;
    case kKeyEnter: {
        // An empty list has no row to check.
        if (!IsValidIndex(GetSelection()))
            return UIList::HandleEvent(code, p1, p2, tick);
        const uint32_t change = ChangeCheck(GetSelection());
        // A radio change can uncheck another visible row, so the whole page is repainted, not only
        // the selection.
        if (m_radio)
            RepaintPage();
        Notify(change, GetId(), selection, 0);
        // After this control's own notification, the key still goes on to the list.
        return UIList::HandleEvent(code, p1, p2, tick);
    }
    default:
        return UIList::HandleEvent(code, p1, p2, tick);
    }
}
