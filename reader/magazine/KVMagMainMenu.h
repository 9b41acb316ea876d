// The viewer menu (board 3002): close, switch view, catalog, original size, bookmarks and
// quit, one image button each below a strip one row high.
#pragma once

#include "KVMagMenuBoard.h"

class KVMagMainMenu : public KVMagMenuBoard {
public:
    static constexpr uint32_t kBoardId = 3002;
    static constexpr uint32_t kFirstButtonId = 3200;
    static constexpr int kEntries = 6;

    explicit KVMagMainMenu(uint32_t viewMode);

    // A disabled entry swaps its images for its greyed look; enabled again it shows its own.
    void SetEntryEnabled(int entry, int flag);
    // The switch-view entry shows the mode it switches from.
    void SetViewModeIcon(uint32_t viewMode);
    void SetOriginalSizeIcon(int on);
    uint32_t GetViewMode() const { return m_viewMode; }

protected:
    int EntryAt(int32_t y) const override;

private:
    void SetEntryImages(int entry, uint32_t normal, uint32_t highlighted);
    // Puts the entry's own or greyed images on its button.
    void ApplyImages(int entry);

    uint32_t m_images[kEntries][2] = {};

    int32_t m_rowHeight;
    uint32_t m_viewMode;
};
