/*
 * Shows the program in one SDL window and feeds SDL input back through the input router. The
 * window is opened on the thread of the first top-level window, whose queue then runs Pump as its
 * idle hook. Each pass presents the foreground window's surface and waits briefly for SDL events,
 * which Translate turns into keys, text and pen actions. m_shownGeneration holds the surface
 * generation on screen, and setting it to ~0 forces a redraw after a foreground change, a
 * destroyed window, an expose or a resize. m_failed records a failed open, so the display is tried
 * only once.
 */
#include "SdlBackend.h"

#include "../InputRouter.h"
#include "../MessageQueue.h"
#include "../PlatformText.h"
#include "../Shell.h"
#include "../WindowTable.h"
#include "../Windowing.h"
#include "WindowScale.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace plat {

namespace {

bool MapKey(SDL_Keycode sym, uint32_t* key)
{
    switch (sym) {
    case SDLK_UP: *key = KeyUp; return true;
    case SDLK_DOWN: *key = KeyDown; return true;
    case SDLK_LEFT: *key = KeyLeft; return true;
    case SDLK_RIGHT: *key = KeyRight; return true;
    case SDLK_RETURN:
    // Keypad Enter counts as Enter; keys not listed are dropped.
    case SDLK_KP_ENTER: *key = KeyReturn; return true;
    case SDLK_F1: *key = KeyF1; return true;
    case SDLK_F2: *key = KeyF2; return true;
    case SDLK_BACKSPACE: *key = KeyBack; return true;
    default: return false;
    }
}

const char* DisplayName()
{
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // Used only in messages: DISPLAY first, then WAYLAND_DISPLAY.
    return display && *display ? display : wayland && *wayland ? wayland : "(none)";
}

// Where only an X display is named, only X is tried: the video library would go on to try
// the other window system, whose library complains on stderr about a missing runtime folder
// before the message that tells what is wrong.
void TryOnlyTheNamedWindowSystem()
{
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (display && *display && !(wayland && *wayland))
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");  // SDL_VIDEODRIVER, where set, still wins
}

// Where no display answers, the video library falls back on drivers that draw into memory:
// a window there would never be seen. Only where a person asked for one by name is it taken.
bool ShowsNothing(const char* driver)
{
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    // A null driver never counts as showing nothing, and with SDL_VIDEODRIVER=offscreen set the
    // offscreen driver is taken.
    if (!driver || (asked && *asked && std::strcmp(asked, driver) == 0))
        return false;
    return std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
}

// The part of the first display that windows may use; empty when it cannot be told.
Size UsableRoom()
{
    SDL_Rect usable{};
    // SDL answers 0 on success: the usable bounds are tried first, then the whole first display,
    // and an empty size comes back when both fail.
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 && SDL_GetDisplayBounds(0, &usable) != 0)
        return Size{};
    return Size{usable.w, usable.h};
}

}  // namespace

SdlBackend::SdlBackend() : m_scale(ScaleFromEnvironment()) {}

SdlBackend::~SdlBackend()
{
    // The hook captures this, so it goes first; the texture, renderer and window are then
    // destroyed in that order, each before the object it was made from.
    if (m_queue)
        m_queue->SetIdleHook(nullptr);
    if (m_texture)
        SDL_DestroyTexture(m_texture);
    if (m_renderer)
        SDL_DestroyRenderer(m_renderer);
    if (m_window)
        SDL_DestroyWindow(m_window);
}

int SdlBackend::ScaleFromEnvironment()
{
    std::string complaint;
    const int scale = WindowScale::Parse(std::getenv("QUILLORA_SCALE"), &complaint);
    // A complaint is only printed; the scale Parse answers is used as it is.
    if (!complaint.empty())
        std::fprintf(stderr, "sdl: %s\n", complaint.c_str());
    return scale;
}

bool SdlBackend::Open(Handle window)
{
    // Opens at most once; after success or failure it only answers whether a window exists.
    if (m_window || m_failed)
        return m_window != nullptr;
    // Without a window nothing would ever show, and nobody could end the program: say so.
    TryOnlyTheNamedWindowSystem();
    const bool opened = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (!opened || ShowsNothing(SDL_GetCurrentVideoDriver())) {
        std::fprintf(stderr,
                     "sdl: the display %s cannot be opened (%s); ending. QUILLORA_BACKEND=headless runs "
                     "without a window.\n",
                     DisplayName(), opened ? "no window system answers" : SDL_GetError());
        // The video subsystem is shut down again when its driver would show nothing.
        if (opened)
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        m_failed = true;
        return false;
    }
    Size screen = ScreenSize();
    const Size room = UsableRoom();
    // Fit may lower the scale to what the usable room holds; the window is the screen size times
    // that scale while the texture stays at screen size, and the renderer stretches it.
    const int fit = WindowScale::Fit(m_scale, screen, room);
    if (fit != m_scale)
        std::fprintf(stderr, "sdl: scale %d does not fit the display (%dx%d); using %d\n", m_scale, room.cx,
                     room.cy, fit);
    m_scale = fit;
    std::string title = Utf16ToUtf8(GetWindowText(window));
    m_window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, screen.cx * m_scale,
                                screen.cy * m_scale, SDL_WINDOW_SHOWN);
    if (m_window)
        m_renderer = SDL_CreateRenderer(m_window, -1, 0);
    // When the default renderer cannot be made, the software renderer is tried.
    if (!m_renderer && m_window)
        m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
    if (m_renderer)
        m_texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, screen.cx,
                                      screen.cy);
    // A missing texture covers every earlier failure, because each object is made only when the
    // one before exists.
    if (!m_texture) {
        std::fprintf(stderr, "sdl: cannot make the window on the display %s (%s); ending\n", DisplayName(),
                     SDL_GetError());
        m_failed = true;
        return false;
    }
    // Text input stays off until an edit box takes focus.
    SDL_StopTextInput();
    return true;
}

bool SdlBackend::OnTopLevelCreated(Handle window, MessageQueue& queue)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_queue)
        return true;
    // The SDL window belongs to the thread of the first top-level window.
    if (!Open(window))
        return false;
    m_queue = queue.shared_from_this();
    m_queue->SetIdleHook([this](MessageQueue& q) { return Pump(q); });
    return true;
}

void SdlBackend::OnTopLevelDestroyed(Handle)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // ~0 is a generation the shown surface is taken not to have, so the next Present draws.
    m_shownGeneration = ~0ull;
}

void SdlBackend::OnForeground(Handle window)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_shownGeneration = ~0ull;
    if (m_window) {
        // The title follows the window in front, and a minimised window is restored before it is
        // raised.
        SDL_SetWindowTitle(m_window, Utf16ToUtf8(GetWindowText(window)).c_str());
        SDL_RestoreWindow(m_window);
        SDL_RaiseWindow(m_window);
    }
}

void SdlBackend::OnEditFocus(bool focused)
{
    // SDL sends text events only while text input is started, so typed text arrives only while an
    // edit box has focus.
    if (focused)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

int SdlBackend::ShowMessageBox(const std::u16string& text, const std::u16string& caption, uint32_t style)
{
    static const std::pair<int, const char*> labels[] = {{AnswerOk, "确定"},    {AnswerCancel, "取消"},
                                                         {AnswerAbort, "中止"}, {AnswerRetry, "重试"},
                                                         {AnswerIgnore, "忽略"}, {AnswerYes, "是"},
                                                         {AnswerNo, "否"}};
    std::vector<SDL_MessageBoxButtonData> buttons;
    // Buttons keep the order ButtonsOf gives, and each button id is the answer value, so the
    // pressed id is returned as it is.
    for (int answer : Shell::ButtonsOf(style))
        for (auto& [id, label] : labels)
            if (id == answer)
                buttons.push_back(SDL_MessageBoxButtonData{0, id, label});
    // The first button is the one Enter presses.
    buttons.front().flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
    // The icon bits of style choose the SDL box kind; anything other than error or warning shows
    // as information.
    uint32_t icon = style & 0xF0;
    std::string title = Utf16ToUtf8(caption), message = Utf16ToUtf8(text);
    SDL_MessageBoxData data{};
    data.flags = icon == BoxIconError ? SDL_MESSAGEBOX_ERROR
                 : icon == BoxIconWarning ? SDL_MESSAGEBOX_WARNING
                                          : SDL_MESSAGEBOX_INFORMATION;
    data.window = m_window;
    data.title = title.c_str();
    data.message = message.c_str();
    data.numbuttons = int(buttons.size());
    data.buttons = buttons.data();
    int pressed = 0;
    // A box that fails, or one closed without a button, gives the style's default answer.
    if (SDL_ShowMessageBox(&data, &pressed) != 0 || pressed <= 0)
        return Shell::DefaultAnswer(style);
    return pressed;
}

void SdlBackend::Present()
{
    Handle shown = GetForegroundWindow();
    Surface* surface = GetWindowSurface(shown);
    // With no surface in front or no texture there is nothing to draw.
    if (!surface || !m_texture)
        return;
    auto now = std::chrono::steady_clock::now();
    // Edit boxes change without touching the surface: show again now and then anyway.
    if (surface->Generation() == m_shownGeneration && now - m_lastPresent < std::chrono::milliseconds(100))
        return;
    // Example: the same generation 50 ms after the last present is skipped, while at 120 ms it is
    // drawn again.
    m_shownGeneration = surface->Generation();
    m_lastPresent = now;
    Surface frame = ComposeFrame(shown);
    // The pitch is the row width times 4, the bytes of one ARGB8888 pixel.
    SDL_UpdateTexture(m_texture, nullptr, frame.Row(0), frame.Width() * 4);
    SDL_RenderClear(m_renderer);
    SDL_RenderCopy(m_renderer, m_texture, nullptr, nullptr);
    SDL_RenderPresent(m_renderer);
}

bool SdlBackend::Pump(MessageQueue& queue)
{
    Present();
    int64_t timer = queue.NextTimerWait();
    // Waits at most 10 ms, less when a timer is due sooner: a timer due in 3 ms gives 3, and one
    // already due gives 0, which only polls.
    int wait = int(timer < 0 ? 10 : std::min<int64_t>(timer, 10));
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, wait)) {
        Translate(event);
        // Events already queued are drained before control goes back to the queue.
        while (SDL_PollEvent(&event))
            Translate(event);
    }
    return true;
}

void SdlBackend::Translate(const SDL_Event& event)
{
    InputRouter& input = InputRouter::Instance();
    // The window system may have given the window another size than it asked for (a tiling
    // window manager does): the picture fills the window, and the pen follows the picture.
    auto pen = [&](PenAction action, int x, int y) {
        Size window{};
        // The size is read at each pen event, so the mapping follows resizes.
        SDL_GetWindowSize(m_window, &window.cx, &window.cy);
        int sx, sy;
        WindowScale::ToScreen(x, y, window, ScreenSize(), &sx, &sy);
        input.Pen(action, sx, sy);
    };
    switch (event.type) {
    // Closing the program and closing the window both become the close message to the foreground
    // window, so its procedure decides.
    case SDL_QUIT:
        if (Handle w = GetForegroundWindow())
            PostMessage(w, MsgClose, 0, 0);
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
            if (Handle w = GetForegroundWindow())
                PostMessage(w, MsgClose, 0, 0);
        } else if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                   event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            m_shownGeneration = ~0ull;
        }
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        uint32_t key;
        if (MapKey(event.key.keysym.sym, &key))
            input.Key(key, event.type == SDL_KEYDOWN);
        break;
    }
    case SDL_TEXTINPUT:
        input.Text(Utf8ToUtf16(event.text.text));
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT) {
            // Only the left button acts as the pen, and m_penDown makes an up count only after a
            // down that was seen.
            m_penDown = true;
            pen(PenAction::Down, event.button.x, event.button.y);
        }
        break;
    case SDL_MOUSEMOTION:
        // A pen only moves while it touches the screen.
        if (m_penDown)
            pen(PenAction::Move, event.motion.x, event.motion.y);
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT && m_penDown) {
            m_penDown = false;
            pen(PenAction::Up, event.button.x, event.button.y);
        }
        break;
    default:
        break;
    }
}

}  // namespace plat
