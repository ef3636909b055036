/*
 * Turns the time elapsed since construction into a video frame index and an audio sample index.
 */
#include "platform/video/RealtimeRecordingClock.hpp"

extern "C" {
#include <libavutil/mathematics.h>
}

namespace zorvane::platform {

RealtimeRecordingClock::RealtimeRecordingClock(FrameRate frameRate, int sampleRate, TimeSource now)
    : m_frameRate(frameRate),
      m_sampleRate(sampleRate),
      m_now(std::move(now)),
      m_start(m_now())
{}

RecordingTime RealtimeRecordingClock::Now() const
{
    constexpr int64_t kNanosPerSecond = 1'000'000'000;
    const int64_t nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(m_now() - m_start).count();
    // Both come from one reading and round down: 50 ms at 30 fps and 44100 Hz gives frame 1 and
    // sample 2205.
    return {av_rescale_rnd(nanos, m_frameRate.num, kNanosPerSecond * m_frameRate.den, AV_ROUND_DOWN),
            av_rescale_rnd(nanos, m_sampleRate, kNanosPerSecond, AV_ROUND_DOWN)};
}

} // namespace zorvane::platform
