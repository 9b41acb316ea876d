// Paint hooks of a screen that draws its own decoration; a UIStatic on the board
// forwards its painting here.
#pragma once

#include <cstdint>

class KVScreenImage;

class ShowInterface {
public:
    virtual ~ShowInterface() = default;
    virtual void ShowRect(KVScreenImage* surface, int32_t originX, int32_t originY, int32_t clipX, int32_t clipY,
                          int32_t clipW, int32_t clipH) = 0;
    virtual void Show(KVScreenImage* surface, int32_t originX, int32_t originY) = 0;
};
