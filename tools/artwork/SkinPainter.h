// Paints the picture of one skin cell at the cell's own size.
#pragma once

#include "Canvas.h"
#include "SkinCellTable.h"

class SkinPainter {
public:
    // The picture of a cell (for a mask cell, the mask of the cell it names).
    static Canvas Paint(const skin::SkinCell& cell);

private:
    static Canvas PaintArt(skin::Art art, int w, int h, int state, int ref);
    static void DrawIcon(Canvas& c, int icon, double x, double y, double size, Colour ink);
    static void DrawButtonFace(Canvas& c, int state, int radius);
    static Canvas MaskOf(const Canvas& picture);
};
