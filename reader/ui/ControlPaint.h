// Small painting helpers the controls share: skin cells by number, a cell's size,
// a cell drawn plainly or through its mask, and a text style in another colour.
#pragma once

#include "ImageCell.h"
#include "Painter.h"
#include "Rect.h"
#include "StringHelpers.h"
#include "TextStyle.h"

#include <cstdint>

class KVScreenImage;

// The skin cell of that number; NULL when the controller has no skin or the slot is empty.
const ImageCell* GetSkinImage(uint32_t index);
// A cell's size (its sheet's when the cell leaves it 0); 0 for a missing cell.
int32_t CellWidth(const ImageCell* cell);
int32_t CellHeight(const ImageCell* cell);
// At natural size with its top-left corner at (x, y): through the mask when one is given.
void DrawCellAt(const Painter& painter, const ImageCell* cell, const ImageCell* mask, int32_t x, int32_t y);
// The frame of the message boxes: a dark rounded outline, a light rim and the face.
void DrawBoxFrame(const Painter& painter, const Rect& box);
// The face colour inside that frame.
constexpr uint32_t kBoxFaceColour = 246 | 249 << 8 | 254 << 16;
// The style with its colour replaced by a 0x00BBGGRR colour.
TextStyle StyleInColour(const TextStyle& style, uint32_t colour);
// A colour whose R, G and B are all 0 stands for "none" (no fill, no outline).
inline bool IsNoColour(uint32_t colour)
{
    return SameRgb(colour, 0);
}
