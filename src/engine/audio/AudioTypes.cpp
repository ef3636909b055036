/*
 * Leaves registration of the audio component to AudioSource's own Reflect function.
 */
#include "engine/audio/AudioTypes.hpp"

#include "engine/audio/AudioSource.hpp"

namespace zorvane::engine {

void RegisterAudioTypes()
{
    AudioSource::Reflect();
}

} // namespace zorvane::engine
