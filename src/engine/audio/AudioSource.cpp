/*
 * Plays a clip by resampling it whenever the mixer asks for frames. Playing registers the source
 * with the current engine's mixer, which then calls it at frame start; the rendered buffer goes to
 * the source's history for spectra, then to its taps, and last back to the mixer. Stopping and
 * pausing only change state and position, so they are heard from the next render on. The position
 * is held in clip samples times the output rate, so stepping uses integers and gathers no rounding
 * error.
 */
#include "engine/audio/AudioSource.hpp"

#include "engine/audio/AudioMixer.hpp"
#include "engine/audio/ClipReader.hpp"
#include "engine/audio/SampleHistory.hpp"
#include "engine/core/Debug.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Registry.hpp"

#include <algorithm>

namespace zorvane::engine {
namespace {

constexpr int kMaxClipChannels = 8;

// One clip frame in the output layout: copied, duplicated from mono, averaged to mono, or the
// first channels of a wider clip.
void ReadFrame(ClipReader& clip, int64_t index, int channels, float* out)
{
    const int clipChannels = clip.Clip()->Channels();
    const auto first = static_cast<size_t>(index * clipChannels);
    const auto in = [&](int c) { return clip.SampleAt(first + static_cast<size_t>(c)); };
    if (clipChannels == channels) {
        for (int c = 0; c < channels; ++c) out[c] = in(c);
    } else if (clipChannels == 1) {
        std::fill_n(out, channels, in(0));
    } else if (channels == 1) {
        float sum = 0.0f;
        for (int c = 0; c < clipChannels; ++c) sum += in(c);
        out[0] = sum / static_cast<float>(clipChannels);
    } else {
        for (int c = 0; c < channels; ++c) out[c] = in(std::min(c, clipChannels - 1));
    }
}

} // namespace

AudioSource::AudioSource() = default;

AudioSource::~AudioSource()
{
    // The weak pointer yields null once the mixer is gone, so either can be destroyed first.
    if (const auto mixer = m_mixer.lock()) mixer->Remove(*this);
}

void AudioSource::Play()
{
    const std::string where = "AudioSource on '" + Owner().name + "': Play failed: ";
    if (!clip) return Debug::Log(where + "no clip");
    if (!IsActiveAndEnabled()) return Debug::Log(where + "the source is disabled");
    Engine* engine = Engine::TryCurrent();
    if (!engine) return Debug::Log(where + "no engine");
    const std::shared_ptr<AudioMixer> mixer = AudioMixer::SharedOf(*engine);
    // A source that last played under another engine moves over: leaving the old mixer keeps two
    // mixers from advancing the same position.
    if (const auto previous = m_mixer.lock(); previous != mixer) {
        if (previous) previous->Remove(*this);
        mixer->Add(*this);
        m_mixer = mixer;
    }
    if (!m_history || m_history->Channels() != mixer->Channels())
        m_history = std::make_unique<SampleHistory>(mixer->Channels(), AudioMixer::kHistoryFrames);
    else m_history->Clear();
    m_phase = 0;
    m_state = State::Playing;
}

void AudioSource::Stop()
{
    m_state = State::Stopped;
    m_phase = 0;
}

void AudioSource::Pause()
{
    if (m_state == State::Playing) m_state = State::Paused;
}

void AudioSource::UnPause()
{
    if (m_state == State::Paused) m_state = State::Playing;
}

bool AudioSource::IsPlaying() const
{
    return m_state == State::Playing;
}

int64_t AudioSource::TimeSamples() const
{
    // The rate is 0 until the first render, when no sample has been played yet.
    return m_phaseRate > 0 ? m_phase / m_phaseRate : 0;
}

float AudioSource::Time() const
{
    if (!clip || clip->Frequency() <= 0) return 0.0f;
    return static_cast<float>(static_cast<double>(TimeSamples()) / clip->Frequency());
}

void AudioSource::GetSpectrumData(std::span<float> out, int channel, FftWindow window) const
{
    std::fill(out.begin(), out.end(), 0.0f);
    if (out.empty()) return;
    if (out.size() > static_cast<size_t>(AudioMixer::kMaxSpectrumBins))
        return Debug::Log("AudioSource on '" + Owner().name + "': GetSpectrumData failed: more than 8192 bins");
    const auto mixer = m_mixer.lock();
    if (!mixer || !m_history || channel < 0 || channel >= m_history->Channels()) return;
    // The analysis takes twice as many samples as bins. The mixer only lends its cached analyzers;
    // the samples are this source's own.
    mixer->Analyze(m_history->Latest(channel, 2 * static_cast<int>(out.size())), window, out);
}

int AudioSource::AddOutputTap(std::function<void(std::span<const float>, int64_t)> tap)
{
    m_taps.emplace_back(++m_nextTapId, std::move(tap));
    return m_nextTapId;
}

void AudioSource::RemoveOutputTap(int id)
{
    // Cleared, not erased: this may run inside a tap.
    for (auto& [tapId, tap] : m_taps)
        if (tapId == id) {
            tap = nullptr;
            m_tapsDirty = true;
        }
}

void AudioSource::OnEnable()
{
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable()
{
    // Stopping rewinds, so enabling again does not resume at the old place.
    Stop();
}

int AudioSource::Render(std::span<float> out, int frames, int64_t firstSampleIndex, int rate, int channels)
{
    if (m_state != State::Playing || !IsActiveAndEnabled()) return 0;
    const AudioClipPtr playing = clip; // a tap may replace the clip
    // An empty clip would put the end at 0 and make the looping modulo divide by zero; the channel
    // limit matches the fixed arrays Resample reads frames into.
    if (!playing || playing->SampleCount() == 0 || playing->Frequency() <= 0 || playing->Channels() < 1 ||
        playing->Channels() > kMaxClipChannels) {
        Stop();
        return 0;
    }
    if (m_phaseRate != rate) {
        // Converted through whole clip samples, dropping the fraction: phase 66150 at rate 44100
        // is sample 1, which becomes 48000 at rate 48000.
        if (m_phaseRate > 0) m_phase = m_phase / m_phaseRate * rate;
        m_phaseRate = rate;
    }
    if (!m_history || m_history->Channels() != channels)
        m_history = std::make_unique<SampleHistory>(channels, AudioMixer::kHistoryFrames);

    if (!m_reader || m_reader->Clip() != playing) m_reader = std::make_unique<ClipReader>(playing);
    const int rendered = Resample(*m_reader, out.data(), std::min<int>(frames, out.size() / channels), rate, channels);
    const std::span<const float> output(out.data(), static_cast<size_t>(rendered) * channels);
    m_history->Push(output);
    CallTaps(output, firstSampleIndex);
    return rendered;
}

int AudioSource::Resample(ClipReader& playing, float* out, int frames, int rate, int channels)
{
    const int64_t length = playing.Clip()->SampleCount();
    const int64_t end = length * rate;
    const int64_t step = playing.Clip()->Frequency();
    // Muting zeroes the gain but the position still moves, so unmuting picks up where the clip
    // would be.
    const float gain = mute ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    float a[kMaxClipChannels];
    float b[kMaxClipChannels];
    int f = 0;
    for (; f < frames; ++f) {
        if (m_phase >= end) {
            if (!loop) break;
            // The overshoot past the end is carried into the next pass, so looping keeps its
            // timing at uneven rates.
            m_phase %= end;
        }
        // For a 22050 Hz clip at rate 44100, step is 22050: phases 0, 22050 and 44100 give sample
        // 0, the midpoint towards sample 1 (t = 0.5), and sample 1.
        const int64_t index = m_phase / rate;
        const int64_t remainder = m_phase % rate;
        float* frame = out + static_cast<size_t>(f) * channels;
        ReadFrame(playing, index, channels, a);
        if (remainder == 0) {
            for (int c = 0; c < channels; ++c) frame[c] = a[c] * gain;
        } else {
            // Linear interpolation towards the next frame: the first again when looping, else silence.
            const int64_t next = index + 1 < length ? index + 1 : (loop ? 0 : -1);
            if (next >= 0) ReadFrame(playing, next, channels, b);
            else std::fill_n(b, channels, 0.0f);
            const float t = static_cast<float>(remainder) / static_cast<float>(rate);
            for (int c = 0; c < channels; ++c) frame[c] = (a[c] + (b[c] - a[c]) * t) * gain;
        }
        m_phase += step;
    }
    // Checked again after the loop, so a clip that ends exactly with the buffer stops or wraps in
    // this render, not the next, and IsPlaying is already up to date. Stop also puts the position
    // back to 0.
    if (m_phase >= end) {
        if (loop) m_phase %= end;
        else Stop();
    }
    return f;
}

void AudioSource::CallTaps(std::span<const float> rendered, int64_t firstSampleIndex)
{
    if (rendered.empty()) return;
    // By index: a tap may add another.
    for (size_t i = 0; i < m_taps.size(); ++i) {
        // Called through a copy: the tap may add another, reallocating the vector, or remove
        // itself, and either would destroy the function while it runs.
        const AudioTap tap = m_taps[i].second;
        if (tap) tap(rendered, firstSampleIndex);
    }
    // Erasing waits until the walk is over, so the index stays valid; a removed tap is skipped in
    // the meantime.
    if (m_tapsDirty) {
        std::erase_if(m_taps, [](const auto& entry) { return !entry.second; });
        m_tapsDirty = false;
    }
}

void AudioSource::Reflect()
{
    // clip and speakerMuted are not among the registered fields.
    Registry::Define<AudioSource>("AudioSource")
        .Field("loop", &AudioSource::loop)
        .Field("mute", &AudioSource::mute)
        .Field("volume", &AudioSource::volume)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Op("Play", &AudioSource::Play)
        .Op("Stop", &AudioSource::Stop)
        .Op("Pause", &AudioSource::Pause)
        .Op("UnPause", &AudioSource::UnPause);
}

} // namespace zorvane::engine
