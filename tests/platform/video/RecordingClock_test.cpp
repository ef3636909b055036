/*
 * Checks two clocks that both report a RecordingTime, a frame index paired with a sample index.
 * The fixed clock moves one frame per Advance, and its samples must follow from the frame count
 * alone. The realtime clock goes by a time source handed to its constructor, here a lambda, so no
 * test has to wait.
 */
#include "platform/video/FixedRecordingClock.hpp"
#include "platform/video/RealtimeRecordingClock.hpp"

#include <gtest/gtest.h>

#include <chrono>

namespace zorvane::platform {
namespace {

struct RateCase {
    FrameRate frameRate;
    int sampleRate;
};

class FixedRecordingClockRates : public ::testing::TestWithParam<RateCase> {};

// Each frame's samples start where the last frame's ended, every frame gets floor or ceil of
// rate / fps of them, and after fps.num frames (fps.den seconds) exactly that many seconds of
// samples have passed: no drift, as the mixer renders them.
TEST_P(FixedRecordingClockRates, FramesTileTheSamplesWithoutDrift)
{
    const auto [frameRate, sampleRate] = GetParam();
    FixedRecordingClock clock(frameRate, sampleRate);
    // Whole division gives the floor: 44100 * 1001 / 30000 is 1471.47, so those frames hold 1471
    // or 1472 samples.
    const int64_t perFrameLow = static_cast<int64_t>(sampleRate) * frameRate.den / frameRate.num;
    RecordingTime last = clock.Now();
    EXPECT_EQ(last, (RecordingTime{0, 0}));
    for (int64_t frame = 1; frame <= 3 * frameRate.num; ++frame) {
        clock.Advance();
        const RecordingTime now = clock.Now();
        ASSERT_EQ(now.frameIndex, frame);
        const int64_t span = now.sampleIndex - last.sampleIndex;
        ASSERT_TRUE(span == perFrameLow || span == perFrameLow + 1) << "frame " << frame << " has " << span;
        if (frame % frameRate.num == 0) {
            // At 30000/1001, frame 30000 ends second 1001, so the index must be 1001 * 44100 =
            // 44144100.
            EXPECT_EQ(now.sampleIndex, frame / frameRate.num * frameRate.den * sampleRate);
        }
        last = now;
    }
}

INSTANTIATE_TEST_SUITE_P(Rates, FixedRecordingClockRates,
                         ::testing::Values(RateCase{{30, 1}, 44100}, RateCase{{30, 1}, 48000},
                                           RateCase{{30000, 1001}, 44100}, RateCase{{24, 1}, 22050}),
                         [](const auto& info) {
                             const RateCase& c = info.param;
                             // Test names may hold only letters, digits and underscores, hence
                             // "30000by1001At44100".
                             return std::to_string(c.frameRate.num) + "by" + std::to_string(c.frameRate.den) + "At" +
                                    std::to_string(c.sampleRate);
                         });

TEST(FixedRecordingClock, TwentySevenSecondsAtThirtyFrames)
{
    EXPECT_EQ(FixedRecordingClock({30, 1}, 44100).AtFrame(810), (RecordingTime{810, 1190700}));
}

TEST(RealtimeRecordingClock, StampsTheWallClockSinceItWasMade)
{
    using namespace std::chrono;
    const steady_clock::time_point start = steady_clock::time_point{} + seconds(1000);
    nanoseconds elapsed{0};
    // The lambda holds elapsed by reference, so setting it moves the clock. It is still zero here,
    // which makes start the clock's zero point.
    const RealtimeRecordingClock clock({30, 1}, 44100, [&] { return start + elapsed; });
    struct Case {
        nanoseconds at;
        RecordingTime expected;
    };
    // Both indexes round down. A sample lasts about 22675.7 ns, so 22675 is still in sample 0 and
    // 22676 in sample 1; a frame lasts 33333333.3 ns, so the next pair straddles frame 1.
    for (const Case& c : {Case{nanoseconds(0), {0, 0}}, Case{nanoseconds(22'675), {0, 0}},
                          Case{nanoseconds(22'676), {0, 1}}, Case{nanoseconds(33'333'333), {0, 1469}},
                          Case{nanoseconds(33'333'334), {1, 1470}}, Case{milliseconds(1500), {45, 66150}},
                          Case{seconds(27), {810, 1190700}}, Case{hours(3), {324000, 476280000}}}) {
        SCOPED_TRACE(c.at.count());
        elapsed = c.at;
        EXPECT_EQ(clock.Now(), c.expected);
    }
}

} // namespace
} // namespace zorvane::platform
