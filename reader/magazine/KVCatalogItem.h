// One item of a catalog page: the pages it opens and its three texts, and where it was drawn
// when it is the selected one.
#pragma once

#include "KVCatalogItemRecord.h"
#include "KVCatalogStyle.h"
#include "KVMemWrite.h"
#include "Rect.h"

#include <cstdint>

struct KVItemText {
    uint32_t units = 0;
    const char16_t* text = nullptr;  // in the page's string area once copied
};

class KVCatalogItem {
public:
    KVCatalogItem() = default;
    KVCatalogItem(const KVCatalogItem&) = delete;
    KVCatalogItem& operator=(const KVCatalogItem&) = delete;
    ~KVCatalogItem();

    // Parses the item record at offset of the page record; the item keeps its own copy of the
    // target ids. 0 when the record does not fit the page (the item then has no targets).
    int Parse(const KVMemReader& record, uint32_t offset, int hasColumns);
    // Units its texts need in the string area, terminators included.
    uint32_t GetStringUnits() const;
    // Copies each present text into the area; on pages with columns columnTitle stands in for
    // text 1.
    void CopyTexts(KVMemWrite& area, const KVItemText* columnTitle);

    uint32_t GetColumnId() const { return m_record.columnId; }
    uint32_t GetTargetCount() const { return m_targetCount; }
    const uint32_t* GetTargets() const { return m_targets; }
    const KVItemText& GetText(int i) const { return m_texts[i]; }
    void SetFirstTargetIndex(int32_t index) { m_firstTargetIndex = index; }
    int32_t GetFirstTargetIndex() const { return m_firstTargetIndex; }
    void SetNumber(uint32_t number) { m_number = number; }
    uint32_t GetNumber() const { return m_number; }

    Rect rowRect;  // the whole row as last drawn selected
    Rect tapRect;  // its tappable part

private:
    KVCatalogItemRecord m_record;
    uint32_t m_targetCount = 0;
    uint32_t* m_targets = nullptr;
    KVItemText m_texts[3];
    int32_t m_firstTargetIndex = -1;
    uint32_t m_number = 0;
};
