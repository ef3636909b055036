#pragma once

#include "embed/EmbedHost.hpp"
#include "engine/core/Engine.hpp"
#include "engine/render/SceneRenderer.hpp"
#include "engine/render/UiPointer.hpp"
#include "platform/audio/AudioDevice.hpp"
#include "platform/log/Log.hpp"
#include "platform/raster/FrameBuffer.hpp"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace zorvane::embed {

struct ModuleConfig {
    std::optional<LaunchFile> launch;
    std::string assetFolder;
    std::string outputFolder;
    std::string encoder; // the video encoder's name (platform::VideoEncoderNames()); empty: the build's default
    bool realTime = false;
    int fps = 30;
    uint64_t seed = 1;
    float artScale = 1.0f; // the output's pixels per layout unit, for vector art
    EmbedHost::HandOff onHandOff;
    std::function<void(std::string_view line)> onLog; // empty: lines go where they went before
};

struct ModuleStatus {
    int64_t frame = 0;
    double seconds = 0.0;
    int screenWidth = 720;
    int screenHeight = 1280;
    bool recording = false;
    std::string videoPath; // a video this module recorded and handed to the share screen
};

// A sound output the host pulls from its own thread instead of a device.
class PulledAudio final : public platform::AudioDevice {
public:
    bool Start(const platform::AudioFormat& format, PullCallback pull) override;
    void Stop() override;
    // Fills `out` with what the mixer has given, the rest with silence; returns the real frames.
    size_t Pull(std::span<float> out);
    [[nodiscard]] platform::AudioFormat Format() const { return m_format; }

private:
    std::mutex m_mutex;
    PullCallback m_pull;
    platform::AudioFormat m_format;
};

// The module as a host app drives it: one engine on the edit scene, stepped by the host, with
// input and messages queued from any thread and callbacks only on the stepping thread.
class EmbeddedModule {
public:
    enum class StepResult { Done, Nested };

    // Null with `error` set when another module is alive or the edit scene cannot be loaded.
    [[nodiscard]] static std::unique_ptr<EmbeddedModule> Create(ModuleConfig config, std::string& error);
    ~EmbeddedModule();
    EmbeddedModule(const EmbeddedModule&) = delete;
    EmbeddedModule& operator=(const EmbeddedModule&) = delete;

    // Any thread; applied at the start of the next step.
    void SendMessage(std::string object, std::string operation, std::string text);
    void Touch(engine::TouchPhase phase, float x, float y); // pixels from the top left
    void BackKey(int frames);
    void Scroll(float delta);
    void Type(std::string text);
    void Backspace();

    // `extra` joins the frame's input as it is (pixels, y up): a front end's own finger or script.
    [[nodiscard]] StepResult Step(engine::InputFrame extra = {});
    // True while a callback runs on the stepping thread, when a step or a destroy is refused.
    [[nodiscard]] bool InCallback() const { return m_inCall.load(); }
    void Render(std::span<uint8_t> out, int width, int height, int stride, bool premultiplied);
    [[nodiscard]] PulledAudio& Audio() { return m_audio; }
    [[nodiscard]] ModuleStatus Status() const;
    [[nodiscard]] bool QuitRequested() const { return m_host->QuitRequested(); }
    [[nodiscard]] EmbedHost& Host() { return *m_host; }
    // The engine itself, for the desktop command's pictures and scripts; frame loop only.
    [[nodiscard]] engine::Engine& Engine() { return *m_engine; }
    [[nodiscard]] int ScreenWidth() const { return m_screenWidth; }
    [[nodiscard]] int ScreenHeight() const { return m_screenHeight; }

private:
    EmbeddedModule() = default;
    void Deliver();
    void Log(std::string_view line);
    void UpdateStatus();

    std::function<void(std::string_view)> m_onLog;
    std::unique_ptr<EmbedHost> m_host;
    std::unique_ptr<engine::Engine> m_engine;
    std::unique_ptr<engine::SceneRenderer> m_renderer;
    engine::UiPointer m_pointer;
    platform::FrameBuffer m_frame;
    PulledAudio m_audio;
    platform::Log::Sink m_previousSink;
    int m_screenWidth = 720;
    int m_screenHeight = 1280;

    // Input waiting for the next step.
    std::mutex m_inputMutex;
    std::vector<std::function<void()>> m_pendingWork;
    engine::InputFrame m_pendingInput;
    int m_backFrames = 0;

    // Log lines from other threads, delivered on the stepping thread.
    std::mutex m_logMutex;
    std::vector<std::string> m_pendingLines;
    std::atomic<std::thread::id> m_loopThread;
    std::atomic<bool> m_inCall{false};

    mutable std::mutex m_statusMutex;
    ModuleStatus m_status;
};

} // namespace zorvane::embed
