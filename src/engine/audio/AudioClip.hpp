#pragma once

#include "platform/audio/AudioDecoder.hpp"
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

struct ClipStreaming {
    double startSeconds = 2.0; // decoded at load and kept, so a restart plays at once
    double aheadSeconds = 2.0; // decoded ahead of each player
};

// Decoded sound: interleaved samples, as floats or, for a song file of 16-bit samples (WAV,
// most FLAC), as those 16-bit values (half the memory, the same floats read out). Sound made
// in memory, or decoded from bytes, is held whole; a song file is counted at load and decoded
// again as it plays (its start kept), so a long song costs no more memory than a short one.
// Its samples are read through a ClipReader.
class AudioClip {
public:
    AudioClip(int frequency, int channels, std::vector<float> interleaved);
    AudioClip(int frequency, int channels, std::vector<int16_t> interleaved);
    // A scanned song file (platform::ScanAudioFile) whose start it holds.
    AudioClip(platform::AudioScanResult scan, const ClipStreaming& streaming);

    // A song file or its bytes (a download, held whole); null with the reason in `error`.
    [[nodiscard]] static AudioClipPtr Load(const std::string& path, std::string& error,
                                           const ClipStreaming& streaming = {});
    [[nodiscard]] static AudioClipPtr Load(std::span<const uint8_t> bytes, std::string& error);
    [[nodiscard]] static AudioClipPtr FromPcm(platform::PcmAudio pcm);

    [[nodiscard]] int Frequency() const { return m_frequency; } // sample rate, Hz
    [[nodiscard]] int Channels() const { return m_channels; }
    [[nodiscard]] int64_t SampleCount() const { return m_frames; } // per channel
    [[nodiscard]] float Length() const;                            // seconds
    [[nodiscard]] bool IsStreamed() const { return m_file != nullptr; }

private:
    friend class ClipReader;

    int m_frequency;
    int m_channels;
    int64_t m_frames = 0;
    std::vector<float> m_samples;     // all of them, or the start of a streamed clip
    std::vector<int16_t> m_samples16; // instead of m_samples
    std::shared_ptr<const platform::SongFile> m_file;
    platform::DecodeOptions m_decoding;
    int64_t m_aheadFrames = 0;
};

} // namespace zorvane::engine
