// The common start of a screen test: a program folder with the built "icon" folder, the
// built-in font, a virtual clock and fresh singletons at the 240 x 320 screen.
#pragma once

#include "AppController.h"
#include "ClockTimer.h"
#include "DataFolders.h"
#include "EventRouter.h"
#include "KVCommTransaction.h"
#include "KVEditor.h"
#include "KVScreenImage.h"
#include "MainWindow.h"
#include "QueueDrain.h"
#include "ReaderShell.h"
#include "TempDir.h"
#include "UIBoard.h"
#include "platform/ImageCodec.h"
#include "platform/PlatformClock.h"
#include "platform/PlatformPaths.h"
#include "platform/Shell.h"
#include "platform/TextRenderer.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// A program folder under dir holding a copy of the built "icon" folder.
inline void UseScreenProgramFolder(const TempDir& dir)
{
    namespace fs = std::filesystem;
    fs::create_directories(dir.Str() + "/prog");
    fs::copy(QUILLORA_ICON_DATA_DIR, dir.Str() + "/prog/icon", fs::copy_options::recursive);
    plat::SetProgramFolder(dir.Str() + "/prog");
}

// The built-in font and a virtual clock at 17 May 2024, 9:minute:12.
inline void UseScreenTextAndClock(uint16_t minute)
{
    plat::TextRenderer::Instance().UseEngine(plat::TextRenderer::Engine::Builtin);
    plat::Clock::UseVirtual(1000, plat::LocalTime{2024, 5, 0, 17, 9, minute, 12, 0});
}

// The singletons the screens draw and keep their state in, made anew (anything that saves
// through them, such as the worker, is reset before).
inline void ResetScreenSingletons()
{
    AppController::ResetForTests();
    UIBoard::ResetRootForTests();
    KVEditor::ResetForTests();
    KVScreenImage::ResetForTests();
    EventRouter::ResetForTests();
    DataFolders::ResetForTests();
}

// The home screens taken down with the worker and the shared lists: the download board
// asks the worker for the account data, so the worker ends before the controller and the
// folders it reads are made anew; the records a test put into the shared lists are the
// lists' to free.
inline void ResetHomeScreens()
{
    KVCommTransaction::ResetForTests();
    ReaderShell::ResetForTests();
    for (int list = EventRouter::kListCatalog; list <= EventRouter::kListDownloads; ++list)
        EventRouter::Instance().GetList(list)->RemoveAll();
    ResetScreenSingletons();
    ClockTimer::ResetForTests();
    DrainQueue();
}

// What every screen test undoes at its end.
inline void EndScreenTest()
{
    plat::Clock::UseReal();
    plat::SetProgramFolder("");
}

inline void SetUpScreenTest(const TempDir& dir)
{
    UseScreenProgramFolder(dir);
    UseScreenTextAndClock(5);
    ReaderShell::ResetForTests();
    ResetScreenSingletons();
    AppController::Instance().SetScreenSize(240, 320);
    AppController::Instance().LoadControlSkin();
    DrainQueue();
}

// The input methods the shell lists, as the window keeps them when it is made; the test
// frees them with FreeInputMethods.
inline void UseShellInputMethods()
{
    for (const plat::InputMethod& method : plat::Shell::Instance().InputMethods())
        AppendInputMethod(method.name.data(), uint32_t(method.name.size()), method.classId.data());
}

// Redraws the whole screen and counts the pixels of its back buffer inside r that pick takes.
template <typename Pick>
int CountScreenPixels(const Rect& r, Pick pick)
{
    UIBoard::GetRoot()->RedrawAll();
    const plat::Surface* s = KVScreenImage::GetBackBuffer()->GetSurface();
    int n = 0;
    for (int32_t y = r.y; y < r.y + r.h; ++y)
        for (int32_t x = r.x; x < r.x + r.w; ++x)
            n += pick(s->ColorAt(x, y)) ? 1 : 0;
    return n;
}

// Pixels that are neither white-ish nor the backdrop's light blues: what text and lines
// leave behind.
inline int InkIn(const Rect& r)
{
    return CountScreenPixels(r, [](const plat::Color& c) { return c.r < 120 && c.g < 120 && c.b < 120; });
}

// Pixels of a red text.
inline int RedIn(const Rect& r)
{
    return CountScreenPixels(r, [](const plat::Color& c) { return c.r > 200 && c.g < 60 && c.b < 60; });
}

// With the environment variable named set to a folder, the screen as it is now is written
// there as a PNG; without it nothing is written.
inline void WriteScreenFrame(const char* variable, const std::string& name)
{
    const char* dir = std::getenv(variable);
    if (!dir)
        return;
    UIBoard::GetRoot()->RedrawAll();
    plat::ImageCodec::WritePngFile(*KVScreenImage::GetBackBuffer()->GetSurface(), std::string(dir) + "/" + name + ".png");
}

// Puts a full-screen board on the root, focused, and draws the screen.
inline void PutOnRoot(UIBoard* board)
{
    UIBoard::GetRoot()->AddChild(0, 0, board, 0, 1);
    UIBoard::GetRoot()->SetFocusedChild(board, 1);
    UIBoard::GetRoot()->RedrawAll();
}

// Takes a board off the root and deletes it; the pointer is left null.
template <typename Board>
void DeleteFromRoot(Board*& board)
{
    if (!board)
        return;
    UIBoard::GetRoot()->RemoveChild(board, 0, 0);
    delete board;
    board = nullptr;
}

// The whole content of a file; empty when there is none.
inline std::vector<uint8_t> ReadFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}
