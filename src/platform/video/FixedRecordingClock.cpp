/*
 * Pairs a frame index with its first audio sample, worked out afresh from the index so rounding
 * errors do not add up.
 */
#include "platform/video/FixedRecordingClock.hpp"

namespace zorvane::platform {

FixedRecordingClock::FixedRecordingClock(FrameRate frameRate, int sampleRate)
    : m_frameRate(frameRate),
      m_sampleRate(sampleRate)
{}

RecordingTime FixedRecordingClock::AtFrame(int64_t frameIndex) const
{
    return {frameIndex, UnitsBeforeFrame(frameIndex, m_frameRate, m_sampleRate)};
}

} // namespace zorvane::platform
