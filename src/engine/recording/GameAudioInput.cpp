#include "engine/recording/GameAudioInput.hpp"

#include "engine/audio/AudioMixer.hpp"
#include "engine/core/Debug.hpp"
#include "engine/core/Engine.hpp"
#include "platform/video/Mp4Writer.hpp"
#include "platform/video/RecordingClock.hpp"

#include <cmath>

namespace zorvane::engine {

GameAudioInput::GameAudioInput(platform::Mp4Writer& writer, const platform::RecordingClock& clock, AudioSource& source,
                               bool mute, bool fixedTimeLine)
    : m_writer(writer),
      m_clock(clock),
      m_source(&source),
      m_fixedTimeLine(fixedTimeLine)
{
    // Muted: the source is still recorded and analysed, only kept off the speaker.
    source.speakerMuted = mute;
    Engine& engine = Engine::Current();
    const double fps = 1.0 / engine.GetClock().NominalDelta();
    const int rate = AudioMixer::Of(engine).SampleRate();
    // The first video frame is this engine frame: its audio starts at this frame's first sample.
    m_startSample = static_cast<int64_t>(std::floor(static_cast<double>(engine.FrameCount()) * rate / fps + 1e-9));
    m_tap = source.AddOutputTap([this](std::span<const float> samples, int64_t first) { Commit(samples, first); });
}

GameAudioInput::~GameAudioInput()
{
    Dispose();
}

void GameAudioInput::Dispose()
{
    if (m_tap < 0) return;
    if (m_source) {
        m_source->RemoveOutputTap(m_tap);
        m_source->speakerMuted = false;
    }
    m_tap = -1;
}

void GameAudioInput::Commit(std::span<const float> samples, int64_t firstSampleIndex)
{
    const int64_t at = m_fixedTimeLine ? firstSampleIndex - m_startSample : m_clock.Now().sampleIndex;
    if (at < 0) return;
    (void)m_writer.AddAudioSamples(samples, at);
}

} // namespace zorvane::engine
