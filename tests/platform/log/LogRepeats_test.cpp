#include "platform/log/Log.hpp"
#include "support/LogCapture.hpp"

#include <gtest/gtest.h>

#include <string>

namespace zorvane::platform {
namespace {

// A fault logged every frame used to grow the log by tens of megabytes a second.
TEST(LogRepeats, ALineRepeatedWithoutEndIsCountedNotWritten)
{
    testing::LogCapture log;
    const std::string line = "ticker threw: std::bad_alloc";
    for (int i = 0; i < 25000; ++i) {
        Log::Write(line);
        Log::Write("frame " + std::to_string(i % 3)); // interleaved, repeating too
    }
    Log::Write("once");
    EXPECT_EQ(log.Count(line), 1000) << "shown exactly, the first times";
    EXPECT_EQ(log.Count("... repeated 10000 more times: " + line), 2);
    EXPECT_EQ(log.Count("frame 0"), 1000);
    EXPECT_TRUE(log.Contains("once"));
    Log::Flush();
    EXPECT_TRUE(log.Contains("... repeated 4000 more times: " + line)) << "the rest, when flushed";
    EXPECT_LT(log.lines.size(), 4100u);

    // Counting starts afresh after a flush (and for every new sink).
    log.Clear();
    Log::Write(line);
    EXPECT_EQ(log.lines, std::vector<std::string>{line});
}

} // namespace
} // namespace zorvane::platform
