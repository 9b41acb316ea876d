// A page over the whole screen paints the same layers under its own drawing: its clip (the
// whole page on the first paint, where another screen was drawn before), the backdrop
// colour, a backdrop picture, the content frame and a bottom bar. Each page says how it
// looks in a PageLook and paints only what is its own.
#pragma once

#include "DrawHelpers.h"
#include "ShowInterface.h"

#include <cstdint>

struct ImageCell;

// Which bottom bar a page has: none, the skin pictures under y 299 of the 240 x 320 pages,
// or the bar of the build's frame painters.
enum class PageBar { kNone, kSkinPictures, kBuildBar };

struct PageLook {
    Rect page;                           // from the origin: the first paint's clip, the colour's area
    bool wholeFirstPaint = false;        // the first paint covers the whole page
    bool clipToPage = false;             // the clip is cut to the page; an empty one paints nothing
    uint32_t backdrop = 0;               // colour under every repainted part
    const ImageCell* picture = nullptr;  // stretched over pictureArea (from the origin)
    Rect pictureArea;
    FrameDecoration decoration;          // the frame's picture (none without a cell)
    PageBar bar = PageBar::kNone;
};

class FullScreenPage : public ShowInterface {
public:
    // The layers of the look, then PaintContent, the bar and PaintOverBar, all cut to the clip.
    void ShowRect(const Painter& painter) override;

protected:
    virtual PageLook Look() const = 0;
    // The page's own drawing under the bar, and over it; the painter's clip is the page's.
    virtual void PaintContent(const Painter& painter) = 0;
    virtual void PaintOverBar(const Painter&) {}

    int m_firstPaint = 1;
};
