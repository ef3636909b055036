#pragma once

#include <memory>
#include <span>
#include <vector>

namespace zorvane::platform {

enum class FftWindow { Rectangular, Hamming, BlackmanHarris };

// The periodic form (the window of size + 1 points without its last one), which is what a
// spectrum of consecutive frames wants: Hamming 0.54 - 0.46 cos, Blackman-Harris with the four
// terms 0.35875, 0.48829, 0.14128, 0.01168.
[[nodiscard]] std::vector<float> WindowCoefficients(FftWindow window, int size);

// Magnitude spectra of a fixed size over KissFFT's real transform: binCount magnitudes from
// 2 x binCount samples, bin k at k x rate / (2 x binCount) Hz. Magnitudes are |X_k| x 2 / (sum of
// the window), so a full-scale sine at a bin centre reads 1 (and a constant c reads 2c in bin 0).
// The plan and buffers are made once; Compute allocates nothing.
class FrequencyAnalyzer {
public:
    FrequencyAnalyzer(int binCount, FftWindow window);
    ~FrequencyAnalyzer();
    FrequencyAnalyzer(const FrequencyAnalyzer&) = delete;
    FrequencyAnalyzer& operator=(const FrequencyAnalyzer&) = delete;

    [[nodiscard]] int BinCount() const { return m_binCount; }
    [[nodiscard]] FftWindow Window() const { return m_window; }

    // samples: 2 x BinCount(), oldest first; magnitudes: BinCount(). Other sizes give zeros.
    void Compute(std::span<const float> samples, std::span<float> magnitudes);

private:
    struct Plan;
    int m_binCount;
    FftWindow m_window;
    std::unique_ptr<Plan> m_plan;
};

} // namespace zorvane::platform
