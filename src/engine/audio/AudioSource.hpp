#pragma once

#include "engine/core/Component.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace zorvane::engine {

enum class FftWindow { Rectangular, Hamming, BlackmanHarris };

// Decoded sound, fully in memory: interleaved float samples.
class AudioClip {
public:
    AudioClip(int frequency, int channels, std::vector<float> interleaved);

    [[nodiscard]] int Frequency() const { return m_frequency; }  // sample rate, Hz
    [[nodiscard]] int Channels() const { return m_channels; }
    [[nodiscard]] int64_t SampleCount() const;                   // per channel
    [[nodiscard]] float Length() const;                          // seconds
    [[nodiscard]] const std::vector<float>& Samples() const { return m_samples; }

private:
    int m_frequency;
    int m_channels;
    std::vector<float> m_samples;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

// Plays a clip through the engine's mixer.
class AudioSource final : public Component {
public:
    AudioSource();
    ~AudioSource() override;

    AudioClipPtr clip;
    bool loop = false;
    bool mute = false;
    float volume = 1.0f;
    bool playOnAwake = false;

    void Play();   // from the beginning
    void Stop();   // back to the beginning, not playing
    void Pause();
    void UnPause();
    [[nodiscard]] bool IsPlaying() const;
    [[nodiscard]] float Time() const;            // play position, seconds
    [[nodiscard]] int64_t TimeSamples() const;   // play position, samples of the clip

    // n magnitudes, lowest frequency first, of the 2n most recent samples of this source's
    // output on one channel, ending at its play position (zeros before the clip's start).
    void GetSpectrumData(std::span<float> out, int channel, FftWindow window) const;

    // Called with each buffer this source renders (interleaved at the mixer's rate and layout).
    int AddOutputTap(std::function<void(std::span<const float>, int64_t firstSampleIndex)> tap);
    void RemoveOutputTap(int id);
};

} // namespace zorvane::engine
