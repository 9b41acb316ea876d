/*
 * Answers no image for any slot, so every skin lookup comes back empty.
 */
#include "SkinLoader.h"

const ImageCell* SkinLoader::GetImage(uint32_t) const
{
    return nullptr;
}
