// A list whose rows carry a check box, or in radio mode a round mark of which only one
// row has the choice. A row's checked state lives in its data word, which also picks
// the checked look; the checked bytes mirror the data words.
#pragma once

#include "UIList.h"

#include <cstdint>
#include <vector>

class UICheckBox : public UIList {
public:
    static constexpr uint32_t kIconW = 20;
    static constexpr uint32_t kIconH = 16;

    UICheckBox(uint32_t id, int32_t w, int32_t h, uint8_t radio);

    int HandleEvent(uint32_t code, int32_t p1, int32_t p2, uint32_t tick) override;

    // 0 when the skin lacks the look of the rows.
    int AddItem(const char16_t* text, const char16_t* text2, uint8_t checked);
    // 0 when out of range.
    int SetItemChecked(int index, uint8_t checked);
    int IsItemChecked(int index) const;
    // The row becomes the only checked one (a radio choice).
    void CheckOnly(int index);
    // One byte per row, 1 where the row is checked; valid until the rows change.
    const uint8_t* GetCheckedFlags();
    uint8_t IsRadio() const { return m_radio; }
    int32_t GetCheckColumnWidth() const { return m_columnWidth; }

private:
    enum Look { kUnchecked = 0, kUncheckedMask, kChecked, kCheckedMask };
    // Checks the row alone (radio) or toggles it; answers the code to report.
    uint32_t ChangeCheck(int index);
    int OnRowTapped(int row, int32_t x) override;

    uint8_t m_radio;
    const ImageCell* m_boxLook[4] = {};
    const ImageCell* m_radioLook[4] = {};
    std::vector<uint8_t> m_checked;
    int32_t m_columnWidth;
};
