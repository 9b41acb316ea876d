/*
 * Keeps up to 300 image cells, each a rectangle on one loaded sprite sheet, and loads or releases
 * them in three fixed sets by cell range. LoadSet first releases the set, then loads each of its
 * sheets and cuts from it the table's cells that name that sheet. ReleaseSet drops the set's
 * cells, cached pictures and sheets. Cells hold a raw pointer to their sheet, so a sheet must not
 * go while cells cut from it remain; GetCellPicture caches a separate picture per slot on first
 * request.
 */
#include "SkinLoader.h"

#include "KVPath.h"
#include "SkinCellTable.h"

#include <string>

namespace {

const char16_t kIconFolder[] = u"icon";

struct CellTable {
    const skin::SkinCell* cells = nullptr;
    uint32_t count = 0;
};
CellTable g_controlCells;

}  // namespace

struct SkinLoader::SkinSet {
    skin::Sheet sheets[3];
    uint32_t sheetCount;
    uint32_t firstCell;
    uint32_t lastCell;
};

// Each set lists its sheets, how many of them are used, and the inclusive range of cell slots it
// owns, which ReleaseSet clears.
const SkinLoader::SkinSet SkinLoader::kGlobalSet{{skin::Sheet::Global, skin::Sheet::GlobalMask}, 2, 200, 299};
const SkinLoader::SkinSet SkinLoader::kControlSet{
    {skin::Sheet::MainUI, skin::Sheet::StdCtrUI, skin::Sheet::StdCtrUIMask}, 3, 100, 199};
const SkinLoader::SkinSet SkinLoader::kViewerSet{{skin::Sheet::Parse, skin::Sheet::Other, skin::Sheet::OtherMask}, 3,
                                                 10, 99};

void SkinLoader::InstallControlCells(const skin::SkinCell* cells, uint32_t count)
{
    // A null table is stored with count 0, so LoadControlSheets falls back to the shared table's
    // three control sheets.
    g_controlCells = CellTable{cells, cells ? count : 0};
}

SkinLoader::SkinLoader()
{
    LoadSet(kGlobalSet);
}

SkinLoader::~SkinLoader() = default;

const ImageCell* SkinLoader::GetImage(uint32_t index) const
{
    return index < kImageSlots ? m_images[index].get() : nullptr;
}

const KVImage* SkinLoader::GetCellPicture(uint32_t index)
{
    const ImageCell* cell = GetImage(index);
    if (!cell)
        return nullptr;
    // A failed load is not cached, so the next call tries again.
    if (!m_pictures[index]) {
        auto picture = std::make_unique<KVImage>();
        if (!picture->LoadCell(*cell))
            return nullptr;
        m_pictures[index] = std::move(picture);
    }
    return m_pictures[index].get();
}

const KVImage* SkinLoader::GetSheet(uint32_t number) const
{
    return number < kSheetSlots ? m_sheets[number].get() : nullptr;
}

void SkinLoader::LoadControlSet()
{
    LoadSet(kControlSet);
}

void SkinLoader::LoadControlSheets()
{
    if (!g_controlCells.cells)
        return LoadControlSet();
    // One sheet holds every control cell of this build.
    ReleaseSet(kControlSet);
    // Only MainUI is loaded here. The other control sheets stay released, and CutCells skips any
    // installed cell that names another sheet.
    const uint32_t number = uint32_t(skin::Sheet::MainUI);
    if (LoadSheet(number))
        CutCells(number, g_controlCells.cells, g_controlCells.count);
}

void SkinLoader::FreeImages100To199()
{
    ReleaseSet(kControlSet);
}

void SkinLoader::LoadParseSet()
{
    LoadSet(kViewerSet);
}

void SkinLoader::ReleaseParseSet()
{
    ReleaseSet(kViewerSet);
}

void SkinLoader::LoadSet(const SkinSet& set)
{
    // A set loaded again starts empty: no cell may keep pointing at a sheet replaced
    // or dropped on the way.
    ReleaseSet(set);
    for (uint32_t i = 0; i < set.sheetCount; ++i) {
        const uint32_t number = uint32_t(set.sheets[i]);
        if (!LoadSheet(number))
            return;
        CutCells(number, skin::kSkinCells, skin::kSkinCellCount);
    }
}

void SkinLoader::ReleaseSet(const SkinSet& set)
{
    for (uint32_t index = set.firstCell; index <= set.lastCell; ++index) {
        // Cached pictures go with their cells, so GetCellPicture rebuilds them after the set is
        // loaded again.
        m_images[index].reset();
        m_pictures[index].reset();
    }
    for (uint32_t i = 0; i < set.sheetCount; ++i)
        m_sheets[uint32_t(set.sheets[i])].reset();
}

int SkinLoader::LoadSheet(uint32_t number)
{
    const std::string narrow = skin::SheetFileName(skin::Sheet(number));
    const std::u16string name(narrow.begin(), narrow.end());
    KVPath path(KVPath::kBaseProgram, kIconFolder, name.c_str());
    auto sheet = std::make_unique<KVImage>();
    // Mask sheets are taken without decoding (their cells are never read).
    if (!sheet->LoadFile(path.GetFullPath()))
        return 0;
    m_sheets[number] = std::move(sheet);
    return 1;
}

void SkinLoader::CutCells(uint32_t number, const skin::SkinCell* cells, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i) {
        const skin::SkinCell& cell = cells[i];
        // Cells of other sheets and indices outside 0-299 are skipped. A later entry with the same
        // index replaces an earlier one.
        if (uint32_t(cell.sheet) != number || cell.index < 0 || uint32_t(cell.index) >= kImageSlots)
            continue;
        auto image = std::make_unique<ImageCell>();
        image->image = m_sheets[number].get();
        image->x = cell.x;
        image->y = cell.y;
        image->width = cell.w;
        image->height = cell.h;
        m_images[cell.index] = std::move(image);
    }
}
