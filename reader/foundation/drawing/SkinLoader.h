// The skin image set: 300 numbered cells cut from the sprite sheets of "icon" by the
// shared cell table, so that the sheets the artwork tool paints and the cells cut here
// always agree. A cell refers to its sheet; no pixels are copied.
#pragma once

#include "ImageCell.h"
#include "KVImage.h"

#include <cstdint>
#include <memory>

namespace skin {
struct SkinCell;
}

class SkinLoader {
public:
    static constexpr uint32_t kImageSlots = 300;
    static constexpr uint32_t kSheetSlots = 8;

    // A build whose screens are cut from one control sheet installs its cells (all from
    // "MainUI.png") before the control set is first loaded; null: the shared cell table's
    // three control sheets.
    static void InstallControlCells(const skin::SkinCell* cells, uint32_t count);

    // Loads the global set (cells 200-299), which stays for the whole run.
    SkinLoader();
    SkinLoader(const SkinLoader&) = delete;
    SkinLoader& operator=(const SkinLoader&) = delete;
    virtual ~SkinLoader();

    // The cell in slot index; NULL when index >= 300 or the slot is empty.
    const ImageCell* GetImage(uint32_t index) const;
    // The cell in slot index as a picture of its own, for painters that take whole pictures
    // (the bottom bar's caps and middle piece); made on first use, NULL for an empty slot.
    const KVImage* GetCellPicture(uint32_t index);
    // The sheet in slot 300 + number; NULL when not loaded.
    const KVImage* GetSheet(uint32_t number) const;
    // Control set (cells 100-199): loaded while the account or main screens are up.
    // LoadControlSheets is the controller's call: the control set, or where a build cuts
    // its controls from one sheet of its own, that sheet alone.
    void LoadControlSheets();
    void LoadControlSet();
    void FreeImages100To199();
    // Viewer set (cells 10-99): loaded while the magazine viewer is up.
    void LoadParseSet();
    void ReleaseParseSet();

private:
    struct SkinSet;
    static const SkinSet kGlobalSet;
    static const SkinSet kControlSet;
    static const SkinSet kViewerSet;

    // Sheets in order; the first that fails ends the set.
    void LoadSet(const SkinSet& set);
    void ReleaseSet(const SkinSet& set);
    int LoadSheet(uint32_t number);
    void CutCells(uint32_t number, const skin::SkinCell* cells, uint32_t count);

    std::unique_ptr<ImageCell> m_images[kImageSlots];
    std::unique_ptr<KVImage> m_sheets[kSheetSlots];
    std::unique_ptr<KVImage> m_pictures[kImageSlots];
};
