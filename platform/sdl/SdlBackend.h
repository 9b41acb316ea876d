// The display for people: one SDL window showing the foreground window's
// surface, scaled by QUILLORA_SCALE. Arrows, Enter, F1 and F2 are the phone's
// keys, the mouse is the pen, closing the window asks the program to close.
#pragma once

#include "../Backend.h"

#include <chrono>
#include <memory>
#include <mutex>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace plat {

class SdlBackend : public Backend {
public:
    SdlBackend();
    ~SdlBackend() override;

    std::string Name() const override { return "sdl"; }
    bool OnTopLevelCreated(Handle window, MessageQueue& queue) override;
    void OnTopLevelDestroyed(Handle window) override;
    void OnForeground(Handle window) override;
    void OnEditFocus(bool focused) override;
    int ShowMessageBox(const std::u16string& text, const std::u16string& caption, uint32_t style) override;

    static int ScaleFromEnvironment();

private:
    bool Open(Handle window);
    // Shows the picture and handles what the window system reports, waiting a little.
    bool Pump(MessageQueue& queue);
    void Present();
    void Translate(const SDL_Event& event);

    std::mutex m_mutex;
    std::shared_ptr<MessageQueue> m_queue;
    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    SDL_Texture* m_texture = nullptr;
    bool m_failed = false;
    int m_scale = 2;
    bool m_penDown = false;
    uint64_t m_shownGeneration = ~0ull;
    std::chrono::steady_clock::time_point m_lastPresent;
};

}  // namespace plat
