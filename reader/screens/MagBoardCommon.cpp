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

struct CatalogCopy {
    CatalogRecord* out;
};

int ReadCatalog(const void* item, void* context)
{
    const CatalogRecord* r = CatalogRecord::From(const_cast<void*>(item));
    if (!r)
        return 0;
    *static_cast<CatalogCopy*>(context)->out = *r;
    return 1;
}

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
    if (magazineId == 0)
        return 0;
    const uint16_t count = CatalogCount();
    CatalogRecord record;
    for (uint32_t i = 0; i < count; ++i) {
        if (!CopyCatalogRecord(i, &record))
            continue;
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
    for (uint32_t i = 0; i < list->GetCount(); ++i) {
        if (list->ReadAt(i, &ReadPrice, &price) && price.magazineId == magazineId) {
            *out = price;
            return 1;
        }
    }
    return 0;
}

void DrawBottomBarCells(KVScreenImage* surface, int32_t originX, int32_t originY, int32_t clipX, int32_t clipY,
                        int32_t clipW, int32_t clipH)
{
    DrawBottomBarCells(surface, kBar, originX, originY, clipX, clipY, clipW, clipH);
}

void DrawBottomBarCells(KVScreenImage* surface, const Rect& bar, int32_t originX, int32_t originY, int32_t clipX,
                        int32_t clipY, int32_t clipW, int32_t clipH)
{
    const ImageCell* left = Skin(kBarLeftCap);
    const ImageCell* right = Skin(kBarRightCap);
    const ImageCell* middle = Skin(kBarMiddle);
    if (!surface)
        return;
    const Rect clip{clipX + originX, clipY + originY, clipW, clipH};
    const int32_t capW = left && left->width ? left->width : 6;
    const int32_t x = bar.x + originX;
    const int32_t y = bar.y + originY;
    if (middle)
        surface->DrawSpriteStretched(middle, Rect{x + capW, y, bar.w - 2 * capW, bar.h}, &clip);
    if (left)
        surface->DrawSprite(left, x, y, &clip);
    if (right)
        surface->DrawSprite(right, x + bar.w - capW, y, &clip);
}

}  // namespace magboard
