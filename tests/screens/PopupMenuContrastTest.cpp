// Every pop-up menu the screens build, painted with the built "icon" folder and the real
// font: each caption reads against its tile (4.5:1 or better, from the painted pixels) and
// stands whole inside the menu, on every row, whichever row is the current one.
#include "AppController.h"
#include "CaptionInk.h"
#include "ClockTimer.h"
#include "EventCodes.h"
#include "HighLevel.h"
#include "KVCommTransaction.h"
#include "KVMain.h"
#include "KVMainMenu.h"
#include "KVScreenImage.h"
#include "KVUserReg.h"
#include "MainWindow.h"
#include "ReadableInk.h"
#include "ReaderShell.h"
#include "ScreenMakers.h"
#include "ScreenTestSetUp.h"
#include "UIBoard.h"
#include "UIMenu.h"
#include "platform/TextRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

bool Same(plat::Color a, plat::Color b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

// One painted row of a menu: its caption's worst contrast against the tile, whether any
// caption was drawn, and whether it keeps clear of the menu's edges.
struct RowLook {
    double worst = 100;
    int ink = 0;
    bool clear = true;
};

// The tile is one colour across each pixel line of a row (the tiles are vertical gradients):
// the line's colour just inside the outline is the tile's. A caption pixel darker than the
// tile is text; a lighter one is the highlight some menus put under the current row's text.
RowLook LookAtRow(const plat::Surface& s, const Rect& menu, int32_t top, int32_t height)
{
    RowLook look;
    const int32_t left = menu.x + 1, right = menu.x + menu.w - 2;
    for (int32_t y = std::max(top, menu.y + 1); y < std::min(top + height, menu.y + menu.h - 1); ++y) {
        const plat::Color tile = s.ColorAt(left, y);
        if (!Same(s.ColorAt(right, y), tile))
            look.clear = false;
        for (int32_t x = left + 1; x < right; ++x) {
            const plat::Color p = s.ColorAt(x, y);
            if (Same(p, tile) || RelativeLuminance(p.ToRef()) >= RelativeLuminance(tile.ToRef()))
                continue;
            ++look.ink;
            look.worst = std::min(look.worst, ColourContrast(p.ToRef(), tile.ToRef()));
        }
    }
    return look;
}

class PopupMenuContrastTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UseScreenProgramFolder(m_dir);
        UseScreenTextAndClock(30);
        Reset();
        // The font a person sees: the captions' widths are the real ones.
        plat::TextRenderer::Instance().UseEngine(plat::TextRenderer::Engine::FreeType);
        UseShellInputMethods();
    }

    void TearDown() override
    {
        FreeInputMethods();
        Reset();
        EndScreenTest();
    }

    static void Reset()
    {
        KVCommTransaction::ResetForTests();
        ReaderShell::ResetForTests();
        ResetScreenSingletons();
        ClockTimer::ResetForTests();
        DrainQueue();
        ReaderShell::Instance();
        AppController::Instance().SetScreenSize(240, 320);
        InstallScreens();
    }

    // Paints the menu with each of its rows current in turn and checks every row.
    static void CheckEveryRow(UIMenu* menu)
    {
        ASSERT_NE(menu, nullptr);
        const uint32_t rows = menu->GetItemCount();
        ASSERT_GT(rows, 0u);
        KVScreenImage* back = KVScreenImage::GetBackBuffer();
        for (uint32_t current = 0; current < rows; ++current) {
            back->FillRect(Rect{0, 0, 240, 320}, MakeColour(0, 0, 0));
            menu->Draw(menu->WholePainter(*back));
            const Rect drawn = menu->GetDrawnRect();
            const int32_t height = int32_t(drawn.h / int32_t(rows));
            for (uint32_t row = 0; row < rows; ++row) {
                SCOPED_TRACE("row " + std::to_string(row) + ", current " + std::to_string(menu->GetCurrentItem()));
                const RowLook look = LookAtRow(*back->GetSurface(), drawn, drawn.y + int32_t(row) * height, height);
                EXPECT_GT(look.ink, 0) << "no caption";
                EXPECT_GE(look.worst, kReadableContrast);
                EXPECT_TRUE(look.clear) << "the caption runs into the menu's edge";
            }
            menu->HandleEvent(kEventKeyUp, int32_t(kKeyDown), 0, 0);
        }
    }

    TempDir m_dir;
};

TEST_F(PopupMenuContrastTest, EveryCaptionReadsAndFitsOnItsTile)
{
    struct Menu {
        const char* name;
        UIMenu* (*open)(std::unique_ptr<HighLevel>* form);
    } menus[] = {
        {"main menu",
         [](std::unique_ptr<HighLevel>*) {
             AppController::Instance().GetViewState().SetAppMode(1);
             AppController::Instance().ShowMainScreen(nullptr, 0, 0, 1);
             return KVMain::GetInstance()->GetMainMenu()->GetMenu();
         }},
        {"account screen's input methods",
         [](std::unique_ptr<HighLevel>*) {
             AppController::Instance().ShowUserRegScreen(1, 0);
             auto* account = dynamic_cast<KVUserReg*>(ReaderShell::Instance().GetUserRegScreen());
             return account ? account->GetInputMenu() : nullptr;
         }},
        {"form's input methods",
         [](std::unique_ptr<HighLevel>* form) {
             AppController::Instance().ShowMainScreen(nullptr, 0, 0, 1);
             form->reset(HighLevel::Make(KVMain::GetInstance(), 2));
             return (*form)->GetInputMenu();
         }},
    };
    for (const Menu& m : menus) {
        SCOPED_TRACE(m.name);
        std::unique_ptr<HighLevel> form;
        CheckEveryRow(m.open(&form));
        form.reset();
        Reset();
    }
}

// The busy caption on the dark menu bar (and every text a busy indicator carries): its ink
// reads against the bar on every pixel line, the lower, darker half of the glyphs included.
TEST_F(PopupMenuContrastTest, TheBusyCaptionReadsOnTheMenuBar)
{
    AppController::Instance().GetViewState().SetAppMode(1);
    AppController::Instance().ShowMainScreen(nullptr, 0, 0, 1);
    KVMainMenu* bar = KVMain::GetInstance()->GetMainMenu();
    ASSERT_NE(bar, nullptr);
    const KVMainMenu::BuildTable& t = KVMainMenu::GetBuildTable();
    for (int tip : {1, 2, 3, 91}) {
        SCOPED_TRACE(tip);
        bar->StartBusyAnimation(AppController::Instance().GetTipText(tip));
        KVScreenImage* back = KVScreenImage::GetBackBuffer();
        UIBoard::GetRoot()->RedrawAll();
        // The caption stands 20 pixels right of the indicator, 5 below the strip's top.
        const Rect caption{t.busyX + 20, t.stripY + 5, t.exitButtonX - 2 - t.busyX - 20, 14};
        const CaptionLook look = LookAtCaption(*back->GetSurface(), caption, t.busyX + 17);
        EXPECT_GT(look.ink, 20) << "no caption";
        EXPECT_GE(look.worst, kReadableContrast);
    }
}

}  // namespace
