#pragma once

#include "app/Session.hpp"
#include "embed/EmbeddedModule.hpp"
#include "engine/core/Engine.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zorvane::app {

struct HeadlessOptions {
    std::string launchPath;
    std::string sessionPath; // empty: no session
    std::string assetDirectory;
    std::string recordingFolder; // where saved videos go; empty: the current working directory
    std::string encoder;         // the video encoder's name; empty: the build's default
    int fps = 30;
    uint64_t seed = 1;
    float artScale = 1.0f; // the recording's pixels per layout unit, for vector art
};

// The module as the desktop command runs it: the embedded module a host app links, started
// from a launch file on the fixed clock, with a session played into it.
class Headless {
public:
    // Null, with `error` set, when the launch or session file is unusable or the scene
    // cannot be loaded.
    [[nodiscard]] static std::unique_ptr<Headless> Start(const HeadlessOptions& options, std::string& error);

    // One frame: the session's entries that fall due, with a front end's own input joined to them;
    // the frame's touches work the UI as a finger would.
    void RunFrame(engine::InputFrame input = {});
    void RunSeconds(double seconds);
    [[nodiscard]] engine::Engine& Engine() { return m_module->Engine(); }
    [[nodiscard]] embed::EmbeddedModule& Module() { return *m_module; }
    [[nodiscard]] bool QuitRequested() const { return m_module->QuitRequested(); }
    [[nodiscard]] SessionPlayer& Session() { return *m_session; }
    // The phone screen the launch file names (720x1280 when it names none), in pixels.
    [[nodiscard]] int ScreenWidth() const { return m_module->ScreenWidth(); }
    [[nodiscard]] int ScreenHeight() const { return m_module->ScreenHeight(); }

    // How a desktop front end (the render command, the preview window) answers each hand-off
    // ("openShareActivity", "selectAudio" and the rest), on the frame loop, after it is logged.
    std::function<void(std::string_view method, std::string_view text)> onHandOff;

private:
    Headless() = default;

    std::unique_ptr<embed::EmbeddedModule> m_module;
    std::unique_ptr<SessionPlayer> m_session;
    bool m_stepped = false;
};

// A run started and stepped up to and including the frame that starts at `seconds`, with the
// camera that draws the screen (for pictures of that moment and the places of its widgets);
// null with the reason in `error` when it cannot start or the scene has no active camera.
struct HeadlessMoment {
    std::unique_ptr<Headless> run;
    const engine::Camera* camera = nullptr;
};
[[nodiscard]] HeadlessMoment RunToMoment(const HeadlessOptions& options, double seconds, std::string& error);

// The asset folder: ZORVANE_ASSETS if set, else the one the build was made from.
[[nodiscard]] std::string DefaultAssetDirectory();

} // namespace zorvane::app
