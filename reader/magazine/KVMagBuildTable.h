// What a reader build changes in how magazine pages are laid out and read; each build's
// start installs its own table (the default is the full builds').
#pragma once

#include <cstdint>

struct KVMagBuildTable {
    // An area holds its action block in an action table of its own (four slots, the rest of
    // a longer list left out); otherwise it reads up to the format's 16 actions itself.
    bool areaActionTable;
    // Elements keep the design's aspect (pictures at their own size, pushed inside the page
    // by the margins below); otherwise width and height scale independently.
    bool keepAspect;
    int32_t pictureMarginX;
    int32_t pictureMarginY;
    // A background picture fills the largest 3:4 box of the page (the rest of the page in
    // a near-white strip) instead of the whole page.
    bool pictureBox;
    // The rows of the default background's skin strip stretched over the page.
    int32_t backdropRows;
    // The bits of a catalog record's value the build uses.
    uint32_t catalogValueMask;

    static const KVMagBuildTable kFull;
    static void Install(const KVMagBuildTable& table);
    static const KVMagBuildTable& Get();
};
