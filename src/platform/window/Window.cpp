/*
 * Shows frames in an SDL2 window and turns SDL's event queue into WindowEvents. Open starts the
 * video subsystem, then builds window, renderer and texture, each needing the one before; Poll and
 * Present work on that state. Both use content pixels, since the renderer's logical size does the
 * scaling.
 */
#include "platform/window/Window.hpp"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace zorvane::platform {

struct Window::Sdl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    // Runs in reverse order of creation, because destroying a renderer also frees its textures.
    // The null checks serve an Open that stopped halfway. The last call balances Open's
    // SDL_InitSubSystem, so an Sdl is made only after that has succeeded.
    ~Sdl()
    {
        if (texture) SDL_DestroyTexture(texture);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

std::unique_ptr<Window> Window::Open(const std::string& title, int contentWidth, int contentHeight, std::string& error)
{
    constexpr const char* kNoDisplay = "no display to open the window on; run it on a desktop, or set DISPLAY";
    // Asked for nothing the display libraries could find, SDL would try each and print their complaints.
    const auto set = [](const char* name) {
        const char* value = SDL_getenv(name);
        // A variable that is set but empty counts as unset.
        return value && *value;
    };
    if (!set("DISPLAY") && !set("WAYLAND_DISPLAY") && !set("SDL_VIDEODRIVER")) {
        error = kNoDisplay;
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display to open the window on (") + SDL_GetError() +
                "); run it on a desktop, or set DISPLAY";
        return nullptr;
    }
    // Without a display SDL falls back to drivers that draw nowhere; only one asked for by name
    // (SDL_VIDEODRIVER, as tests do) is taken.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) &&
        !(asked && std::strcmp(asked, driver) == 0)) {
        // No Sdl exists yet to undo the init, so this path does it by hand; later returns leave it
        // to ~Sdl.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        error = kNoDisplay;
        return nullptr;
    }
    auto window = std::unique_ptr<Window>(new Window());
    window->m_sdl = std::make_unique<Sdl>();
    window->m_width = contentWidth;
    window->m_height = contentHeight;
    // A phone screen is taller than most desktops: scale it down to fit, never up.
    SDL_Rect usable{0, 0, contentWidth, contentHeight};
    SDL_GetDisplayUsableBounds(0, &usable);
    // The tighter side decides. Content of 1080x1920 on a usable 1920x1040 gives 1.64 across and
    // 0.498 down, so the window opens at 538x956.
    const float scale = std::min({1.0f, 0.92f * static_cast<float>(usable.w) / static_cast<float>(contentWidth),
                                  0.92f * static_cast<float>(usable.h) / static_cast<float>(contentHeight)});
    Sdl& sdl = *window->m_sdl;
    sdl.window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  std::max(1, static_cast<int>(static_cast<float>(contentWidth) * scale)),
                                  std::max(1, static_cast<int>(static_cast<float>(contentHeight) * scale)),
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (sdl.window) sdl.renderer = SDL_CreateRenderer(sdl.window, -1, SDL_RENDERER_PRESENTVSYNC);
    // Fallback when no renderer with vsync can be made.
    if (sdl.window && !sdl.renderer) sdl.renderer = SDL_CreateRenderer(sdl.window, -1, SDL_RENDERER_SOFTWARE);
    if (sdl.renderer) {
        // Mouse positions then arrive in content pixels, whatever the window's size.
        SDL_RenderSetLogicalSize(sdl.renderer, contentWidth, contentHeight);
        // SDL reads this hint when a texture is created, so it has to be set before the next call.
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        sdl.texture = SDL_CreateTexture(sdl.renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STREAMING,
                                        contentWidth, contentHeight);
    }
    // One check covers all three steps, as a failed window or renderer leaves the texture null
    // too.
    if (!sdl.texture) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_EventState(SDL_DROPFILE, SDL_ENABLE);
    SDL_StartTextInput();
    return window;
}

Window::~Window()
{
    // The destructor body runs before m_sdl is destroyed, so the video subsystem is still up here.
    if (m_sdl) SDL_StopTextInput();
}

// Empties the queue without waiting and keeps the order of events. m_pointerDown outlives the
// call, so a drag may span many polls.
std::vector<WindowEvent> Window::Poll()
{
    using Kind = WindowEvent::Kind;
    std::vector<WindowEvent> events;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT: events.push_back({Kind::Quit}); break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button != SDL_BUTTON_LEFT) break;
            m_pointerDown = true;
            events.push_back({Kind::PointerDown, static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
            break;
        case SDL_MOUSEBUTTONUP:
            // A release counts only after a press seen here, so each PointerUp has its
            // PointerDown; moves without a press are dropped likewise.
            if (e.button.button != SDL_BUTTON_LEFT || !m_pointerDown) break;
            m_pointerDown = false;
            events.push_back({Kind::PointerUp, static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
            break;
        case SDL_MOUSEMOTION:
            if (m_pointerDown)
                events.push_back({Kind::PointerMove, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
            break;
        case SDL_MOUSEWHEEL: events.push_back({Kind::Wheel, 0, 0, e.wheel.preciseY}); break;
        case SDL_KEYDOWN:
            // Only keys that type no text are handled here; characters arrive through
            // SDL_TEXTINPUT. The F-key codes are consecutive, so SDLK_F5 gives 4 + 1, "F5".
            if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) events.push_back({Kind::Back});
            else if (e.key.keysym.sym == SDLK_BACKSPACE) events.push_back({Kind::Backspace});
            else if (e.key.keysym.sym >= SDLK_F1 && e.key.keysym.sym <= SDLK_F12)
                events.push_back({Kind::FunctionKey, 0, 0, 0, "F" + std::to_string(e.key.keysym.sym - SDLK_F1 + 1)});
            break;
        case SDL_TEXTINPUT: events.push_back({Kind::Text, 0, 0, 0, e.text.text}); break;
        case SDL_DROPFILE:
            if (e.drop.file) {
                events.push_back({Kind::DropFile, 0, 0, 0, e.drop.file});
                // SDL hands over ownership of the path; the event's std::string already has its
                // own copy.
                SDL_free(e.drop.file);
            }
            break;
        case SDL_DROPCOMPLETE: events.push_back({Kind::DropComplete}); break;
        default: break;
        }
    }
    return events;
}

void Window::Present(const FrameBuffer& frame)
{
    Sdl& sdl = *m_sdl;
    // The texture and the row pitch below are fixed to the content size, so a frame of another
    // size is dropped and the window keeps its last picture.
    if (frame.Width() != m_width || frame.Height() != m_height) return;
    // The pitch is in bytes at 4 per pixel, 4320 for a width of 1080, so rows must follow Row(0)
    // without padding.
    SDL_UpdateTexture(sdl.texture, nullptr, frame.Row(0), m_width * 4);
    SDL_SetRenderDrawColor(sdl.renderer, 0, 0, 0, 255);
    // Blackens the bars left beside the picture when the window's proportions differ from the
    // content's.
    SDL_RenderClear(sdl.renderer);
    SDL_RenderCopy(sdl.renderer, sdl.texture, nullptr, nullptr);
    SDL_RenderPresent(sdl.renderer);
}

} // namespace zorvane::platform
