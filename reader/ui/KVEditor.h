// The native edit boxes (up to five) floating over the main window, and the input
// panel that follows them.
// Stand-in until the widget toolkit lands: the boxes, their rectangles and focus are
// real; text, numeric style and maximum length are not handled yet.
#pragma once

#include "Rect.h"
#include "UIBase.h"
#include "platform/PlatformTypes.h"

#include <cstdint>

class KVEditor : public UIBase {
public:
    static constexpr int kBoxes = 5;
    static constexpr uint32_t kId = 987;

    static KVEditor& GetInstance();
    // Tests: destroy every box and forget the singleton.
    static void ResetForTests();

    ~KVEditor() override;

    void PaintRect(KVScreenImage*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) override {}
    void Draw(KVScreenImage*, int32_t, int32_t) override {}
    int HandleEvent(uint32_t, int32_t, int32_t, uint32_t) override { return 0; }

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

    plat::Handle m_boxes[kBoxes] = {};
    Rect m_rects[kBoxes];
    int m_focus = -1;
    int m_lastFocus = -1;
};
