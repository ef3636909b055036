/*
 * Mixes an engine's sources at the start of each frame, keeps the latest samples for analysis and
 * feeds an attached device. SharedOf creates the mixer and hooks RenderFrame into the engine;
 * RenderFrame turns the engine's clock into a target sample index, and Render and RenderChunk
 * advance m_rendered towards it. A chunk goes to m_history, which GetOutputData and
 * GetSpectrumData read, and to m_ring, which the device's callback drains. Configure is refused
 * once rendering has begun or while a device is attached, because both depend on the format.
 */
#include "engine/audio/AudioMixer.hpp"

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Debug.hpp"
#include "engine/core/Engine.hpp"
#include "platform/audio/AudioDevice.hpp"

#include <algorithm>
#include <cmath>
#include <map>

namespace zorvane::engine {
namespace {

constexpr int kChunkFrames = 4096; // one buffer per frame at every usual rate and frame rate

// Weak: each mixer is owned by its engine's frame-start handler and goes with the engine.
std::map<const Engine*, std::weak_ptr<AudioMixer>>& Mixers()
{
    static std::map<const Engine*, std::weak_ptr<AudioMixer>> mixers;
    return mixers;
}

// A clock that is fixed but not a FixedClock gets its rate from the nominal delta, rounded and
// kept at 1 or more because FramesBefore divides by it.
int FixedFps(Clock& clock)
{
    if (const auto* fixed = dynamic_cast<const FixedClock*>(&clock)) return fixed->Fps();
    return std::max(1, static_cast<int>(std::lround(1.0 / clock.NominalDelta())));
}

} // namespace

std::shared_ptr<AudioMixer> AudioMixer::SharedOf(Engine& engine)
{
    auto& mixers = Mixers();
    // Expired entries go first: a new engine may reuse a dead one's address and would otherwise
    // get a null mixer from lock().
    std::erase_if(mixers, [](const auto& entry) { return entry.second.expired(); });
    if (const auto found = mixers.find(&engine); found != mixers.end()) return found->second.lock();
    auto mixer = std::make_shared<AudioMixer>(engine);
    // The handler's captured pointer is what keeps the mixer alive; the map's entry does not.
    engine.AddFrameStartHandler([mixer] { mixer->RenderFrame(); });
    mixers[&engine] = mixer;
    return mixer;
}

AudioMixer& AudioMixer::Of(Engine& engine)
{
    // The temporary pointer dies here, but the engine's handler still owns the mixer, so the
    // reference stays valid.
    return *SharedOf(engine);
}

AudioMixer& AudioMixer::Current()
{
    return Of(Engine::Current());
}

AudioMixer::AudioMixer(Engine& engine) : m_engine(engine), m_history(Channels(), kHistoryFrames) {}

AudioMixer::~AudioMixer()
{
    DetachDevice();
}

bool AudioMixer::Configure(const AudioMixerConfig& config)
{
    if (m_started || m_device) {
        Debug::Log("AudioMixer: Configure failed: the mixer is already running");
        return false;
    }
    // An enum can hold a value cast from any int, and this one becomes the channel count.
    const bool modeKnown = config.speakerMode == SpeakerMode::Mono || config.speakerMode == SpeakerMode::Stereo;
    if (config.sampleRate < 8000 || config.sampleRate > 192000 || !modeKnown) {
        Debug::Log("AudioMixer: Configure failed: unsupported rate or speaker mode");
        return false;
    }
    m_config = config;
    // Rebuilt because the channel count may have changed.
    m_history = SampleHistory(Channels(), kHistoryFrames);
    return true;
}

void AudioMixer::GetOutputData(std::span<float> out, int channel) const
{
    std::fill(out.begin(), out.end(), 0.0f);
    if (channel < 0 || channel >= Channels()) return;
    const size_t count = std::min(out.size(), static_cast<size_t>(kHistoryFrames));
    const std::span<const float> latest = m_history.Latest(channel, static_cast<int>(count));
    // Aligned to the end, so a request for 20000 samples gets 3616 zeros and then the 16384 kept
    // ones.
    std::copy(latest.begin(), latest.end(), out.end() - static_cast<std::ptrdiff_t>(count));
}

void AudioMixer::GetSpectrumData(std::span<float> out, int channel, FftWindow window)
{
    std::fill(out.begin(), out.end(), 0.0f);
    if (out.empty() || channel < 0 || channel >= Channels()) return;
    if (out.size() > static_cast<size_t>(kMaxSpectrumBins)) {
        Debug::Log("AudioMixer: GetSpectrumData failed: more than 8192 bins");
        return;
    }
    Analyze(m_history.Latest(channel, 2 * static_cast<int>(out.size())), window, out);
}

bool AudioMixer::AttachDevice(platform::AudioDevice& device, int capacityFrames)
{
    // The old device stops before its ring is replaced; a failed start therefore leaves no device
    // attached.
    DetachDevice();
    auto ring = std::make_shared<platform::AudioRing>(Channels(), capacityFrames);
    // The callback holds only the ring, so it stays valid whatever the mixer does meanwhile.
    if (!device.Start({m_config.sampleRate, Channels()}, [ring](std::span<float> out) { return ring->Read(out); })) {
        Debug::Log("AudioMixer: AttachDevice failed: the device did not start");
        return false;
    }
    m_device = &device;
    m_ring = std::move(ring);
    return true;
}

void AudioMixer::DetachDevice()
{
    if (m_device) m_device->Stop();
    m_device = nullptr;
    m_ring.reset();
}

void AudioMixer::Add(AudioSource& source)
{
    // A source already listed is not added again, as it would be mixed twice.
    if (std::find(m_sources.begin(), m_sources.end(), &source) == m_sources.end()) m_sources.push_back(&source);
}

void AudioMixer::Remove(AudioSource& source)
{
    // Only cleared here: a render may be walking the list.
    for (AudioSource*& s : m_sources)
        if (s == &source) {
            s = nullptr;
            m_sourcesDirty = true;
        }
}

void AudioMixer::Analyze(std::span<const float> samples, FftWindow window, std::span<float> out)
{
    AnalyzerFor(static_cast<int>(out.size()), window).Compute(samples, out);
}

// One analyzer is kept per pair of size and window and reused. They are held by pointer, so a
// returned reference survives growth of the vector.
platform::FrequencyAnalyzer& AudioMixer::AnalyzerFor(int bins, FftWindow window)
{
    for (const auto& analyzer : m_analyzers)
        if (analyzer->BinCount() == bins && analyzer->Window() == window) return *analyzer;
    return *m_analyzers.emplace_back(std::make_unique<platform::FrequencyAnalyzer>(bins, window));
}

void AudioMixer::RenderFrame()
{
    if (m_sourcesDirty) {
        // Compacting is safe here because no chunk is being walked yet.
        std::erase(m_sources, nullptr);
        m_sourcesDirty = false;
    }
    if (!m_started) {
        // Time before the mixer existed counts as rendered, so indices follow the engine's clock.
        m_started = true;
        m_rendered = FramesBefore(m_engine.FrameCount());
    }
    const int64_t target = FramesBefore(m_engine.FrameCount() + 1);
    // Nothing is rendered when the target has not moved past the samples already made.
    if (target > m_rendered) Render(target - m_rendered);
}

int64_t AudioMixer::FramesBefore(int64_t frameIndex) const
{
    Clock& clock = m_engine.GetClock();
    const int rate = m_config.sampleRate;
    // Multiplying before dividing keeps the remainder from piling up: at 44100 Hz and 24 fps the
    // boundaries are 0, 1837, 3675, so frames alternate between 1837 and 1838 samples.
    if (clock.IsFixed()) return frameIndex * rate / FixedFps(clock);
    // Frame times ahead are unknown: the next frame is taken to be one nominal frame away.
    const double start = m_engine.TimeSinceStart() + (frameIndex - m_engine.FrameCount()) * clock.NominalDelta();
    return static_cast<int64_t>(std::floor(start * rate));
}

// Splits a long stretch to bound the buffers: 10000 frames become 4096, 4096 and 1808.
void AudioMixer::Render(int64_t frames)
{
    while (frames > 0) {
        const int chunk = static_cast<int>(std::min<int64_t>(frames, kChunkFrames));
        RenderChunk(chunk);
        frames -= chunk;
    }
}

void AudioMixer::RenderChunk(int frames)
{
    const int channels = Channels();
    const size_t count = static_cast<size_t>(frames) * channels;
    // The buffers only grow, so they may be longer than this chunk; count, not their size, limits
    // the work below.
    if (m_mix.size() < count) {
        m_mix.resize(count);
        m_sourceBuffer.resize(count);
    }
    const std::span<float> mix(m_mix.data(), count);
    std::fill(mix.begin(), mix.end(), 0.0f);
    // Sources added by a tap during this walk are first heard in the next chunk.
    const size_t sourceCount = m_sources.size();
    bool anyUnheard = false;
    // Walked by index because Add may reallocate the list meanwhile.
    for (size_t i = 0; i < sourceCount; ++i) {
        AudioSource* source = m_sources[i];
        // Null where Remove cleared an entry, possibly earlier in this same walk.
        if (!source) continue;
        const int got =
            source->Render({m_sourceBuffer.data(), count}, frames, m_rendered, m_config.sampleRate, channels);
        // Only the frames the source returned are added; beyond them the shared buffer may hold
        // another source's samples.
        for (size_t j = 0; j < static_cast<size_t>(got) * channels; ++j) mix[j] += m_sourceBuffer[j];
        if (source->speakerMuted) {
            // Recorded and analysed, but kept off the speaker: collected to be taken back out.
            if (!anyUnheard) m_heard.assign(count, 0.0f);
            anyUnheard = true;
            for (size_t j = 0; j < static_cast<size_t>(got) * channels; ++j) m_heard[j] += m_sourceBuffer[j];
        }
    }
    // m_heard changes meaning here, from the sum of the muted sources to the mix without them:
    // 0.75 in the mix with 0.25 muted leaves 0.5.
    if (anyUnheard)
        for (size_t j = 0; j < count; ++j) m_heard[j] = mix[j] - m_heard[j];
    m_history.Push(mix);
    if (m_ring) m_ring->Write(anyUnheard ? std::span<const float>(m_heard.data(), count) : std::span<const float>(mix));
    // Advanced last, since sources are given m_rendered as the index of the chunk's first frame.
    m_rendered += frames;
}

} // namespace zorvane::engine
