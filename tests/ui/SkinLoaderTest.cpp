/*
 * Tests the skin loader, which cuts images out of the painted sheets by the cell tables; each
 * table entry gives an index, a sheet slot and a rectangle. The global set (200–299) is cut at
 * construction. The control set (100–199) and the parse or viewer set (10–99) load and release on
 * request. Missing sheets stop a load, and mask sheets stay undecoded. Fixture tests read a copy
 * of the icon data under the temporary program folder, while the plain SkinSheets tests decode the
 * data folders directly to check pixels.
 */
#include "SkinFixture.h"

#include "SkinCellTable.h"
#include "SkinCellTable176.h"
#include "platform/ImageCodec.h"

#include <map>
#include <string>

namespace {

// Both ends are inclusive: InRange(199, 10, 199) is true and InRange(200, 10, 199) is false.
bool InRange(int index, int first, int last)
{
    return index >= first && index <= last;
}

// Every cell of the loaded sets is the table's rectangle on the table's sheet.
void ExpectCellsOfTable(const SkinLoader& skins, int first, int last)
{
    // Walks the whole table and filters by range, so any in-range cell without a loaded image
    // fails. The ASSERT leaves only this helper, and the calling test goes on.
    for (const skin::SkinCell& cell : skin::kSkinCells) {
        if (!InRange(cell.index, first, last))
            continue;
        const ImageCell* image = skins.GetImage(uint32_t(cell.index));
        ASSERT_NE(image, nullptr) << cell.index;
        // Compares pointers: the cell must sit on the very sheet object the loader holds for that
        // slot.
        EXPECT_EQ(image->image, skins.GetSheet(uint32_t(cell.sheet))) << cell.index;
        EXPECT_EQ((Rect{image->x, image->y, image->width, image->height}), (Rect{cell.x, cell.y, cell.w, cell.h}))
            << cell.index;
    }
}

// The tab strip draws its tabs and the open tab's face, and the download board its icon
// buttons, whole, without a mask: in both builds' sheets those cells are painted to their
// corners, so no key colour shows as black.
TEST(SkinSheets, FacesDrawnWithoutAMaskArePaintedToTheirCorners)
{
    struct Case {
        std::string folder;
        const skin::SkinCell* cells;
        int count;
    };
    // One case uses the full table with the main icon folder; the other uses the reduced build's
    // control cells with that build's folder.
    const Case cases[] = {
        {QUILLORA_ICON_DATA_DIR, skin::kSkinCells, int(std::size(skin::kSkinCells))},
        {QUILLORA_REDUCED_ICON_DATA_DIR, skin::kReducedControlCells, skin::kReducedControlCellCount},
    };
    for (const Case& c : cases) {
        // The map is keyed by full path, so a sheet shared by several cells is decoded once and
        // the two folders never share an entry.
        std::map<std::string, plat::Surface> sheets;  // each sheet decoded once
        for (int index : {100, 104, 110, 133, 134, 135, 136, 137, 138, 139, 140, 143, 144, 145, 146}) {
            const skin::SkinCell* cell = nullptr;
            // Scans every cell; if an index appeared twice, the last match would be used.
            for (int i = 0; i < c.count; ++i)
                if (c.cells[i].index == index)
                    cell = &c.cells[i];
            ASSERT_NE(cell, nullptr) << index;
            const std::string path = c.folder + "/" + skin::SheetFileName(cell->sheet);
            if (!sheets.count(path)) {
                // Decodes straight into the map entry; a failed decode stops the test here.
                ASSERT_TRUE(plat::ImageCodec::DecodeFile(path, &sheets[path])) << path;
            }
            const plat::Surface& sheet = sheets[path];
            int black = 0;
            // Any pixel exactly {0, 0, 0} inside the cell's rectangle counts, and a single one
            // fails the case.
            for (int y = cell->y; y < cell->y + cell->h; ++y)
                for (int x = cell->x; x < cell->x + cell->w; ++x)
                    black += sheet.ColorAt(x, y) == plat::Color{0, 0, 0};
            EXPECT_EQ(black, 0) << path << " cell " << index;
        }
    }
}

TEST_F(SkinTest, GlobalSetIsCutAtConstruction)
{
    SkinLoader skins;
    // A fresh loader has only the global set, so nothing below 200 is loaded yet.
    ExpectCellsOfTable(skins, 200, 299);
    EXPECT_EQ(skins.GetImage(100), nullptr);
    EXPECT_EQ(skins.GetImage(10), nullptr);
    EXPECT_EQ(skins.GetImage(299), nullptr);  // a slot the skin leaves empty
    EXPECT_EQ(skins.GetImage(300), nullptr);  // sheet slots are not images
    EXPECT_EQ(skins.GetImage(100000), nullptr);
}

TEST_F(SkinTest, ControlAndViewerSetsLoadAndRelease)
{
    SkinLoader skins;
    skins.LoadControlSheets();
    skins.LoadParseSet();
    // The control sheets and the parse set together cover 10 through 199.
    ExpectCellsOfTable(skins, 10, 199);
    skins.ReleaseParseSet();
    // Releasing the parse set drops its images and sheet slot 0, but control image 130 stays.
    EXPECT_EQ(skins.GetImage(10), nullptr);
    EXPECT_EQ(skins.GetSheet(0), nullptr);
    EXPECT_NE(skins.GetImage(130), nullptr);
    // Freeing 100–199 leaves the global set, so 200 still answers.
    skins.FreeImages100To199();
    EXPECT_EQ(skins.GetImage(130), nullptr);
    EXPECT_NE(skins.GetImage(200), nullptr);
    skins.LoadParseSet();  // loaded again after a release
    // Only 10–99 are checked, because 100–199 were freed above and are not reloaded by
    // LoadParseSet.
    ExpectCellsOfTable(skins, 10, 99);
}

TEST_F(SkinTest, TheControllersControlSheetsAreTheControlSetWhereNoBuildCutsItsOwn)
{
    SkinLoader set;
    set.LoadControlSet();
    ExpectCellsOfTable(set, 100, 199);
    SkinLoader sheets;
    sheets.LoadControlSheets();
    // Compares only whether each index in 100–199 is present in both loaders, not which rectangle
    // it has.
    for (uint32_t i = 100; i < 200; ++i)
        EXPECT_EQ(sheets.GetImage(i) != nullptr, set.GetImage(i) != nullptr) << i;
}

TEST_F(SkinTest, MaskSheetsAreTakenWithoutDecoding)
{
    SkinLoader skins;
    // Cell 222 has an image object whose decoded bitmap is null, while 218 is decoded.
    const ImageCell* mask = skins.GetImage(222);
    ASSERT_NE(mask, nullptr);
    ASSERT_NE(mask->image, nullptr);
    EXPECT_EQ(mask->image->GetDecoded(), nullptr);
    EXPECT_NE(skins.GetImage(218)->image->GetDecoded(), nullptr);
}

TEST_F(SkinTest, MissingFirstSheetLeavesTheWholeSet)
{
    // With the first control sheet gone, none of 100–199 loads.
    RemoveSheet("MainUI.png");
    SkinLoader skins;
    skins.LoadControlSheets();
    for (uint32_t i = 100; i < 200; ++i)
        EXPECT_EQ(skins.GetImage(i), nullptr) << i;
}

TEST_F(SkinTest, MissingLaterSheetKeepsWhatLoadedBeforeIt)
{
    // Loading stops at the missing sheet: 10, cut from an earlier sheet, stays, while 33 and 34 do
    // not load.
    RemoveSheet("other.png");
    SkinLoader skins;
    skins.LoadParseSet();
    EXPECT_NE(skins.GetImage(10), nullptr);
    EXPECT_EQ(skins.GetImage(33), nullptr);
    EXPECT_EQ(skins.GetImage(34), nullptr);  // the mask sheet after it was never loaded
}

TEST_F(SkinTest, ReloadAfterASheetVanishedLeavesNoCellOnAFreedSheet)
{
    SkinLoader skins;
    skins.LoadControlSheets();
    // The second load runs with StdCtrUI.png gone: 100 still answers, while 130 and 132 answer
    // null instead of pointing into the sheet the reload dropped.
    RemoveSheet("StdCtrUI.png");
    skins.LoadControlSheets();
    EXPECT_NE(skins.GetImage(100), nullptr);
    EXPECT_EQ(skins.GetImage(130), nullptr);
    EXPECT_EQ(skins.GetImage(132), nullptr);
}

// The page arrows of the article screen are buttons drawn without a mask: they are painted to
// their corners (no black square around the arrow). The wait indicator's six frames are solid
// dots, one of them lit, not a faint outline.
TEST(SkinSheets, PageArrowsHaveAFaceAndTheWaitRingIsSolid)
{
    std::map<std::string, plat::Surface> sheets;
    // Looks the index up in the full table and decodes its sheet once per path; it answers a pair
    // of nulls when the index has no cell or the first decode of its sheet fails.
    auto cellOf = [&](int index) -> std::pair<const skin::SkinCell*, const plat::Surface*> {
        for (const skin::SkinCell& cell : skin::kSkinCells)
            if (cell.index == index) {
                const std::string path = std::string(QUILLORA_ICON_DATA_DIR) + "/" + skin::SheetFileName(cell.sheet);
                if (!sheets.count(path) && !plat::ImageCodec::DecodeFile(path, &sheets[path]))
                    return {nullptr, nullptr};
                return {&cell, &sheets[path]};
            }
        return {nullptr, nullptr};
    };
    for (int index : {251, 252, 253, 254, 256, 257, 258, 259}) {
        SCOPED_TRACE(index);
        const auto [cell, sheet] = cellOf(index);
        ASSERT_NE(cell, nullptr);
        int black = 0, painted = 0, lit = 0;
        for (int y = cell->y; y < cell->y + cell->h; ++y)
            for (int x = cell->x; x < cell->x + cell->w; ++x) {
                const plat::Color c = sheet->ColorAt(x, y);
                black += c == plat::Color{0, 0, 0};
                painted += c != plat::Color{0, 0, 0};
                lit += c.r > 200 && c.g < 170 && c.b < 120;
            }
        // 251 and 252 are the arrows and must hold no black; the rest are wait frames needing at
        // least 70 non-black pixels and one lit pixel (red above 200, green below 170, blue below
        // 120).
        if (index <= 252) {
            EXPECT_EQ(black, 0);
        } else {
            EXPECT_GE(painted, 70) << "a faint outline";
            EXPECT_GT(lit, 0) << "no lit dot";
        }
    }
}

TEST_F(SkinTest, DrawnCellShowsItsPartOfTheSheet)
{
    SkinLoader skins;
    const ImageCell* cell = skins.GetImage(201);
    ASSERT_NE(cell, nullptr);
    // Draws the cell at the surface's corner, then compares it pixel by pixel with the cell's
    // rectangle on the decoded sheet; the match count must equal width times height.
    Surface()->DrawSprite(cell, 0, 0, nullptr);
    const plat::Surface& sheet = cell->image->GetDecoded()->GetBitmap();
    int same = 0;
    for (int y = 0; y < cell->height; ++y)
        for (int x = 0; x < cell->width; ++x)
            same += Surface()->GetSurface()->PixelAt(x, y) == sheet.PixelAt(cell->x + x, cell->y + y);
    EXPECT_EQ(same, cell->width * cell->height);
}

TEST_F(SkinTest, ControllerHoldsTheSkinAndLoadsTheViewerSetOnRequest)
{
    // The controller made its loader during fixture setup, after the sheets were copied, so global
    // image 218 is already there.
    SkinLoader* skins = AppController::Instance().GetSkinImages();
    ASSERT_NE(skins, nullptr);
    EXPECT_NE(skins->GetImage(218), nullptr);
    // The viewer skin loads into the same loader the controller hands out, so image 10 appears in
    // it and goes again on FreeViewerSkin.
    AppController::Instance().LoadViewerSkin();
    EXPECT_NE(skins->GetImage(10), nullptr);
    AppController::Instance().FreeViewerSkin();
    EXPECT_EQ(skins->GetImage(10), nullptr);
}

}  // namespace
