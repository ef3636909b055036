/*
 * Checks the FFT windows and the scale of the spectrum computed with them. The window tests
 * compare chosen coefficients and the mean with known values. The spectrum tests feed in sines
 * that fit a whole number of cycles into the input, so the expected magnitude is simply the
 * amplitude. Input holds two samples for each output bin.
 */
#include "platform/audio/FrequencyAnalyzer.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace zorvane::platform {
namespace {

struct WindowCase {
    std::string name;
    FftWindow window;
    float first;   // w[0]
    float quarter; // w[N/4]
    float middle;  // w[N/2]
    // Over a full period the cosine terms sum to zero, leaving the window's constant term: 0.54
    // for Hamming. At N/4 the odd cosines vanish and the second is -1, hence 0.35875 - 0.14128 for
    // Blackman-Harris.
    float mean;    // sum / N, the coherent gain
};

class WindowShape : public ::testing::TestWithParam<WindowCase> {};

TEST_P(WindowShape, HasThePeriodicCoefficients)
{
    constexpr int kSize = 256;
    const WindowCase& c = GetParam();
    const std::vector<float> w = WindowCoefficients(c.window, kSize);
    ASSERT_EQ(w.size(), static_cast<size_t>(kSize));
    EXPECT_NEAR(w[0], c.first, 1e-6f);
    EXPECT_NEAR(w[kSize / 4], c.quarter, 1e-6f);
    EXPECT_NEAR(w[kSize / 2], c.middle, 1e-6f);
    double sum = 0.0;
    for (const float x : w) sum += x;
    EXPECT_NEAR(sum / kSize, c.mean, 1e-6);
    // Periodic, not symmetric: the point after the last would be w[0] again.
    for (int i = 1; i < kSize; ++i) ASSERT_NEAR(w[kSize - i], w[i], 1e-6f) << i;
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowShape,
                         ::testing::Values(WindowCase{"Rectangular", FftWindow::Rectangular, 1.0f, 1.0f, 1.0f, 1.0f},
                                           WindowCase{"Hamming", FftWindow::Hamming, 0.08f, 0.54f, 1.0f, 0.54f},
                                           WindowCase{"BlackmanHarris", FftWindow::BlackmanHarris, 0.00006f,
                                                      0.35875f - 0.14128f, 1.0f, 0.35875f}),
                         [](const auto& info) { return info.param.name; });

struct ScalingCase {
    std::string name;
    FftWindow window;
    int bins;
    // The mirror image lies at -bin, so 2 * bin away. Blackman-Harris reaches three bins each
    // side, so bin 2, with its image four bins off, is still undisturbed, while bin 1 would not
    // be.
    int bin; // the sine's bin; its mirror image must lie beyond the window's main lobe
};

class SpectrumScaling : public ::testing::TestWithParam<ScalingCase> {};

// The phase of 0.7 puts the sine's energy in both the real and the imaginary part, so a magnitude
// taken from one of them alone would not read 1.
TEST_P(SpectrumScaling, ReadsOneForAFullScaleSineAtABinCentre)
{
    const ScalingCase& c = GetParam();
    const int size = 2 * c.bins;
    std::vector<float> samples(size);
    for (int i = 0; i < size; ++i)
        samples[i] = static_cast<float>(std::sin(2.0 * std::numbers::pi * c.bin * i / size + 0.7));
    std::vector<float> magnitudes(c.bins, -1.0f);
    FrequencyAnalyzer analyzer(c.bins, c.window);
    analyzer.Compute(samples, magnitudes);

    EXPECT_NEAR(magnitudes[c.bin], 1.0f, 1e-4f);
    // A cosine-sum window spreads a bin-centred sine over at most three bins each side.
    for (int k = 0; k < c.bins; ++k) {
        if (std::abs(k - c.bin) <= 3) continue;
        ASSERT_LT(magnitudes[k], 1e-4f) << "bin " << k;
    }

    // The same analyzer again gives the same figures: nothing of the last call is left over.
    std::vector<float> again(c.bins);
    analyzer.Compute(samples, again);
    // The two buffers start out different, -1 against 0, so a bin that Compute left unwritten
    // would also break this equality.
    EXPECT_EQ(again, magnitudes);
}

INSTANTIATE_TEST_SUITE_P(Windows, SpectrumScaling,
                         ::testing::Values(ScalingCase{"Rectangular64", FftWindow::Rectangular, 64, 5},
                                           ScalingCase{"Hamming128Low", FftWindow::Hamming, 128, 1},
                                           ScalingCase{"Hamming128", FftWindow::Hamming, 128, 40},
                                           ScalingCase{"BlackmanHarris1024Low", FftWindow::BlackmanHarris, 1024, 2},
                                           ScalingCase{"BlackmanHarris1024", FftWindow::BlackmanHarris, 1024, 300},
                                           ScalingCase{"BlackmanHarris8192", FftWindow::BlackmanHarris, 8192, 4000}),
                         [](const auto& info) { return info.param.name; });

// Magnitudes are linear in amplitude: 0.25 must read 0.25, where a power spectrum would give
// 0.0625. Bin 64 of 1024 samples means 64 whole cycles of 16 samples.
TEST(FrequencyAnalyzer, ScalesWithTheAmplitude)
{
    constexpr int kBins = 512;
    std::vector<float> samples(2 * kBins);
    for (int i = 0; i < 2 * kBins; ++i)
        samples[i] = 0.25f * static_cast<float>(std::cos(2.0 * std::numbers::pi * 64 * i / (2 * kBins)));
    std::vector<float> magnitudes(kBins);
    FrequencyAnalyzer(kBins, FftWindow::BlackmanHarris).Compute(samples, magnitudes);
    EXPECT_NEAR(magnitudes[64], 0.25f, 1e-5f);
}

} // namespace
} // namespace zorvane::platform
