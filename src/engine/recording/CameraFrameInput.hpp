#pragma once

#include "engine/core/Object.hpp"
#include "engine/render/SceneRenderer.hpp"
#include "engine/ui/Widgets.hpp"
#include "platform/raster/FrameBuffer.hpp"

#include <vector>

namespace zorvane::platform {
class Mp4Writer;
class RecordingClock;
class FixedRecordingClock;
} // namespace zorvane::platform

namespace zorvane::engine {

class Engine;

// While it exists, renders the given cameras at the end of every engine frame into a frame of
// the writer's size and commits it with the clock's frame index. The writer's bounded queue
// makes an offline run wait for the encoder rather than pile frames up.
class CameraFrameInput {
public:
    // `fixedClock`, when given, is advanced once per committed frame. Without `withOverlays`
    // the frames hold only what the cameras see, not the screen's overlay canvases.
    CameraFrameInput(platform::Mp4Writer& writer, const platform::RecordingClock& clock,
                     std::vector<Ref<Camera>> cameras, platform::FixedRecordingClock* fixedClock = nullptr,
                     bool withOverlays = true);
    ~CameraFrameInput();
    CameraFrameInput(const CameraFrameInput&) = delete;
    CameraFrameInput& operator=(const CameraFrameInput&) = delete;

    // Stops committing; safe to call twice.
    void Dispose();
    [[nodiscard]] int64_t CommittedFrames() const { return m_committed; }

private:
    void CommitFrame();

    Engine* m_engine;
    platform::Mp4Writer& m_writer;
    const platform::RecordingClock& m_clock;
    platform::FixedRecordingClock* m_fixedClock;
    std::vector<Ref<Camera>> m_cameras;
    SceneRenderer m_renderer;
    platform::FrameBuffer m_frame;
    int m_handler = -1;
    int64_t m_committed = 0;
};

} // namespace zorvane::engine
