/*
 * Keeps the home screen's list selection for each of kModes modes in a fixed array, checking every
 * mode index before it is used.
 */
#include "ViewState.h"

void ViewState::SetSelection(int mode, const int8_t rows[3], uint32_t value)
{
    if (mode < 0 || mode >= kModes)
        return;
    // Exactly three row values are copied, so rows must point at three int8_t.
    for (int i = 0; i < 3; ++i)
        m_selections[mode].rows[i] = rows[i];
    m_selections[mode].value = value;
}

void ViewState::SetRowsFocused(int mode, int8_t focused)
{
    if (mode >= 0 && mode < kModes)
        m_selections[mode].rowsFocused = focused;
}

// out must not be null; a mode outside 0 to 4 yields a default ViewSelection with zero rows and
// value.
void ViewState::GetSelection(int mode, ViewSelection* out) const
{
    *out = (mode >= 0 && mode < kModes) ? m_selections[mode] : ViewSelection{};
}

void ViewState::Reset()
{
    m_appMode = 0;
    for (ViewSelection& s : m_selections)
        s = ViewSelection{};
    // marker goes back to -1, its declared start value, not to zero.
    marker = -1;
    for (ViewSelection& s : extra)
        s = ViewSelection{};
    for (char16_t& c : text)
        c = 0;
    flag = 0;
}
