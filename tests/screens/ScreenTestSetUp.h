// The common start of a screen test: a program folder with the built "icon" folder, the
// built-in font, a virtual clock and fresh singletons at the 240 x 320 screen.
#pragma once

#include "AppController.h"
#include "DataFolders.h"
#include "EventRouter.h"
#include "KVEditor.h"
#include "KVScreenImage.h"
#include "QueueDrain.h"
#include "ReaderShell.h"
#include "TempDir.h"
#include "UIBoard.h"
#include "platform/PlatformClock.h"
#include "platform/PlatformPaths.h"
#include "platform/TextRenderer.h"

#include <filesystem>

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
