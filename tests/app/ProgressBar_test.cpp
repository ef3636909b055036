#include "app/ProgressBar.hpp"

#include <gtest/gtest.h>

namespace zorvane::app {
namespace {

TEST(ProgressBar, ShowsTheShareOfTheVideoTheSpeedAndTheTimeLeft)
{
    // 10 of 20 video seconds recorded in 4 wall seconds: 2.5x real time, 10 s more take 4 s.
    EXPECT_EQ(FormatProgress(300, 600, 30, 4.0), "[###############...............]  50%  2.5x real time  4s left");
    EXPECT_EQ(FormatProgress(0, 600, 30, 0.0), "[..............................]   0%");
    EXPECT_EQ(FormatProgress(600, 600, 30, 8.0), "[##############################] 100%  2.5x real time  0s left");
    // A recorder that runs past the length it was given does not draw past the bar's end.
    EXPECT_EQ(FormatProgress(660, 600, 30, 8.0).substr(0, 37), "[##############################] 100%");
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
