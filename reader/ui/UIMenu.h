// The vertical pop-up menu: text rows of equal height drawn from skin tiles, one of them
// current, some possibly disabled (shown, skipped by the arrows, refused when chosen).
// A choice is reported with the code and command fixed when the menu is built, so that
// one screen can tell its menus apart. It takes the pen without having the focus.
#pragma once

#include "ImageCell.h"
#include "TextStyle.h"
#include "UIBase.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Three text styles 8 bytes apart: main, shadow of ordinary rows, shadow of the current row.
struct UIMenuStyles {
    TextStyle main;
    uint16_t spare1 = 0;
    TextStyle shadow;
    uint16_t spare2 = 0;
    TextStyle currentShadow;
};

class UIMenu : public UIBase {
public:
    // Built with this command, the menu reports with the main-menu code.
    static constexpr uint32_t kMainMenuCommand = 7025;
    enum ItemState : uint8_t { kEnabled = 1, kDisabled = 2 };
    enum RowKind { kMiddleRows = 0, kFirstRow = 1, kLastRow = 2 };

    UIMenu(uint32_t id, uint32_t width, uint32_t itemHeight, uint32_t command);
    ~UIMenu() override;

    // A repaint and a whole draw are one drawing.
    void PaintRect(const Painter& painter) override { PaintRectByDraw(painter); }
    void Draw(const Painter& painter) override;
    // The rows' text shadows stand a pixel right of and below the texts.
    Rect PaintArea() const override;
    // Never reports an event consumed.
    int HandleEvent(uint32_t code, int32_t p1, int32_t p2, uint32_t tick) override;

    // A NULL text adds nothing.
    void AddItem(const char16_t* text);
    void SetItemText(int index, const char16_t* text);
    // kind 0: a normal and b selected middle tile; kinds 1 and 2: the first and the last
    // row's normal (a) and selected (b) images with their masks (c, d). 0 for a bad index.
    int SetRowImages(int index, const ImageCell* a, const ImageCell* b, const ImageCell* c, const ImageCell* d,
                     int kind, const char16_t* text);
    // Each size is cut to the item height.
    void SetTextStyles(const UIMenuStyles* styles);
    void EnableItem(int index) { SetItemState(index, kEnabled); }
    void SetItemState(int index, uint8_t state);
    const char16_t* GetItemText(int index) const;
    uint32_t GetItemCount() const { return uint32_t(m_items.size()); }
    int16_t GetCurrentItem() const { return m_current; }
    void SetCurrentItem(int16_t index) { m_current = index; }
    uint32_t GetCommand() const { return m_command; }
    uint32_t GetNotifyCode() const { return m_notifyCode; }
    // 0 when the last Enter or tap hit a disabled item.
    int WasItemChosen() const { return m_refused ? 0 : 1; }
    Rect GetDrawnRect() const { return m_drawn; }

private:
    struct Item {
        std::u16string text;
        uint8_t state = kEnabled;
    };
    struct RowLook {
        const ImageCell* normal = nullptr;
        const ImageCell* normalMask = nullptr;
        const ImageCell* selected = nullptr;
        const ImageCell* selectedMask = nullptr;
    };

    int IsValidIndex(int index) const { return index >= 0 && index < int(m_items.size()); }
    int IsDisabled(int index) const { return IsValidIndex(index) && m_items[size_t(index)]->state == kDisabled; }
    // The nearest item in that direction that is not disabled, wrapping; -1 when none.
    int NextEnabled(int from, int step) const;
    void Choose(int index);
    void Repaint() const;
    // One row with its top at y in the menu.
    void DrawRow(const Painter& painter, int index, int32_t y) const;
    void DrawTiles(const Painter& painter, int32_t y, bool selected) const;
    void DrawItemText(const Painter& painter, int index, int32_t y, bool selected) const;

    uint32_t m_width;
    uint32_t m_itemHeight;
    std::vector<std::unique_ptr<Item>> m_items;
    TextStyle m_mainStyle{12, 0, 37, 71, 113, 0};
    TextStyle m_shadowStyle{12, 0, 32, 132, 67, 0};
    TextStyle m_currentShadowStyle{};
    int16_t m_current = 0;
    Rect m_drawn;
    uint32_t m_command;
    uint32_t m_notifyCode;
    const ImageCell* m_middleSelected = nullptr;
    const ImageCell* m_middleNormal = nullptr;
    RowLook m_first;
    RowLook m_last;
    uint8_t m_refused = 0;
};
