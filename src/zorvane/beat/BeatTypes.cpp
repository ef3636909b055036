/*
 * Passes the registration of the beat types on to the audio processor.
 */
#include "zorvane/beat/BeatTypes.hpp"

#include "zorvane/beat/AudioProcessor.hpp"

namespace zorvane {

void RegisterBeatTypes()
{
    AudioProcessor::Reflect();
}

} // namespace zorvane
