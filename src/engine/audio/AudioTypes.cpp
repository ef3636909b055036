#include "engine/audio/AudioTypes.hpp"

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Registry.hpp"

namespace zorvane::engine {

void RegisterAudioTypes()
{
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
