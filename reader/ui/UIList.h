// The scrolling item list: a column of rows with an optional icon and one or two texts,
// shown a page at a time, with one selected row moved by keys and pen. Layout 0 puts
// the icon left of the text, layout 1 (thumbnails) above it.
#pragma once

#include "ImageCell.h"
#include "TextStyle.h"
#include "UIBase.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class KVScreenImage;

class UIList : public UIBase {
public:
    enum Layout : uint8_t { kIconLeft = 0, kIconAbove = 1 };
    static constexpr int16_t kCapacityStep = 10;

    UIList(uint32_t id, int32_t w, int32_t h, uint32_t iconW, uint32_t iconH, uint8_t layout);
    ~UIList() override;

    void Invalidate() override;
    // With icons above their texts, the focus outline two margins out from the icon.
    Rect PaintArea() const override;
    // Only the rows inside the clip's vertical span are drawn.
    void PaintRect(const Painter& painter) override;
    void Draw(const Painter& painter) override;
    int HandleEvent(uint32_t code, int32_t p1, int32_t p2, uint32_t tick) override;
    void OnFocusChanged(int focused) override;

    // A layout other than 0 or 1 changes nothing.
    void SetLayout(int32_t w, int32_t h, uint32_t iconW, uint32_t iconH, uint8_t layout);
    void SetTextStyle(const TextStyle* style);
    void SetItemHeight(int16_t pixels);
    int16_t GetItemHeight() const { return m_itemHeight; }
    int16_t GetRowsPerPage() const { return m_rowsPerPage; }
    uint8_t GetLayout() const { return m_layout; }

    // 0 when all six are NULL; texts are copied, a mask is kept only with its image.
    int AddItem(const char16_t* text, const ImageCell* image, const ImageCell* mask, const char16_t* text2,
                const ImageCell* image2, const ImageCell* mask2);
    // Selection and first visible row stay as they are.
    void RemoveItem(int index);
    int16_t GetItemCount() const { return int16_t(m_items.size()); }
    int16_t GetCapacity() const { return m_capacity; }
    // The item's texts; NULL when the index or the text does not exist.
    const char16_t* GetItemText(int index) const;
    const char16_t* GetItemText2(int index) const;
    // The first text of a row as the row shows it: whole, or cut with the cut mark at its end.
    std::u16string ShownText(int index) const;
    int16_t GetPage() const { return m_page; }
    void SetPage(int16_t page) { m_page = page; }
    int16_t GetSelection() const { return m_selection; }
    int16_t GetFirstVisible() const { return m_firstVisible; }
    // Taken when different and below the count; repaint redraws the rows that changed.
    void SetSelection(int index, int repaint);
    void SetFirstVisible(int index, int repaint);

    uint32_t GetItemData(int index) const;
    // Answers the old value (0 out of range).
    uint32_t SetItemData(int index, uint32_t value);
    // A nonzero value marks the item alone and moves it to the top; 0 only clears it.
    // Answers the old value (0 out of range).
    uint32_t PromoteItem(int index, uint32_t value);
    // Swap with the neighbour; nothing at the ends.
    void MoveItemDown(int index);
    void MoveItemUp(int index);

    void SetHighlightEnabled(uint32_t whenFocused, uint32_t whenNotFocused);
    void SetHighlightColours(uint32_t focused, uint32_t notFocused);
    void SetHighlightMargins(uint32_t dx, uint32_t dy);
    void SetHighlightIndent(uint32_t pixels) { m_indent = pixels; }
    void SetHighlightFrameMode(uint32_t mode) { m_frameMode = mode; }
    // A nonzero value sets the text (second-text) width; a zero one receives the current.
    void ExchangeCellSize(uint32_t* textWidth, uint32_t* text2Width);

protected:
    struct Item {
        std::optional<std::u16string> text;
        std::optional<std::u16string> text2;
        const ImageCell* image = nullptr;
        const ImageCell* mask = nullptr;
        const ImageCell* image2 = nullptr;
        const ImageCell* mask2 = nullptr;
        uint32_t data = 0;
    };

    int IsValidIndex(int index) const { return index >= 0 && index < int(m_items.size()); }
    Item* GetItem(int index) const { return IsValidIndex(index) ? m_items[size_t(index)].get() : nullptr; }
    // The page's first row; where every key and pen move puts the first visible row.
    int16_t PageTop() const { return int16_t(m_page * m_rowsPerPage); }
    // The row under a pen position; -1 above the list, the count or more below the items.
    int RowAt(int32_t y) const;
    // Redraws what a move from (previous first visible, previous selection) changed.
    void RepaintAfterMove(int16_t previousFirst, int16_t previousSelection);
    void RepaintRow(int index);
    // A tapped row has just become the selection (x is the pen's); a check list marks it
    // here. Nonzero when more rows than the old and the new selection changed look.
    virtual int OnRowTapped(int, int32_t) { return 0; }
    void RepaintPage();

private:
    void ComputeDerived();
    int HandleKeyUp(int32_t key, uint32_t tick);
    // Moves the selection to index with whole-page scrolling.
    void MoveSelection(int16_t index);
    int MoveByKey(int16_t index, uint32_t moveCode, uint32_t tick);
    // Repaints and reports a key move when it changed anything; consumed either way.
    int ReportMove(int16_t previousFirst, int16_t previous, uint32_t moveCode, uint32_t tick);
    int HandlePenUp(int32_t x, int32_t y);
    // The list rectangle on the surface, widened by the margins in layout 1.
    void InvalidateListArea();
    // The rows of the page that meet the band from clipY, clipH high (list coordinates).
    void DrawRows(const Painter& painter, int32_t clipY, int32_t clipH) const;
    // A row's content starts at (x, y) in the list.
    void DrawRow(const Painter& painter, const Item& item, int index, int32_t x, int32_t y) const;
    void DrawSelection(const Painter& painter, int32_t x, int32_t y) const;
    Rect IconRect(int32_t x, int32_t y) const;
    void DrawIcon(const Painter& painter, const Item& item, int32_t x, int32_t y) const;
    void DrawTexts(const Painter& painter, const Item& item, int32_t x, int32_t y) const;
    // Where a row's first text starts (the row at x, y) and the width it may take.
    LayoutPoint FirstTextAt(KVScreenImage& surface, const Item& item, int32_t x, int32_t y, int32_t* width) const;
    uint32_t SelectionFill() const;
    int HasSelectionFill() const;

    uint8_t m_layout = kIconLeft;
    int16_t m_capacity = kCapacityStep;
    int16_t m_page = 0;
    int16_t m_rowsPerPage = 0;
    int16_t m_itemHeight = 0;
    TextStyle m_textStyle{11, 0, 17, 17, 17, 0};
    uint32_t m_indent = 0;
    uint32_t m_textWidth = 90;
    uint32_t m_text2Width = 45;
    int16_t m_firstVisible = 0;
    int16_t m_selection = 0;
    uint32_t m_iconW = 0;
    uint32_t m_iconH = 0;
    uint32_t m_focusedColour;
    uint32_t m_unfocusedColour;
    uint32_t m_outlineColour;
    std::vector<std::unique_ptr<Item>> m_items;
    uint32_t m_marginX = 8;
    uint32_t m_marginY = 2;
    uint32_t m_frameMode = 0;
    uint32_t m_highlightFocused = 1;
    uint32_t m_highlightUnfocused = 1;
};
