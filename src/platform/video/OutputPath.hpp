#pragma once

#include <chrono>
#include <string>

namespace zorvane::platform {

// "ZR_" + local time as yyyy_MM_dd_HH_mm_ss_fff + extension ("ZR_2024_03_05_14_07_09_123.mp4").
[[nodiscard]] std::string RecordingFileName(const std::string& extension, std::chrono::system_clock::time_point when);
// The folder and RecordingFileName joined with the path separator.
[[nodiscard]] std::string GetPathAndroid(const std::string& folder, const std::string& extension,
                                         std::chrono::system_clock::time_point when);

} // namespace zorvane::platform
