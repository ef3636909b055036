#pragma once

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Object.hpp"

#include <cstdint>

namespace zorvane::platform {
class Mp4Writer;
class RecordingClock;
} // namespace zorvane::platform

namespace zorvane::engine {

// While it exists, commits every buffer that passes through an audio source to the writer,
// at the mixer's output rate and layout, stamped on the recording's time line.
class GameAudioInput {
public:
    // `fixedTimeLine`: stamp buffers by the mixer's own sample count (offline runs), counted
    // from the start of the engine frame in which the input is made; otherwise by the clock.
    GameAudioInput(platform::Mp4Writer& writer, const platform::RecordingClock& clock, AudioSource& source, bool mute,
                   bool fixedTimeLine);
    ~GameAudioInput();
    GameAudioInput(const GameAudioInput&) = delete;
    GameAudioInput& operator=(const GameAudioInput&) = delete;

    void Dispose();

private:
    void Commit(std::span<const float> samples, int64_t firstSampleIndex);

    platform::Mp4Writer& m_writer;
    const platform::RecordingClock& m_clock;
    Ref<AudioSource> m_source;
    bool m_fixedTimeLine;
    int64_t m_startSample = 0;
    int m_tap = -1;
};

} // namespace zorvane::engine
