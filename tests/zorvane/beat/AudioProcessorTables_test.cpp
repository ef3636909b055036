/*
 * Checks the tables an AudioProcessor derives from sample rate and bin count, and the
 * autocorrelation ring behind its tempo estimate, with no sound playing. The detector tests call
 * StartWithoutSource first, because the band width, bin ranges, frame period and `auco` tracker
 * they read depend on its two arguments. The last two tests build an Autoco alone, with small
 * round arguments, so that its products can be worked out by hand.
 */
#include "zorvane/beat/AudioProcessor.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace zorvane::testing {
namespace {

TEST(AudioProcessorBands, BandWidthIsTwiceTheNyquistOverTheBins)
{
    // For 44100 Hz and 1024 bins, 2 / 1024 of the Nyquist 22050 is 43.06640625. All three widths
    // are exact in binary, so no tolerance is needed.
    struct Case {
        int rate;
        int bins;
        float width;
    };
    for (const Case c : {Case{44100, 1024, 43.06640625f}, Case{48000, 1024, 46.875f}, Case{22050, 512, 43.06640625f}}) {
        AudioProcessor detector;
        detector.StartWithoutSource(c.rate, c.bins);
        EXPECT_EQ(detector.getBandWidth(), c.width) << c.rate << " Hz, " << c.bins << " bins";
    }
}

TEST(AudioProcessorBands, FreqToIndexClampsBothEndsAndRoundsHalvesToEven)
{
    struct Case {
        int rate;
        int freq;
        int index;
    };
    // At 44100 Hz half a band is about 21.53 Hz: 21 stays in bin 0, 22 goes to 1, and from 22050 -
    // 21.53 upward the index is held at 512. At 2048 Hz a bin is 2 Hz wide, so odd frequencies
    // fall on exact halves: 3 gives 1.5 and 5 gives 2.5, and both become 2.
    const Case cases[] = {
        {44100, 21, 0},    {44100, 22, 1},    {44100, 22028, 511}, {44100, 22029, 512}, {44100, 30000, 512},
        {2048, 1, 0},      {2048, 3, 2},      {2048, 5, 2},        {2048, 7, 4},        {2048, 1021, 510},
        {2048, 1023, 512}, {2048, 1024, 512}, {2048, 0, 0},        {44100, -5, 0},
    };
    for (const Case& c : cases) {
        AudioProcessor detector;
        detector.StartWithoutSource(c.rate, 1024);
        EXPECT_EQ(detector.freqToIndex(c.freq), c.index) << c.freq << " Hz at " << c.rate;
    }
}

class AudioProcessorBandTable : public ::testing::TestWithParam<int> {};

// A unit impulse in one bin shows which bands read it and over how many bins they average.
TEST_P(AudioProcessorBandTable, EachBandAveragesItsOctaveOfBins)
{
    // Both ends are inclusive, so neighbouring bands can share an edge bin. Bins above 512 must
    // leave every band at zero.
    const std::array<std::pair<int, int>, 12> expected = {{{0, 0},
                                                           {0, 0},
                                                           {0, 1},
                                                           {1, 2},
                                                           {2, 4},
                                                           {4, 8},
                                                           {8, 16},
                                                           {16, 32},
                                                           {32, 64},
                                                           {64, 128},
                                                           {128, 256},
                                                           {256, 512}}};
    AudioProcessor detector;
    detector.StartWithoutSource(GetParam(), 1024);
    std::vector<float> data(1024, 0.0f);
    for (int bin = 0; bin < 1024; ++bin) {
        data[bin] = 1.0f;
        detector.computeAverages(data);
        data[bin] = 0.0f;
        for (int band = 0; band < 12; ++band) {
            const auto [lo, hi] = expected[band];
            // The range sums to 1, so the mean is one over its bin count: bin 4 gives 1/3 in band
            // 4 and 1/5 in band 5.
            const float mean = bin >= lo && bin <= hi ? 1.0f / static_cast<float>(hi - lo + 1) : 0.0f;
            ASSERT_EQ(detector.averages[band], mean) << "bin " << bin << ", band " << band;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(SampleRates, AudioProcessorBandTable, ::testing::Values(44100, 48000),
                         [](const auto& info) { return std::to_string(info.param) + "Hz"; });

TEST(AudioProcessorTempoTracker, WeighsLagsAlmostFlatAroundOneHundredTwentyBpm)
{
    struct Row {
        int lag;
        float bpm;
        float weight;
    };
    AudioProcessor detector;
    detector.StartWithoutSource(44100, 1024);
    EXPECT_NEAR(detector.framePeriod, 0.02322f, 1e-5f);
    const AudioProcessor::Autoco& tracker = *detector.auco;
    // Lag 0 means 60 / 0 bpm, infinitely many octaves from 120, where the bell curve reaches
    // exactly 0.
    EXPECT_EQ(tracker.bpms[0], std::numeric_limits<float>::infinity());
    EXPECT_EQ(tracker.rweight[0], 0.0f);
    // Lag 1 lies log2(2583.98 / 120), about 4.43 octaves, from the peak. A width near 43 octaves
    // gives exp(-0.5 (4.43 / 43)^2), about 0.9947, which is why the curve is so flat.
    for (const Row row : {Row{1, 2583.98f, 0.99473f}, Row{10, 258.40f, 0.99967f}, Row{21, 123.05f, 1.00000f},
                          Row{50, 51.68f, 0.99960f}, Row{99, 26.10f, 0.99870f}}) {
        SCOPED_TRACE(row.lag);
        // As the table rounds them: two decimals and five.
        EXPECT_EQ(std::lround(tracker.bpms[row.lag] * 100.0), std::lround(row.bpm * 100.0));
        EXPECT_EQ(std::lround(tracker.rweight[row.lag] * 1e5), std::lround(row.weight * 1e5));
    }
}

// With decay 0 each output is exactly the newest value times the one `lag` frames older.
TEST(AudioProcessorTempoTracker, MultipliesTheNewestValueWithOlderOnesAroundItsRing)
{
    // Three slots, decay 0, 0.5 s per frame, width one octave. The fourth value overwrites the
    // first and leaves `indx` at 1; the outputs are then 4 * 4, 4 * 3 and 4 * 2.
    AudioProcessor::Autoco tracker(3, 0.0f, 0.5f, 1.0f);
    for (const float value : {1.0f, 2.0f, 3.0f, 4.0f}) tracker.newVal(value);
    EXPECT_EQ(tracker.indx, 1);
    EXPECT_EQ(tracker.outputs, (std::vector<float>{16.0f, 12.0f, 8.0f}));
    // Lag 1 is 120 bpm, the peak; lag 2 is one octave (one width) off.
    EXPECT_EQ(tracker.autoco(1), 12.0f);
    EXPECT_FLOAT_EQ(tracker.autoco(2), 8.0f * std::exp(-0.5f));
}

TEST(AudioProcessorTempoTracker, SmoothsEachLagByOneMinusTheDecay)
{
    // The first value leaves 0.25 * 4 = 1 at lag 0 and nothing at lag 1, where the older slot is
    // still zero. The second moves them to 4.75 and 2.
    AudioProcessor::Autoco tracker(2, 0.75f, 0.5f, 1.0f);
    tracker.newVal(2.0f);
    tracker.newVal(4.0f);
    EXPECT_EQ(tracker.outputs[0], 1.0f + 0.25f * (16.0f - 1.0f));
    EXPECT_EQ(tracker.outputs[1], 0.25f * 8.0f);
}

} // namespace
} // namespace zorvane::testing
