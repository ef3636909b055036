/*
 * Answers both format queries from the current engine's mixer, creating it on first use.
 */
#include "engine/audio/AudioSettings.hpp"

namespace zorvane::engine {

int AudioSettings::OutputSampleRate()
{
    return AudioMixer::Current().SampleRate();
}

SpeakerMode AudioSettings::GetSpeakerMode()
{
    return AudioMixer::Current().GetSpeakerMode();
}

} // namespace zorvane::engine
