#include "zorvane/media/BeatCuts.hpp"

#include <gtest/gtest.h>

namespace zorvane {
namespace {

TEST(PhotoCutsText, ReadsTheRhythmsAndRefusesAnythingElse)
{
    EXPECT_EQ(ParsePhotoCuts("fixed"), PhotoCuts{});
    EXPECT_EQ(ParsePhotoCuts("beats"), (PhotoCuts{true, 0}));
    EXPECT_EQ(ParsePhotoCuts("beats:8"), (PhotoCuts{true, 8}));
    EXPECT_EQ(ParsePhotoCuts("beats:64"), (PhotoCuts{true, 64}));
    for (const char* bad : {"", "Beats", "beats:", "beats:0", "beats:65", "beats:-2", "beats:8x", "beats: 8", "4s"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(ParsePhotoCuts(bad));
    }
    for (const char* text : {"fixed", "beats", "beats:12"}) EXPECT_EQ(PhotoCutsText(*ParsePhotoCuts(text)), text);
}

TEST(BeatsPerPhoto, KeepsEachPhotoAboutFourSecondsInWholeBarHalves)
{
    // 4 s is 6 beats at 90, 8 at 120, 8.5 at 128, 9.3 at 140, 11.6 at 174: the even count nearest.
    EXPECT_EQ(BeatsPerPhotoFor(90.0), 6);
    EXPECT_EQ(BeatsPerPhotoFor(120.0), 8);
    EXPECT_EQ(BeatsPerPhotoFor(128.0), 8);
    EXPECT_EQ(BeatsPerPhotoFor(140.0), 10);
    EXPECT_EQ(BeatsPerPhotoFor(174.0), 12);
    EXPECT_EQ(BeatsPerPhotoFor(20.0), 2);
}

platform::BeatAnalysis Grid(double bpm, double first, int count)
{
    platform::BeatAnalysis analysis;
    for (int i = 0; i < count; ++i) analysis.beats.push_back(first + i * 60.0 / bpm);
    analysis.strengths.assign(analysis.beats.size(), 1.0f);
    analysis.tempoBpm = bpm;
    analysis.confident = true;
    return analysis;
}

TEST(BeatCutPlan, CountsFromTheFirstStrongBeatAfterTheStart)
{
    platform::BeatAnalysis analysis = Grid(120.0, 0.25, 40);
    // The first beats after the start are quiet (an intro): the count starts at the strong one.
    analysis.strengths[3] = analysis.strengths[4] = 0.2f;
    const auto plan = PlanBeatCuts(analysis, 1.5, 3, 0, 0.4);
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->beatsPerPhoto, 8);
    // Beat 5 is at 2.75 s; changes end 8, 16 and 24 beats later.
    ASSERT_EQ(plan->changeEnds.size(), 3u);
    EXPECT_DOUBLE_EQ(plan->changeEnds[0], 0.25 + 13 * 0.5);
    EXPECT_DOUBLE_EQ(plan->changeEnds[1], 0.25 + 21 * 0.5);
    EXPECT_DOUBLE_EQ(plan->changeEnds[2], 0.25 + 29 * 0.5);
}

TEST(BeatCutPlan, CarriesTheTempoPastTheLastBeatAndKeepsRoomForTheFades)
{
    const platform::BeatAnalysis analysis = Grid(174.0, 0.0, 20);
    // One beat a photo at 174 BPM is 0.34 s, less than the fades take: every second beat instead.
    const auto plan = PlanBeatCuts(analysis, 0.0, 4, 1, 0.4);
    ASSERT_TRUE(plan);
    const double period = 60.0 / 174.0;
    ASSERT_EQ(plan->changeEnds.size(), 4u);
    for (size_t k = 0; k < 4; ++k) EXPECT_NEAR(plan->changeEnds[k], 2.0 * (k + 1) * period, 1e-9);
    // Past the 20 beats found, the grid goes on at the tempo.
    const auto late = PlanBeatCuts(analysis, 5.0, 2, 8, 0.4);
    ASSERT_TRUE(late);
    EXPECT_NEAR(late->changeEnds[1], 31 * period, 1e-9);
}

TEST(BeatCutPlan, GivesNothingForBeatsThatAreNotSure)
{
    platform::BeatAnalysis analysis = Grid(120.0, 0.0, 40);
    analysis.confident = false;
    EXPECT_FALSE(PlanBeatCuts(analysis, 0.0, 2, 0, 0.4));
    EXPECT_FALSE(PlanBeatCuts(platform::BeatAnalysis{}, 0.0, 2, 0, 0.4));
}

} // namespace
} // namespace zorvane
