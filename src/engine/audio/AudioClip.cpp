/*
 * Builds shared, read-only clips from a song file, from encoded bytes or from PCM, keeping samples
 * as floats or 16-bit integers. Both loaders return null with an error text on failure and clear
 * that text on success. A file clip holds its decoded start, and keeps the file handle only when
 * the clip has more frames than that start.
 */
#include "engine/audio/AudioClip.hpp"

#include <cmath>

namespace zorvane::engine {
namespace {

const platform::DecodeOptions kSongDecoding{.keepSixteenBit = true};

// Six interleaved samples on two channels make 3 frames; a channel count of zero or less gives 0
// instead of a division by zero.
int64_t FramesOf(size_t samples, int channels)
{
    return channels > 0 ? static_cast<int64_t>(samples) / channels : 0;
}

} // namespace

AudioClip::AudioClip(int frequency, int channels, std::vector<float> interleaved)
    : m_frequency(frequency),
      m_channels(channels),
      m_frames(FramesOf(interleaved.size(), channels)),
      m_samples(std::move(interleaved))
{}

AudioClip::AudioClip(int frequency, int channels, std::vector<int16_t> interleaved)
    : m_frequency(frequency),
      m_channels(channels),
      m_frames(FramesOf(interleaved.size(), channels)),
      m_samples16(std::move(interleaved))
{}

// Members initialise in declaration order, so m_frequency is ready when m_aheadFrames uses it: 2
// seconds at 44100 Hz give 88200 frames. A scan without a start yields a rate and channel count of
// 0.
AudioClip::AudioClip(platform::AudioScanResult scan, const ClipStreaming& streaming)
    : m_frequency(scan.start ? scan.start->sampleRate : 0),
      m_channels(scan.start ? scan.start->channels : 0),
      m_frames(scan.frames),
      m_decoding(kSongDecoding),
      m_aheadFrames(static_cast<int64_t>(std::ceil(streaming.aheadSeconds * m_frequency)))
{
    if (scan.start) {
        m_samples = std::move(scan.start->samples);
        m_samples16 = std::move(scan.start->samples16);
    }
    // A song that fits in its start is held whole.
    if (FramesOf(m_samples16.empty() ? m_samples.size() : m_samples16.size(), m_channels) < m_frames)
        m_file = std::move(scan.file);
}

AudioClipPtr AudioClip::Load(const std::string& path, std::string& error, const ClipStreaming& streaming)
{
    platform::AudioScanResult scan = platform::ScanAudioFile(path, streaming.startSeconds, kSongDecoding);
    if (!scan.start) {
        error = std::move(scan.error);
        return nullptr;
    }
    error.clear();
    return std::make_shared<const AudioClip>(std::move(scan), streaming);
}

AudioClipPtr AudioClip::Load(std::span<const uint8_t> bytes, std::string& error)
{
    platform::AudioDecodeResult result = platform::DecodeAudioMemory(bytes, kSongDecoding);
    if (!result.audio) {
        error = std::move(result.error);
        return nullptr;
    }
    error.clear();
    return FromPcm(std::move(*result.audio));
}

AudioClipPtr AudioClip::FromPcm(platform::PcmAudio pcm)
{
    // A 16-bit buffer wins when present; otherwise the floats are taken, even if empty.
    if (!pcm.samples16.empty())
        return std::make_shared<const AudioClip>(pcm.sampleRate, pcm.channels, std::move(pcm.samples16));
    return std::make_shared<const AudioClip>(pcm.sampleRate, pcm.channels, std::move(pcm.samples));
}

float AudioClip::Length() const
{
    return m_frequency > 0 ? static_cast<float>(static_cast<double>(SampleCount()) / m_frequency) : 0.0f;
}

} // namespace zorvane::engine
