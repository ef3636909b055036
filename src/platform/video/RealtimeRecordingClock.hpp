#pragma once

#include "platform/video/FrameRate.hpp"
#include "platform/video/RecordingClock.hpp"

#include <chrono>
#include <functional>

namespace zorvane::platform {

// Wall-clock time since the clock was made. Engine frames that come faster than the video's
// rate share a frame index (the writer keeps the first); slower ones skip indices.
class RealtimeRecordingClock final : public RecordingClock {
public:
    using TimeSource = std::function<std::chrono::steady_clock::time_point()>;

    RealtimeRecordingClock(FrameRate frameRate, int sampleRate, TimeSource now = &std::chrono::steady_clock::now);

    [[nodiscard]] RecordingTime Now() const override;

private:
    FrameRate m_frameRate;
    int m_sampleRate;
    TimeSource m_now;
    std::chrono::steady_clock::time_point m_start;
};

} // namespace zorvane::platform
