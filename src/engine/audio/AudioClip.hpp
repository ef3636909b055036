#pragma once

#include "platform/audio/PcmAudio.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace zorvane::engine {

class AudioClip;
using AudioClipPtr = std::shared_ptr<const AudioClip>;

// Decoded sound, fully in memory: interleaved samples, as floats or, for a song file of 16-bit
// samples (WAV, most FLAC), as those 16-bit values (half the memory, the same floats read out).
class AudioClip {
public:
    AudioClip(int frequency, int channels, std::vector<float> interleaved);
    AudioClip(int frequency, int channels, std::vector<int16_t> interleaved);

    // A song file or its bytes (a download); null with the reason in `error`.
    [[nodiscard]] static AudioClipPtr Load(const std::string& path, std::string& error);
    [[nodiscard]] static AudioClipPtr Load(std::span<const uint8_t> bytes, std::string& error);
    [[nodiscard]] static AudioClipPtr FromPcm(platform::PcmAudio pcm);

    [[nodiscard]] int Frequency() const { return m_frequency; } // sample rate, Hz
    [[nodiscard]] int Channels() const { return m_channels; }
    [[nodiscard]] int64_t SampleCount() const; // per channel
    [[nodiscard]] float Length() const;        // seconds
    // Sample `index` of the interleaved samples (below SampleCount() x Channels()).
    [[nodiscard]] float SampleAt(size_t index) const
    {
        return m_samples16.empty() ? m_samples[index] : static_cast<float>(m_samples16[index]) * (1.0f / 32768.0f);
    }

private:
    int m_frequency;
    int m_channels;
    std::vector<float> m_samples;
    std::vector<int16_t> m_samples16; // instead of m_samples
};

} // namespace zorvane::engine
