#pragma once

#include <cstdint>

namespace zorvane::platform {

// A point on a recording's time line, which starts at 0 for both: the video frame it falls
// in (floor of time x fps) and the audio sample it falls in (floor of time x rate).
struct RecordingTime {
    int64_t frameIndex = 0;
    int64_t sampleIndex = 0;
    bool operator==(const RecordingTime&) const = default;
};

// Stamps video frames and audio buffers of one recording from one reading of the time, so a
// frame and the samples heard with it get matching stamps. Safe to read from any thread.
class RecordingClock {
public:
    virtual ~RecordingClock() = default;
    [[nodiscard]] virtual RecordingTime Now() const = 0;
};

} // namespace zorvane::platform
