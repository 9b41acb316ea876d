/*
 * Keeps the process-wide backend and screen size behind one mutex. GetBackend makes the backend
 * from the environment on first use, and SelectBackend replaces it. ComposeFrame builds the
 * picture of a window by copying its surface and drawing each child edit box over it.
 */
#include "Backend.h"

#include "EditBox.h"
#include "WindowTable.h"
#include "headless/HeadlessBackend.h"
#include "sdl/SdlBackend.h"

#include <cstdlib>
#include <mutex>

namespace plat {

namespace {

std::mutex g_mutex;
std::unique_ptr<Backend> g_backend;
Size g_screen{240, 320};

std::unique_ptr<Backend> MakeBackend(const std::string& name)
{
    // Any name other than "sdl" gets the headless backend.
    if (name == "sdl")
        return std::make_unique<SdlBackend>();
    return std::make_unique<HeadlessBackend>();
}

}  // namespace

std::string DefaultBackendName()
{
    const char* chosen = std::getenv("QUILLORA_BACKEND");
    // QUILLORA_BACKEND counts only when it is exactly "sdl" or "headless". Otherwise a non-empty
    // DISPLAY or WAYLAND_DISPLAY picks "sdl".
    if (chosen && (std::string(chosen) == "sdl" || std::string(chosen) == "headless"))
        return chosen;
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (display && *display) || (wayland && *wayland) ? "sdl" : "headless";
}

Backend& GetBackend()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!g_backend)
        g_backend = MakeBackend(DefaultBackendName());
    return *g_backend;
}

void SelectBackend(const std::string& name)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_backend = MakeBackend(name);
}

void SetScreenSize(int32_t width, int32_t height)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    // Zero or negative sizes are ignored, so the previous size (240 x 320 at start) stays.
    if (width > 0 && height > 0)
        g_screen = Size{width, height};
}

Size ScreenSize()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_screen;
}

Surface ComposeFrame(Handle window)
{
    // An unknown window yields an empty surface, but its children are still drawn onto it, in the
    // order Children returns them, so later ones cover earlier ones.
    Surface frame;
    if (Surface* s = WindowTable::Instance().SurfaceOf(window))
        frame = *s;
    for (Handle child : WindowTable::Instance().Children(window))
        EditBox::Draw(frame, child);
    return frame;
}

}  // namespace plat
