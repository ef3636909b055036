#include "engine/audio/AudioClip.hpp"

#include "platform/audio/AudioDecoder.hpp"

namespace zorvane::engine {
namespace {

const platform::DecodeOptions kSongDecoding{.keepSixteenBit = true};

AudioClipPtr FromResult(platform::AudioDecodeResult result, std::string& error)
{
    if (!result.audio) {
        error = std::move(result.error);
        return nullptr;
    }
    error.clear();
    return AudioClip::FromPcm(std::move(*result.audio));
}

} // namespace

AudioClip::AudioClip(int frequency, int channels, std::vector<float> interleaved)
    : m_frequency(frequency),
      m_channels(channels),
      m_samples(std::move(interleaved))
{}

AudioClip::AudioClip(int frequency, int channels, std::vector<int16_t> interleaved)
    : m_frequency(frequency),
      m_channels(channels),
      m_samples16(std::move(interleaved))
{}

AudioClipPtr AudioClip::Load(const std::string& path, std::string& error)
{
    return FromResult(platform::DecodeAudioFile(path, kSongDecoding), error);
}

AudioClipPtr AudioClip::Load(std::span<const uint8_t> bytes, std::string& error)
{
    return FromResult(platform::DecodeAudioMemory(bytes, kSongDecoding), error);
}

AudioClipPtr AudioClip::FromPcm(platform::PcmAudio pcm)
{
    if (!pcm.samples16.empty())
        return std::make_shared<const AudioClip>(pcm.sampleRate, pcm.channels, std::move(pcm.samples16));
    return std::make_shared<const AudioClip>(pcm.sampleRate, pcm.channels, std::move(pcm.samples));
}

int64_t AudioClip::SampleCount() const
{
    const size_t count = m_samples16.empty() ? m_samples.size() : m_samples16.size();
    return m_channels > 0 ? static_cast<int64_t>(count) / m_channels : 0;
}

float AudioClip::Length() const
{
    return m_frequency > 0 ? static_cast<float>(static_cast<double>(SampleCount()) / m_frequency) : 0.0f;
}

} // namespace zorvane::engine
