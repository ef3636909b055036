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

// Decoded sound, fully in memory: interleaved float samples.
class AudioClip {
public:
    AudioClip(int frequency, int channels, std::vector<float> interleaved);

    // A song file or its bytes (a download); null with the reason in `error`.
    [[nodiscard]] static AudioClipPtr Load(const std::string& path, std::string& error);
    [[nodiscard]] static AudioClipPtr Load(std::span<const uint8_t> bytes, std::string& error);
    [[nodiscard]] static AudioClipPtr FromPcm(platform::PcmAudio pcm);

    [[nodiscard]] int Frequency() const { return m_frequency; } // sample rate, Hz
    [[nodiscard]] int Channels() const { return m_channels; }
    [[nodiscard]] int64_t SampleCount() const; // per channel
    [[nodiscard]] float Length() const;        // seconds
    [[nodiscard]] const std::vector<float>& Samples() const { return m_samples; }

private:
    int m_frequency;
    int m_channels;
    std::vector<float> m_samples;
};

} // namespace zorvane::engine
