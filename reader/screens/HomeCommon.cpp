/*
 * Shared helpers for the home screen's boards, most of them thin routes into the AppController
 * singleton's view state, skin and text tables. The drawing helpers paint through a Painter and
 * respect its clip, and the notice box measures its wrapped text before drawing it, so that
 * NoticeBoxFor and DrawNoticeBox agree on the grown height. Text is built in fixed, terminated
 * char16_t buffers: Append is the one writer, and the decimal, unit, issue, price and size helpers
 * all go through it. Issue fields are read by position only after IsDatedIssue has checked their
 * digits, and prices are looked up in the event router's shared price list.
 */
#include "HomeCommon.h"

#include "Amount.h"


#include "AppController.h"
#include "ControlPaint.h"
#include "DrawHelpers.h"
#include "EventRouter.h"
#include "KVScreenImage.h"
#include "LastError.h"
#include "LayoutTable.h"
#include "PriceRecord.h"
#include "PlatformText.h"
#include "RectHelpers.h"
#include "TextIds.h"
#include "SkinLoader.h"
#include "StringHelpers.h"
#include "UIList.h"
#include "WrappedText.h"
#include "platform/StateReport.h"

#include <algorithm>

namespace home {

int AppMode()
{
    return AppController::Instance().GetViewState().GetAppMode();
}

void SetAppMode(int mode)
{
    // The mode is stored as int8_t, so only values from -128 to 127 come back unchanged from
    // AppMode.
    AppController::Instance().GetViewState().SetAppMode(int8_t(mode));
}

const ImageCell* Skin(uint32_t index)
{
    return GetSkinImage(index);
}

void DrawSkinBottomBar(const Painter& painter)
{
    SkinLoader* skin = AppController::Instance().GetSkinImages();
    // Nothing is drawn while the controller has no skin images.
    if (!skin)
        return;
    DrawBottomBar(skin->GetCellPicture(212), skin->GetCellPicture(213), skin->GetCellPicture(263), painter);
}

void DrawFrame(const Painter& painter, const FrameDecoration* decoration)
{
    DrawScreenFrame(painter, decoration, nullptr);
}

const char16_t* UiText(int index)
{
    return AppController::Instance().GetUiText(index);
}

const char16_t* TipText(int index)
{
    return AppController::Instance().GetTipText(index);
}

const char16_t* StorageTip(uint32_t error)
{
    const int tip = StorageErrorTip(error);
    // StorageErrorTip answers 0 for an error that is not about storage, and that becomes NULL
    // here.
    return tip ? TipText(tip) : nullptr;
}

const char16_t* FetchFailedTip(uint32_t error)
{
    const char16_t* storage = StorageTip(error);
    return storage ? storage : TipText(tip::kFetchFailed);
}

void FormatClock(char16_t* out, uint32_t hour, uint32_t minute)
{
    // Taking the hour modulo 100 keeps it to at most two digits and the minute stays below 60, so
    // the text never needs more than 6 units: for example, hour 123 and minute 75 give "23:15".
    hour %= 100;
    minute %= 60;
    int n = 0;
    if (hour >= 10)
        out[n++] = char16_t(u'0' + hour / 10);
    out[n++] = char16_t(u'0' + hour % 10);
    out[n++] = u':';
    out[n++] = char16_t(u'0' + minute / 10);
    out[n++] = char16_t(u'0' + minute % 10);
    out[n] = 0;
}

void DrawShadowedClock(const Painter& painter, const char16_t* text, int32_t x, int32_t y, uint8_t size)
{
    if (!text)
        return;
    const TextStyle dark = Style(size, 37, 71, 113);
    const TextStyle white = Style(size, 255, 255, 255);
    const struct {
        int32_t x, y;
        const TextStyle* style;
    } passes[3] = {{x + 2, y + 1, &dark}, {x + 1, y, &white}, {x, y, &white}};
    for (const auto& pass : passes) {
        const Rect clip{pass.x, pass.y, 50, 15};
        painter.DrawTextFit(pass.style, text, LayoutPoint{pass.x, pass.y}, 50, clip);
    }
}

void FillInClip(const Painter& painter, const Rect& r, uint32_t colour)
{
    Rect area;
    IntersectRect(&area, r, painter.Clip());
    // An empty intersection, with the rect entirely outside the clip, fills nothing.
    if (area.w > 0 && area.h > 0)
        painter.FillRect(area, colour);
}

void FillPage(const Painter& painter, uint32_t colour)
{
    const Rect screen = AppController::Instance().GetScreenRect();
    FillInClip(painter, Rect{0, 0, screen.w, screen.h}, colour);
}

PageLook FullPageLook()
{
    PageLook look;
    look.page = AppController::Instance().GetScreenRect();
    look.wholeFirstPaint = true;
    look.backdrop = LayoutColourRef(1);
    look.picture = Skin(217);
    look.pictureArea = {5, 0, 235, 295};
    look.bar = PageBar::kSkinPictures;
    return look;
}

void DrawStatusBox(const Painter& painter, const Rect& box, int32_t textX, int32_t textY, const char16_t* text)
{
    if (!text)
        return;
    painter.FillRoundRect(box, 4, 4, Rgb(239, 239, 239));
    painter.DrawRoundRect(box, 4, 4, Rgb(110, 110, 110));
    const TextStyle style = Style(12, 17, 17, 17);
    painter.DrawString(textX, textY, text, &style);
}

namespace {
constexpr int32_t kNoticePadX = 3;
constexpr int32_t kNoticePadY = 4;

TextStyle NoticeStyle()
{
    return Style(12, 17, 17, 17);
}

// The height of the notice's wrapped lines at the box's inner width.
int32_t NoticeTextHeight(KVScreenImage* surface, const Rect& box, const char16_t* text)
{
    const TextStyle style = NoticeStyle();
    // The width is kept at 1 or more so the measure never gets a zero width, and the very tall
    // height means only the width decides where lines break.
    const Rect inner{0, 0, std::max<int32_t>(box.w - 2 * kNoticePadX, 1), 1 << 14};
    const LayoutPoint last = MeasureWrappedText(nullptr, surface, inner, &style, 0, text, nullptr, 0, 0, -1, 0, 0,
                                                nullptr);
    plat::Size line{};
    // last.y is the top of the last line, so one line's height, measured on a single wide
    // character, is added to reach the bottom; if measuring fails, the style's size stands in for
    // it.
    if (!surface->MeasureText(u"国", 0, 1, &style, &line))
        line.cy = style.size;
    return last.y + line.cy;
}
}  // namespace

Rect NoticeBoxFor(KVScreenImage* surface, const Rect& box, const char16_t* text)
{
    if (!surface || !text || !text[0])
        return box;
    const int32_t need = NoticeTextHeight(surface, box, text) + 2 * kNoticePadY;
    // The box only ever grows: a box already tall enough keeps its own height, and x, y and width
    // are unchanged.
    return Rect{box.x, box.y, box.w, std::max(box.h, need)};
}

Rect DrawNoticeBox(const Painter& painter, const Rect& box, const char16_t* text)
{
    if (!text)
        return box;
    const Rect grown = NoticeBoxFor(&painter.Surface(), box, text);
    painter.FillRoundRect(grown, 4, 4, Rgb(239, 239, 239));
    painter.DrawRoundRect(grown, 4, 4, Rgb(110, 110, 110));
    // The text is measured against the original box, which matches the grown box because the width
    // is unchanged.
    const int32_t textH = NoticeTextHeight(&painter.Surface(), box, text);
    // The text block is centred vertically: with grown.h 40 and textH 30, it starts 5 pixels below
    // the box's top.
    const Rect inner{grown.x + kNoticePadX, grown.y + (grown.h - textH) / 2, grown.w - 2 * kNoticePadX, textH};
    painter.DrawWrappedText(inner, NoticeStyle(), text, -1);
    return grown;
}

void AddWrappedRows(UIList* list, const char16_t* text, int32_t width, const TextStyle& style)
{
    if (!list || !text)
        return;
    // This 1 x 1 surface is only used for measuring; nothing is drawn on it.
    KVScreenImage measure(1, 1);
    const uint32_t length = WStrLen(text);
    for (uint32_t start = 0; start < length;) {
        uint32_t taken = 0;
        // The measure rect is exactly one line high (style.size), so taken is the number of units
        // that fit on a single row starting at start.
        MeasureWrappedText(nullptr, &measure, Rect{0, 0, width, style.size}, &style, 0, text, &taken, start,
                           length - start, -1, 0, 0, nullptr);
        // A width that holds no character at all still shows the rest on one row.
        if (taken == 0)
            taken = length - start;
        const std::u16string row(text + start, taken);
        list->AddItem(row.c_str(), nullptr, nullptr, nullptr, nullptr, nullptr);
        start += taken;
        // Spaces at a break are skipped so that the next row does not start blank.
        while (start < length && text[start] == u' ')
            ++start;
    }
}

void PaintListBoard(const Painter& painter, const char16_t* statusText)
{
    const uint32_t line = Rgb(156, 204, 244);
    painter.DrawLine(63, 45, 63, 300, line);
    painter.DrawLine(7, 48, 62, 48, line);
    painter.DrawLine(7, 73, 62, 73, line);
    DrawListStatusBox(painter, statusText);
}

void DrawListStatusBox(const Painter& painter, const char16_t* text)
{
    if (!text)
        return;
    const uint32_t n = WStrLen(text);
    // Shorter text starts further right so that it sits roughly centred in the 150-wide box: for
    // example, 7 units falls into the n >= 6 case and starts at x 110.
    const int32_t x = n >= 12 ? 75 : n >= 10 ? 88 : n >= 8 ? 105 : n >= 6 ? 110 : n >= 4 ? 120 : 125;
    DrawStatusBox(painter, Rect{72, 210, 150, 25}, x, 217, text);
}

uint32_t Rgb(uint8_t r, uint8_t g, uint8_t b)
{
    return MakeColour(r, g, b);
}

TextStyle Style(uint8_t size, uint8_t r, uint8_t g, uint8_t b)
{
    return TextStyle{size, 0, r, g, b, 0};
}

TextStyle SoftKeyLabelStyle()
{
    return Style(12, 0, 82, 169);
}

void Append(char16_t* out, size_t capacity, const char16_t* text, size_t maxChars)
{
    if (!out || capacity == 0)
        return;
    size_t at = 0;
    // The existing terminator is searched for only within capacity; if none is found there, the
    // last unit is made the terminator and nothing is appended.
    while (at < capacity && out[at])
        ++at;
    if (at >= capacity) {
        out[capacity - 1] = 0;
        return;
    }
    // Copying stops one unit before capacity to leave room for the terminator: with capacity 4,
    // out "ab" and text "cde", the result is "abc".
    for (size_t i = 0; text && i < maxChars && at + 1 < capacity && text[i]; ++i)
        out[at++] = text[i];
    out[at] = 0;
}

void AppendDecimal(char16_t* out, size_t capacity, uint32_t value)
{
    // Twelve units hold the ten decimal digits of any uint32_t plus the terminator.
    char16_t digits[12] = {};
    UIntToWStr(value, digits, 10);
    Append(out, capacity, digits);
}

void AppendUnits(char16_t* out, size_t capacity, const char16_t* field, uint32_t units, uint32_t from,
                 uint32_t count)
{
    // A field that ends before `from` has nothing there; past its terminator lies no text.
    for (uint32_t i = 0; field && i < from && i < units; ++i)
        if (!field[i])
            return;
    size_t n = 0;
    // This loop only counts units, stopping at count, at units or at a terminator. For example,
    // from 5 and count 2 take units 5 and 6 of a longer field.
    for (uint32_t i = from; field && i < units && field[i] && (count == 0 || n < count); ++i, ++n) {
    }
    if (n > 0)
        Append(out, capacity, field + from, n);
}

bool IsDatedIssue(const char16_t* field, uint32_t units)
{
    static constexpr uint32_t kDigits[] = {0, 1, 2, 3, 5, 6};
    if (!field || units <= 6)
        return false;
    // Units 0 to 6 must all be present before the digits are read. Unit 4, the separator, can be
    // any character.
    for (uint32_t i = 0; i <= 6; ++i)
        if (!field[i])
            return false;
    for (uint32_t i : kDigits)
        if (field[i] < u'0' || field[i] > u'9')
            return false;
    return true;
}

void AppendIssuePart(char16_t* out, size_t capacity, const char16_t* field, uint32_t units, IssuePart part)
{
    struct Span {
        uint32_t from, count;
    };
    // kSpans is indexed by IssuePart in the enum's order: year, short year (the last two of the
    // four year digits), month and name. The name's count of 0 runs to the end of the field.
    static constexpr Span kSpans[] = {{0, 4}, {2, 2}, {5, 2}, {9, 0}};
    if (!IsDatedIssue(field, units)) {
        if (part == IssuePart::kName)
            AppendUnits(out, capacity, field, units, 0, 0);
        return;
    }
    const Span span = kSpans[static_cast<int>(part)];
    AppendUnits(out, capacity, field, units, span.from, span.count);
}

const char16_t* IssueTextFrom(const char16_t* field, uint32_t units, uint32_t from)
{
    if (!field)
        return u"";
    if (!IsDatedIssue(field, units))
        return field;
    // A from that lies past units or past a terminator yields "" rather than a pointer beyond the
    // text. For an undated field, from is ignored.
    for (uint32_t i = 0; i < from; ++i)
        if (i >= units || !field[i])
            return u"";
    return field + from;
}

void AppendIssueRow(char16_t* out, size_t capacity, const char16_t* field, uint32_t units)
{
    if (IsDatedIssue(field, units)) {
        AppendIssuePart(out, capacity, field, units, IssuePart::kShortYear);
        Append(out, capacity, UiText(114));
        AppendIssuePart(out, capacity, field, units, IssuePart::kMonth);
        Append(out, capacity, UiText(115));
    }
    AppendIssuePart(out, capacity, field, units, IssuePart::kName);
}

uint32_t FindPrice(uint32_t titleId, uint32_t PriceRecord::*field, int* found)
{
    // found is cleared first so that it reads 0 even when there is no price list at all.
    if (found)
        *found = 0;
    LockedPtrList* prices = EventRouter::Instance().GetList(EventRouter::kListPrices);
    if (!prices)
        return 0;
    // hold is kept for the whole scan, including reading the field through the member pointer. The
    // first record with a matching id wins.
    LockedPtrList::Hold hold(*prices);
    for (uint32_t i = 0; i < prices->GetCount(); ++i) {
        const auto* price = static_cast<const PriceRecord*>(prices->GetAt(i));
        if (price && price->magazineId == titleId) {
            if (found)
                *found = 1;
            return price->*field;
        }
    }
    return 0;
}

int AppendKnownPrice(char16_t* out, size_t capacity, uint32_t titleId, uint32_t PriceRecord::*field)
{
    int found = 0;
    const uint32_t word = FindPrice(titleId, field, &found);
    // found is what separates a record priced at 0 from a title with no record, since FindPrice
    // answers 0 in both cases.
    if (found)
        AppendPrice(out, capacity, word);
    return found;
}

void AppendPrice(char16_t* out, size_t capacity, uint32_t priceWord)
{
    Append(out, capacity, Amount::FromWord(priceWord).Text().c_str());
}

void FormatSize(char16_t* out, size_t capacity, uint32_t kilobytes, unsigned flags)
{
    if (!out || capacity == 0)
        return;
    // Unlike the Append helpers, this one overwrites out instead of adding to what it held.
    out[0] = 0;
    if (kilobytes == 0 && (flags & kBlankZero))
        return;
    if (kilobytes < 1024) {
        AppendDecimal(out, capacity, kilobytes);
        Append(out, capacity, u"K");
        return;
    }
    AppendDecimal(out, capacity, kilobytes / 1024);
    // For example, 1536 KB gives 1 and 512 / 100 = 5, so "1.5M"; 2048 KB with kDropZeroTenth gives
    // "2M".
    const uint32_t tenth = std::min<uint32_t>((kilobytes % 1024) / 100, 9);
    if (tenth || !(flags & kDropZeroTenth)) {
        Append(out, capacity, u".");
        AppendDecimal(out, capacity, tenth);
    }
    Append(out, capacity, u"M");
}

std::string Utf8(const char16_t* text)
{
    return text ? plat::Utf16ToUtf8(std::u16string_view(text)) : std::string();
}

std::string Rows(const UIList* list)
{
    std::string out;
    for (int i = 0; list && i < list->GetItemCount(); ++i)
        plat::AppendListed(out, i, "|", Utf8(list->GetItemText(i)));
    return out;
}

}  // namespace home
