#pragma once

#include "engine/audio/SampleHistory.hpp"
#include "platform/audio/AudioRing.hpp"
#include "platform/audio/FrequencyAnalyzer.hpp"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace zorvane::platform {
class AudioDevice;
}

namespace zorvane::engine {

class AudioSource;
class Engine;

using FftWindow = platform::FftWindow;

// The module reads the mode's number as the channel count (1 mono, 2 stereo).
enum class SpeakerMode { Mono = 1, Stereo = 2 };

struct AudioMixerConfig {
    int sampleRate = 44100;
    SpeakerMode speakerMode = SpeakerMode::Stereo;
};

// Sums the engine's playing sources at the start of every frame (Engine::AddFrameStartHandler).
// With the fixed clock, frame f renders the samples floor(f x rate / fps) up to, not
// including, floor((f + 1) x rate / fps): exactly one frame's worth, without drift at any rate.
// With the real-time clock it renders up to the frame's start time plus one nominal frame.
// An attached device plays the mix from its own thread through a bounded ring.
class AudioMixer {
public:
    static constexpr int kHistoryFrames = 16384; // per channel: spectra of up to 8192 bins
    static constexpr int kMaxSpectrumBins = kHistoryFrames / 2;

    // The engine's mixer, made on first use; it lives as long as the engine. Frame loop only.
    static AudioMixer& Of(Engine& engine);
    static AudioMixer& Current(); // of Engine::Current()
    static std::shared_ptr<AudioMixer> SharedOf(Engine& engine);

    explicit AudioMixer(Engine& engine);
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // Only before the first frame is rendered; false (and logged) afterwards or when invalid.
    bool Configure(const AudioMixerConfig& config);
    [[nodiscard]] int SampleRate() const { return m_config.sampleRate; }
    [[nodiscard]] SpeakerMode GetSpeakerMode() const { return m_config.speakerMode; }
    [[nodiscard]] int Channels() const { return static_cast<int>(m_config.speakerMode); }
    // Frames rendered so far, counted from the start of the engine's clock.
    [[nodiscard]] int64_t RenderedFrames() const { return m_rendered; }

    // The latest out.size() samples of one channel of the mix, oldest first (zeros before
    // anything was rendered, and beyond the kept history).
    void GetOutputData(std::span<float> out, int channel) const;
    // n magnitudes of the latest 2n samples of one channel of the mix; see FrequencyAnalyzer.
    void GetSpectrumData(std::span<float> out, int channel, FftWindow window);

    // The device is started now with the mixer's format and stopped by DetachDevice or by the
    // mixer's end, so it must outlive the engine or be detached first. capacityFrames bounds
    // the ring: what does not fit when the device falls behind is dropped.
    bool AttachDevice(platform::AudioDevice& device, int capacityFrames = 8192);
    void DetachDevice();
    [[nodiscard]] int64_t DroppedFrames() const { return m_ring ? m_ring->DroppedFrames() : 0; }
    [[nodiscard]] int64_t MissingFrames() const { return m_ring ? m_ring->MissingFrames() : 0; }

    // Engine internals.
    void Add(AudioSource& source);
    void Remove(AudioSource& source);
    void Analyze(std::span<const float> samples, FftWindow window, std::span<float> out);
    void RenderFrame();

private:
    // Mixer frames that lie before the start of an engine frame (the current one or the next).
    [[nodiscard]] int64_t FramesBefore(int64_t frameIndex) const;
    void Render(int64_t frames);
    void RenderChunk(int frames);
    [[nodiscard]] platform::FrequencyAnalyzer& AnalyzerFor(int bins, FftWindow window);

    Engine& m_engine;
    AudioMixerConfig m_config;
    bool m_started = false;
    int64_t m_rendered = 0;
    std::vector<AudioSource*> m_sources; // null where one left; compacted between frames
    bool m_sourcesDirty = false;
    std::vector<float> m_mix;
    std::vector<float> m_sourceBuffer;
    std::vector<float> m_heard; // the mix without speaker-muted sources, for the device
    SampleHistory m_history;
    std::vector<std::unique_ptr<platform::FrequencyAnalyzer>> m_analyzers;
    platform::AudioDevice* m_device = nullptr;
    std::shared_ptr<platform::AudioRing> m_ring; // shared with the device's callback
};

} // namespace zorvane::engine
