// Paint hooks of a screen that draws its own decoration; a UIStatic on the board
// forwards its painting here.
#pragma once

#include "Painter.h"

#include <cstdint>

class KVScreenImage;

class ShowInterface {
public:
    virtual ~ShowInterface() = default;
    // Paints the painter's clip of the page; the painter is moved to the page's corner.
    virtual void ShowRect(const Painter& painter) = 0;
    virtual void Show(KVScreenImage* surface, int32_t originX, int32_t originY) = 0;
};
