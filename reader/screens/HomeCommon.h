// What the home screen's boards share: skin and text look-ups, the shadowed clock text and
// the content frame's place.
#pragma once

#include "FullScreenPage.h"
#include "TextStyle.h"

#include <cstddef>
#include <cstdint>
#include <string>

class KVScreenImage;
class UIList;
struct ImageCell;
struct PriceRecord;
struct LayoutPoint;

namespace home {

// The application mode of the view state: the active tab of the home screen.
int AppMode();
void SetAppMode(int mode);
const ImageCell* Skin(uint32_t index);
// The skin's bottom bar (caps 212 and 213, middle piece 263) where clip meets it.
void DrawSkinBottomBar(const Painter& painter);
// The build's screen frame with its decoration picture (none for NULL), cut to the clip.
void DrawFrame(const Painter& painter, const FrameDecoration* decoration);
const char16_t* UiText(int index);
const char16_t* TipText(int index);
// The tip that tells of the device's storage behind a worker error (no room left, or a
// folder that cannot be written); NULL for a failure of the network or the service.
const char16_t* StorageTip(uint32_t error);
// The tip of a fetch that failed with that worker error: the storage's when it could not keep
// what came, the fetch's otherwise.
const char16_t* FetchFailedTip(uint32_t error);

// "H:MM" into out (at least 6 units): no leading zero for the hour (9:05, 10:30, 0:00).
void FormatClock(char16_t* out, uint32_t hour, uint32_t minute);
// The clock of the bottom bars: drawn once dark and twice in white one pixel apart, each
// cut to 50 x 15, the dark one at (x + 2, y + 1).
void DrawShadowedClock(const Painter& painter, const char16_t* text, int32_t x, int32_t y, uint8_t size = 14);

// Fills r (in the painter's coordinates) with colour, cut to the painter's clip.
void FillInClip(const Painter& painter, const Rect& r, uint32_t colour);
// Fills the screen-sized page at the painter's corner with colour, cut to its clip.
void FillPage(const Painter& painter, uint32_t colour);
// The full-screen boards' look over 240 x 320: the whole page on the first paint, the page
// colour (the home screen was drawn there before), the frame picture, the frame lines and
// the bottom bar under y 299.
PageLook FullPageLook();
// A status box: the rounded grey box and its text (size 12) at (textX, textY).
void DrawStatusBox(const Painter& painter, const Rect& box, int32_t textX, int32_t textY, const char16_t* text);
// A notice box: the rounded grey box at box's place and width, its text (size 12) wrapped
// inside it, the box grown downwards until every line is in and the lines in its middle.
// Answers the box drawn (box itself without a surface or text).
Rect DrawNoticeBox(const Painter& painter, const Rect& box, const char16_t* text);
// The box DrawNoticeBox draws for text on surface.
Rect NoticeBoxFor(KVScreenImage* surface, const Rect& box, const char16_t* text);
// The list boards' lines, and their status box when text is given.
void PaintListBoard(const Painter& painter, const char16_t* statusText);
// The list boards' status box under their right-hand list, its text placed by its length.
void DrawListStatusBox(const Painter& painter, const char16_t* text);

// Adds text to a list of plain rows as one row, or, where it is wider than width at the
// style's size, as several rows each cut where the width ends (between words and wide
// characters), so that a long detail goes on below itself instead of under what stands beside.
void AddWrappedRows(UIList* list, const char16_t* text, int32_t width, const TextStyle& style);

uint32_t Rgb(uint8_t r, uint8_t g, uint8_t b);
TextStyle Style(uint8_t size, uint8_t r, uint8_t g, uint8_t b);
// The words on the light soft-key buttons (skins 242/243): the message boxes' caption blue,
// which reads on them where white does not.
TextStyle SoftKeyLabelStyle();

// Appends at most maxChars characters of text to the terminated text in out (capacity
// units including the terminator); the result is always terminated.
void Append(char16_t* out, size_t capacity, const char16_t* text, size_t maxChars = SIZE_MAX);
void AppendDecimal(char16_t* out, size_t capacity, uint32_t value);
// Units [from, from + count) of a fixed text field of `units` units (count 0: to its end or
// its terminator), appended as Append does.
void AppendUnits(char16_t* out, size_t capacity, const char16_t* field, uint32_t units, uint32_t from,
                 uint32_t count);
// The issue field of a catalog record (its second text) is read one way on every board:
// the year in units 0-3, the month in units 5-6 and the issue's own name from unit 9 on.
// The service also names issues without a date ("创刊号"): such a field is its name, whole.
enum class IssuePart { kYear, kShortYear, kMonth, kName };
// Whether the field opens with its date: digits in units 0-3 and 5-6.
bool IsDatedIssue(const char16_t* field, uint32_t units);
// Appends that part of the field (kShortYear: the year's last two digits) as Append does; of
// a field without a date, the name is the whole field and the date parts are empty.
void AppendIssuePart(char16_t* out, size_t capacity, const char16_t* field, uint32_t units, IssuePart part);
// The field from unit `from` on where it is dated (the date's leading part left out), else
// the whole field.
const char16_t* IssueTextFrom(const char16_t* field, uint32_t units, uint32_t from);
// A row of an issue list: short year, UI text 114, month, UI text 115 and the name; a field
// without a date as it is.
void AppendIssueRow(char16_t* out, size_t capacity, const char16_t* field, uint32_t units);
// The price word of a title id in the shared price list (the record's field), 0 when the
// list has no record of it.
uint32_t FindPrice(uint32_t titleId, uint32_t PriceRecord::*field, int* found = nullptr);
// "whole.ff" of a price word (whole units above the low byte, the hundredths in it; Amount).
void AppendPrice(char16_t* out, size_t capacity, uint32_t priceWord);
// The title's price (the record's field) once its price record has come; nothing before, so
// that a price not known yet never reads as free. 1 when appended.
int AppendKnownPrice(char16_t* out, size_t capacity, uint32_t titleId, uint32_t PriceRecord::*field);
// The size of a magazine for every board: below 1024 "<n>K", else "<n / 1024>.<d>M" with
// d = (n mod 1024) / 100, at most 9 (1000-1023 KB past a whole MB is not ".10").
// kDropZeroTenth leaves out ".0" and kBlankZero writes nothing for 0 (the download board).
enum SizeFlags : unsigned { kSizePlain = 0, kDropZeroTenth = 1, kBlankZero = 2 };
void FormatSize(char16_t* out, size_t capacity, uint32_t kilobytes, unsigned flags = kSizePlain);

// For the headless script's state lines: the text in UTF-8 ("" for NULL), and a list's
// rows joined by "|".
std::string Utf8(const char16_t* text);
std::string Rows(const UIList* list);

}  // namespace home
