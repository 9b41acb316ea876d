// What the online magazine board and the customisation board share: skin and text
// look-ups, the request road to the worker, bounded UTF-16 appends, and copies of the
// shared catalog and price records taken under their list's lock (the worker rebuilds
// those lists, so no pointer into them is kept past the call).
#pragma once

#include "CatalogRecord.h"
#include "PriceRecord.h"
#include "TextStyle.h"

#include <cstddef>
#include <cstdint>

class KVScreenImage;
struct ImageCell;

namespace magboard {

const ImageCell* Skin(uint32_t index);
const char16_t* UiText(int index);
const char16_t* TipText(int index);
uint32_t Rgb(uint8_t r, uint8_t g, uint8_t b);
TextStyle Style(uint8_t size, uint8_t r, uint8_t g, uint8_t b);

// Posts a request to the worker: 0 refused, 1 taken, 2 taken and answered from local data.
int PostRequest(uint32_t code, uint32_t a, uint32_t b, uint32_t priority);

// Appends at most maxChars characters of text to the terminated text in out (capacity
// units including the terminator); the result is always terminated.
void Append(char16_t* out, size_t capacity, const char16_t* text, size_t maxChars = SIZE_MAX);
void AppendDecimal(char16_t* out, size_t capacity, uint32_t value);
// "whole.fraction" of a price word (whole units above the low byte); "0.0" for 0.
void AppendPrice(char16_t* out, size_t capacity, uint32_t priceWord);
// Below 1024 "<n>K", else "<n / 1024>.<(n mod 1024) / 100>M".
void FormatSize(char16_t* out, size_t capacity, uint32_t kilobytes);

// The catalog list (list 1).
uint16_t CatalogCount();
// A copy of the catalog record at index; 0 when there is none or the item is of another kind.
int CopyCatalogRecord(uint32_t index, CatalogRecord* out);
// The first catalog record whose first two editions include the magazine id (and its index).
int FindCatalogByEdition(uint32_t magazineId, CatalogRecord* out, uint32_t* index);
// A copy of the price record of the id (list 2); 0 when there is none.
int CopyPriceRecord(uint32_t magazineId, PriceRecord* out);
// The price word of a price record: whole units above the low byte, the fraction digit in it.
inline uint32_t PriceWord(const PriceRecord& price) { return price.value8; }

// The bottom bar of the full-screen boards from the skin cells: the two caps at the ends of
// (5, 299, 230, 21) and the middle piece stretched between them, clipped.
void DrawBottomBarCells(KVScreenImage* surface, int32_t originX, int32_t originY, int32_t clipX, int32_t clipY,
                        int32_t clipW, int32_t clipH);

// "H:MM" (no leading zero for the hour).
void FormatClock(char16_t* out, size_t capacity, uint32_t hour, uint32_t minute);
// The clock of the bottom bar: dark at (102, 303), then white at (101, 302) and (100, 302).
void DrawBarClock(KVScreenImage* surface, int32_t originX, int32_t originY, const char16_t* text);

}  // namespace magboard
