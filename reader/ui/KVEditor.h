// The native edit boxes (up to five) floating over the main window, and the input
// panel that follows them. As a control it has no size and takes no event; drawing it
// shows the boxes. Every operation ignores an index of 5 or more.
#pragma once

#include "Rect.h"
#include "UIBase.h"
#include "platform/PlatformTypes.h"

#include <cstdint>

class KVEditor : public UIBase {
public:
    static constexpr int kBoxes = 5;
    static constexpr uint32_t kId = 987;
    // GetText hands out at most this many characters and the terminator.
    static constexpr uint32_t kTextUnits = 100;
    // Routed with the edit-focus event (beside its focus-in and focus-out values) after each
    // character typed into or erased from the focused box.
    static constexpr uint32_t kEditChanged = 0x7011;

    static KVEditor& GetInstance();
    // Tests: destroy every box and forget the singleton.
    static void ResetForTests();

    ~KVEditor() override;

    // Shows and updates every existing box.
    // No clipped drawing: a repaint draws the whole control.
    void PaintRect(const Painter& painter) override { PaintRectByDraw(painter); }
    void Draw(const Painter&) override;
    int HandleEvent(uint32_t, int32_t, int32_t, uint32_t) override { return 0; }

    // Creates the box hidden when missing and sets its text.
    void SetText(int index, const char16_t* text);
    // The box's text in a buffer the next call overwrites; NULL for a missing box.
    const char16_t* GetText(int index);
    void SetNumeric(int index, uint8_t flag);
    void SetMaxLength(int index, uint32_t characters);
    void AddToBoard(UIBoard* board);

    // Show 1 creates the box when missing and shows it; 0 destroys it.
    void ShowBox(int index, int show);
    void SetRect(int index, int32_t x, int32_t y, int32_t w, int32_t h);
    void FocusBox(int index, int flag);
    // Up while any box exists, forced down otherwise.
    void UpdateInputPanel();

    plat::Handle GetBoxWindow(int index) const;
    int GetBoxCount() const;
    // The stored rectangle of the box with that window; all zero when none.
    void GetBoxRect(Rect* out, plat::Handle window) const;
    int SetFocusIndex(int index);
    int SetFocusByWindow(plat::Handle window);
    int GetFocusIndex() const { return m_focus; }
    int GetLastFocusIndex() const { return m_lastFocus; }

private:
    KVEditor() : UIBase(kId) {}
    static bool Valid(int index) { return index >= 0 && index < kBoxes; }
    void ApplyLayout(int index);
    void CreateBox(int index, uint32_t style);

    plat::Handle m_boxes[kBoxes] = {};
    uint8_t m_numeric[kBoxes] = {};
    Rect m_rects[kBoxes];
    uint32_t m_maxLength[kBoxes] = {};
    char16_t m_text[kTextUnits] = {};
    int m_focus = -1;
    int m_lastFocus = -1;
};
