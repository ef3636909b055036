#pragma once

#include <cstdint>
#include <optional>

namespace zorvane::platform {

// Frames per second as a fraction, so timestamps stay whole numbers (30/1, 30000/1001).
struct FrameRate {
    int num = 30;
    int den = 1;
};

// The nearest fraction with terms up to about a million; no value for a rate that is not
// positive or is not a number.
[[nodiscard]] std::optional<FrameRate> ToFrameRate(double framesPerSecond);

// Whole units of `perSecond` that lie before the start of frame `frameIndex`:
// floor(frameIndex x perSecond / fps), exact for any length of recording.
[[nodiscard]] int64_t UnitsBeforeFrame(int64_t frameIndex, const FrameRate& rate, int64_t perSecond);

} // namespace zorvane::platform
