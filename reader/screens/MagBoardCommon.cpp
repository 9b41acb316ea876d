#include "MagBoardCommon.h"

#include "AppController.h"
#include "DrawHelpers.h"
#include "EventRouter.h"
#include "ServiceHooks.h"
#include "KVScreenImage.h"
#include "LockedPtrList.h"
#include "SkinLoader.h"


namespace magboard {

namespace {

constexpr uint32_t kBarLeftCap = 212;
constexpr uint32_t kBarRightCap = 213;
constexpr uint32_t kBarMiddle = 263;
constexpr Rect kBar{5, 299, 230, 21};

size_t Length(const char16_t* text, size_t capacity)
{
    size_t n = 0;
    while (n < capacity && text[n])
        ++n;
    return n;
}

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

const ImageCell* Skin(uint32_t index)
{
    SkinLoader* skin = AppController::Instance().GetSkinImages();
    return skin ? skin->GetImage(index) : nullptr;
}

const char16_t* UiText(int index)
{
    return AppController::Instance().GetUiText(index);
}

const char16_t* TipText(int index)
{
    return AppController::Instance().GetTipText(index);
}

uint32_t Rgb(uint8_t r, uint8_t g, uint8_t b)
{
    return MakeColour(r, g, b);
}

TextStyle Style(uint8_t size, uint8_t r, uint8_t g, uint8_t b)
{
    return TextStyle{size, 0, r, g, b, 0};
}

int PostRequest(uint32_t code, uint32_t a, uint32_t b, uint32_t priority)
{
    return ServiceHooks::PostRequest(code, a, b, priority);
}

void Append(char16_t* out, size_t capacity, const char16_t* text, size_t maxChars)
{
    if (!out || capacity == 0)
        return;
    size_t at = Length(out, capacity);
    if (at >= capacity) {
        out[capacity - 1] = 0;
        return;
    }
    for (size_t i = 0; text && text[i] && i < maxChars && at + 1 < capacity; ++i)
        out[at++] = text[i];
    out[at] = 0;
}

void AppendDecimal(char16_t* out, size_t capacity, uint32_t value)
{
    char16_t digits[12] = {};
    int n = 0;
    do {
        digits[n++] = char16_t(u'0' + value % 10);
        value /= 10;
    } while (value);
    char16_t text[12] = {};
    for (int i = 0; i < n; ++i)
        text[i] = digits[n - 1 - i];
    Append(out, capacity, text);
}

void AppendPrice(char16_t* out, size_t capacity, uint32_t priceWord)
{
    AppendDecimal(out, capacity, priceWord >> 8);
    Append(out, capacity, u".");
    AppendDecimal(out, capacity, priceWord & 0xFF);
}

void FormatSize(char16_t* out, size_t capacity, uint32_t kilobytes)
{
    if (!out || capacity == 0)
        return;
    out[0] = 0;
    if (kilobytes < 1024) {
        AppendDecimal(out, capacity, kilobytes);
        Append(out, capacity, u"K");
        return;
    }
    AppendDecimal(out, capacity, kilobytes / 1024);
    Append(out, capacity, u".");
    AppendDecimal(out, capacity, (kilobytes % 1024) / 100);
    Append(out, capacity, u"M");
}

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
    const ImageCell* left = Skin(kBarLeftCap);
    const ImageCell* right = Skin(kBarRightCap);
    const ImageCell* middle = Skin(kBarMiddle);
    if (!surface)
        return;
    const Rect clip{clipX + originX, clipY + originY, clipW, clipH};
    const int32_t capW = left && left->width ? left->width : 6;
    const int32_t x = kBar.x + originX;
    const int32_t y = kBar.y + originY;
    if (middle)
        surface->DrawSpriteStretched(middle, Rect{x + capW, y, kBar.w - 2 * capW, kBar.h}, &clip);
    if (left)
        surface->DrawSprite(left, x, y, &clip);
    if (right)
        surface->DrawSprite(right, x + kBar.w - capW, y, &clip);
}

void FormatClock(char16_t* out, size_t capacity, uint32_t hour, uint32_t minute)
{
    if (!out || capacity == 0)
        return;
    out[0] = 0;
    AppendDecimal(out, capacity, hour);
    Append(out, capacity, minute < 10 ? u":0" : u":");
    AppendDecimal(out, capacity, minute);
}

void DrawBarClock(KVScreenImage* surface, int32_t originX, int32_t originY, const char16_t* text)
{
    if (!surface || !text)
        return;
    const TextStyle shade = Style(14, 37, 71, 113);
    const TextStyle white = Style(14, 255, 255, 255);
    const int32_t xs[3] = {102, 101, 100};
    const int32_t ys[3] = {303, 302, 302};
    for (int i = 0; i < 3; ++i) {
        const Rect clip{originX + xs[i], originY + ys[i], 50, 15};
        DrawTextFit(surface, i == 0 ? &shade : &white, text, LayoutPoint{clip.x, clip.y}, 50, clip);
    }
}

}  // namespace magboard
