/*
 * Reads the shared catalog and price lists by copying one record at a time out through the list's
 * ReadAt callback, and draws the bottom bar of the full-screen boards. FindCatalogByEdition walks
 * the catalog by index with CopyCatalogRecord, which copies through ReadCatalog. CopyPriceRecord
 * scans the price list with ReadPrice until a magazine id matches. The bar paints the stretched
 * middle piece first, then the two caps over its ends.
 */
#include "MagBoardCommon.h"

#include "DrawHelpers.h"
#include "EventRouter.h"
#include "KVScreenImage.h"
#include "LockedPtrList.h"


namespace magboard {

namespace {

constexpr uint32_t kBarLeftCap = 212;
constexpr uint32_t kBarRightCap = 213;
constexpr uint32_t kBarMiddle = 263;
constexpr Rect kBar{5, 299, 230, 21};

// Carries the caller's out pointer through the callback's void* context.
struct CatalogCopy {
    CatalogRecord* out;
};

// An item that CatalogRecord::From does not accept answers 0, so CopyCatalogRecord fails for it
// and leaves out untouched.
int ReadCatalog(const void* item, void* context)
{
    const CatalogRecord* r = CatalogRecord::From(const_cast<void*>(item));
    if (!r)
        return 0;
    *static_cast<CatalogCopy*>(context)->out = *r;
    return 1;
}

// Every price item is copied as it stands; the caller checks the id.
int ReadPrice(const void* item, void* context)
{
    *static_cast<PriceRecord*>(context) = *static_cast<const PriceRecord*>(item);
    return 1;
}

LockedPtrList* List(int which)
{
    return EventRouter::Instance().GetList(which);
}

}  // namespace

uint16_t CatalogCount()
{
    LockedPtrList* list = List(EventRouter::kListCatalog);
    return list ? list->GetCount() : 0;
}

int CopyCatalogRecord(uint32_t index, CatalogRecord* out)
{
    LockedPtrList* list = List(EventRouter::kListCatalog);
    CatalogCopy copy{out};
    return list && out ? list->ReadAt(index, &ReadCatalog, &copy) : 0;
}

int FindCatalogByEdition(uint32_t magazineId, CatalogRecord* out, uint32_t* index)
{
    // Zero is never looked up.
    if (magazineId == 0)
        return 0;
    const uint16_t count = CatalogCount();
    CatalogRecord record;
    for (uint32_t i = 0; i < count; ++i) {
        if (!CopyCatalogRecord(i, &record))
            continue;
        // Only the first kKeptIssues issues are checked, and never past issueCount. The first
        // matching record ends the search, and out and index are each optional.
        for (uint32_t e = 0; e < CatalogRecord::kKeptIssues && e < record.issueCount; ++e) {
            if (record.issues[e].magazineId != magazineId)
                continue;
            if (out)
                *out = record;
            if (index)
                *index = i;
            return 1;
        }
    }
    return 0;
}

int CopyPriceRecord(uint32_t magazineId, PriceRecord* out)
{
    LockedPtrList* list = List(EventRouter::kListPrices);
    if (!list || !out)
        return 0;
    PriceRecord price;
    // The count is read again on every pass, since the worker may rebuild the list.
    for (uint32_t i = 0; i < list->GetCount(); ++i) {
        if (list->ReadAt(i, &ReadPrice, &price) && price.magazineId == magazineId) {
            *out = price;
            return 1;
        }
    }
    return 0;
}

void DrawBottomBarCells(const Painter& painter)
{
    DrawBottomBarCells(painter, kBar);
}

void DrawBottomBarCells(const Painter& painter, const Rect& bar)
{
    const ImageCell* left = Skin(kBarLeftCap);
    const ImageCell* right = Skin(kBarRightCap);
    const ImageCell* middle = Skin(kBarMiddle);
    const Rect clip = painter.SurfaceClip();
    // Both caps use the left cap's width, or 6 when that cell is missing or zero wide. For the
    // default bar with capW 6, the middle covers x 11 with width 218 and the right cap sits at x
    // 229.
    const int32_t capW = left && left->width ? left->width : 6;
    if (middle)
        painter.DrawSpriteStretched(middle, Rect{bar.x + capW, bar.y, bar.w - 2 * capW, bar.h}, &clip);
    if (left)
        painter.DrawSprite(left, bar.x, bar.y, &clip);
    if (right)
        painter.DrawSprite(right, bar.x + bar.w - capW, bar.y, &clip);
}

}  // namespace magboard
