/*
 * Checks the names and paths built for recordings from an instant and an extension. The expected
 * names are in local time, so each instant goes through LocalTime, which keeps the results
 * independent of the machine's time zone.
 */
#include "platform/video/OutputPath.hpp"

#include <gtest/gtest.h>

#include <ctime>

namespace zorvane::platform {
namespace {

// The instant that reads as the given local date and time here.
std::chrono::system_clock::time_point LocalTime(int year, int month, int day, int hour, int minute, int second,
                                                int millisecond)
{
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    // A negative value leaves it to mktime to work out whether daylight saving applies on that
    // date; a fixed 0 would shift summer instants by an hour in zones that have it.
    local.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&local)) + std::chrono::milliseconds(millisecond);
}

TEST(RecordingFileName, ZeroPadsEveryFieldOfTheLocalTime)
{
    struct Case {
        std::chrono::system_clock::time_point when;
        std::string name;
    };
    for (const Case& c : {Case{LocalTime(2024, 3, 5, 14, 7, 9, 123), "ZR_2024_03_05_14_07_09_123.mp4"},
                          Case{LocalTime(2000, 1, 1, 0, 0, 0, 0), "ZR_2000_01_01_00_00_00_000.mp4"},
                          Case{LocalTime(1999, 12, 31, 23, 59, 59, 999), "ZR_1999_12_31_23_59_59_999.mp4"},
                          Case{LocalTime(2024, 3, 5, 9, 7, 9, 7), "ZR_2024_03_05_09_07_09_007.mp4"}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RecordingFileName(".mp4", c.when), c.name);
    }
}

TEST(GetPathAndroid, JoinsTheFolderAndTheName)
{
    const auto when = LocalTime(2024, 3, 5, 14, 7, 9, 123);
    EXPECT_EQ(GetPathAndroid("/storage/emulated/0/Download/Zorvane", ".mp4", when),
              "/storage/emulated/0/Download/Zorvane/ZR_2024_03_05_14_07_09_123.mp4");
    // A folder that already ends in a slash must not get a second one.
    EXPECT_EQ(GetPathAndroid("/tmp/out/", ".mp4", when), "/tmp/out/ZR_2024_03_05_14_07_09_123.mp4");
}

} // namespace
} // namespace zorvane::platform
