/*
 * Builds time-stamped file names for recordings, in local time and with milliseconds.
 */
#include "platform/video/OutputPath.hpp"

#include <cstdio>
#include <ctime>
#include <filesystem>

namespace zorvane::platform {

std::string RecordingFileName(const std::string& extension, std::chrono::system_clock::time_point when)
{
    // Floor keeps the milliseconds within 0 to 999 even before 1970: -1 ms becomes second -1 and
    // 999 ms.
    const auto second = std::chrono::floor<std::chrono::seconds>(when);
    const auto millisecond = std::chrono::duration_cast<std::chrono::milliseconds>(when - second).count();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(second);
    std::tm local{};
    // Fills the caller's struct, where localtime would share a static one between threads.
    localtime_r(&seconds, &local);
    char text[96];
    // tm_year counts from 1900 and tm_mon from 0.
    std::snprintf(text, sizeof text, "ZR_%04d_%02d_%02d_%02d_%02d_%02d_%03d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(millisecond));
    return text + extension;
}

std::string GetPathAndroid(const std::string& folder, const std::string& extension,
                           std::chrono::system_clock::time_point when)
{
    return (std::filesystem::path(folder) / RecordingFileName(extension, when)).string();
}

} // namespace zorvane::platform
