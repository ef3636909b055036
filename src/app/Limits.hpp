#pragma once

#include "zorvane/launch/TextLimits.hpp"

#include <cmath>
#include <string>

namespace zorvane::app {

// Ranges of the numbers the command line and session files accept; anything outside is refused
// before the run, so no value can make a run endless, silent or undefined.
inline constexpr double kMaxEngineSeconds = 3600.0;  // "at", --at, --seconds
inline constexpr int kMaxKeyFrames = 36000;          // "frames" a key is held
inline constexpr double kMaxPointerValue = 100000.0; // |touch x|, |touch y|, |scroll|
inline constexpr int kMaxSnapshotSide = 8192;        // snapshot --width, --height
// make's video: 9:16 portrait, as the layout (kLayoutWidth units wide) is made, within these widths.
inline constexpr int kLayoutWidth = 720;
inline constexpr int kMinVideoWidth = 360;
inline constexpr int kMaxVideoWidth = 2160;
// make's song: a video takes at most its first 28 seconds, and the song decoder keeps only its
// first 20 minutes, so a longer file is refused rather than heard as silence.
inline constexpr double kMaxSongSeconds = 20.0 * 60.0;

// "3600", "0.5": a limit as people write it.
[[nodiscard]] inline std::string LimitText(double value)
{
    std::string text = std::to_string(value);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
    return text;
}

// An empty text when value is finite and within [low, high], else what is wrong.
[[nodiscard]] inline std::string RangeProblem(double value, double low, double high)
{
    if (!std::isfinite(value)) return "must be a finite number";
    if (value < low || value > high) return "must be between " + LimitText(low) + " and " + LimitText(high);
    return {};
}

} // namespace zorvane::app
