/*
 * Turns a block of real samples into a magnitude spectrum. The constructor prepares the transform
 * plan, the window table and both work buffers; Compute then weights the samples, runs the
 * transform and scales the length of each complex bin. Those buffers are shared by successive
 * calls, so two threads must not call Compute on one analyzer at once.
 */
#include "platform/audio/FrequencyAnalyzer.hpp"

#include <kiss_fftr.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zorvane::platform {
namespace {

struct FftrFree {
    void operator()(kiss_fftr_cfg plan) const { kiss_fftr_free(plan); }
};

} // namespace

struct FrequencyAnalyzer::Plan {
    std::unique_ptr<kiss_fftr_state, FftrFree> fft;
    std::vector<float> window;
    std::vector<kiss_fft_scalar> input;
    std::vector<kiss_fft_cpx> output;
    float scale = 0.0f;
};

std::vector<float> WindowCoefficients(FftWindow window, int size)
{
    std::vector<float> w(static_cast<size_t>(std::max(size, 0)), 1.0f);
    // Dividing by size, not size - 1, makes the window periodic: Hamming at size 4 gives 0.08,
    // 0.54, 1, 0.54.
    const double step = 2.0 * std::numbers::pi / size;
    for (int i = 0; i < size; ++i) {
        const double x = step * i;
        switch (window) {
        case FftWindow::Rectangular: break;
        case FftWindow::Hamming: w[i] = static_cast<float>(0.54 - 0.46 * std::cos(x)); break;
        case FftWindow::BlackmanHarris:
            w[i] = static_cast<float>(0.35875 - 0.48829 * std::cos(x) + 0.14128 * std::cos(2.0 * x) -
                                      0.01168 * std::cos(3.0 * x));
            break;
        }
    }
    return w;
}

FrequencyAnalyzer::FrequencyAnalyzer(int binCount, FftWindow window)
    : m_binCount(std::max(binCount, 1)),
      m_window(window),
      m_plan(std::make_unique<Plan>())
{
    const int size = 2 * m_binCount;
    m_plan->fft.reset(kiss_fftr_alloc(size, 0, nullptr, nullptr));
    m_plan->window = WindowCoefficients(window, size);
    m_plan->input.resize(static_cast<size_t>(size));
    // A real transform of 2N samples writes N + 1 bins. The last, at half the sample rate, needs
    // room although Compute does not return it.
    m_plan->output.resize(static_cast<size_t>(m_binCount) + 1);
    double sum = 0.0;
    for (const float w : m_plan->window) sum += w;
    // A sine's energy splits between positive and negative frequencies, hence the 2: eight
    // rectangular samples sum to 8, a full-scale sine gives 4, and 4 x 0.25 is 1.
    m_plan->scale = static_cast<float>(2.0 / sum);
}

FrequencyAnalyzer::~FrequencyAnalyzer() = default;

void FrequencyAnalyzer::Compute(std::span<const float> samples, std::span<float> magnitudes)
{
    const auto bins = static_cast<size_t>(m_binCount);
    if (samples.size() != 2 * bins || magnitudes.size() != bins || !m_plan->fft) {
        std::fill(magnitudes.begin(), magnitudes.end(), 0.0f);
        return;
    }
    Plan& p = *m_plan;
    for (size_t i = 0; i < samples.size(); ++i) p.input[i] = samples[i] * p.window[i];
    kiss_fftr(p.fft.get(), p.input.data(), p.output.data());
    for (size_t k = 0; k < bins; ++k) {
        const float re = p.output[k].r;
        const float im = p.output[k].i;
        magnitudes[k] = std::sqrt(re * re + im * im) * p.scale;
    }
}

} // namespace zorvane::platform
