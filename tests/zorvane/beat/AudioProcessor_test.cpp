#include "support/LogCapture.hpp"
#include "zorvane/beat/AudioProcessor.hpp"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace zorvane::testing {
namespace {

using Bands = std::array<float, 12>;

Bands Uniform(float level)
{
    Bands bands;
    bands.fill(level);
    return bands;
}

// 0.5 in every band each 30th frame (from frame 0), 0.001 otherwise, 1.0 at `extraFrame`.
std::vector<BeatFrame> Pulses(AudioProcessor& detector, int frames, int extraFrame = -1)
{
    std::vector<BeatFrame> out;
    for (int frame = 0; frame < frames; ++frame) {
        const float level = frame == extraFrame ? 1.0f : frame % 30 == 0 ? 0.5f : 0.001f;
        out.push_back(detector.ProcessAverages(Uniform(level)));
    }
    return out;
}

// A detector after its first run at 44100 Hz and 1024 bins, driven band by band.
class AudioProcessorStep : public ::testing::Test {
protected:
    void SetUp() override { detector.StartWithoutSource(44100, 1024); }
    AudioProcessor detector;
};

std::vector<int> BeatFrames(const std::vector<BeatFrame>& frames)
{
    std::vector<int> beats;
    for (int frame = 0; frame < static_cast<int>(frames.size()); ++frame)
        if (frames[frame].beat) beats.push_back(frame);
    return beats;
}

// `spec` starts at 100 in every band, so the first frame falls hard; a steady input then gives 0.
TEST_F(AudioProcessorStep, FirstFrameOnsetFallsFromTheStartingLevels)
{
    struct Case {
        float level;
        float firstOnset;
    };
    // Magnitude 1 is level 4, magnitude 0 the floor -2.5; 0.5 from 20 log10(0.5) in double.
    const Case cases[] = {{1.0f, -1152.0f}, {0.0f, -1230.0f}, {0.5f, -1153.80615234375f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        AudioProcessor fresh;
        fresh.StartWithoutSource(44100, 1024);
        EXPECT_EQ(fresh.ProcessAverages(Uniform(c.level)).onset, c.firstOnset);
        EXPECT_EQ(fresh.onsets[0], c.firstOnset);
        EXPECT_EQ(fresh.ProcessAverages(Uniform(c.level)).onset, 0.0f);
    }
}

TEST_F(AudioProcessorStep, FallingBandsCountAgainstRisingOnes)
{
    (void)detector.ProcessAverages(Uniform(0.001f));
    Bands bands = Uniform(0.001f);
    bands[0] = 1.0f; // level 2.5 -> 4
    bands[5] = 0.0f; // level 2.5 -> -2.5
    EXPECT_EQ(detector.ProcessAverages(bands).onset, 1.5f - 5.0f);
}

TEST_F(AudioProcessorStep, DigitalSilenceRaisesZeroBandsEveryFrameAndNeverABeat)
{
    int spectrumEvents = 0;
    int beats = 0;
    detector.onSpectrum.AddListener([&](std::span<const float> bands) {
        ++spectrumEvents;
        EXPECT_EQ(std::vector<float>(bands.begin(), bands.end()), std::vector<float>(12, 0.0f));
    });
    detector.onBeat.AddListener([&] { ++beats; });
    for (int frame = 0; frame < 400; ++frame) {
        const BeatFrame result = detector.ProcessAverages(Uniform(0.0f));
        ASSERT_EQ(result.period, 0) << frame;
        if (frame > 0) {
            ASSERT_EQ(result.onset, 0.0f) << frame;
        }
    }
    EXPECT_EQ(spectrumEvents, 400);
    EXPECT_EQ(beats, 0);
    EXPECT_EQ(detector.sinceLast, 400);
}

TEST_F(AudioProcessorStep, PulsesEveryThirtyFramesBeatFromTheThirdPulse)
{
    const std::vector<BeatFrame> frames = Pulses(detector, 900);

    std::vector<int> expectedBeats;
    for (int frame = 60; frame < 900; frame += 30) expectedBeats.push_back(frame);
    EXPECT_EQ(BeatFrames(frames), expectedBeats);

    std::vector<int> periods;   // each new period, in order
    std::vector<int> changedAt; // the frame where it appeared
    for (int frame = 0; frame < 900; ++frame)
        if (periods.empty() || frames[frame].period != periods.back()) {
            periods.push_back(frames[frame].period);
            changedAt.push_back(frame);
        }
    EXPECT_EQ(periods, (std::vector<int>{0, 1, 31, 61, 91, 30}));
    EXPECT_NEAR(changedAt.back(), 600, 30);
}

// A louder pulse 7 frames after the beat at 600 leads the scores but comes within a quarter
// period (30 / 4 = 7); one frame later it is far enough.
TEST_F(AudioProcessorStep, HoldsBackABeatWithinAQuarterPeriodOfTheLast)
{
    struct Case {
        int extraFrame;
        bool beat;
    };
    for (const Case c : {Case{607, false}, Case{608, true}}) {
        SCOPED_TRACE(c.extraFrame);
        AudioProcessor fresh;
        fresh.StartWithoutSource(44100, 1024);
        const std::vector<BeatFrame> frames = Pulses(fresh, 700, c.extraFrame);
        const BeatFrame& extra = frames[c.extraFrame];
        EXPECT_TRUE(frames[600].beat);
        EXPECT_EQ(extra.period, 30);
        EXPECT_EQ(extra.best, c.extraFrame % 120);
        EXPECT_EQ(extra.beat, c.beat);
        EXPECT_TRUE(frames[630].beat);
    }
}

// Listeners see the frame before it is recorded: spectrum listeners run while `spec` still
// holds the last frame's levels, beat listeners before `sinceLast`, `dobeat` and `now` change.
TEST_F(AudioProcessorStep, SpectrumThenBeatListenersRunBeforeTheFrameIsRecorded)
{
    (void)Pulses(detector, 60);
    std::vector<std::string> order;
    detector.onSpectrum.AddListener([&](std::span<const float> bands) {
        order.push_back("spectrum");
        EXPECT_EQ(bands.data(), detector.averages.data()); // the detector's own storage, every frame
        EXPECT_EQ(bands.size(), 12u);
        EXPECT_EQ(detector.spec[0], 2.5f); // the level of 0.001 in the frame before
    });
    detector.onBeat.AddListener([&] {
        order.push_back("beat");
        EXPECT_EQ(detector.now, 60);
        EXPECT_EQ(detector.sinceLast, 61);
        EXPECT_EQ(detector.dobeat[60], 0.0f);
        EXPECT_EQ(detector.blipDelay[0], 0);
    });
    EXPECT_TRUE(detector.ProcessAverages(Uniform(0.5f)).beat);
    EXPECT_EQ(order, (std::vector<std::string>{"spectrum", "beat"}));
    EXPECT_EQ(detector.sinceLast, 0);
    EXPECT_EQ(detector.dobeat[60], 1.0f);
    EXPECT_EQ(detector.blipDelay[0], 1);
    EXPECT_EQ(detector.now, 61);
}

// After the first frame only frame 0 holds the lowest score; all others tie at the top.
TEST_F(AudioProcessorStep, EqualScoresGoToTheLowestFrameIndex)
{
    EXPECT_EQ(detector.ProcessAverages(Uniform(0.5f)).best, 1);
    EXPECT_EQ(detector.scorefun[0], 0.0f);
    EXPECT_EQ(detector.scorefun[119], 999999.0f);
}

TEST_F(AudioProcessorStep, PeriodIsTheLagOfTheLargestRealRoot)
{
    struct Case {
        const char* name;
        std::vector<std::pair<int, float>> outputs; // lag, autocorrelation before the frame
        int period;
    };
    const Case cases[] = {
        {"equal roots keep the smaller lag", {{20, 4.0f}, {40, 4.0f}, {60, 1.0f}}, 20},
        {"a negative value has no root", {{30, -100.0f}, {50, 1.0f}}, 50},
        {"only negative values give period 0", {{10, -1.0f}, {70, -4.0f}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AudioProcessor fresh;
        fresh.StartWithoutSource(44100, 1024);
        // A flat weight makes equal outputs give equal roots; the frame's own input is
        // silence, so each output only decays by the same factor.
        std::fill(fresh.auco->rweight.begin() + 1, fresh.auco->rweight.end(), 1.0f);
        (void)fresh.ProcessAverages(Uniform(0.0f));
        std::fill(fresh.auco->outputs.begin(), fresh.auco->outputs.end(), 0.0f);
        for (const auto& [lag, value] : c.outputs) fresh.auco->outputs[lag] = value;
        EXPECT_EQ(fresh.ProcessAverages(Uniform(0.0f)).period, c.period);
        for (const auto& [lag, value] : c.outputs) {
            const float root = fresh.acVals[99 - lag]; // largest lag first
            if (value < 0.0f) {
                EXPECT_TRUE(std::isnan(root)) << lag;
            } else {
                EXPECT_FLOAT_EQ(root, std::sqrt(value * 0.997f)) << lag;
            }
        }
    }
}

// With period 10 a frame builds on the best earlier score from 5 up to 19 frames back, less
// alph (ln(back / 10))^2; only one earlier frame scores, 1000.
TEST_F(AudioProcessorStep, ScoresBuildOnFramesFromHalfToUnderTwiceThePeriodBack)
{
    struct Case {
        int back;
        float score;
    };
    const Case cases[] = {{4, 0.0f}, {5, 1000.0f - 4.80453f}, {10, 1000.0f}, {19, 1000.0f - 4.11976f}, {20, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.back);
        AudioProcessor fresh;
        fresh.StartWithoutSource(44100, 1024);
        std::fill(fresh.auco->rweight.begin() + 1, fresh.auco->rweight.end(), 1.0f);
        (void)fresh.ProcessAverages(Uniform(0.0f));
        std::fill(fresh.auco->outputs.begin(), fresh.auco->outputs.end(), 0.0f);
        fresh.auco->outputs[10] = 1.0f;
        std::fill(fresh.scorefun.begin(), fresh.scorefun.end(), 0.0f);
        fresh.scorefun[(1 - c.back + 120) % 120] = 1000.0f;

        const BeatFrame frame = fresh.ProcessAverages(Uniform(0.0f)); // onset 0
        ASSERT_EQ(frame.period, 10);
        EXPECT_NEAR(fresh.scorefun[1], c.score, 1e-3f);
    }
}

TEST_F(AudioProcessorStep, GThresholdChangesTakeEffectInTheNextFrame)
{
    (void)detector.ProcessAverages(Uniform(0.5f));
    EXPECT_EQ(detector.alph, 10.0f);
    detector.gThresh = 0.5f;
    (void)detector.ProcessAverages(Uniform(0.5f));
    EXPECT_EQ(detector.alph, 50.0f);
}

// Pulses every 23 frames over noise with exact zeros, the expected rows written by
// beat_reference.py from the same rules in binary32 arithmetic.
struct ReferenceRow {
    uint32_t onsetBits;
    uint32_t scoreBits; // this frame's entry of scorefun after normalising
    int period;
    bool beat;
    int best;
};
const ReferenceRow kReference[] = {
#include "zorvane/beat/AudioProcessorReference.inc"
};

std::vector<Bands> ReferenceBands(int frames)
{
    uint64_t state = 0x2545F4914F6CDD1DULL;
    std::vector<Bands> rows(static_cast<size_t>(frames));
    for (int frame = 0; frame < frames; ++frame)
        for (float& band : rows[frame]) {
            state = state * 6364136223846793005ULL + 1442695040888963407ULL;
            const float unit = static_cast<float>(state >> 40) / static_cast<float>(1 << 24);
            if (((state >> 20) & 31) == 0) band = 0.0f;
            else band = frame % 23 == 0 ? unit : unit / 64.0f;
        }
    return rows;
}

TEST_F(AudioProcessorStep, MatchesAnIndependentDerivationBitForBit)
{
    const int frames = static_cast<int>(std::size(kReference));
    const std::vector<Bands> bands = ReferenceBands(frames);
    int lastBeat = -1;
    for (int frame = 0; frame < frames; ++frame) {
        SCOPED_TRACE(frame);
        const int index = detector.now;
        const BeatFrame result = detector.ProcessAverages(bands[frame]);
        ASSERT_EQ(std::bit_cast<uint32_t>(result.onset), kReference[frame].onsetBits) << result.onset;
        ASSERT_EQ(std::bit_cast<uint32_t>(detector.scorefun[index]), kReference[frame].scoreBits)
            << detector.scorefun[index];
        ASSERT_EQ(result.period, kReference[frame].period);
        ASSERT_EQ(result.beat, kReference[frame].beat);
        ASSERT_EQ(result.best, kReference[frame].best);
        if (!result.beat) continue;
        if (lastBeat >= 0) {
            EXPECT_GT(frame - lastBeat, result.period / 4);
        }
        lastBeat = frame;
    }
}

// The first tap counts from the first run; the mean is a 64-bit division taken as 32 bits.
TEST(AudioProcessorTapTempo, LogsTheMeanIntervalCutToThirtyTwoBits)
{
    AudioProcessor detector;
    detector.StartWithoutSource(44100, 1024);
    EXPECT_NEAR(static_cast<double>(detector.lastT), static_cast<double>(AudioProcessor::getCurrentTimeMillis()),
                1000.0);
    const LogCapture log;
    detector.lastT -= 4000;
    detector.tapTempo();
    detector.lastT -= (int64_t{1} << 33) + 2000; // mean 2^32 + 3000 ms
    detector.tapTempo();

    ASSERT_EQ(log.lines.size(), 2u);
    const std::regex line("average = (-?[0-9]+)");
    std::smatch match;
    ASSERT_TRUE(std::regex_match(log.lines[0], match, line)) << log.lines[0];
    EXPECT_NEAR(std::stoi(match[1]), 4000, 100);
    ASSERT_TRUE(std::regex_match(log.lines[1], match, line)) << log.lines[1];
    EXPECT_NEAR(std::stoi(match[1]), 3000, 100);
    EXPECT_EQ(detector.entries, 2);
    EXPECT_NEAR(static_cast<double>(detector.sum), static_cast<double>((int64_t{1} << 33) + 6000), 200.0);
}

// Counted independently: days of the proleptic Gregorian calendar from 1 January of year 1
// to today's local date, plus the local time of day.
TEST(AudioProcessorTapTempo, CurrentTimeIsLocalMillisecondsSinceYearOne)
{
    using namespace std::chrono;
    const std::time_t seconds = std::time(nullptr);
    std::tm local{};
    localtime_r(&seconds, &local);
    const year_month_day today{year{local.tm_year + 1900}, month{static_cast<unsigned>(local.tm_mon + 1)},
                               day{static_cast<unsigned>(local.tm_mday)}};
    const int64_t days = (sys_days{today} - sys_days{year{1} / January / 1}).count();
    const int64_t expected = ((days * 86400) + local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec) * 1000;
    EXPECT_NEAR(static_cast<double>(AudioProcessor::getCurrentTimeMillis()), static_cast<double>(expected), 2000.0);
}

} // namespace
} // namespace zorvane::testing
