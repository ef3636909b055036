#pragma once

#include "app/DesktopHost.hpp"
#include "app/Session.hpp"
#include "engine/core/Engine.hpp"
#include "engine/render/UiPointer.hpp"

#include <cstdint>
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
};

// The module running headless on the fixed clock: host, engine, edit scene and session.
class Headless {
public:
    // Null, with `error` set, when the launch or session file is unusable or the scene
    // cannot be loaded.
    [[nodiscard]] static std::unique_ptr<Headless> Start(const HeadlessOptions& options, std::string& error);

    // One frame: the session's entries that fall due, with a front end's own input joined to them;
    // the frame's touches work the UI as a finger would.
    void RunFrame(engine::InputFrame input = {});
    void RunSeconds(double seconds);
    [[nodiscard]] engine::Engine& Engine() { return *m_engine; }
    [[nodiscard]] const DesktopHost& Host() const { return *m_host; }
    [[nodiscard]] DesktopHost& Host() { return *m_host; }
    [[nodiscard]] SessionPlayer& Session() { return *m_session; }
    [[nodiscard]] engine::UiPointer& Pointer() { return m_pointer; }
    // The phone screen the launch file names (720x1280 when it names none), in pixels.
    [[nodiscard]] int ScreenWidth() const { return m_screenWidth; }
    [[nodiscard]] int ScreenHeight() const { return m_screenHeight; }

private:
    Headless() = default;

    std::unique_ptr<DesktopHost> m_host;
    std::unique_ptr<engine::Engine> m_engine;
    std::unique_ptr<SessionPlayer> m_session;
    engine::UiPointer m_pointer;
    int m_screenWidth = 720;
    int m_screenHeight = 1280;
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
