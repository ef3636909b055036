#pragma once

#include "platform/raster/FrameBuffer.hpp"

#include <memory>
#include <string>
#include <vector>

namespace zorvane::platform {

// What a person did to the window since the last poll. Positions are in content pixels
// (the frame's own, whatever the window's size), y down.
struct WindowEvent {
    enum class Kind {
        Quit,
        PointerDown,
        PointerMove,
        PointerUp,
        Wheel,
        Back,
        Text,
        Backspace,
        DropFile,
        DropComplete,
        FunctionKey
    };
    Kind kind = Kind::Quit;
    float x = 0.0f, y = 0.0f;
    float wheel = 0.0f;
    std::string text{}; // Text: UTF-8 typed; DropFile: the dropped file's path; FunctionKey: "F1" to "F12"
};

// A desktop window showing frames of a fixed content size, scaled to fit the screen (SDL2).
class Window {
public:
    // Null, with `error` set, when no window can be opened (no display).
    [[nodiscard]] static std::unique_ptr<Window> Open(const std::string& title, int contentWidth, int contentHeight,
                                                      std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    [[nodiscard]] std::vector<WindowEvent> Poll();
    // Shows an opaque frame of the content size.
    void Present(const FrameBuffer& frame);
    [[nodiscard]] int ContentWidth() const { return m_width; }
    [[nodiscard]] int ContentHeight() const { return m_height; }

private:
    Window() = default;
    struct Sdl;
    std::unique_ptr<Sdl> m_sdl;
    int m_width = 0;
    int m_height = 0;
    bool m_pointerDown = false;
};

} // namespace zorvane::platform
