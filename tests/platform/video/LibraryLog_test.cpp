/*
 * Checks that FFmpeg messages reach the log as prefixed whole lines, without the informational
 * ones.
 */
#include "platform/video/LibraryLog.hpp"

#include "support/LogCapture.hpp"

#include <gtest/gtest.h>

extern "C" {
#include <libavutil/log.h>
}

namespace zorvane::platform {
namespace {

TEST(MediaLibraryLogs, WarningsReachTheLogAsWholeLinesAndChatterDoesNot)
{
    QuietMediaLibraryLogs();
    const testing::LogCapture log;
    av_log(nullptr, AV_LOG_ERROR, "cannot open %s\n", "x.mp4");
    av_log(nullptr, AV_LOG_INFO, "frame= 10 fps=30\n");
    // Without a newline this part must be held until the next call completes it.
    av_log(nullptr, AV_LOG_WARNING, "2 frames left ");
    av_log(nullptr, AV_LOG_WARNING, "in the queue\n");
    EXPECT_EQ(log.lines, (std::vector<std::string>{"FFmpeg: cannot open x.mp4", "FFmpeg: 2 frames left in the queue"}));
    // The callback is process-wide, so later tests need it restored.
    av_log_set_callback(av_log_default_callback);
}

} // namespace
} // namespace zorvane::platform
