#pragma once

#include "engine/audio/AudioClip.hpp"
#include "engine/core/Behaviour.hpp"
#include "platform/audio/FrequencyAnalyzer.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace zorvane::engine {

using FftWindow = platform::FftWindow; // Rectangular, Hamming, BlackmanHarris

class AudioMixer;
class ClipReader;
class SampleHistory;

// Sees each buffer a source renders: interleaved at the mixer's rate and layout, and the
// index of its first frame on the mixer's time line (frame f of the fixed clock starts at
// floor(f x rate / fps)).
using AudioTap = std::function<void(std::span<const float>, int64_t firstSampleIndex)>;

// Plays a clip through the engine's mixer (AudioMixer::Of). The mixer renders at the start of
// each frame, so a source started during frame F's hooks is first heard in frame F + 1, and
// play positions read in a frame are those at the end of the frame's samples. The source's
// output is the clip resampled to the mixer's rate and layout, times its volume (clamped to
// 0..1), silent while muted: its spectrum and its taps see exactly that. Disabling the source
// or its object stops it; enabling it plays the clip again when playOnAwake is set.
class AudioSource final : public Behaviour {
public:
    static void Reflect();
    AudioSource();
    ~AudioSource() override;

    AudioClipPtr clip;
    bool loop = false;
    bool mute = false;
    float volume = 1.0f;
    bool playOnAwake = false;
    bool speakerMuted = false; // set by a muted recording input: recorded but not played aloud

    void Play(); // from the beginning
    void Stop(); // back to the beginning, not playing
    void Pause();
    void UnPause();
    [[nodiscard]] bool IsPlaying() const;
    [[nodiscard]] float Time() const;          // play position, seconds
    [[nodiscard]] int64_t TimeSamples() const; // play position, samples of the clip

    // n magnitudes, lowest frequency first, of the 2n most recent samples of this source's
    // output on one channel, ending at its play position (zeros before the clip's start).
    // While paused or stopped it keeps describing the last samples played. n is at most 8192.
    void GetSpectrumData(std::span<float> out, int channel, FftWindow window) const;

    // Called with each buffer this source renders (interleaved at the mixer's rate and layout),
    // on the frame loop, at frame start.
    int AddOutputTap(std::function<void(std::span<const float>, int64_t firstSampleIndex)> tap);
    void RemoveOutputTap(int id);

    void OnEnable() override;
    void OnDisable() override;

    // Mixer internals: renders up to `frames` frames into `out`; returns the frames this source
    // produced (fewer when its clip ends, 0 when it is not playing).
    int Render(std::span<float> out, int frames, int64_t firstSampleIndex, int rate, int channels);

private:
    enum class State { Stopped, Playing, Paused };

    int Resample(ClipReader& playing, float* out, int frames, int rate, int channels);
    void CallTaps(std::span<const float> rendered, int64_t firstSampleIndex);

    State m_state = State::Stopped;
    // Play position in clip samples x the mixer's rate: exact for any pair of rates.
    int64_t m_phase = 0;
    int m_phaseRate = 0;
    std::weak_ptr<AudioMixer> m_mixer;
    std::unique_ptr<SampleHistory> m_history; // this source's output, for its spectrum
    std::unique_ptr<ClipReader> m_reader;     // of the clip last played
    std::vector<std::pair<int, AudioTap>> m_taps;
    int m_nextTapId = 0;
    bool m_tapsDirty = false;
};

} // namespace zorvane::engine
