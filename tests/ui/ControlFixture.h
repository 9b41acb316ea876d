// Controls on a screen board on the root, with the skin's cells at hand and pixel
// probes for what the controls draw.
#pragma once

#include "KVImage.h"
#include "SkinFixture.h"

// Controls on a screen board on the root, with the skin's cells at hand.
class ControlTest : public SkinTest {
protected:
    void SetUp() override
    {
        SkinTest::SetUp();
        m_skins = AppController::Instance().GetSkinImages();
        UIBoard::GetRoot()->AddChild(0, 0, &m_screen, 0, 0);
        m_screen.SetListener(&m_listener);
        TakePosted();
    }
    void TearDown() override
    {
        UIBoard::GetRoot()->ClearChildren();
        SkinTest::TearDown();
    }

    const ImageCell* Cell(uint32_t index) const { return m_skins->GetImage(index); }
    void Paper() { Surface()->FillRect(Rect{0, 0, 240, 320}, kPaper); }

    // True when the surface shows the whole cell with its top-left corner at (x, y);
    // keyed: drawn through its mask, so the sheet's black pixels show what was under.
    // Pixels in the colour `over` (a caption drawn on the cell) are passed over.
    bool ShowsCell(const ImageCell* cell, int32_t x, int32_t y, bool keyed = false, int64_t over = -1) const
    {
        const plat::Surface& sheet = cell->image->GetDecoded()->GetBitmap();
        for (int32_t j = 0; j < cell->height; ++j)
            for (int32_t i = 0; i < cell->width; ++i) {
                const plat::Color want = sheet.ColorAt(cell->x + i, cell->y + j);
                if (keyed && want.r == 0 && want.g == 0 && want.b == 0)
                    continue;
                const uint32_t seen = Surface()->GetSurface()->PixelAt(x + i, y + j);
                if (over >= 0 && seen == uint32_t(over))
                    continue;
                if (seen != sheet.PixelAt(cell->x + i, cell->y + j))
                    return false;
            }
        return true;
    }

    struct Columns {
        int32_t first = -1;
        int32_t last = -1;
    };
    // Columns of the area holding a pixel of that colour: first and last, -1 when none.
    static Columns ColumnsOf(uint32_t colour, const Rect& area)
    {
        int32_t first = -1, last = -1;
        for (int32_t x = area.x; x < area.x + area.w; ++x)
            for (int32_t y = area.y; y < area.y + area.h; ++y)
                if (PixelAt(x, y) == colour) {
                    first = first < 0 ? x : first;
                    last = x;
                }
        return Columns{first, last};
    }

    SkinLoader* m_skins = nullptr;
    ListenerProbe m_listener{1};
    UIBoard m_screen{1, 240, 320, 0, 0};
};
