#pragma once

#include "engine/recording/CameraFrameInput.hpp"
#include "engine/recording/GameAudioInput.hpp"
#include "platform/video/FinishResult.hpp"
#include "platform/video/FixedRecordingClock.hpp"
#include "platform/video/Mp4Writer.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace zorvane::app {

// Records what the main camera sees and what the song's source plays, for a number of
// frames, through the MP4 writer, on the fixed clock.
class HeadlessRecorder {
public:
    // Null, with `error`, when there is no camera or the writer cannot be made.
    [[nodiscard]] static std::unique_ptr<HeadlessRecorder> Start(engine::Engine& engine, const std::string& folder,
                                                                 int64_t frames, std::string& error);
    ~HeadlessRecorder();

    // Call after each engine frame; true once the asked frames are committed and the file is
    // finishing (inputs disposed, nothing more is committed).
    bool AfterFrame();
    [[nodiscard]] int64_t FramesDone() const { return m_camera ? m_camera->CommittedFrames() : m_frames; }
    [[nodiscard]] int64_t FramesTotal() const { return m_frames; }
    [[nodiscard]] const platform::FinishResult& Result() const { return m_result; }

private:
    HeadlessRecorder() = default;
    void Stop();

    std::unique_ptr<platform::FixedRecordingClock> m_clock;
    std::unique_ptr<platform::Mp4Writer> m_writer;
    std::unique_ptr<engine::CameraFrameInput> m_camera;
    std::unique_ptr<engine::GameAudioInput> m_audio;
    platform::FinishResult m_result;
    int64_t m_frames = 0;
    bool m_stopped = false;
};

} // namespace zorvane::app
