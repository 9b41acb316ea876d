/*
 * Forwards each UpdaterHost call to the platform layer, through one function-local instance that
 * is created on first use.
 */
#include "PlatformUpdaterHost.h"

#include "platform/Shell.h"
#include "platform/Windowing.h"

namespace renovix {

PlatformUpdaterHost& PlatformUpdaterHost::Instance()
{
    static PlatformUpdaterHost host;
    return host;
}

WindowHandle PlatformUpdaterHost::FindWindowByTitle(const std::u16string& title)
{
    // No window class is given, so the title alone picks the window.
    return plat::FindWindow(nullptr, &title);
}

bool PlatformUpdaterHost::DestroyWindow(WindowHandle window)
{
    // kCloseTimeoutMs bounds the wait, and the result is the platform call's own answer.
    return plat::CloseWindowAndWait(static_cast<plat::Handle>(window), kCloseTimeoutMs);
}

bool PlatformUpdaterHost::StartProgram(const std::filesystem::path& program)
{
    return plat::Shell::StartProcess(program.string());
}

// The owner window is not passed on; the box is shown without one.
int PlatformUpdaterHost::ShowMessageBox(WindowHandle, uint32_t style, const std::u16string& text,
                                        const std::u16string& caption)
{
    return plat::Shell::Instance().MessageBox(text, caption, style);
}

}  // namespace renovix
