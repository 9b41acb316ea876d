#include "KVRunLayout.h"

#include "DrawHelpers.h"
#include "KVScreenImage.h"
#include "Painter.h"
#include "WrappedText.h"

namespace {
TextStyle FontOf(const KVRun& run, uint8_t step, const KVColor* colour)
{
    const KVColor& c = colour ? *colour : run.color;
    return TextStyle{uint8_t(run.fontSize + 2 * step), run.style, c.r, c.g, c.b, 0};
}

// Draws (or only measures) count units of text from start, from (x, y) in rect.
LayoutPoint Place(const Painter& painter, const Rect& rect, const TextStyle& font, const char16_t* text,
                  uint32_t start, uint32_t count, int32_t x, int32_t y, int draw, uint32_t* consumed)
{
    return draw ? DrawWrappedText(nullptr, painter, rect, &font, 0, text, consumed, start, count, -1, x, y, nullptr)
                : MeasureWrappedText(nullptr, &painter.Surface(), rect, &font, 0, text, consumed, start, count, -1, x,
                                     y, nullptr);
}

// Whether the last character of the run (from offset, laid out from (x, y)) has to start a new
// line because the next run begins with a closing mark that will not fit after it on its line:
// a line never starts with a closing mark, across runs as within one.
bool LastGoesDownWithTheNextMark(const Painter& painter, const Rect& rect, const KVRun& run, const KVRun& next,
                                 const TextStyle& font, const TextStyle& nextFont, uint32_t offset, int32_t x,
                                 int32_t y)
{
    if (!next.text || !next.units || !IsClosingMark(next.text[0]) || run.units <= offset)
        return false;
    const char16_t last = run.text[run.units - 1];
    if (!IsWideCharacter(last) || IsClosingMark(last))
        return false;
    uint32_t consumed = 0;
    const uint32_t wanted = run.units - offset;
    const LayoutPoint end = MeasureWrappedText(nullptr, &painter.Surface(), rect, &font, 0, run.text, &consumed,
                                               offset, wanted, -1, x, y, nullptr);
    // Only a character with company on its line goes down; alone it stays where it is.
    return consumed == wanted && end.x - TextWidth(painter.Surface(), &font, &last, 1) > 0 &&
           end.x + TextWidth(painter.Surface(), &nextFont, next.text, 1) > rect.w;
}
}  // namespace

int32_t KVRunLayout::LineHeight(const KVRun& run, uint8_t step)
{
    return KVScreenImage::FontFor(FontOf(run, step, nullptr)).height;
}

KVRunFlow KVRunLayout::Flow(const Painter& painter, const Rect& rect, const KVRun* runs, uint16_t count,
                            uint32_t position, int32_t x, int32_t y, uint8_t step, const KVColor* colour, int draw)
{
    KVRunFlow flow{position, x, y, 0};
    uint32_t runStart = 0;
    for (uint16_t r = 0; r < count; ++r) {
        const KVRun& run = runs[r];
        const uint32_t runEnd = runStart + run.units;
        if (flow.position >= runEnd || !run.text) {
            runStart = runEnd;
            if (flow.position < runEnd)
                flow.position = runEnd;
            continue;
        }
        const uint32_t offset = flow.position - runStart;
        const TextStyle font = FontOf(run, step, colour);
        if (flow.y + KVScreenImage::FontFor(font).height > rect.h)
            return flow;
        uint32_t consumed = 0;
        const uint32_t wanted = run.units - offset;
        const bool carried = r + 1 < count && LastGoesDownWithTheNextMark(painter, rect, run, runs[r + 1], font,
                                                                          FontOf(runs[r + 1], step, colour), offset,
                                                                          flow.x, flow.y);
        const uint32_t before = wanted - (carried ? 1 : 0);
        LayoutPoint end{flow.x, flow.y};
        if (before)
            end = Place(painter, rect, font, run.text, offset, before, flow.x, flow.y, draw, &consumed);
        if (carried && consumed == before) {
            // From the right edge, so the wrapping starts it on the next line.
            uint32_t last = 0;
            end = Place(painter, rect, font, run.text, offset + consumed, 1, rect.w, end.y, draw, &last);
            consumed += last;
        }
        flow.position += consumed;
        if (consumed < wanted)
            return flow;
        flow.x = end.x;
        flow.y = end.y;
        runStart = runEnd;
    }
    flow.finished = 1;
    return flow;
}
