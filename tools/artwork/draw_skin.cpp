// draw_skin <folder>: paints every skin sheet from the cell table into <folder>.
#include "SkinPainter.h"

#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: draw_skin <folder>\n";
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
        std::string error;
        if (!canvas.SavePng(folder + "/" + skin::SheetFileName(sheet), &error)) {
            std::cerr << error << "\n";
            return 1;
        }
    }
    return 0;
}
