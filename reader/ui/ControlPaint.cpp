/*
 * Painting helpers shared by the controls: skin cells looked up through the controller, cell sizes
 * that fall back to the image's size, plain or masked drawing, recoloured text styles and the
 * message-box frame.
 */
#include "ControlPaint.h"

#include "AppController.h"
#include "KVImage.h"
#include "KVScreenImage.h"
#include "RectHelpers.h"
#include "SkinLoader.h"

const ImageCell* GetSkinImage(uint32_t index)
{
    SkinLoader* skins = AppController::Instance().GetSkinImages();
    return skins ? skins->GetImage(index) : nullptr;
}

int32_t CellWidth(const ImageCell* cell)
{
    if (!cell)
        return 0;
    // A stored size of 0 defers to the image, so a cell of width 0 on a 40-pixel-wide image
    // measures 40, and with no image it measures 0.
    return cell->width ? cell->width : (cell->image ? cell->image->GetWidth() : 0);
}

int32_t CellHeight(const ImageCell* cell)
{
    if (!cell)
        return 0;
    return cell->height ? cell->height : (cell->image ? cell->image->GetHeight() : 0);
}

void DrawCellAt(const Painter& painter, const ImageCell* cell, const ImageCell* mask, int32_t x, int32_t y)
{
    if (!cell)
        return;
    if (mask)
        painter.DrawSpriteMaskedAt(cell, mask, x, y);
    else
        painter.DrawSprite(cell, x, y, nullptr);
}

TextStyle StyleInColour(const TextStyle& style, uint32_t colour)
{
    TextStyle out = style;
    // Low byte is red: 0x00336699 gives r=0x99, g=0x66, b=0x33, and the top byte is dropped.
    out.r = uint8_t(colour);
    out.g = uint8_t(colour >> 8);
    out.b = uint8_t(colour >> 16);
    return out;
}

void DrawBoxFrame(const Painter& painter, const Rect& box)
{
    constexpr int32_t kCornerW = 9;
    constexpr int32_t kCornerH = 6;
    painter.DrawRoundRect(box, kCornerW, kCornerH, MakeColour(34, 61, 111));
    Rect inner;
    // Three layers on the same box: outline on its edge, light rim inset by 1, face inset by 2,
    // leaving a one-pixel rim between outline and face.
    InsetRect(&inner, box, 1, 1);
    painter.FillRoundRect(inner, kCornerW, kCornerH, MakeColour(193, 225, 251));
    InsetRect(&inner, box, 2, 2);
    painter.FillRoundRect(inner, kCornerW, kCornerH, kBoxFaceColour);
}
