// The catalog page ("CONT"): a list of items grouped in columns, each item opening a page.
#pragma once

#include "KVCatalogIndex.h"
#include "KVCatalogItem.h"
#include "KVCatalogStyle.h"
#include "KVMagFormat.h"
#include "KVPage.h"
#include "TextStyle.h"

#include <cstdint>

struct KVCatalogColumn {
    uint32_t id = 0xFFFFFFFF;
    uint16_t itemCount = 0;
    uint16_t* items = nullptr;  // item numbers in the column, 0xFFFF = empty slot (owned)
    KVItemText title;    // in the string area
    KVTextRef source;    // in the record
    int implicitTitle = 0;  // titled with the magazine's title
};

class KVCatalog : public KVPage {
public:
    static constexpr uint16_t kEmptySlot = 0xFFFF;
    static constexpr uint32_t kSelectedMark = 71;
    static constexpr uint32_t kSelectedMarkMask = 72;

    explicit KVCatalog(KVMag* mag);
    ~KVCatalog() override;

    int Parse() override;
    int Show(const Painter& painter, int32_t pageIndex) override;
    int MoveUp(int32_t argument, int32_t pageIndex) override;
    int MoveDown(int32_t argument, int32_t pageIndex) override;
    int Activate(int32_t pageIndex) override;
    int HandleTap(int32_t x, int32_t y) override;
    int HitTest(int32_t, int32_t) override { return -1; }
    int ToggleOriginalSize(int32_t) override { return 0; }
    int Load(uint8_t* buffer, uint32_t length) override;
    // The record's kept value, as many of its bits as the build uses.
    uint32_t GetRecordValue() const;

    // Fills entry with column's title, items, their targets and names (texts in the string
    // area, which the caller copies). 0 for a column the page does not have.
    int FillColumnEntry(KVCatalogIndexEntry* entry, uint32_t column) const;

    uint16_t GetColumnCount() const { return m_columnCount; }
    const KVCatalogColumn* GetColumn(uint32_t i) const { return i < m_columnCount ? &m_columns[i] : nullptr; }
    const KVCatalogItem* GetItem(uint32_t i) const { return i < m_count ? m_items[i] : nullptr; }
    int32_t GetFirstVisible() const { return m_first; }
    int32_t GetVisibleRows() const { return m_rows; }
    const KVCatalogStyle& GetStyle() const { return m_style; }

private:
    void Clear();
    void FitStyle();
    void ReadColumns(const struct KVCatalogBlocks& blocks);
    void ReadItems(const struct KVCatalogBlocks& blocks);
    void CopyTexts();
    const KVItemText* ColumnTitleOf(uint16_t item) const;
    TextStyle Font(int i) const;
    // Moves the selection; wrapToLast 0 keeps MoveUp from jumping to the last item.
    int StepUp(int wrapToLast);
    int StepDown();
    int32_t RowTop(int32_t row) const;
    void DrawRow(const Painter& painter, const KVCatalogItem& item, int32_t top, int32_t numberWidth);
    void DrawSelected(const Painter& painter, int32_t numberWidth);

    uint32_t m_tag = 0;
    uint32_t m_length = 0;
    int32_t m_first = 0;
    int32_t m_rows = 0;
    KVCatalogItem* m_items[KVMagFormat::kMaxItems] = {};
    KVCatalogStyle m_style;
    int m_hasColumns = 0;
    uint16_t m_columnCount = 0;
    KVCatalogColumn m_columns[KVMagFormat::kMaxColumns];
};
