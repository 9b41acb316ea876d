// The skin image set: 300 numbered cells cut from the sprite sheets of "icon".
// Stand-in until the widget toolkit lands: no sheet is loaded and every image is
// missing, which every user of GetImage copes with.
#pragma once

#include "ImageCell.h"

#include <cstdint>

class SkinLoader {
public:
    static constexpr uint32_t kImageSlots = 300;

    SkinLoader() = default;
    SkinLoader(const SkinLoader&) = delete;
    SkinLoader& operator=(const SkinLoader&) = delete;
    virtual ~SkinLoader() = default;

    // The cell in slot index; NULL when index >= 300 or the slot is empty.
    const ImageCell* GetImage(uint32_t index) const;
    // Control set (cells 100-199): loaded while the account or main screens are up.
    void LoadControlSet() {}
    void FreeImages100To199() {}
    // Viewer set (cells 10-99): loaded while the magazine viewer is up.
    void LoadParseSet() {}
    void ReleaseParseSet() {}
};
