#pragma once

#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>

namespace zorvane::app {

// Ranges of the numbers the command line and session files accept; anything outside is refused
// before the run, so no value can make a run endless, silent or undefined.
inline constexpr double kMaxEngineSeconds = 3600.0;  // "at", --at, --seconds
inline constexpr int kMaxKeyFrames = 36000;          // "frames" a key is held
inline constexpr double kMaxPointerValue = 100000.0; // |touch x|, |touch y|, |scroll|
inline constexpr int kMaxSnapshotSide = 8192;        // snapshot --width, --height
inline constexpr int kMaxScreenSide = 8192;          // make --width, --height: the phone screen
// Texts the module draws (a name, a caption, typed text, an intro's lines): shaping grows with
// length, and no person's name or caption comes near this.
inline constexpr size_t kMaxDrawnTextChars = 500;
inline constexpr size_t kMaxPathBytes = 16384; // other launch texts: a few paths (PATH_MAX is 4096) and names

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

// An empty text when `text` holds at most `limit` characters (UTF-8 code points), else what is wrong.
[[nodiscard]] inline std::string TextLengthProblem(std::string_view text, size_t limit)
{
    size_t characters = 0;
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++characters;
    if (characters <= limit) return {};
    return "is " + std::to_string(characters) + " characters long, over the limit of " + std::to_string(limit);
}

} // namespace zorvane::app
