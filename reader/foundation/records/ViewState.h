// Application mode and the saved list positions of the home screen.
#pragma once

#include <cstdint>

struct ViewSelection {
    int8_t rows[3] = {0, 0, 0};
    uint32_t value = 0;
    // 1 when the rows (pictures or titles) had the focus rather than the categories.
    int8_t rowsFocused = 0;
};

class ViewState {
public:
    static constexpr int kModes = 5;

    ViewState() = default;
    virtual ~ViewState() = default;

    void SetAppMode(int8_t mode) { m_appMode = mode; }
    int8_t GetAppMode() const { return m_appMode; }
    // Modes outside 0-4 are ignored (set) or read as an empty selection (get).
    void SetSelection(int mode, const int8_t rows[3], uint32_t value);
    void GetSelection(int mode, ViewSelection* out) const;
    void SetRowsFocused(int mode, int8_t focused);
    // Back to the state of construction: no mode, no selections.
    void Reset();

    // Fields kept for the screens that use them.
    int32_t marker = -1;
    ViewSelection extra[4];
    char16_t text[61] = {0};
    uint8_t flag = 0;

private:
    int8_t m_appMode = 0;
    ViewSelection m_selections[kModes];
};
