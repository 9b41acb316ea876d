// draw_skin <folder>: paints every skin sheet from the cell table into <folder>.
// draw_skin --reduced <folder>: paints the reduced build's one control sheet, "MainUI.png",
// from its own cell table.
#include "SkinCellTable176.h"
#include "SkinPainter.h"

#include <iostream>
#include <string>

namespace {

int Save(const Canvas& canvas, const std::string& file)
{
    std::string error;
    if (!canvas.SavePng(file, &error)) {
        std::cerr << error << "\n";
        return 1;
    }
    return 0;
}

int PaintReduced(const std::string& folder)
{
    const skin::SheetSize size = skin::CellsExtent(skin::kReducedControlCells, skin::kReducedControlCellCount);
    Canvas canvas(size.width, size.height);
    // A mask shares its picture's rectangle and is never read: only pictures are painted.
    for (const skin::SkinCell& cell : skin::kReducedControlCells)
        if (cell.art != skin::Art::Mask)
            canvas.Paste(SkinPainter::Paint(cell), cell.x, cell.y);
    return Save(canvas, folder + "/" + skin::SheetFileName(skin::Sheet::MainUI));
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == "--reduced")
        return PaintReduced(argv[2]);
    if (argc != 2) {
        std::cerr << "usage: draw_skin [--reduced] <folder>\n";
        return 2;
    }
    const std::string folder = argv[1];
    for (int s = 0; s < skin::kSheetCount; ++s) {
        const skin::Sheet sheet = static_cast<skin::Sheet>(s);
        const skin::SheetSize size = skin::SheetExtent(sheet);
        Canvas canvas(size.width, size.height);
        for (const skin::SkinCell& cell : skin::kSkinCells)
            if (cell.sheet == sheet)
                canvas.Paste(SkinPainter::Paint(cell), cell.x, cell.y);
        if (Save(canvas, folder + "/" + skin::SheetFileName(sheet)))
            return 1;
    }
    return 0;
}
