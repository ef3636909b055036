#pragma once

#include "engine/audio/AudioMixer.hpp"

namespace zorvane::engine {

// The current engine's output format, as the recorder reads it.
class AudioSettings {
public:
    [[nodiscard]] static int OutputSampleRate();
    [[nodiscard]] static SpeakerMode GetSpeakerMode();
};

} // namespace zorvane::engine
