#include "KVRunLayout.h"

#include "KVScreenImage.h"
#include "Painter.h"
#include "WrappedText.h"

namespace {
TextStyle FontOf(const KVRun& run, uint8_t step, const KVColor* colour)
{
    const KVColor& c = colour ? *colour : run.color;
    return TextStyle{uint8_t(run.fontSize + 2 * step), run.style, c.r, c.g, c.b, 0};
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
        const LayoutPoint end = draw ? DrawWrappedText(nullptr, painter, rect, &font, 0, run.text, &consumed, offset,
                                                       wanted, -1, flow.x, flow.y, nullptr)
                                     : MeasureWrappedText(nullptr, &painter.Surface(), rect, &font, 0, run.text,
                                                          &consumed, offset, wanted, -1, flow.x, flow.y, nullptr);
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
