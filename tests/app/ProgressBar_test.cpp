#include "app/ProgressBar.hpp"

#include <gtest/gtest.h>

namespace zorvane::app {
namespace {

using namespace std::chrono_literals;

TEST(ProgressBar, ShowsTheShareOfTheVideoTheSpeedAndTheTimeLeft)
{
    // 10 of 20 video seconds recorded at 75 frames a wall second: 2.5x real time, 300 more frames take 4 s.
    EXPECT_EQ(FormatProgress(300, 600, 30, 75.0), "[###############...............]  50%  2.5x real time  4s left");
    EXPECT_EQ(FormatProgress(600, 600, 30, 75.0), "[##############################] 100%  2.5x real time  0s left");
    // A recorder that runs past the length it was given does not draw past the bar's end.
    EXPECT_EQ(FormatProgress(660, 600, 30, 75.0).substr(0, 37), "[##############################] 100%");
}

TEST(ProgressBar, GivesNoEstimateBeforeThePaceIsMeasured)
{
    EXPECT_EQ(FormatProgress(0, 600, 30, std::nullopt), "[..............................]   0%");
    EXPECT_EQ(FormatProgress(9, 150, 30, std::nullopt), "[#.............................]   6%");

    // Half a second of saving with nothing recorded, then the first frames: no pace until a second
    // of recording has passed, and then the pace of the recording alone.
    const ProgressPace::Clock::time_point t0{};
    ProgressPace pace;
    pace.Observe(0, t0);
    pace.Observe(0, t0 + 500ms);
    EXPECT_FALSE(pace.FramesPerSecond());
    pace.Observe(3, t0 + 600ms);
    pace.Observe(40, t0 + 1500ms);
    EXPECT_FALSE(pace.FramesPerSecond());
    pace.Observe(63, t0 + 1600ms);
    ASSERT_TRUE(pace.FramesPerSecond());
    EXPECT_DOUBLE_EQ(*pace.FramesPerSecond(), 60.0);
    EXPECT_EQ(FormatProgress(63, 150, 30, pace.FramesPerSecond()),
              "[############..................]  42%  2.0x real time  2s left");
}

TEST(ProgressBar, DrawsNothingWhenNotOnATerminal)
{
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    {
        ProgressBar bar(true, file);
        bar.Show(10, 100, 30);
        bar.Show(100, 100, 30);
    }
    EXPECT_EQ(std::ftell(file), 0);
    std::fclose(file);
}

} // namespace
} // namespace zorvane::app
