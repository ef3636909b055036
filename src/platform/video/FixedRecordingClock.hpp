#pragma once

#include "platform/video/FrameRate.hpp"
#include "platform/video/RecordingClock.hpp"

#include <atomic>

namespace zorvane::platform {

// Offline time: frame n is at exactly n / fps seconds, and its audio starts at sample
// floor(n x rate / fps), the sample the engine's mixer starts that frame with. The frame loop
// calls Advance once per frame.
class FixedRecordingClock final : public RecordingClock {
public:
    FixedRecordingClock(FrameRate frameRate, int sampleRate);

    [[nodiscard]] RecordingTime Now() const override { return AtFrame(m_frameIndex.load()); }
    void Advance() { m_frameIndex.fetch_add(1); }
    [[nodiscard]] RecordingTime AtFrame(int64_t frameIndex) const;

private:
    FrameRate m_frameRate;
    int m_sampleRate;
    std::atomic<int64_t> m_frameIndex{0};
};

} // namespace zorvane::platform
