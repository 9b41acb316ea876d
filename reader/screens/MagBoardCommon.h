// What the online magazine board and the customisation board share beyond the home
// screen's helpers: copies of the shared catalog and price records taken under their
// list's lock (the worker rebuilds those lists, so no pointer into them is kept past the
// call) and the bottom bar of the full-screen boards.
#pragma once

#include "CatalogRecord.h"
#include "HomeCommon.h"
#include "PriceRecord.h"
#include "TextStyle.h"

#include <cstddef>
#include <cstdint>

class KVScreenImage;
struct ImageCell;

namespace magboard {

// The home screen's look-ups and text helpers serve these boards too.
using home::Append;
using home::AppendDecimal;
using home::AppendPrice;
using home::FormatSize;
using home::Rgb;
using home::Skin;
using home::Style;
using home::TipText;
using home::UiText;

// The catalog list (list 1).
uint16_t CatalogCount();
// A copy of the catalog record at index; 0 when there is none or the item is of another kind.
int CopyCatalogRecord(uint32_t index, CatalogRecord* out);
// The first catalog record whose first two editions include the magazine id (and its index).
int FindCatalogByEdition(uint32_t magazineId, CatalogRecord* out, uint32_t* index);
// A copy of the price record of the id (list 2); 0 when there is none.
int CopyPriceRecord(uint32_t magazineId, PriceRecord* out);
// The price word of a price record: whole units above the low byte, the hundredths in it.
inline uint32_t PriceWord(const PriceRecord& price) { return price.value8; }

// The bottom bar of the full-screen boards from the skin cells: the two caps at the ends of
// (5, 299, 230, 21) and the middle piece stretched between them, cut to the painter's clip.
void DrawBottomBarCells(const Painter& painter);
// The same over another bar rectangle (a smaller screen's bar).
void DrawBottomBarCells(const Painter& painter, const Rect& bar);


}  // namespace magboard
