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

inline void SetUpScreenTest(const TempDir& dir)
{
    namespace fs = std::filesystem;
    fs::create_directories(dir.Str() + "/prog");
    fs::copy(QUILLORA_ICON_DATA_DIR, dir.Str() + "/prog/icon", fs::copy_options::recursive);
    plat::SetProgramFolder(dir.Str() + "/prog");
    plat::TextRenderer::Instance().UseEngine(plat::TextRenderer::Engine::Builtin);
    plat::Clock::UseVirtual(1000, plat::LocalTime{2024, 5, 0, 17, 9, 5, 12, 0});
    ReaderShell::ResetForTests();
    AppController::ResetForTests();
    UIBoard::ResetRootForTests();
    KVEditor::ResetForTests();
    KVScreenImage::ResetForTests();
    EventRouter::ResetForTests();
    DataFolders::ResetForTests();
    AppController::Instance().SetScreenSize(240, 320);
    AppController::Instance().LoadControlSkin();
    DrainQueue();
}
